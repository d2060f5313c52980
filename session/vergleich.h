// Would another tariff have been cheaper? The saved periods of a span priced again with each
// offer's prices, the same days and the same kWh, as the bill prices a period.
#pragma once

#include <cstddef>
#include <vector>

#include "settings/daten.h"

// The days from von to bis, inclusive; a period belongs to the span when it ends in it.
struct Spanne {
    int von = 0;
    int bis = 0;
};

// The twelve months up to the end of the latest saved period; an empty history gives an
// empty span (von > bis).
Spanne letzte_zwoelf_monate(const Verlauf& verlauf);

// The billing years from tag.monat in which a saved period ends, newest first. The one that
// holds heute runs up to heute, or up to a later period saved in it; the earlier ones are
// whole. A period ending after the current year belongs to none.
std::vector<Spanne> abrechnungsjahre(const Verlauf& verlauf, int heute, int tag, int monat);

// The use changed by this factor: 0.9, 1 and 1.1 for the three columns.
inline constexpr double kNutzung[3] = {0.9, 1.0, 1.1};

struct Angebotsvergleich {
    std::size_t angebot = 0; // index into the offers
    double kosten = 0;       // gross over the span at the actual use, bonus not subtracted
    // Per year at each use of kNutzung: the offer's first year (bonus subtracted once)
    // minus the current tariff's year; below zero the offer is cheaper.
    double differenz_jahr[3] = {0, 0, 0};
    double differenz_monat = 0; // at the actual use
    // The unit rate, in the offer's own terms (net or gross), at which its first year costs
    // what the current tariff costs; none when the offer is dearer even at no unit rate.
    bool schwelle_da = false;
    double schwelle_ct = 0;
};

struct Vergleich {
    Spanne spanne;
    long perioden = 0;
    int tage = 0; // the periods' days; the year figures scale the span to 365 days
    double kwh = 0;
    double aktuell = 0;                      // gross over the span, as billed
    double aktuell_jahr[3] = {0, 0, 0};      // per year at each use of kNutzung
    std::vector<Angebotsvergleich> angebote; // cheapest first at the actual use
};

// Periods without a tariff of their own are priced again with aktuell.
Vergleich vergleichen(const Verlauf& verlauf, const std::vector<Angebot>& angebote, Spanne spanne,
                      const gas::Tarif& aktuell);

// The gross cost of the span's periods under the offer at the use times faktor, no bonus.
double angebot_kosten(const Verlauf& verlauf, const Angebot& angebot, Spanne spanne,
                      const gas::Tarif& aktuell, double faktor = 1.0);
