// Saving the settings file: Ventrolo's whole save (the text of the document, the temporary
// file, fsync, rename, fsync of the folder) against a small C program that writes the same
// bytes with the same fsyncs and rename, in turn, into folders on the same file system.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/c_boden.h"
#include "bench/messen.h"
#include "i18n/i18n.h"
#include "settings/speichern.h"

namespace {

constexpr int kLaeufe = 41;
volatile std::size_t laenge = 0; // keeps the text alone from being optimised away

std::string inhalt(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), {}};
}

} // namespace

int main() {
    I18n::set_preferred_languages([] { return std::vector<std::string>{"en"}; });
    std::string ordner =
        (std::filesystem::temp_directory_path() / "ventrolo-bench-speichern-XXXXXX").string();
    if (mkdtemp(ordner.data()) == nullptr) return 1;
    const int heute = heute_jetzt();
    struct Fall {
        const char* name;
        int anzahl, tage;
    } faelle[] = {{"save, 5000 weekly periods", 5000, 7}, {"save, 1500 monthly periods", 1500, 30}};

    bool gut = true;
    for (const Fall& f : faelle) {
        const std::string hier = ordner + "/" + std::to_string(f.tage);
        const std::string boden = hier + "/boden";
        std::filesystem::create_directories(boden);
        Daten d = messen::dokument(hier + "/einstellungen.ini", f.anzahl, f.tage, heute);
        const std::string text = einstellungen_text(d);
        const std::string boden_ziel = boden + "/einstellungen.ini";

        std::vector<double> ventrolo, referenz, nur_text;
        for (int i = 0; i < kLaeufe; ++i) {
            double t = messen::ms();
            if (const Speicherbericht b = speichern(d); !b.gespeichert) {
                std::fprintf(stderr, "the save failed: %s\n", b.meldung.c_str());
                return 1;
            }
            ventrolo.push_back(messen::ms() - t);
            t = messen::ms();
            if (const int e = c_boden_schreiben(boden.c_str(), boden_ziel.c_str(), text.data(),
                                                text.size())) {
                std::fprintf(stderr, "the C floor failed: errno %d\n", e);
                return 1;
            }
            referenz.push_back(messen::ms() - t);
            t = messen::ms(CLOCK_THREAD_CPUTIME_ID);
            laenge = einstellungen_text(d).size();
            nur_text.push_back(messen::ms(CLOCK_THREAD_CPUTIME_ID) - t);
        }
        // Both wrote the same bytes, and they are the whole history.
        if (inhalt(d._pfad) != text || inhalt(boden_ziel) != text) {
            std::fprintf(stderr, "%s: the files differ from the document's text\n", f.name);
            return 1;
        }
        const messen::Gelesen g = messen::nachlesen(d._pfad);
        if (g.perioden != static_cast<std::size_t>(f.anzahl) || g.unlesbar != 0) {
            std::fprintf(stderr, "%s: the file gives back %zu periods, %zu unreadable\n", f.name,
                         g.perioden, g.unlesbar);
            return 1;
        }
        std::printf("%s: %zu bytes, median of %d: the document's text alone %.2f ms CPU\n", f.name,
                    text.size(), kLaeufe, messen::median(nur_text));
        gut = messen::zeile(f.name, messen::median(ventrolo), messen::median(referenz), "ms", 2,
                            "C program, same bytes, fsyncs and rename") &&
              gut;
    }
    std::filesystem::remove_all(ordner);
    return gut ? 0 : 1;
}
