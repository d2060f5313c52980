// Start-up as the user waits for it: from starting the process to its first frame on the
// screen, seen by the X server (the window's map and the first damage inside it), for
// Ventrolo and for a minimal Qt Widgets program in turn, under the same server.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/messen.h"
#include "settings/speichern.h"

namespace {

constexpr int kLaeufe = 21;
constexpr double kGeduld = 10000; // ms until a program counts as not started

struct Bildschirm {
    xcb_connection_t* c = nullptr;
    xcb_window_t wurzel = 0;
    uint8_t schaden_ereignis = 0;
};

bool verbinden(Bildschirm& b) {
    int nummer = 0;
    b.c = xcb_connect(nullptr, &nummer);
    if (xcb_connection_has_error(b.c)) return false;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(b.c));
    for (int i = 0; i < nummer; ++i) xcb_screen_next(&it);
    b.wurzel = it.data->root;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(b.c, &xcb_damage_id);
    if (ext == nullptr || !ext->present) return false;
    b.schaden_ereignis = ext->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(b.c, xcb_damage_query_version(b.c, 1, 1), nullptr));
    // Damage of the root window is every drawing on the screen, top-level windows included.
    xcb_damage_create(b.c, xcb_generate_id(b.c), b.wurzel, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    const uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(b.c, b.wurzel, XCB_CW_EVENT_MASK, &maske);
    xcb_flush(b.c);
    return true;
}

struct Lauf {
    double karte = 0; // ms from the start to the window's map
    double bild = 0;  // ms from the start to the first damage inside the window
    double cpu = 0;   // the process's CPU time until it was ended, ms
    bool gut = false;
};

// Starts the program with its settings under xdg and waits for its first frame.
Lauf lauf(Bildschirm& b, const std::string& programm, const std::string& xdg, bool zeigen) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(b.c)) std::free(e);
    Lauf r;
    const double t0 = messen::ms();
    const pid_t kind = fork();
    if (kind == 0) {
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
        const int leer = open("/dev/null", O_WRONLY);
        dup2(leer, STDERR_FILENO); // Qt's notes about the missing session bus
        execl(programm.c_str(), programm.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    xcb_window_t fenster = 0;
    int x = 0, y = 0, breite = 0, hoehe = 0;
    pollfd pf{xcb_get_file_descriptor(b.c), POLLIN, 0};
    while (!r.gut && messen::ms() - t0 < kGeduld) {
        poll(&pf, 1, 50);
        while (xcb_generic_event_t* e = xcb_poll_for_event(b.c)) {
            const double jetzt = messen::ms() - t0;
            const uint8_t art = e->response_type & 0x7f;
            if (art == XCB_MAP_NOTIFY && fenster == 0) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (m->event == b.wurzel) {
                    fenster = m->window;
                    r.karte = jetzt;
                    if (auto* g =
                            xcb_get_geometry_reply(b.c, xcb_get_geometry(b.c, fenster), nullptr)) {
                        x = g->x, y = g->y, breite = g->width, hoehe = g->height;
                        std::free(g);
                    }
                }
            } else if (art == b.schaden_ereignis && fenster != 0 && !r.gut) {
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                const xcb_rectangle_t& a = d->area;
                if (a.x < x + breite && x < a.x + a.width && a.y < y + hoehe &&
                    y < a.y + a.height) {
                    r.bild = jetzt;
                    r.gut = true;
                    if (zeigen)
                        std::printf("  map after %.1f ms, first damage after %.1f ms: %dx%d at "
                                    "%d,%d of a %dx%d window\n",
                                    r.karte, r.bild, a.width, a.height, a.x - x, a.y - y, breite,
                                    hoehe);
                }
            }
            std::free(e);
        }
    }
    kill(kind, SIGKILL);
    int status = 0;
    rusage ru{};
    wait4(kind, &status, 0, &ru);
    r.cpu = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
            (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    return r;
}

struct Fall {
    std::string name;
    std::string xdg;      // XDG_CONFIG_HOME of the runs
    std::size_t perioden; // in the file; 0 without one
    double ziel;          // the goal for the ratio
    std::vector<Lauf> ventrolo, referenz;
};

} // namespace

