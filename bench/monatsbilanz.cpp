// The monthly breakdown of 5000 saved periods, by days and by heating demand, against the
// core's plain split by days of the same periods.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/kalender.h"
#include "core/monatsbilanz.h"
#include "core/zeitraum.h"
#include "session/monate.h"

#include "bench/messen.h"

namespace {

constexpr int kPerioden = 5000;
constexpr double kZiel = 5; // ms
// Odd, so that element 51 / 2 = 25 of the sorted times is the exact middle.
constexpr int kLaeufe = 51;

using Uhr = std::chrono::steady_clock;

// Calls the same f in every run, so whatever it captures or keeps in statics lasts from one run to
// the next.
template <class F>
double median_ms(F&& f) {
    std::vector<double> zeiten;
    for (int i = 0; i < kLaeufe; ++i) {
        const auto start = Uhr::now();
        f();
        zeiten.push_back(std::chrono::duration<double, std::milli>(Uhr::now() - start).count());
    }
    std::sort(zeiten.begin(), zeiten.end());
    return zeiten[zeiten.size() / 2];
}

} // namespace

int main() {
    const Verlauf v(messen::verlauf(kPerioden, 7, heute_jetzt()));
    // The reference: the core's existing split, priced with one tariff, of the same periods.
    std::vector<gas::Posten> posten;
    for (const Eintrag& e : v) {
        gas::Posten p =
            gas::posten(e.stand_bis - e.stand_von, e.tarif.brennwert, e.bis - e.von, e.tarif);
        // The day of the first reading belongs to the period before, which ends on it. With
        // readings on days 100 and 107 the period covers 101 to 107, the 7 days priced above, and
        // neighbouring periods share no day.
        p.von = e.von + 1;
        p.bis = e.bis;
        posten.push_back(p);
    }
    std::reverse(posten.begin(), posten.end()); // it takes them in date order

    std::size_t monate = 0;
    // monats_perioden runs inside the timed call, so this figure and the next include preparing
    // the periods as well as splitting them.
    const double tage = median_ms([&] {
        monate = gas::monatsbilanz(monats_perioden(v), gas::Aufteilung::tage).monate.size();
    });
    const double heiz = median_ms([&] {
        monate = gas::monatsbilanz(monats_perioden(v), gas::Aufteilung::heizbedarf).monate.size();
    });
    const double nur = median_ms([&] {
        // Built in the first run only and reused in the other 50. That one longer run sorts
        // towards the end and leaves the median to the split alone.
        static const std::vector<gas::Periode> p = monats_perioden(v);
        monate = gas::monatsbilanz(p, gas::Aufteilung::heizbedarf).monate.size();
    });
    std::size_t monate_referenz = 0;
    const double referenz =
        median_ms([&] { monate_referenz = gas::monate(posten, gas::Tarif{}).size(); });

    std::printf("monthly breakdown of %d saved periods (%zu months), median of %d runs, each "
                "priced with its own tariff:\n",
                kPerioden, monate, kLaeufe);
    std::printf("  by days            %6.3f ms  = %.3f of the %.0f ms goal\n", tage, tage / kZiel,
                kZiel);
    std::printf("  by heating demand  %6.3f ms  = %.3f of the %.0f ms goal\n", heiz, heiz / kZiel,
                kZiel);
    std::printf("  of which the split %6.3f ms (periods priced beforehand)\n", nur);
    std::printf("  reference: gas::monate, split by days without exact shares, %.3f ms for %zu "
                "months (the breakdown by days takes %.1f times that)\n",
                referenz, monate_referenz, tage / referenz);
    // Only the two complete breakdowns decide the exit code; the split alone and the reference are
    // printed for comparison.
    return tage <= kZiel && heiz <= kZiel ? 0 : 1;
}
