// One keystroke in the current-reading field with 5000 saved periods: the handler (the
// command, the costs card, the undo step) and until the window has painted it.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "core/kalender.h"

namespace {

using Zeit = std::chrono::steady_clock;
constexpr int kPerioden = 5000;
constexpr int kTasten = 200;
const int kHeute = gas::tag_aus(2025, 6, 1);

double ms_seit(Zeit::time_point t0) {
    return std::chrono::duration<double, std::milli>(Zeit::now() - t0).count();
}

double anteil(std::vector<double> werte, double p) {
    std::sort(werte.begin(), werte.end());
    return werte[static_cast<std::size_t>(p * static_cast<double>(werte.size() - 1))];
}

// A settings file of weekly periods ending today, every line readable.
void datei_schreiben(const std::string& pfad) {
    std::ofstream aus(pfad);
    aus << "[allgemein]\nsprache=en\nwaehrung=EUR\n[zaehler]\nletzter_datum="
        << gas::datum_iso(kHeute) << "\nletzter_stand=500000\naktueller_datum="
        << gas::datum_iso(kHeute + 30) << "\naktueller_stand=\n[verlauf]\nanzahl=" << kPerioden
        << "\n";
    for (int i = 0; i < kPerioden; ++i) {
        const int bis = kHeute - i * 7;
        aus << "z" << i << "=" << gas::datum_iso(bis - 7) << ";" << gas::datum_iso(bis) << ";"
            << 400000 + i << ";" << 400095 + i
            << ";1000;120.5;143.4;13.9;8.78;19;11.55;0.9622;365;1;1;1;0\n";
    }
}

void taste(QWidget* ziel, char zeichen) {
    const QString text = QString(QLatin1Char(zeichen));
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + (zeichen - '0'));
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(ziel, &druck);
    QApplication::sendEvent(ziel, &los);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    QTemporaryDir ordner;
    const std::string pfad = ordner.filePath(QStringLiteral("einstellungen.ini")).toStdString();
    datei_schreiben(pfad);

    GasApp a;
    a.heute = [] { return kHeute; };
    a.starten(pfad, "en_GB");
    QApplication::processEvents();
    a._laedt = false; // saves are scheduled as after launch (the timer fires after the run)
    a._eNeuStand->setFocus();

    std::vector<double> handler, bild;
    for (int i = 0; i < kTasten; ++i) {
        if (i % 8 == 0) a._eNeuStand->clear();
        const auto t0 = Zeit::now();
        taste(a._eNeuStand, static_cast<char>('0' + (i % 9) + 1));
        handler.push_back(ms_seit(t0));
        a._win->repaint();
        bild.push_back(ms_seit(t0));
    }
    const double p95 = anteil(bild, 0.95);
    std::printf("reading keystroke, %d saved periods, %d keys: handler median %.3f ms, p95 %.3f "
                "ms; until painted median %.3f ms, p95 %.3f ms\n",
                kPerioden, kTasten, anteil(handler, 0.5), anteil(handler, 0.95), anteil(bild, 0.5),
                p95);
    a._laedt = true; // no save when the controller goes
    return 0;
}
