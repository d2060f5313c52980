// The About dialog: icon, name, version, maker, links and disclaimer, shown modally.
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ansicht.h"
#include "app/fenster.h"
#include "app/gasapp.h"
#include "i18n/i18n.h"

namespace {

const char* const kVersion = "1.0.0";
const char* const kBuild = "1027";
const char* const kAutor = "The Ventrolo developers";
const char* const kHersteller = "Quillmoor Software";
const char* const kRechte = "© 2025 Quillmoor Software. All rights reserved.";
const char* const kWebHost = "quillmoor.example";
const char* const kWebAdresse = "https://quillmoor.example/";
const char* const kPost = "support@quillmoor.example";

// The platform's three text sizes, derived from the application font so they scale with
// it: regular, small (two below) and the label size (three below).
int groesse_normal() {
    return QFontInfo(QApplication::font()).pixelSize();
}
int groesse_klein() {
    return groesse_normal() - 2;
}
int groesse_label() {
    return groesse_normal() - 3;
}

// A borderless button in the link colour that opens ziel with the system's handler.
QPushButton* verweis(GasApp& app, const QString& text, const QString& ziel, int groesse) {
    auto* knopf = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")));
    knopf->setFlat(true);
    knopf->setAutoDefault(false); // Return belongs to Close, even when a link has the focus
    knopf->setFont(schrift(groesse));
    QPalette farben = knopf->palette();
    farben.setColor(QPalette::ButtonText, farben.color(QPalette::Link));
    knopf->setPalette(farben);
    knopf->setCursor(Qt::PointingHandCursor);
    knopf->setToolTip(ziel);
    aktion(knopf, [&app, ziel] {
        const QUrl adresse(ziel);
        if (app.adresseOeffnen)
            app.adresseOeffnen(adresse);
        else
            QDesktopServices::openUrl(adresse);
    });
    return knopf;
}

QFrame* trennlinie() {
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    linie->setFixedWidth(360);
    return linie;
}

} // namespace

namespace {

QIcon symbol_aus(std::initializer_list<int> groessen) {
    QIcon icon;
    for (int groesse : groessen)
        icon.addFile(QStringLiteral(":/ventrolo/%1.png").arg(groesse), QSize(groesse, groesse));
    return icon;
}

} // namespace

QIcon GasApp::symbol() {
    Q_INIT_RESOURCE(ventrolo); // the resource lives in a static library
    return symbol_aus({16, 32, 48, 64, 128, 256});
}

QIcon GasApp::fenstersymbol() {
    Q_INIT_RESOURCE(ventrolo);
    // Each size is decoded when added, and X11 gets every size of a window's icon at once.
    return symbol_aus({16, 32, 48, 64});
}

void GasApp::ueber() {
    const I18n& t = I18n::instance();
    QDialog dialog(_win);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(q(t.tr("dialog.about")));
    dialog.resize(420, 400);

    // As wide as its text on one line, at most 360, and as high as the text wrapped at
    // that width: a wrapping label's own size hint guesses a width and clips the rest.
    auto infozeile = [](const std::string& text, int groesse, bool fett_, bool gedaempft) {
        QLabel* l = label(text);
        l->setFont(fett_ ? fett(groesse) : schrift(groesse));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        const int zeile = QFontMetrics(l->font()).horizontalAdvance(l->text()) + 2;
        const int breite = std::min(360, zeile);
        l->setFixedSize(breite, l->heightForWidth(breite));
        if (gedaempft) sekundaer(l);
        return l;
    };
    const int n = groesse_normal();
    const int s = groesse_klein();

    auto* stapel = new QVBoxLayout(&dialog);
    stapel->setSpacing(4);
    stapel->setContentsMargins(26, 18, 26, 14);
    stapel->setSizeConstraint(QLayout::SetFixedSize);
    auto dazu = [stapel](QWidget* w) { stapel->addWidget(w, 0, Qt::AlignHCenter); };
    // Extra space after a view: the layout's spacing is added to it, so only the rest.
    auto danach = [stapel](int abstand) { stapel->addSpacing(abstand - stapel->spacing()); };

    auto* bild = new QLabel;
    bild->setFixedSize(128, 128);
    // The window's icon stops at 64 pixels, so About takes the large size of its own.
    const QIcon icon = symbol();
    bild->setPixmap(icon.pixmap(QSize(128, 128), dialog.devicePixelRatioF()));
    dazu(bild);
    danach(8);
    dazu(infozeile("Ventrolo", 20, true, false));
    dazu(infozeile(t.trf("about.version", {kVersion, kBuild}), s, false, true));
    dazu(trennlinie());
    danach(10);
    dazu(infozeile(t.tr("about.comment"), s, false, true));
    dazu(trennlinie());
    danach(10);
    dazu(infozeile(kAutor, n, false, false));
    dazu(infozeile(kHersteller, s, false, true));
    dazu(infozeile(kRechte, s, false, true));
    dazu(verweis(*this, q(kWebHost), q(kWebAdresse), n));
    dazu(verweis(*this, q(kPost), QStringLiteral("mailto:") + q(kPost), s));
    dazu(trennlinie());
    danach(10);
    dazu(infozeile(t.tr("about.disclaimer_title"), s, true, true));
    dazu(infozeile(t.tr("about.disclaimer"), groesse_label() - 1, false, true));
    danach(14);
    auto* schliessen =
        new QPushButton(q(t.tr("btn.close")).remove(u'_').replace(u'&', QStringLiteral("&&")));
    schliessen->setDefault(true); // Return closes
    QObject::connect(schliessen, &QPushButton::clicked, &dialog, &QDialog::accept);
    dazu(schliessen);
    schliessen->setFocus(Qt::OtherFocusReason);

    dialog.adjustSize();
    if (const QScreen* schirm =
            _win != nullptr ? _win->screen() : QGuiApplication::primaryScreen()) {
        const QRect v = schirm->availableGeometry();
        dialog.move(v.x() + (v.width() - dialog.width()) / 2,
                    v.y() + (v.height() - dialog.height()) / 2);
    }
    // Close, Return and the close box all end exec; the dialog goes with this scope.
    dialog.exec();
}
