// Loading the settings file: Ventrolo's whole load (reading, the document, every value checked
// and converted, the history's periods) against a plain INI reader that hands each key and its
// value to a handler which keeps them, in turn, on the same file.
#include <ini.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/messen.h"
#include "i18n/i18n.h"
#include "settings/speichern.h"

namespace {

// Odd, so messen::median returns the time of one real run, the 21st of 41 sorted, and not the mean
// of two.
constexpr int kLaeufe = 41;

// The least a reader gives its caller: every section, key and value, kept.
struct Roh {
    std::vector<std::string> abschnitte;
    std::vector<std::pair<std::string, std::string>> werte;
};

// Called by ini_parse once per key. Both strings are copied because inih reuses its buffers after
// the call returns. Only the last section kept is compared, so a section that comes back after
// another one is listed a second time.
int behalten(void* nutzer, const char* abschnitt, const char* schluessel, const char* wert) {
    auto& r = *static_cast<Roh*>(nutzer);
    if (r.abschnitte.empty() || r.abschnitte.back() != abschnitt)
        r.abschnitte.emplace_back(abschnitt);
    r.werte.emplace_back(schluessel, wert);
    // inih takes nonzero as success; with 0 ini_parse would report an error and the benchmark
    // would stop.
    return 1;
}

} // namespace

int main() {
    I18n::set_preferred_languages([] { return std::vector<std::string>{"en"}; });
    std::string ordner =
        (std::filesystem::temp_directory_path() / "ventrolo-bench-laden-XXXXXX").string();
    // mkdtemp replaces the six X in place, so from here on ordner holds the name of the directory
    // it created.
    if (mkdtemp(ordner.data()) == nullptr) return 1;
    const int heute = heute_jetzt();
    struct Fall {
        const char* name;
        int anzahl, tage;
    } faelle[] = {{"load, 5000 weekly periods", 5000, 7}, {"load, 1500 monthly periods", 1500, 30}};

    bool gut = true;
    for (const Fall& f : faelle) {
        // Named by the period length, 7.ini and 30.ini, so the two cases do not share a file.
        const std::string pfad = ordner + "/" + std::to_string(f.tage) + ".ini";
        Daten d = messen::dokument(pfad, f.anzahl, f.tage, heute);
        if (const Speicherbericht b = speichern(d); !b.gespeichert) {
            std::fprintf(stderr, "cannot write %s: %s\n", pfad.c_str(), b.meldung.c_str());
            return 1;
        }
        std::vector<double> ventrolo, referenz;
        std::size_t perioden = 0, unlesbar = 0, schluessel = 0;
        for (int i = 0; i < kLaeufe; ++i) {
            // Each turn times both readers on the same file, one right after the other, so a slow
            // spell of the machine tends to hit both medians. The inner blocks end before the
            // clock is read again, which counts freeing the loaded data as part of each reader's
            // time; the sizes are copied out before that.
            double t = messen::ms();
            {
                Daten d;
                startwerte(d);
                d._pfad = pfad;
                laden(d);
                perioden = d._verlauf.size();
                unlesbar = d._verlauf_roh.size();
            }
            ventrolo.push_back(messen::ms() - t);
            t = messen::ms();
            {
                Roh r;
                if (ini_parse(pfad.c_str(), behalten, &r) != 0) {
                    std::fprintf(stderr, "the INI reader refused %s\n", pfad.c_str());
                    return 1;
                }
                schluessel = r.werte.size();
            }
            referenz.push_back(messen::ms() - t);
        }
        // A load that dropped periods would look fast, so no row is printed unless the count
        // matches and no line was unreadable. The numbers are those of the last run.
        if (perioden != static_cast<std::size_t>(f.anzahl) || unlesbar != 0) {
            std::fprintf(stderr, "%s: %zu periods loaded, %zu unreadable\n", f.name, perioden,
                         unlesbar);
            return 1;
        }
        std::printf("%s: %zu bytes, %zu keys, median of %d runs\n", f.name,
                    std::filesystem::file_size(pfad), schluessel, kLaeufe);
        // The call stands left of && so that its row is printed even when an earlier case missed
        // its goal. The goal of 1 means the whole load may take no longer than the plain reader.
        gut = messen::zeile(f.name, messen::median(ventrolo), messen::median(referenz), "ms", 1,
                            "plain INI reader (inih) keeping every value") &&
              gut;
    }
    std::filesystem::remove_all(ordner);
    return gut ? 0 : 1;
}
