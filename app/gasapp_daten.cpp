// Data in and out of the window: the CSV export of the saved periods, the import of readings
// through its preview, and the year report printed or written as PDF.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>
#include <string>

#include "app/ausfuhrdialog.h"
#include "app/einfuhrdialog.h"
#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/monatsdiagramm.h"
#include "app/monatsfenster.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/ablesungen_csv.h"
#include "session/jahresbericht.h"
#include "session/monate.h"
#include "session/verlauf_csv.h"
#include "settings/datei.h"

namespace {

// An installed dateiFragen takes the place of the platform dialog for both directions. Either way
// an empty string means the user cancelled, so each caller tests for it before touching _ordner.
QString fragen(GasApp& app, bool speichern, const QString& vorschlag, const QString& filter) {
    if (app.dateiFragen) return app.dateiFragen(speichern, vorschlag, filter);
    return speichern ? QFileDialog::getSaveFileName(app._win, QString(), vorschlag, filter)
                     : QFileDialog::getOpenFileName(app._win, QString(), vorschlag, filter);
}

// Joins the name to the folder of the last chosen file, or to the home directory until one has
// been chosen in this run.
QString vorschlag(const GasApp& app, const std::string& name) {
    const QString ordner = app._ordner.isEmpty() ? QDir::homePath() : app._ordner;
    return QDir(ordner).filePath(q(name));
}

// Gives nullptr for keiner and abgebrochen, the two outcomes with no message of their own;
// fehler_text turns that into an empty string.
const char* fehler_schluessel(Dateifehler f) {
    switch (f) {
    case Dateifehler::kein_text:
        return "import.err.not_text";
    case Dateifehler::leer:
        return "import.err.empty";
    case Dateifehler::zu_viele_zeilen:
        return "import.err.lines";
    case Dateifehler::zu_gross:
        return "import.err.size";
    case Dateifehler::keiner:
    case Dateifehler::abgebrochen:
        break;
    }
    return nullptr;
}

std::string fehler_text(Dateifehler f) {
    const I18n& t = I18n::instance();
    const char* schluessel = fehler_schluessel(f);
    if (schluessel == nullptr) return {};
    // Only the two limit messages take an argument. The shift turns bytes into whole mebibytes, so
    // a limit of 8388608 would be shown as 8.
    if (f == Dateifehler::zu_viele_zeilen)
        return t.trf(schluessel, {zahl(static_cast<double>(kMaxZeilen), 0)});
    if (f == Dateifehler::zu_gross)
        return t.trf(schluessel, {zahl(static_cast<double>(kMaxBytes >> 20), 0)});
    return t.tr(schluessel);
}

// Reports the outcome in the status line either way: the bare file name on success, the reason
// filled in by datei_ersetzen on failure.
void schreiben(GasApp& app, const QString& pfad, const std::string& inhalt) {
    std::string fehler;
    if (datei_ersetzen(str(pfad), inhalt, fehler))
        app.status(I18n::instance().trf("status.exported", {str(QFileInfo(pfad).fileName())}));
    else
        app.status(I18n::instance().trf("status.export_failed", {fehler}));
}

// The months window's chart of a year's kWh against the year before, as the window draws it,
// in the light colours of paper. A hidden window computes it from the document.
Diagrammzeichner monatsdiagramm(const GasApp& app) {
    // Shared because the returned drawing function is copyable and outlives this call: its copies
    // keep the hidden window alive together. The window's callback holds app by reference, so the
    // function must not outlive the controller.
    auto fenster = std::make_shared<GasMonatsFenster>(
        [&app] { return monats_perioden(app.daten()._verlauf); }, app.daten()._aufteilung);
    fenster->aktualisieren();
    fenster->_cbGroesse->setCurrentIndex(fenster->_cbGroesse->findData(GasMonatsFenster::kwh));
    return [fenster](QPainter& p, const QRectF& feld, int jahr) {
        const int nr = fenster->_cbJahr->findData(jahr);
        if (nr < 0) return; // a year without values, or too few periods for a chart
        fenster->_cbJahr->setCurrentIndex(nr);
        // Drawn at the screen's measure and placed as a picture, so its fonts and lines keep
        // their proportions on a printer's resolution.
        const double mass = 96.0 / p.device()->logicalDpiX();
        // Converts the field from device pixels to 96 per inch. At 1200 dpi the factor is 0.08, so
        // a field 9600 pixels wide becomes 768 units, and the picture below, at three pixels a
        // unit, 2304 pixels.
        const QSizeF groesse = feld.size() * mass;
        QImage bild((groesse * 3).toSize(), QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(3);
        // A new QImage holds uninitialised pixels, so it is filled before anything is painted on
        // it.
        bild.fill(Qt::white);
        // Paper has no pointer: the chart goes without the hint how to point at a month.
        GasDiagrammDaten daten = fenster->_diagramm->daten();
        daten.hinweis.clear();
        GasMonatsDiagramm zeichner;
        zeichner.setDaten(std::move(daten));
        {
            // The inner block ends this painter before the picture is drawn onto the page.
            QPainter maler(&bild);
            maler.setRenderHint(QPainter::Antialiasing);
            zeichner.malen(maler, QRectF(QPointF(0, 0), groesse), QPalette(Qt::white));
        }
        p.drawImage(feld, bild);
    };
}

} // namespace

void GasApp::csvExportieren() {
    // _ausfuhr is a QPointer that clears itself when the dialog is deleted, so it blocks a second
    // dialog only while the first exists.
    if (_win == nullptr || _ausfuhr) return;
    _ausfuhr = new GasAusfuhrDialog(_win);
    _ausfuhr->setAttribute(Qt::WA_DeleteOnClose);
    connect(_ausfuhr, &QDialog::accepted, this, [this, dialog = _ausfuhr] {
        // Taken from the dialog before the file question, so nothing after that depends on a
        // dialog that deletes itself on closing.
        const CsvArt art = dialog->art();
        const QString pfad = fragen(*this, true, vorschlag(*this, csv_dateiname(daten()._verlauf)),
                                    QStringLiteral("CSV (*.csv)"));
        if (pfad.isEmpty()) return;
        _ordner = QFileInfo(pfad).absolutePath();
        schreiben(*this, pfad, verlauf_csv(daten()._verlauf, art));
    });
    // Returns at once; the export itself runs from the accepted handler, with the history as it
    // stands then.
    _ausfuhr->open();
}

void GasApp::csvImportieren() {
    if (_win == nullptr || _einfuhr) return;
    const QString pfad = fragen(*this, false, _ordner.isEmpty() ? QDir::homePath() : _ordner,
                                QStringLiteral("CSV (*.csv *.txt *.tsv)"));
    if (pfad.isEmpty()) return;
    _ordner = QFileInfo(pfad).absolutePath();
    const I18n& t = I18n::instance();
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        status(t.trf("import.err.read", {str(datei.errorString())}));
        return;
    }
    // One byte past the limit is enough to know the file is too large.
    const QByteArray roh = datei.read(static_cast<qint64>(kMaxBytes) + 1);
    // A failed read also yields few or no bytes, so the error is checked here, before the content
    // could pass for an empty or shortened file.
    if (datei.error() != QFileDevice::NoError) {
        status(t.trf("import.err.read", {str(datei.errorString())}));
        return;
    }
    // Copied with its explicit size, so zero bytes in the file do not cut the content short.
    std::string inhalt(roh.constData(), static_cast<std::size_t>(roh.size()));
    const Leseart art = erkennen(inhalt);
    Einlesung e = einlesen_mit_fortschritt(_win, inhalt, art);
    // Cancelling the reading is the user's own choice and leaves the status line as it was.
    if (e.fehler == Dateifehler::abgebrochen) return;
    if (e.fehler != Dateifehler::keiner) {
        status(fehler_text(e.fehler));
        return;
    }
    // Content and result move into the dialog only after recognition, reading and the error checks
    // are done with them; neither local may be used below.
    _einfuhr = new GasEinfuhrDialog(std::move(inhalt), art, std::move(e), tarifwahlen(daten()),
                                    daten()._verlauf, daten()._verlauf_roh.size(), _win);
    _einfuhr->setAttribute(Qt::WA_DeleteOnClose);
    connect(_einfuhr, &QDialog::accepted, this, [this, dialog = _einfuhr] {
        const Einlesung& gelesen = dialog->einlesung();
        const Tarifwahl wahl = dialog->tarifwahl();
        // The command runs synchronously, while the dialog still exists, so capturing by reference
        // is sound. Going through befehl also refreshes the views and schedules the save the
        // command asks for.
        befehl([&](Sitzung& s) { return s.importieren(gelesen, wahl); });
    });
    _einfuhr->open();
}

