// The saved-periods list with 50 and with 5000 weekly periods: start-up, a history change (add,
// update, remove) until painted, and a monthly-payment keystroke, with the current year open
// and with every year open. The 50-period history is the reference of each figure.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/verlaufliste.h"
#include "app/verlaufmodell.h"
#include "bench/messen.h"
#include "core/kalender.h"
#include "i18n/anzeige.h"

namespace {

constexpr double kGrenzeAenderung = 16;    // ms until painted: one frame
constexpr double kGrenzeVerhaeltnis = 1.5; // 5000 periods against 50
constexpr double kGrenzeTaste = 1.7;       // ms, p95 of a payment keystroke until painted
constexpr double kGrenzeStart = 300;       // ms
constexpr int kLaeufe = 7;
constexpr int kTasten = 200;
const int kHeute = gas::tag_aus(2025, 6, 1);

using Zeit = std::chrono::steady_clock;

double ms_seit(Zeit::time_point start) {
    return std::chrono::duration<double, std::milli>(Zeit::now() - start).count();
}

double anteil(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Counts the events the application delivers, to any object.
struct Ereigniszaehler : QObject {
    long n = 0;
    bool eventFilter(QObject*, QEvent*) override {
        ++n;
        return false;
    }
};
Ereigniszaehler* g_ereignisse = nullptr;

// Runs the event loop until one round delivers no event. One round is not enough: a round
// runs the zero timers and queued calls a change posted (the tree's delayed layout, the
// list's width check), and the repaints those ask for arrive in the next one. Timers that
// wait on purpose (the billing-year line, the save) are not waited for.
void bis_gemalt() {
    for (int runde = 0; runde < 100; ++runde) {
        const long vorher = g_ereignisse->n;
        QApplication::processEvents();
        if (g_ereignisse->n == vorher) return;
    }
    std::fprintf(stderr, "the event loop did not come to rest\n");
    std::exit(1);
}

// Two figures per step: the handler (the command and the list following it), and the time
// until the window has caught up and painted.
struct Messung {
    std::vector<double> handler, bild;

    void messen(const std::function<void()>& schritt) {
        bis_gemalt();
        const auto start = Zeit::now();
        schritt();
        handler.push_back(ms_seit(start));
        bis_gemalt();
        bild.push_back(ms_seit(start));
    }
    double median_bild() const { return anteil(bild, 0.5); }
};

// A settings file of weekly periods, the newest ending today, every line readable; the
// meter card holds a period after today that Add can save.
void datei_schreiben(const std::string& pfad, int perioden) {
    std::ofstream aus(pfad);
    aus << "[allgemein]\nsprache=en\nwaehrung=EUR\n[tarif]\nabschlag=0\n[zaehler]\nletzter_datum="
        << gas::datum_iso(kHeute + 30)
        << "\nletzter_stand=600000\naktueller_datum=" << gas::datum_iso(kHeute + 60)
        << "\naktueller_stand=600095.5\n[verlauf]\nanzahl=" << perioden << "\n";
    for (int i = 0; i < perioden; ++i) {
        const int bis = kHeute - i * 7;
        aus << "z" << i << "=" << gas::datum_iso(bis - 7) << ";" << gas::datum_iso(bis) << ";"
            << 500000 - i * 100 << ";" << 500095.5 - i * 100
            << ";1000;120.5;143.4;13.9;8.78;19;11.55;0.9622;365;1;1;1;" << (i % 3 == 0 ? 150 : 0)
            << "\n";
    }
}

void taste(QWidget* ziel, char ziffer) {
    const QString text = QString(QLatin1Char(ziffer));
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + (ziffer - '0'));
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(ziel, &druck);
    QApplication::sendEvent(ziel, &los);
}

[[noreturn]] void abbrechen(const char* grund) {
    std::fprintf(stderr, "%s\n", grund);
    std::exit(1);
}

QMessageBox* offene_frage(const GasApp& a) {
    for (QMessageBox* b : a._win->findChildren<QMessageBox*>())
        if (b->isVisible() && b->defaultButton() != nullptr) return b;
    abbrechen("the removal question did not open");
}

struct Ergebnis {
    std::vector<double> start;
    Messung hinzu, ersetzen, entfernen, undo, jahreszeile;
    std::vector<double> tippen_handler, tippen_bild;
    std::size_t jahre = 0, offene_zeilen = 0;
};

// One run on a fresh controller: start, open every year if asked, then the steps.
void durchgang(const std::string& pfad, std::size_t perioden, bool alle_offen, bool monate,
               Ergebnis& r) {
    g_waehrung = "EUR";
    const auto t0 = Zeit::now();
    auto app = std::make_unique<GasApp>();
    int heute = kHeute;
    app->heute = [&heute] { return heute; };
    app->starten(pfad, "en_GB");
    QApplication::processEvents();
    r.start.push_back(ms_seit(t0));
    GasApp& a = *app;
    if (a.daten()._verlauf.size() != perioden) abbrechen("the history did not load whole");
    a._laedt = false; // saves are scheduled as after launch (the timer fires after the run)

    GasVerlaufModell& m = *a._mVerlauf;
    if (alle_offen)
        for (int j = 0; j < m.rowCount(); ++j) a._lvVerlauf->setExpanded(m.index(j, 0), true);
    // The months window, when open, follows every change of the history too.
    if (monate) a.monateOeffnen();
    QApplication::processEvents();
    r.jahre = static_cast<std::size_t>(m.rowCount());
    r.offene_zeilen = 0;
    for (int j = 0; j < m.rowCount(); ++j)
        if (a._lvVerlauf->isExpanded(m.index(j, 0)))
            r.offene_zeilen += static_cast<std::size_t>(m.rowCount(m.index(j, 0)));

    // Four rounds at full size (the history holds at most 5000 periods): the newest period
    // removed through the question, a new one saved, updated with a higher reading (the same
    // dates), and the reading carried over for the next round, a month later. Closing the
    // question reactivates the window, which repaints it whole: that is part of what a
    // removal costs.
    for (int n = 0; n < 4; ++n) {
        a.auswaehlen(0);
        a._bEntfernen->click();
        QMessageBox* frage = offene_frage(a);
        r.entfernen.messen([&] { frage->defaultButton()->click(); });
        if (a.daten()._verlauf.size() != perioden - 1) abbrechen("the removal did not happen");
        r.hinzu.messen([&] { a._bHinzu->click(); });
        if (a.daten()._verlauf.size() != perioden) abbrechen("the period was not saved");
        // The billing-year line follows a change once edits pause; here at once, as its
        // timer would.
        r.jahreszeile.messen([&] { a.jahrAktualisieren(); });
        a._eNeuStand->setFocus();
        a._eNeuStand->selectAll();
        for (const char c : std::to_string(700500 + n * 1000)) taste(a._eNeuStand, c);
        r.ersetzen.messen([&] { a._bHinzu->click(); });
        if (a.daten()._verlauf.size() != perioden) abbrechen("the update added a period");
        heute = kHeute + 60 + 30 * (n + 1);
        a._bWeiter->click();
        for (const char c : std::to_string(701000 + n * 1000)) taste(a._eNeuStand, c);
    }

    // The payment typed digit by digit: each keystroke is a command whose report changes
    // only the thumbs.
    a._eAbschlag->setFocus();
    for (int i = 0; i < kTasten; ++i) {
        if (i % 6 == 0) a._eAbschlag->clear();
        bis_gemalt();
        const auto t = Zeit::now();
        taste(a._eAbschlag, static_cast<char>('1' + i % 9));
        r.tippen_handler.push_back(ms_seit(t));
        bis_gemalt();
        r.tippen_bild.push_back(ms_seit(t));
    }

    // Undo builds the whole window anew, the list included.
    r.undo.messen([&] { a.appUndo(); });
    a._laedt = true; // no save when the controller goes
}

Ergebnis messreihe(const std::string& pfad, std::size_t perioden, bool alle_offen, bool monate) {
    Ergebnis aufwaermen;
    durchgang(pfad, perioden, alle_offen, monate, aufwaermen); // fonts and styles
    Ergebnis r;
    for (int i = 0; i < kLaeufe; ++i) durchgang(pfad, perioden, alle_offen, monate, r);
    return r;
}

std::string zwei(const Messung& m) {
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%5.2f / %5.2f", anteil(m.handler, 0.5),
                  anteil(m.bild, 0.5));
    return puffer;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    Ereigniszaehler ereignisse;
    qapp.installEventFilter(&ereignisse);
    g_ereignisse = &ereignisse;
    QTemporaryDir ordner;
    bool gut = true;
    std::printf("saved-periods list, weekly periods ending today; medians of %d runs, %d payment "
                "keystrokes per run; each step as handler / until painted, in ms\n",
                kLaeufe, kTasten);
    // The goals hold for the list with every year open; the current year open is how the
    // list starts, and the months window open shows what that window adds to a change.
    for (const int lage : {0, 1, 2}) {
        const bool alle_offen = lage >= 1;
        const bool monate = lage == 2;
        Ergebnis r[2];
        const std::size_t anzahl[2] = {50, 5000};
        for (int k = 0; k < 2; ++k) {
            const std::string pfad =
                ordner.filePath(QString::number(anzahl[k]) + QStringLiteral(".ini")).toStdString();
            datei_schreiben(pfad, static_cast<int>(anzahl[k]));
            r[k] = messreihe(pfad, anzahl[k], alle_offen, monate);
        }
        std::printf("%s:\n", monate       ? "every year open, the months window open"
                             : alle_offen ? "every year open"
                                          : "the current year open");
        for (int k = 0; k < 2; ++k) {
            const Ergebnis& e = r[k];
            std::printf("  %4zu periods, %3zu years, %4zu rows open | start-up %5.1f | add %s | "
                        "update %s | remove %s | payment keystroke p95 %5.2f / %5.2f | undo %s\n",
                        anzahl[k], e.jahre, e.offene_zeilen, anteil(e.start, 0.5),
                        zwei(e.hinzu).c_str(), zwei(e.ersetzen).c_str(), zwei(e.entfernen).c_str(),
                        anteil(e.tippen_handler, 0.95), anteil(e.tippen_bild, 0.95),
                        zwei(e.undo).c_str());
        }
        // A history change at 5000 against the same change at 50, both until painted.
        for (const auto& [name, m] :
             {std::pair<const char*, Messung Ergebnis::*>{"add", &Ergebnis::hinzu},
              {"update", &Ergebnis::ersetzen},
              {"remove", &Ergebnis::entfernen}}) {
            const double gross = (r[1].*m).median_bild();
            const double klein = (r[0].*m).median_bild();
            const double verhaeltnis = gross / klein;
            std::printf(
                "  %-6s at 5000: %5.2f ms (goal %.0f), %4.2f× its cost at 50 (goal %.1f×)\n", name,
                gross, kGrenzeAenderung, verhaeltnis, kGrenzeVerhaeltnis);
            if (lage == 1) {
                const std::string was = std::string(name) + ", 5000 periods, every year open";
                gut = messen::grenze(was + ", until painted", gross, kGrenzeAenderung, "ms") && gut;
                gut = messen::zeile(was + ", against the same at 50", gross, klein, "ms",
                                    kGrenzeVerhaeltnis, "50 periods") &&
                      gut;
            }
        }
        std::printf("  billing-year line after a change, %.0f ms later: %5.2f ms at 5000, %5.2f "
                    "at 50\n",
                    static_cast<double>(GasApp::kJahrMs), r[1].jahreszeile.median_bild(),
                    r[0].jahreszeile.median_bild());
        const double taste_p95 = anteil(r[1].tippen_bild, 0.95);
        std::printf("  payment keystroke at 5000, p95 until painted: %5.2f ms (goal %.1f), %4.2f× "
                    "at 50\n",
                    taste_p95, kGrenzeTaste, taste_p95 / anteil(r[0].tippen_bild, 0.95));
        const double start = anteil(r[1].start, 0.5);
        std::printf("  start-up with 5000: %5.1f ms (limit %.0f), %4.2f× with 50\n", start,
                    kGrenzeStart, start / anteil(r[0].start, 0.5));
        if (monate) continue; // detail only: the goals are the list's own
        const std::string offen = alle_offen ? "every year open" : "the current year open";
        gut = messen::zeile_grenze(
                  "payment keystroke, 5000 periods, " + offen + ", p95 until painted", taste_p95,
                  anteil(r[0].tippen_bild, 0.95), "ms", kGrenzeTaste, "50 periods") &&
              gut;
        gut = messen::grenze("start-up with 5000 periods, " + offen, start, kGrenzeStart, "ms") &&
              gut;
    }
    return gut ? 0 : 1;
}
