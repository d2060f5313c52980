// The saved periods handed to the monthly breakdown.
#include "session/monate.h"

#include "core/tarif.h"

gas::Periode monats_periode(const Eintrag& e) {
    const double m3 = e.stand_bis - e.stand_von;
    if (e.mit_tarif) return gas::periode(e.von, e.bis, m3, e.tarif);
    // A line of an older file keeps no tariff: its costs cannot be told apart, so they
    // count as energy charge and follow the consumption.
    gas::Periode p;
    p.von = e.von + 1;
    p.bis = e.bis;
    p.m3 = m3;
    p.kwh = e.kwh;
    p.arbeit = gas::cent(e.netto);
    p.arbeit_ust = gas::cent(gas::cent(e.brutto) - p.arbeit);
    return p;
}

std::vector<gas::Periode> monats_perioden(const Verlauf& verlauf) {
    std::vector<gas::Periode> liste;
    liste.reserve(verlauf.size());
    for (const Eintrag& e : verlauf) liste.push_back(monats_periode(e));
    return liste;
}

gas::Monatsbilanz monatsbilanz(const Daten& d) {
    return gas::monatsbilanz(monats_perioden(d._verlauf), d._aufteilung);
}
