// Start-up in its fixed order, the way out, and SIGTERM, SIGINT and SIGHUP as an ordinary quit.
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/qtuebersetzung.h"
#include "i18n/i18n.h"

namespace {

// Self-pipe: the handler only writes a byte; the main thread reads it and quits.
int g_rohr[2] = {-1, -1};
volatile std::sig_atomic_t g_signale = 0;
long long g_erstes_ns = 0; // when the first signal came; only the handler touches it

constexpr int kEndsignale[] = {SIGTERM, SIGINT, SIGHUP};
// A second signal this soon after the first waits for the exit save, which takes milliseconds;
// a later one means the program hangs.
constexpr long long kGeduldNs = 2'000'000'000;

extern "C" void signal_erhalten(int nummer) {
    const int errno_vorher = errno;
    timespec jetzt{};
    clock_gettime(CLOCK_MONOTONIC, &jetzt);
    const long long ns = jetzt.tv_sec * 1'000'000'000LL + jetzt.tv_nsec;
    if (g_signale != 0) {
        // A second signal while quitting: end at once unless the exit save may still be
        // running, so a double Ctrl-C neither hangs nor loses the last edit.
        if (ns - g_erstes_ns >= kGeduldNs) {
            std::signal(nummer, SIG_DFL);
            std::raise(nummer);
        }
        errno = errno_vorher;
        return;
    }
    g_erstes_ns = ns;
    g_signale = 1;
    const char byte = static_cast<char>(nummer);
    [[maybe_unused]] const ssize_t n = write(g_rohr[1], &byte, 1);
    errno = errno_vorher;
}

} // namespace

GasApp::GasApp(Uhr uhr) : heute(heute_jetzt), _sitzung(std::move(uhr)) {}

GasApp::~GasApp() {
    if (_pop) delete _pop.data();
    delete _win;
}

void GasApp::starten(const std::string& pfad, const std::string& plattform_locale,
                     const std::function<void()>& vor_dem_fenster, Sitzung::Vorgelesen* vorab) {
    if (_win != nullptr) { // opened anew: the old window and its views go
        kalenderSchliessen();
        if (_speichern != nullptr) _speichern->stop();
        delete _win;
        _win = nullptr;
        _jahr_offen.clear();
    }
    _plattform_locale = plattform_locale;
    _laedt = true; // until the 0.8-second step
    _summe_jahr = -1;
    _ausgewaehlt = -1;
    _sitzung.heute = heute;
    _sitzung.oeffnen(pfad, plattform_locale, vorab);
    qt_uebersetzung_setzen(*this, I18n::instance().code);
    if (vor_dem_fenster) vor_dem_fenster();
    _win = new GasFenster(*this);
    // The icon follows the first frame: decoding it and handing its pixels to the window
    // system would hold that frame back by milliseconds.
    connect(
        _win, &GasFenster::erstesBild, this,
        [] {
            if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(fenstersymbol());
        },
        Qt::QueuedConnection);
    inhaltBauen();
    fensterPlatzieren();
    if (!daten()._meldung_start.empty()) status(daten()._meldung_start);
    _win->bildspeicherVorbereiten();
    _win->show();
    _win->raise();
    _win->activateWindow();
    fokusAufStand();
    QTimer::singleShot(800, this, [this] {
        _laedt = false;
        geometrieMerken();
        speichernBald();
    });
}

void GasApp::signaleEinrichten() {
    if (g_rohr[0] < 0 && pipe2(g_rohr, O_CLOEXEC | O_NONBLOCK) != 0) return;
    _signale = std::make_unique<QSocketNotifier>(g_rohr[0], QSocketNotifier::Read);
    connect(_signale.get(), &QSocketNotifier::activated, this, [] {
        char byte;
        while (read(g_rohr[0], &byte, 1) > 0) {
        }
        QApplication::quit(); // the same path as the Quit command
    });
    // SIGHUP too: the terminal that started the program was closed. The handler runs with the
    // others blocked, so it never interrupts itself.
    struct sigaction sa {};
    sa.sa_handler = signal_erhalten;
    sigemptyset(&sa.sa_mask);
    for (const int s : kEndsignale) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = SA_RESTART;
    for (const int s : kEndsignale) sigaction(s, &sa, nullptr);
}

void GasApp::beenden() {
    if (_beendet) return; // every way out saves exactly once
    _beendet = true;
    geometrieMerken();
    if (_speichern != nullptr) _speichern->stop();
    speichernJetzt();
}

void GasApp::zeigen(const Bericht& b) {
    if (b.teile == Bericht::kAlles) {
        inhaltBauen();
    } else {
        if (b.teile & Bericht::kZaehler) zaehlerZeigen();
        if (b.teile & Bericht::kGrundpreis)
            for (const Feld& f : _felder)
                if (f.art == TarifFeld::grundpreis) f.feld->setText(q(_sitzung.feldtext(f.art)));
        if (b.teile & Bericht::kEinheiten) einheitenSetzen();
        if (b.jahr_oeffnen != 0) _jahr_offen[b.jahr_oeffnen] = true;
        if (b.teile & Bericht::kVerlauf) verlaufFolgen(b.verlauf);
        if (b.teile & Bericht::kKosten) aktualisieren();
        if (b.teile & Bericht::kAngebote) vergleichAktualisieren();
        jahrBald();
    }
    if (b.status) status(*b.status);
    menueZustand();
    if (b.speichern) speichernBald();
}