void GasApp::berichtDrucken() {
    if (_win == nullptr) return;
    // The preview does not take ownership of a printer handed to it, so the destroyed handler
    // below deletes it. That connection has no context object, so the printer is freed even if the
    // controller goes first.
    auto* drucker = new QPrinter(QPrinter::HighResolution);
    drucker->setPageSize(QPageSize(papier_der_gegend()));
    drucker->setDocName(q(csv_dateiname(daten()._verlauf, "pdf")));
    auto* vorschau = new QPrintPreviewDialog(drucker, _win);
    vorschau->setAttribute(Qt::WA_DeleteOnClose);
    connect(vorschau, &QObject::destroyed, [drucker] { delete drucker; });
    // Emitted whenever the preview needs its pages, for instance after a change of paper or
    // orientation, so report, chart and balance are computed anew for each request.
    connect(vorschau, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        bericht_malen(*p, jahresbericht(daten()), monatsdiagramm(*this),
                      bericht_bilanz(daten(), _sitzung.heute()));
    });
    vorschau->open();
}

void GasApp::pdfExportieren() {
    if (_win == nullptr) return;
    const QString pfad =
        fragen(*this, true, vorschlag(*this, csv_dateiname(daten()._verlauf, "pdf")),
               QStringLiteral("PDF (*.pdf)"));
    if (pfad.isEmpty()) return;
    _ordner = QFileInfo(pfad).absolutePath();
    std::string fehler;
    // Writes the same report, chart and balance as the print preview, but straight to the chosen
    // file, on the region's paper size.
    if (bericht_pdf(str(pfad), jahresbericht(daten()), papier_der_gegend(), fehler,
                    monatsdiagramm(*this), bericht_bilanz(daten(), _sitzung.heute())))
        status(I18n::instance().trf("status.exported", {str(QFileInfo(pfad).fileName())}));
    else
        status(I18n::instance().trf("status.export_failed", {fehler}));
}
