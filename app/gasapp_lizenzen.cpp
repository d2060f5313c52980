// The licences dialog: the free components Ventrolo uses, by how they reach it, and the file
// with their complete licences.
#include "app/lizenzdatei.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ansicht.h"
#include "app/fenster.h"
#include "app/gasapp.h"
#include "i18n/i18n.h"

namespace {

// Component names and licence identifiers read the same in every language.
struct Bestandteil {
    const char* name;
    const char* lizenz;
};

// Code the compiler takes from third-party headers; no library is linked statically.
constexpr Bestandteil kEingebunden[] = {
    {"Qt 6 (C++ headers, moc, rcc)", "LGPL-3.0-only"},
    {"GCC (libstdc++ headers, libgcc)", "GPL-3.0-only WITH GCC-exception-3.1"},
};
// Qt looks for its plugins at start and opens those that are installed.
constexpr Bestandteil kZurLaufzeit[] = {
    {"Qt 6 plugins: platforms, platformthemes, platforminputcontexts, imageformats, "
     "iconengines",
     "LGPL-3.0-only"},
};
// The shared libraries the program itself is linked against.
constexpr Bestandteil kVomSystem[] = {
    {"Qt 6: libQt6Core, libQt6Gui, libQt6Widgets, libQt6Svg, libQt6PrintSupport", "LGPL-3.0-only"},
    {"ICU: libicuuc, libicudata", "Unicode-DFS-2016"},
#ifndef __APPLE__
    {"Fontconfig: libfontconfig", "HPND-sell-variant"},
#endif
    {"GCC: libstdc++, libgcc_s", "GPL-3.0-only WITH GCC-exception-3.1"},
    {"GNU C Library: libc, libm", "LGPL-2.1-or-later"},
};

QLabel* zeile(const std::string& text) {
    QLabel* l = label(text);
    l->setWordWrap(true);
    return l;
}

template <std::size_t N>
void gruppe(QVBoxLayout* stapel, const char* titel, const Bestandteil (&liste)[N]) {
    stapel->addSpacing(6);
    QLabel* kopf = label(I18n::instance().tr(titel));
    kopf->setFont(fett());
    stapel->addWidget(kopf);
    for (const Bestandteil& b : liste) {
        QLabel* l = zeile(std::string(b.name) + "  \xC2\xB7  " + b.lizenz);
        l->setContentsMargins(12, 0, 0, 0);
        stapel->addWidget(l);
    }
}

} // namespace

QString lizenzdatei_finden(const QString& programmordner, const QString& relativ,
                           const QString& bauordner, const QString& quelldatei) {
    const QFileInfo installiert(QDir(programmordner).filePath(relativ));
    if (installiert.isFile()) return QDir::cleanPath(installiert.absoluteFilePath());
    // A prefix of the path alone would also take build-asan for build.
    const QString programm = QDir::cleanPath(QDir(programmordner).absolutePath()) + u'/';
    const QString bau = QDir::cleanPath(QDir(bauordner).absolutePath()) + u'/';
    if (!bauordner.isEmpty() && programm.startsWith(bau) && QFileInfo(quelldatei).isFile())
        return QDir::cleanPath(QFileInfo(quelldatei).absoluteFilePath());
    return {};
}

QString lizenzdatei_finden(const QString& programmordner) {
    return lizenzdatei_finden(programmordner, QStringLiteral(VENTROLO_LIZENZ_RELATIV),
                              QStringLiteral(VENTROLO_BAUORDNER),
                              QStringLiteral(VENTROLO_LIZENZ_QUELLE));
}

void GasApp::lizenzen() {
    const I18n& t = I18n::instance();
    const QString datei =
        lizenzdatei ? lizenzdatei() : lizenzdatei_finden(QCoreApplication::applicationDirPath());

    QDialog dialog(_win);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(q(t.tr("dialog.licenses")));

    auto* stapel = new QVBoxLayout(&dialog);
    stapel->setContentsMargins(22, 18, 22, 14);
    stapel->setSpacing(4);
    QLabel* einleitung = zeile(t.tr("lic.intro"));
    einleitung->setMinimumWidth(440);
    stapel->addWidget(einleitung);
    gruppe(stapel, "lic.group0", kEingebunden);
    gruppe(stapel, "lic.group1", kZurLaufzeit);
    gruppe(stapel, "lic.group2", kVomSystem);
    stapel->addSpacing(10);

    if (datei.isEmpty()) {
        stapel->addWidget(zeile(t.tr("lic.missing")));
    } else {
        stapel->addWidget(zeile(t.tr("lic.fulltext")));
        // The path as a link that opens the file, and selectable so it can be copied.
        const QUrl ziel = QUrl::fromLocalFile(datei);
        auto* pfad = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(ziel.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                         QDir::toNativeSeparators(datei).toHtmlEscaped()));
        pfad->setTextFormat(Qt::RichText);
        pfad->setWordWrap(true);
        pfad->setTextInteractionFlags(Qt::TextBrowserInteraction);
        pfad->setToolTip(QDir::toNativeSeparators(datei));
        QObject::connect(pfad, &QLabel::linkActivated, &dialog, [this, ziel] {
            if (adresseOeffnen)
                adresseOeffnen(ziel);
            else
                QDesktopServices::openUrl(ziel);
        });
        stapel->addWidget(pfad);
    }

    stapel->addSpacing(10);
    auto* schliessen =
        new QPushButton(q(t.tr("btn.close")).remove(u'_').replace(u'&', QStringLiteral("&&")));
    schliessen->setDefault(true); // Return closes
    QObject::connect(schliessen, &QPushButton::clicked, &dialog, &QDialog::accept);
    stapel->addWidget(schliessen, 0, Qt::AlignRight);
    schliessen->setFocus(Qt::OtherFocusReason);

    // Close, Return and the close box all end exec; the dialog goes with this scope.
    dialog.exec();
}
