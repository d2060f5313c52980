// How much memory 200 undo steps of typing add over the live state with 5000 saved periods.
#include <malloc.h>

#include <cstdio>
#include <string>

#include "app/modell.h"

namespace {

std::size_t belegt() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd; // large blocks come from mmap
}

} // namespace

int main() {
    double jetzt = 0;
    Modell m([&] { return jetzt; });
    m.startwerte_setzen();
    const std::size_t vorher = belegt();
    {
        auto& liste = m._verlauf.aendern();
        for (int i = 0; i < 5000; ++i) {
            Eintrag e;
            e.von = 19000 + i * 30;
            e.bis = e.von + 29;
            e.anbieter = "Stadtwerke Musterstadt GmbH";
            e.tarifname = "Grundversorgung Gas Komfort";
            liste.push_back(e);
        }
    }
    m.neue_basis();
    const std::size_t live = belegt();
    for (int i = 0; i < 200; ++i) {
        jetzt += 2; // each keystroke its own step
        m._neu_stand = std::to_string(1000 + i);
        m.geaendert("stand.neu", true);
    }
    const std::size_t mit_undo = belegt();
    std::printf("live state: %.2f MB, 200 undo steps add: %.3f MB (limit 5 MB), steps: %zu\n",
                (live - vorher) / 1e6, (mit_undo - live) / 1e6, m._undo.size());
    return mit_undo - live <= 5'000'000 ? 0 : 1;
}
