// Loading and saving a settings file with 5000 saved periods: medians of repeated runs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <time.h>
#include <vector>

#include "core/kalender.h"
#include "i18n/i18n.h"
#include "settings/laden.h"
#include "settings/speichern.h"

namespace {

constexpr int kPerioden = 5000;
constexpr int kRunden = 31;

// Fills a document in memory with a gapless history, newest period first; nothing is written until
// the caller saves it.
Daten beispiel(const std::string& pfad) {
    Daten d;
    startwerte(d);
    d._pfad = pfad;
    d._tarifname = "Standard supply";
    d._alt_stand = Zaehlerstand::getippt("5000");
    d._neu_stand = Zaehlerstand::getippt("5054.5");
    auto& liste = d._verlauf.aendern();
    const int start = gas::tag_aus(2024, 1, 1);
    for (int i = 0; i < kPerioden; ++i) {
        Eintrag e;
        // Weekly periods, so all 5000 lie after 1900.
        e.bis = start - 7 * i;
        // Both end days count, so a period is seven days: the first runs from 26 December 2023 to
        // 1 January 2024, and the next ends on 25 December.
        e.von = e.bis - 6;
        // Readings fall going back and join up: 299949.5 to 300000 for i = 0, then 299899 to
        // 299949.5. The oldest starts at 47500, still above zero.
        e.stand_von = 300000 - 50.5 * (i + 1);
        e.stand_bis = e.stand_von + 50.5;
        e.kwh = 561.23 + i % 7;
        e.netto = 70.12 + i % 13;
        e.brutto = e.netto * 1.19;
        // Every fifth period as an old file without tariff holds it.
        e.mit_tarif = i % 5 != 0;
        if (e.mit_tarif) {
            e.tarif = {13.9, 8.78, 19, 11.55, 0.9622, 365, true, true, true};
            e.anbieter = "Stadtwerke Nord";
            e.tarifname = "Grundversorgung " + std::to_string(i % 4);
            e.abschlag = 45.5;
        }
        liste.push_back(e);
    }
    return d;
}

double ms(clockid_t uhr) {
    timespec t{};
    clock_gettime(uhr, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Median {
    double wand; // wall clock
    double cpu;  // this thread's CPU time: what other load on the machine cannot stretch
};

// Runs f kRunden times and takes the middle of each sorted list, index 15 of 31. The lists are
// sorted separately, so the two medians may come from different runs.
template <class F>
Median messen(F&& f) {
    std::vector<double> wand, cpu;
    for (int i = 0; i < kRunden; ++i) {
        // The wall clock is read first here and last after f, so its span encloses the CPU span.
        const double w = ms(CLOCK_MONOTONIC), c = ms(CLOCK_THREAD_CPUTIME_ID);
        f();
        cpu.push_back(ms(CLOCK_THREAD_CPUTIME_ID) - c);
        wand.push_back(ms(CLOCK_MONOTONIC) - w);
    }
    std::sort(wand.begin(), wand.end());
    std::sort(cpu.begin(), cpu.end());
    return {wand[wand.size() / 2], cpu[cpu.size() / 2]};
}

void zeigen(const char* was, Median m) {
    std::printf("%-20s median %7.2f ms wall, %7.2f ms CPU, of %d runs\n", was, m.wand, m.cpu,
                kRunden);
}

} // namespace

int main() {
    I18n::set_preferred_languages([] { return std::vector<std::string>{"en"}; });
    std::string ordner =
        (std::filesystem::temp_directory_path() / "ventrolo-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside ordner itself, so the path below must be built after this
    // call.
    if (mkdtemp(ordner.data()) == nullptr) return 1;
    const std::string pfad = ordner + "/einstellungen.ini";

    Daten quelle = beispiel(pfad);
    // This save creates the file that file_size and the loading runs need.
    if (const Speicherbericht b = speichern(quelle); !b.gespeichert) {
        std::fprintf(stderr, "cannot write %s: %s\n", pfad.c_str(), b.meldung.c_str());
        return 1;
    }
    const std::size_t bytes = std::filesystem::file_size(pfad);

    std::size_t geladen = 0;
    // Each run fills a fresh document, so the time includes startwerte and building and destroying
    // the Daten.
    const Median laden_ms = messen([&] {
        Daten d;
        startwerte(d);
        d._pfad = pfad;
        laden(d);
        geladen = d._verlauf.size();
    });
    std::size_t laenge = 0;
    const Median text_ms = messen([&] { laenge = einstellungen_text(quelle).size(); });
    bool ok = true;
    // speichern stands left of && so that a failed run does not stop later runs from saving; ok
    // then stays false.
    const Median speichern_ms = messen([&] { ok = speichern(quelle).gespeichert && ok; });

    std::printf("settings file: %d periods, %zu bytes (loaded %zu periods, text %zu bytes)\n",
                kPerioden, bytes, geladen, laenge);
    zeigen("laden", laden_ms);
    zeigen("einstellungen_text", text_ms);
    zeigen("speichern", speichern_ms);
    std::filesystem::remove_all(ordner);
    // The times do not affect the exit code, only the saves and the last load's count do.
    return ok && geladen == static_cast<std::size_t>(kPerioden) ? 0 : 1;
}
