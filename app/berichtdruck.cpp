// Lays the year report out on pages and paints it; the same code serves printer and PDF.
#include "app/berichtdruck.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>

#include "app/utf8.h"
#include "i18n/i18n.h"
#include "settings/datei.h"

namespace {

// Shares of the width: period, days, m³, kWh, net, VAT, gross.
constexpr std::array<double, 7> kSpalten = {0.27, 0.07, 0.145, 0.115, 0.135, 0.12, 0.145};

// What one page shows: a year's head (first page of a year) or its continuation, a range of
// its rows, and whether the totals and the chart follow.
struct Seite {
    // An index into the list of years, not the calendar year; the chart callback is given
    // Berichtsjahr::jahr instead.
    std::size_t jahr = 0;
    bool kopf = true;
    // Half-open: row bis is the first one not on this page. Both are equal on a page that carries
    // only the totals or only the chart.
    std::size_t von = 0, bis = 0;
    bool summe = false;
    bool diagramm = false;
};

// Fonts and heights in the device's pixels. seiten() plans with them and bericht_malen() paints
// with them, so a height changed in one place must be changed in the other, or rows run into the
// page number.
struct Masse {
    QFont titel, text, fett, klein, spalten;
    double zeile = 0;      // a table row
    double kopfzeile = 0;  // the table's headings, two lines
    double titelhoehe = 0; // the title line
    double textzeile = 0;  // a line of the tariffs
    double fuss = 0;       // the page number below
    double diagramm = 0;   // the chart's height
};

// The metrics are taken for the device, so the same point sizes give the right pixel heights at
// its resolution. hoehe is the printable height, of which the chart gets 30 %.
Masse masse(QPagedPaintDevice& geraet, double hoehe) {
    Masse m;
    m.titel = QFont(QStringLiteral("DejaVu Sans"));
    m.titel.setPointSizeF(16);
    m.titel.setBold(true);
    m.text = QFont(QStringLiteral("DejaVu Sans"));
    m.text.setPointSizeF(9);
    m.fett = m.text;
    m.fett.setBold(true);
    m.klein = m.text;
    m.klein.setPointSizeF(7.5);
    m.spalten = m.klein;
    m.spalten.setBold(true);
    m.zeile = QFontMetricsF(m.text, &geraet).height() * 1.5;
    m.kopfzeile = QFontMetricsF(m.spalten, &geraet).height() * 2.8;
    m.titelhoehe = QFontMetricsF(m.titel, &geraet).height() * 1.6;
    m.textzeile = QFontMetricsF(m.text, &geraet).height() * 1.3;
    m.fuss = QFontMetricsF(m.klein, &geraet).height() * 2;
    m.diagramm = hoehe * 0.3;
    return m;
}

// Pages so that no row is cut and every year starts on a page of its own.
std::vector<Seite> seiten(const std::vector<Berichtsjahr>& jahre, const Masse& m, double hoehe,
                          bool mit_diagramm) {
    std::vector<Seite> liste;
    const double unten = hoehe - m.fuss;
    // Must equal what painting the totals advances: a gap of 0.25 rows and then 1.25 rows.
    const double summe = m.zeile * 1.5;
    for (std::size_t j = 0; j < jahre.size(); ++j) {
        const std::size_t n = jahre[j].zeilen.size();
        Seite s{j, true, 0, 0, false, false};
        // The head of a year: the title, one line for the tariffs' heading plus one per tariff,
        // then the column headings. Two tariffs therefore take three text lines.
        double y = m.titelhoehe + m.textzeile * static_cast<double>(jahre[j].tarife.size() + 1) +
                   m.kopfzeile;
        std::size_t i = 0;
        for (;;) {
            // At least one row per page, whatever the paper.
            while (i < n && (y + m.zeile <= unten || i == s.von)) {
                y += m.zeile;
                ++i;
            }
            s.bis = i;
            // With all rows placed and room left for the totals, the page stays open for them.
            // Otherwise it is closed as it is and a continuation page begins, which has the title
            // and column headings but no tariffs.
            if (i == n && y + summe <= unten) break;
            liste.push_back(s);
            s = Seite{j, false, i, i, false, false};
            y = m.titelhoehe + m.kopfzeile;
            // All rows are placed but the totals did not fit: the new page takes them with an
            // empty row range, for example 12 to 12. Leaving here also ends the loop on paper too
            // low for the totals, where the test above would never succeed.
            if (i == n) break;
        }
        s.summe = true;
        y += summe;
        // y already includes the totals here, so the chart joins the page only if it fits
        // completely below them.
        s.diagramm = mit_diagramm && y + m.diagramm <= unten;
        liste.push_back(s);
        // Otherwise the chart gets a page of its own. Its empty range and missing totals make
        // bericht_malen() leave out the column headings.
        if (mit_diagramm && !s.diagramm) liste.push_back(Seite{j, false, n, n, false, true});
    }
    return liste;
}

// Paints one row, left to right. The shares in kSpalten add up to 1, so the seven cells fill
// breite exactly. Text too long for its cell is elided, or wrapped when umbrechen is set, as for
// the column headings.
void zeile_malen(QPainter& p, const QFont& schrift, double y, double breite, double hoehe,
                 const Berichtszeile& z, bool umbrechen = false) {
    p.setFont(schrift);
    const std::array<const std::string*, 7> zellen = {&z.zeitraum, &z.tage, &z.m3,    &z.kwh,
                                                      &z.netto,    &z.ust,  &z.brutto};
    double x = 0;
    const QFontMetricsF fm(schrift, p.device());
    for (std::size_t k = 0; k < zellen.size(); ++k) {
        const double w = breite * kSpalten[k];
        // A gap of 4 % separates the columns: on the right of the period, on the left of the
        // others. At a breite of 1000 the days column spans 270 to 340 and its text field 272.8 to
        // 340.
        const QRectF feld(x + (k == 0 ? 0 : w * 0.04), y, w * 0.96, hoehe);
        const int ausrichtung = Qt::AlignVCenter | (k == 0 ? Qt::AlignLeft : Qt::AlignRight);
        if (umbrechen)
            p.drawText(feld, ausrichtung | Qt::TextWordWrap, q(*zellen[k]));
        else
            p.drawText(feld, ausrichtung,
                       fm.elidedText(q(*zellen[k]), Qt::ElideRight, feld.width()));
        x += w;
    }
}

} // namespace

