// Start-up to the first shown window, without a settings file and with 5000 saved periods.
#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "i18n/anzeige.h"
#include "settings/datei.h"
#include "settings/speichern.h"

namespace {

double median_ms(const std::string& pfad, int laeufe) {
    std::vector<double> zeiten;
    for (int i = 0; i < laeufe; ++i) {
        g_waehrung = "EUR";
        const auto start = std::chrono::steady_clock::now();
        auto app = std::make_unique<GasApp>();
        app->starten(pfad, "en_GB");
        QApplication::processEvents();
        const auto ende = std::chrono::steady_clock::now();
        zeiten.push_back(std::chrono::duration<double, std::milli>(ende - start).count());
    }
    std::sort(zeiten.begin(), zeiten.end());
    return zeiten[zeiten.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    QTemporaryDir ordner;
    const std::string leer =
        ordner.filePath(QStringLiteral("leer/einstellungen.ini")).toStdString();

    Daten d;
    d._pfad = ordner.filePath(QStringLiteral("voll/einstellungen.ini")).toStdString();
    d._sprache = "en";
    auto& liste = d._verlauf.aendern();
    for (int i = 0; i < 5000; ++i) {
        Eintrag e;
        e.von = 10000 + i * 30;
        e.bis = e.von + 29;
        e.stand_von = i * 100.0;
        e.stand_bis = e.stand_von + 95.5;
        e.kwh = 1000;
        e.netto = 120.5;
        e.brutto = 143.4;
        e.anbieter = "Stadtwerke";
        e.tarifname = "Basis";
        liste.push_back(e);
    }
    std::string fehler;
    if (!datei_ersetzen(d._pfad, einstellungen_text(d), fehler)) {
        std::fprintf(stderr, "cannot write the test file: %s\n", fehler.c_str());
        return 1;
    }
    median_ms(leer, 1); // warm up fonts and styles
    const double ohne = median_ms(leer, 9);
    const double mit = median_ms(d._pfad, 9);
    std::printf("start-up to the shown window, median of 9: no settings file %.1f ms (limit 150), "
                "5000 saved periods %.1f ms (limit 300)\n",
                ohne, mit);
    return ohne < 150 && mit < 300 ? 0 : 1;
}
