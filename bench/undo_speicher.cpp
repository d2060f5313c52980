// How much memory 200 undo steps of typing add over the live state with 5000 saved periods.
#include <malloc.h>

#include <cstdio>
#include <string>

#include "session/sitzung.h"
#include "settings/speichern.h"

namespace {

std::size_t belegt() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd; // large blocks come from mmap
}

} // namespace

int main() {
    const std::string pfad = "/tmp/ventrolo-bench-undo.ini";
    {
        Daten d;
        startwerte(d);
        d._pfad = pfad;
        auto& liste = d._verlauf.aendern();
        for (int i = 0; i < 5000; ++i) {
            Eintrag e;
            e.von = 19000 - i * 7;
            e.bis = e.von + 7;
            e.anbieter = "Stadtwerke Musterstadt GmbH";
            e.tarifname = "Grundversorgung Gas Komfort";
            liste.push_back(e);
        }
        if (const Speicherbericht b = speichern(d); !b.gespeichert) {
            std::fprintf(stderr, "cannot write %s: %s\n", pfad.c_str(), b.meldung.c_str());
            return 1;
        }
    }
    double jetzt = 0;
    const std::size_t vorher = belegt();
    Sitzung s([&] { return jetzt; });
    s.oeffnen(pfad, "en_GB");
    std::remove(pfad.c_str());
    const std::size_t live = belegt();
    for (int i = 0; i < 200; ++i) {
        jetzt += 2; // each keystroke its own step
        s.standGetippt(Seite::neu, std::to_string(1000 + i));
    }
    const std::size_t mit_undo = belegt();
    std::printf("live state: %.2f MB (%zu periods), 200 undo steps add: %.3f MB (limit 5 MB), "
                "steps: %zu\n",
                (live - vorher) / 1e6, s.daten()._verlauf.size(), (mit_undo - live) / 1e6,
                s.undo_schritte());
    return mit_undo - live <= 5'000'000 && s.daten()._verlauf.size() == 5000 ? 0 : 1;
}