int bericht_malen(QPagedPaintDevice& geraet, const std::vector<Berichtsjahr>& jahre,
                  const Diagrammzeichner& diagramm, const std::vector<std::string>& bilanz) {
    // The painter's origin already lies inside the margins, so only the size of the printable area
    // is used, not its position.
    const QRectF flaeche(QPointF(0, 0),
                         geraet.pageLayout().paintRectPixels(geraet.logicalDpiX()).size());
    const double breite = flaeche.width(), hoehe = flaeche.height();
    const Masse m = masse(geraet, hoehe);
    // Without a chart callback no page is planned with a chart.
    const std::vector<Seite> liste = seiten(jahre, m, hoehe, static_cast<bool>(diagramm));
    // The balance takes a page of its own after the years.
    const std::size_t gesamt = liste.size() + (bilanz.empty() ? 0 : 1);
    if (gesamt == 0) return 0;
    const Berichtszeile spalten = bericht_spalten();
    QPainter p(&geraet);
    // Lines keep about the same thickness on paper: 2 pixels at 300 dpi, and never less than 1
    // pixel on coarse devices.
    const double strich = std::max(1.0, geraet.logicalDpiX() / 150.0);
    for (std::size_t n = 0; n < liste.size(); ++n) {
        // Starting the painter has already opened the first page; a new page before it would leave
        // a blank sheet.
        if (n > 0) geraet.newPage();
        const Seite& s = liste[n];
        const Berichtsjahr& jahr = jahre[s.jahr];
        p.setPen(QPen(Qt::black, strich));
        double y = 0;
        p.setFont(m.titel);
        p.drawText(QRectF(0, y, breite, m.titelhoehe), Qt::AlignLeft | Qt::AlignTop, q(jahr.titel));
        y += m.titelhoehe;
        if (s.kopf) {
            p.setFont(m.fett);
            p.drawText(QRectF(0, y, breite, m.textzeile), Qt::AlignLeft | Qt::AlignVCenter,
                       q(I18n::instance().tr("report.tariffs")));
            y += m.textzeile;
            p.setFont(m.text);
            for (const std::string& t : jahr.tarife) {
                // Elided to a single line because seiten() counted exactly one line per tariff.
                p.drawText(QRectF(0, y, breite, m.textzeile), Qt::AlignLeft | Qt::AlignVCenter,
                           QFontMetricsF(m.text, &geraet).elidedText(q(t), Qt::ElideRight, breite));
                y += m.textzeile;
            }
        }
        // A page with only the totals still gets the column headings; one with only the chart does
        // not.
        if (s.bis > s.von || s.summe) {
            // The headings may take two lines in the narrow columns.
            zeile_malen(p, m.spalten, y, breite, m.kopfzeile, spalten, true);
            y += m.kopfzeile;
            p.drawLine(QPointF(0, y), QPointF(breite, y));
            for (std::size_t i = s.von; i < s.bis; ++i) {
                zeile_malen(p, m.text, y, breite, m.zeile, jahr.zeilen[i]);
                y += m.zeile;
            }
        }
        if (s.summe) {
            p.drawLine(QPointF(0, y), QPointF(breite, y));
            y += m.zeile * 0.25;
            zeile_malen(p, m.fett, y, breite, m.zeile, jahr.summe);
            y += m.zeile * 1.25;
        }
        if (s.diagramm && diagramm) {
            p.setFont(m.fett);
            p.drawText(QRectF(0, y, breite, m.textzeile), Qt::AlignLeft | Qt::AlignVCenter,
                       q(I18n::instance().tr("monthly.title")));
            // The callback may change the pen, font or clipping; restoring them keeps its settings
            // off the page number and the pages that follow.
            p.save();
            // The heading's line comes out of the chart's reserved height, so both together take
            // exactly m.diagramm.
            diagramm(p, QRectF(0, y + m.textzeile, breite, m.diagramm - m.textzeile), jahr.jahr);
            p.restore();
        }
        p.setFont(m.klein);
        p.drawText(QRectF(0, hoehe - m.fuss, breite, m.fuss), Qt::AlignHCenter | Qt::AlignBottom,
                   q(I18n::instance().trf("report.page",
                                          {std::to_string(n + 1), std::to_string(liste.size())})));
    }
    p.end();
    return static_cast<int>(liste.size());
}

