// The saved-periods list with 5000 periods: start-up, and rebuilds after a keystroke, add, remove.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "settings/datei.h"
#include "settings/speichern.h"

namespace {

constexpr int kPerioden = 5000;
constexpr double kGrenzeListe = 16;  // ms: one frame, so typing stays fluid
constexpr double kGrenzeStart = 300; // ms
constexpr int kLaeufe = 7;
const int kHeute = gas::tag_aus(2025, 6, 1);

using Uhr = std::chrono::steady_clock;

double ms_seit(Uhr::time_point start) {
    return std::chrono::duration<double, std::milli>(Uhr::now() - start).count();
}

// Two figures per step: the handler itself (the model change and the list rebuilt), and
// the time until the window has caught up (layout, deletions, painting).
struct Messung {
    std::vector<double> handler, bild;

    void messen(const std::function<void()>& schritt) {
        QApplication::processEvents();
        const auto start = Uhr::now();
        schritt();
        handler.push_back(ms_seit(start));
        QApplication::processEvents();
        bild.push_back(ms_seit(start));
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Periods tage apart, the newest ending today; few per year or many, as asked.
std::vector<Eintrag> perioden(int tage) {
    std::vector<Eintrag> liste;
    for (int i = 0; i < kPerioden; ++i) {
        Eintrag e;
        e.bis = kHeute - i * tage;
        e.von = e.bis - tage;
        e.stand_von = 500000 - i * 100.0;
        e.stand_bis = e.stand_von + 95.5;
        e.kwh = 1000;
        e.netto = 120.5;
        e.brutto = 143.4;
        e.tarif.arbeitspreis_ct = 13.9;
        e.tarif.grundpreis_jahr = 8.78;
        e.tarif.preise_brutto = true;
        e.tarif.grundpreis_monat = true;
        e.anbieter = "Stadtwerke";
        e.tarifname = "Basis";
        e.abschlag = i % 3 == 0 ? 150 : 0;
        liste.push_back(e);
    }
    return liste;
}

void taste(QWidget* ziel, char ziffer) {
    const QString text = QString(QLatin1Char(ziffer));
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + (ziffer - '0'));
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(ziel, &druck);
    QApplication::sendEvent(ziel, &los);
}

QMessageBox* offene_frage(const GasApp& a) {
    for (QMessageBox* b : a._win->findChildren<QMessageBox*>())
        if (b->isVisible() && b->defaultButton() != nullptr) return b;
    std::fprintf(stderr, "the removal question did not open\n");
    std::exit(1);
}

struct Ergebnis {
    std::vector<double> start;
    Messung neu, tippen, erstes, hinzu, entfernen;
    std::size_t zeilen = 0, jahre = 0;
};

void durchgang(const std::string& pfad, Ergebnis& r) {
    g_waehrung = "EUR";
    const auto t0 = Uhr::now();
    auto app = std::make_unique<GasApp>();
    int heute = kHeute;
    app->heute = [&heute] { return heute; };
    app->starten(pfad, "en_GB");
    QApplication::processEvents();
    r.start.push_back(ms_seit(t0));
    GasApp& a = *app;
    a._laedt = false; // saves are scheduled as after launch (the timer fires after the run)

    r.neu.messen([&] { a.verlaufAnzeigen(); });
    // A payment typed digit by digit: each keystroke redraws the whole list, with thumbs.
    a._eAbschlag->setFocus();
    a._eAbschlag->selectAll();
    for (const char c : std::string("1234")) r.tippen.messen([&] { taste(a._eAbschlag, c); });

    // Four new periods, then four removals through the question. The file's meter card
    // holds a valid period; after each add the reading is carried over and a new one typed
    // a month later. The first add also shows the status line for the first time, which
    // lays the whole window out again; it is reported on its own. Closing the question
    // reactivates the window, which repaints it whole: that is part of what a removal costs.
    for (int n = 0; n < 4; ++n) {
        (n == 0 ? r.erstes : r.hinzu).messen([&] { a._bHinzu->click(); });
        heute = kHeute + 60 + 30 * (n + 1);
        a._bWeiter->click();
        a._eNeuStand->setFocus();
        for (const char c : std::to_string(700000 + n * 100)) taste(a._eNeuStand, c);
    }
    for (int n = 0; n < 4; ++n) {
        a.auswaehlen(0);
        a._bEntfernen->click();
        QMessageBox* frage = offene_frage(a);
        const std::size_t vorher = a.daten()._verlauf.size();
        r.entfernen.messen([&] { frage->defaultButton()->click(); });
        if (a.daten()._verlauf.size() != vorher - 1) {
            std::fprintf(stderr, "the removal did not happen\n");
            std::exit(1);
        }
    }
    r.zeilen = 0;
    r.jahre = static_cast<std::size_t>(a._cbJahr->count() - 1);
    a._laedt = true; // no save when the controller goes
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    QTemporaryDir ordner;
    struct Verteilung {
        const char* name;
        int tage;
    } verteilungen[] = {
        // Dates before 1900 cannot be read back, so 5000 periods span at most 123 years.
        {"every 9 days", 9},
        {"weekly", 7},
        {"every other day", 2},
    };
    bool gut = true;
    std::printf("saved-periods list, %d periods, median of %d runs; each step as handler / until "
                "painted, in ms (limits: start-up %.0f, list rebuild %.0f)\n",
                kPerioden, kLaeufe, kGrenzeStart, kGrenzeListe);
    for (const Verteilung& v : verteilungen) {
        Daten d;
        d._pfad = ordner.filePath(QString::number(v.tage) + QStringLiteral("/einstellungen.ini"))
                      .toStdString();
        d._sprache = "en";
        d._verlauf = Verlauf(perioden(v.tage));
        d._alt_tag = kHeute + 30;
        d._neu_tag = kHeute + 60;
        d._alt_stand = Zaehlerstand::aus_wert(600000);
        d._neu_stand = Zaehlerstand::aus_wert(600095.5);
        std::string fehler;
        if (!datei_ersetzen(d._pfad, einstellungen_text(d), fehler)) {
            std::fprintf(stderr, "cannot write the test file: %s\n", fehler.c_str());
            return 1;
        }
        Ergebnis aufwaermen;
        durchgang(d._pfad, aufwaermen); // fonts and styles
        Ergebnis r;
        for (int i = 0; i < kLaeufe; ++i) durchgang(d._pfad, r);
        const auto zwei = [](const Messung& m) {
            char puffer[32];
            std::snprintf(puffer, sizeof puffer, "%5.2f / %5.2f", median(m.handler),
                          median(m.bild));
            return std::string(puffer);
        };
        std::printf("  %-15s %3zu years, %2zu rows open | start-up %5.1f | rebuild %s | payment "
                    "keystroke %s | add %s | remove %s | first add after start %s\n",
                    v.name, r.jahre, r.zeilen, median(r.start), zwei(r.neu).c_str(),
                    zwei(r.tippen).c_str(), zwei(r.hinzu).c_str(), zwei(r.entfernen).c_str(),
                    zwei(r.erstes).c_str());
        gut = gut && median(r.start) < kGrenzeStart;
        for (const Messung* m : {&r.neu, &r.tippen, &r.hinzu, &r.entfernen})
            gut = gut && median(m->handler) < kGrenzeListe;
        gut = gut && median(r.tippen.bild) < kGrenzeListe; // typing must keep up, painted
    }
    return gut ? 0 : 1;
}