// bench_start [program [other]]: another build of Ventrolo in the place of this one; with a
// second build, that one in the place of the minimal Qt program, to compare the two directly.
int main(int argc, char** argv) {
    const std::string ventrolo = argc > 1 ? argv[1] : VENTROLO_PROGRAMM;
    const bool zwei_bauten = argc > 2;
    const std::string referenz = zwei_bauten ? argv[2] : QT_MINIMAL;
    const std::string referenz_name = zwei_bauten ? "the other build" : "minimal Qt program";
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_start needs an X server: run it under xvfb-run -a\n");
        return 2;
    }
    Bildschirm b;
    if (!verbinden(b)) {
        std::fprintf(stderr, "no X server with the DAMAGE extension at %s\n",
                     std::getenv("DISPLAY"));
        return 2;
    }
    // The programs read the language from the environment and the settings from XDG.
    setenv("LANGUAGE", "en_GB", 1);
    setenv("LANG", "en_GB.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("LC_ALL");
    std::string ordner =
        (std::filesystem::temp_directory_path() / "ventrolo-bench-start-XXXXXX").string();
    if (mkdtemp(ordner.data()) == nullptr) return 1;

    const int heute = heute_jetzt();
    std::vector<Fall> faelle;
    faelle.push_back({"start to first paint, no settings file", ordner + "/leer", 0, 1.2, {}, {}});
    struct Geschichte {
        const char* name;
        int anzahl, tage;
    } verlaeufe[] = {{"5000 weekly periods", 5000, 7}, {"1500 monthly periods", 1500, 30}};
    for (const Geschichte& v : verlaeufe) {
        const std::string xdg = ordner + "/" + std::to_string(v.tage);
        Daten d = messen::dokument(xdg + "/Ventrolo/einstellungen.ini", v.anzahl, v.tage, heute);
        if (const Speicherbericht b = speichern(d); !b.gespeichert) {
            std::fprintf(stderr, "cannot write the settings file: %s\n", b.meldung.c_str());
            return 1;
        }
        const messen::Gelesen g = messen::nachlesen(d._pfad);
        if (g.perioden != static_cast<std::size_t>(v.anzahl) || g.unlesbar != 0) {
            std::fprintf(stderr, "%s: the file gives back %zu periods, %zu unreadable\n", v.name,
                         g.perioden, g.unlesbar);
            return 1;
        }
        faelle.push_back({std::string("start to first paint, ") + v.name,
                          xdg,
                          static_cast<std::size_t>(v.anzahl),
                          1.5,
                          {},
                          {}});
    }

    const bool ausfuehrlich = std::getenv("BENCH_AUSFUEHRLICH") != nullptr;
    for (Fall& f : faelle) { // fonts, the dynamic loader's caches, the file in the page cache
        lauf(b, ventrolo, f.xdg, ausfuehrlich);
        lauf(b, referenz, f.xdg, ausfuehrlich);
    }
    // Every other pair starts with the reference, so that neither program always runs on what
    // the other left in the caches.
    for (int i = 0; i < kLaeufe; ++i) {
        for (Fall& f : faelle) {
            if (i % 2 == 0) {
                f.ventrolo.push_back(lauf(b, ventrolo, f.xdg, false));
                f.referenz.push_back(lauf(b, referenz, f.xdg, false));
            } else {
                f.referenz.push_back(lauf(b, referenz, f.xdg, false));
                f.ventrolo.push_back(lauf(b, ventrolo, f.xdg, false));
            }
        }
    }

    bool gut = true;
    for (const Fall& f : faelle) {
        const auto feld = [](const std::vector<Lauf>& l, double Lauf::*wert) {
            std::vector<double> v;
            for (const Lauf& r : l)
                if (r.gut) v.push_back(r.*wert);
            return v;
        };
        const auto bild = feld(f.ventrolo, &Lauf::bild), ref = feld(f.referenz, &Lauf::bild);
        if (bild.size() != f.ventrolo.size() || ref.size() != f.referenz.size()) {
            std::fprintf(stderr, "%s: %zu of %zu runs showed no frame\n", f.name.c_str(),
                         f.ventrolo.size() - bild.size() + f.referenz.size() - ref.size(),
                         f.ventrolo.size() + f.referenz.size());
            gut = false;
            continue;
        }
        std::printf("%s, median of %d: Ventrolo map %.1f ms, frame %.1f ms, CPU %.1f ms; "
                    "%s map %.1f ms, frame %.1f ms, CPU %.1f ms\n",
                    f.name.c_str(), kLaeufe, messen::median(feld(f.ventrolo, &Lauf::karte)),
                    messen::median(bild), messen::median(feld(f.ventrolo, &Lauf::cpu)),
                    referenz_name.c_str(), messen::median(feld(f.referenz, &Lauf::karte)),
                    messen::median(ref), messen::median(feld(f.referenz, &Lauf::cpu)));
        if (zwei_bauten) { // two builds have no goal between them, only their ratio
            std::printf("%s: %.2f ms against %.2f ms, ratio %.3f\n", f.name.c_str(),
                        messen::median(bild), messen::median(ref),
                        messen::median(bild) / messen::median(ref));
            continue;
        }
        gut = messen::zeile(f.name, messen::median(bild), messen::median(ref), "ms", f.ziel,
                            referenz_name) &&
              gut;
    }
    for (const Fall& f : faelle) {
        if (f.perioden == 0) continue;
        const messen::Gelesen g = messen::nachlesen(f.xdg + "/Ventrolo/einstellungen.ini");
        if (g.perioden != f.perioden) {
            std::fprintf(stderr, "%s: the file changed during the runs\n", f.name.c_str());
            gut = false;
        }
    }
    std::filesystem::remove_all(ordner);
    xcb_disconnect(b.c);
    return gut ? 0 : 1;
}