QPageSize::PageSizeId papier_der_gegend() {
    // The countries whose paper is Letter.
    switch (QLocale::system().territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::Philippines:
        return QPageSize::Letter;
    default:
        return QPageSize::A4;
    }
}

// The PDF is built completely in memory and only then handed to datei_ersetzen(), whose result and
// error text are passed on.
bool bericht_pdf(const std::string& pfad, const std::vector<Berichtsjahr>& jahre,
                 QPageSize::PageSizeId papier, std::string& fehler,
                 const Diagrammzeichner& diagramm, const std::vector<std::string>& bilanz) {
    QByteArray inhalt;
    {
        // The block ends the writer before inhalt is read. The buffer is declared first so that it
        // outlives the writer, which writes into it.
        QBuffer puffer(&inhalt);
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&puffer);
        pdf.setTitle(q(jahre.empty() ? std::string("Ventrolo") : jahre.front().titel));
        pdf.setCreator(QStringLiteral("Ventrolo"));
        // Resolution and layout must be set before painting starts. A4 less the side margins is
        // 174 mm wide, about 2055 pixels at 300 dpi.
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(papier), QPageLayout::Portrait,
                                      QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
        bericht_malen(pdf, jahre, diagramm, bilanz);
    }
    return datei_ersetzen(
        pfad, std::string(inhalt.constData(), static_cast<std::size_t>(inhalt.size())), fehler);
}
