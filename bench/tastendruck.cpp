// One keystroke in the current-reading field with 5000 saved periods: the handler (the command,
// the costs card, the undo step) and until the window has painted it, beside the same keystroke
// into a bare line edit in a window of its own.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "bench/messen.h"
#include "settings/speichern.h"

namespace {

using Zeit = std::chrono::steady_clock;
constexpr int kPerioden = 5000;
constexpr int kTasten = 200;
constexpr double kEinBild = 16; // ms: the keystroke is painted within one frame

double ms_seit(Zeit::time_point t0) {
    return std::chrono::duration<double, std::milli>(Zeit::now() - t0).count();
}

double anteil(std::vector<double> werte, double p) {
    std::sort(werte.begin(), werte.end());
    return werte[static_cast<std::size_t>(p * static_cast<double>(werte.size() - 1))];
}

void taste(QWidget* ziel, char zeichen) {
    const QString text = QString(QLatin1Char(zeichen));
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + (zeichen - '0'));
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(ziel, &druck);
    QApplication::sendEvent(ziel, &los);
}

struct Messung {
    std::vector<double> handler, bild;
};

// kTasten digits typed into feld, cleared every eight; fenster is repainted after each.
Messung tippen(QLineEdit* feld, QWidget* fenster) {
    Messung m;
    feld->setFocus();
    for (int i = 0; i < kTasten; ++i) {
        if (i % 8 == 0) feld->clear();
        const auto t0 = Zeit::now();
        taste(feld, static_cast<char>('0' + (i % 9) + 1));
        m.handler.push_back(ms_seit(t0));
        fenster->repaint();
        m.bild.push_back(ms_seit(t0));
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    QTemporaryDir ordner;
    const std::string pfad = ordner.filePath(QStringLiteral("einstellungen.ini")).toStdString();
    const int heute = heute_jetzt();
    Daten d = messen::dokument(pfad, kPerioden, 7, heute);
    d._neu_stand = Zaehlerstand(); // the reading being typed
    if (const Speicherbericht b = speichern(d); !b.gespeichert) {
        std::fprintf(stderr, "cannot write %s: %s\n", pfad.c_str(), b.meldung.c_str());
        return 1;
    }

    GasApp a;
    a.heute = [heute] { return heute; };
    a.starten(pfad, "en_GB");
    QApplication::processEvents();
    if (a.daten()._verlauf.size() != static_cast<std::size_t>(kPerioden) ||
        !a.daten()._verlauf_roh.empty()) {
        std::fprintf(stderr, "the file gives back %zu periods\n", a.daten()._verlauf.size());
        return 1;
    }
    a._laedt = false; // saves are scheduled as after launch (the timer fires after the run)
    const Messung ventrolo = tippen(a._eNeuStand, a._win);
    a._laedt = true; // no save when the controller goes

    QWidget leer;
    auto* stapel = new QVBoxLayout(&leer);
    auto* feld = new QLineEdit;
    stapel->addWidget(feld);
    leer.show();
    QApplication::processEvents();
    const Messung referenz = tippen(feld, &leer);

    std::printf("reading keystroke, %d saved periods, %d keys: handler median %.3f ms, p95 %.3f "
                "ms; until painted median %.3f ms, p95 %.3f ms; bare line edit until painted "
                "median %.3f ms, p95 %.3f ms\n",
                kPerioden, kTasten, anteil(ventrolo.handler, 0.5), anteil(ventrolo.handler, 0.95),
                anteil(ventrolo.bild, 0.5), anteil(ventrolo.bild, 0.95), anteil(referenz.bild, 0.5),
                anteil(referenz.bild, 0.95));
    const bool gut = messen::zeile_grenze(
        "keystroke in the reading until painted, 5000 periods, p95", anteil(ventrolo.bild, 0.95),
        anteil(referenz.bild, 0.95), "ms", kEinBild, "bare line edit in a window of its own");
    return gut ? 0 : 1;
}
