// What 200 undo steps of each kind cost with 5000 saved periods (the kinds that add start from
// 4999, the limit being 5000): the memory they add beyond the document itself, and the time of
// one undo and one redo.
#include <malloc.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/messen.h"
#include "i18n/i18n.h"
#include "session/sitzung.h"
#include "settings/speichern.h"

namespace {

constexpr int kPerioden = 5000;
constexpr std::size_t kSchritte = 200;
constexpr double kGrenzeMb = 5;
constexpr double kGrenzeMs = 1;

std::size_t belegt() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd; // large blocks come from mmap
}

// The heap the document's history holds itself: the list's block and every name too long to
// sit inside its string, each with the allocator's header.
std::size_t block(const void* p) {
    return p != nullptr ? malloc_usable_size(const_cast<void*>(p)) + sizeof(std::size_t) : 0;
}
std::size_t dokument_bytes(const Daten& d) {
    const Verlauf::Liste& l = d._verlauf.liste();
    std::size_t n = block(l.data());
    for (const Eintrag& e : l)
        for (const std::string* s : {&e.anbieter, &e.tarifname})
            if (s->capacity() > 15) n += block(s->data());
    return n;
}

struct Art {
    const char* name;
    int perioden; // in the file the steps start on
    // One recorded step, the i-th; t is the session's clock, moved past the merge window.
    std::function<void(Sitzung&, std::size_t i)> schritt;
};

} // namespace

int main() {
    I18n::set_preferred_languages([] { return std::vector<std::string>{"en"}; });
    std::string ordner =
        (std::filesystem::temp_directory_path() / "ventrolo-bench-undo-XXXXXX").string();
    if (mkdtemp(ordner.data()) == nullptr) return 1;
    const int heute = heute_jetzt();
    // The history holds at most 5000 periods, so the kinds that add start from one fewer.
    const auto pfad = [&ordner](int perioden) {
        return ordner + "/" + std::to_string(perioden) + ".ini";
    };
    for (int perioden : {kPerioden, kPerioden - 1}) {
        Daten d = messen::dokument(pfad(perioden), perioden, 7, heute);
        if (const Speicherbericht b = speichern(d); !b.gespeichert) {
            std::fprintf(stderr, "cannot write %s: %s\n", d._pfad.c_str(), b.meldung.c_str());
            return 1;
        }
    }
    const int neu_von = heute + 12, neu_bis = heute + 19; // the period being added, after today
    const Art arten[] = {
        {"typing a reading", kPerioden,
         [](Sitzung& s, std::size_t i) {
             s.standGetippt(Seite::neu, std::to_string(2000100 + i));
         }},
        {"tariff switch", kPerioden,
         [](Sitzung& s, std::size_t i) { s.schalter(i % 2 == 0, true, true); }},
        {"remove", kPerioden,
         [](Sitzung& s, std::size_t i) {
             const Eintrag& e = s.daten()._verlauf[i * 20]; // spread over the whole list
             s.entfernen(e.von, e.bis);
         }},
        {"add and remove in turn", kPerioden - 1,
         [&](Sitzung& s, std::size_t i) {
             if (i % 2 == 0)
                 s.hinzufuegen();
             else
                 s.entfernen(neu_von, neu_bis);
         }},
        {"add, update and remove in turn", kPerioden - 1,
         [&](Sitzung& s, std::size_t i) {
             if (i % 3 == 2)
                 s.entfernen(neu_von, neu_bis);
             else
                 s.hinzufuegen(); // the second one replaces the first
         }},
    };

    bool gut = true;
    for (const Art& art : arten) {
        double jetzt = 0;
        Sitzung s([&jetzt] { return jetzt; });
        s.heute = [heute] { return heute; };
        s.oeffnen(pfad(art.perioden), "en_GB");
        if (s.daten()._verlauf.size() != static_cast<std::size_t>(art.perioden) ||
            !s.daten()._verlauf_roh.empty()) {
            std::fprintf(stderr, "the file gives back %zu periods\n", s.daten()._verlauf.size());
            return 1;
        }
        // A period ready to add; these steps leave the undo history as the 200 below come in.
        s.datumSetzen(Seite::alt, neu_von);
        s.datumSetzen(Seite::neu, neu_bis);
        s.standGetippt(Seite::alt, "2000054.5");
        s.standGetippt(Seite::neu, "2000098");
        const std::size_t vorher = belegt(), dokument_vorher = dokument_bytes(s.daten());
        for (std::size_t i = 0; i < kSchritte; ++i) {
            jetzt += 2;
            art.schritt(s, i);
        }
        const std::size_t nachher = belegt(), dokument_nachher = dokument_bytes(s.daten());
        if (s.undo_schritte() != kSchritte) {
            std::fprintf(stderr, "%s: %zu undo steps\n", art.name, s.undo_schritte());
            return 1;
        }
        const double mb =
            (static_cast<double>(nachher) - static_cast<double>(vorher) -
             (static_cast<double>(dokument_nachher) - static_cast<double>(dokument_vorher))) /
            1e6;
        std::vector<double> undo, redo;
        while (s.undo_moeglich()) {
            const double t = messen::ms();
            s.appUndo();
            undo.push_back(messen::ms() - t);
        }
        while (s.redo_moeglich()) {
            const double t = messen::ms();
            s.appRedo();
            redo.push_back(messen::ms() - t);
        }
        double langsamster = 0;
        for (const auto* v : {&undo, &redo})
            for (double x : *v) langsamster = std::max(langsamster, x);
        std::printf("%s: the document's history %.2f MB; undo median %.3f ms, redo median %.3f "
                    "ms, slowest of both %.3f ms\n",
                    art.name, dokument_nachher / 1e6, messen::median(undo), messen::median(redo),
                    langsamster);
        gut = messen::grenze(std::string("undo memory, 200 steps: ") + art.name + ", 5000 periods",
                             mb, kGrenzeMb, "MB") &&
              gut;
        gut = messen::grenze(std::string("slowest undo or redo: ") + art.name + ", 5000 periods",
                             langsamster, kGrenzeMs, "ms") &&
              gut;
    }
    std::filesystem::remove_all(ordner);
    return gut ? 0 : 1;
}
