// Opening the window "Consumption by month" on 5000 saved periods, from the call that creates
// it to its first painted frame, beside the same window on a history of two periods.
#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/gasapp.h"
#include "app/monatsdiagramm.h"
#include "app/monatsfenster.h"
#include "bench/messen.h"
#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "settings/datei.h"
#include "settings/speichern.h"

namespace {

constexpr double kZiel = 100; // ms
constexpr int kLaeufe = 9;

using Uhr = std::chrono::steady_clock;

double ms(Uhr::time_point von, Uhr::time_point bis) {
    return std::chrono::duration<double, std::milli>(bis - von).count();
}

// Notes the chart's first paint event; the frame it belongs to is painted when the event
// processing that delivered it returns.
class Maler : public QObject {
  public:
    bool da = false;

  protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint && qobject_cast<GasMonatsDiagramm*>(ziel)) da = true;
        return false;
    }
};

std::string datei_mit(const QTemporaryDir& ordner, int perioden) {
    Daten d;
    d._pfad = ordner.filePath(QString::number(perioden) + QStringLiteral("/einstellungen.ini"))
                  .toStdString();
    d._sprache = "en";
    d._verlauf.aendern() = messen::verlauf(perioden, 7, heute_jetzt());
    std::string fehler;
    if (!datei_ersetzen(d._pfad, einstellungen_text(d), fehler)) {
        std::fprintf(stderr, "cannot write the test file: %s\n", fehler.c_str());
        std::exit(1);
    }
    return d._pfad;
}

struct Messung {
    std::vector<double> handler, bild;
    double erstes = 0; // the first opening in the program's life, fonts and styles not yet warm
};

// Opens and closes the window kLaeufe times on one started program.
Messung oeffnen_und_messen(const std::string& pfad) {
    g_waehrung = "EUR";
    auto app = std::make_unique<GasApp>();
    app->heute = [] { return gas::tag_aus(2025, 6, 1); };
    app->starten(pfad, "en_GB");
    QApplication::processEvents();
    app->_laedt = true; // no save is scheduled meanwhile
    Messung m;
    for (int i = 0; i < kLaeufe + 1; ++i) {
        Maler maler;
        qApp->installEventFilter(&maler);
        const auto start = Uhr::now();
        app->monateOeffnen();
        const auto geoeffnet = Uhr::now();
        while (!maler.da && ms(start, Uhr::now()) < 5000) QApplication::processEvents();
        const auto gemalt = Uhr::now();
        qApp->removeEventFilter(&maler);
        if (!maler.da) {
            std::fprintf(stderr, "the chart was never painted\n");
            std::exit(1);
        }
        if (i == 0) {
            m.erstes = ms(start, gemalt);
        } else {
            m.handler.push_back(ms(start, geoeffnet));
            m.bild.push_back(ms(start, gemalt));
        }
        delete app->_monate.data();
        QApplication::processEvents();
    }
    return m;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    QTemporaryDir ordner;
    const Messung voll = oeffnen_und_messen(datei_mit(ordner, 5000));
    const Messung klein = oeffnen_und_messen(datei_mit(ordner, 2));
    const double bild = median(voll.bild);
    std::printf("months window on 5000 saved periods, median of %d openings (%s): creation %.1f "
                "ms, first painted frame %.1f ms = %.2f of the %.0f ms goal; the very first "
                "opening %.1f ms = %.2f of the goal\n",
                kLaeufe, qPrintable(QApplication::platformName()), median(voll.handler), bild,
                bild / kZiel, kZiel, voll.erstes, voll.erstes / kZiel);
    std::printf("  reference, the same window on 2 saved periods: creation %.1f ms, first painted "
                "frame %.1f ms\n",
                median(klein.handler), median(klein.bild));
    return bild <= kZiel && voll.erstes <= kZiel ? 0 : 1;
}
