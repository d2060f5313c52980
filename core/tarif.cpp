// Pricing of one metered period the way the supplier's bill does it.
#include "core/tarif.h"

#include <cmath>

namespace gas {

double cent(double x) noexcept {
    // One rounding for |x| × 100 + 0.5, so the tolerance added afterwards is not lost in a
    // second rounding of the product.
    const double c = std::floor(std::fma(std::fabs(x), 100.0, 0.5) + 0.0000001) / 100;
    return x < 0 ? -c : c; // -0.001 stays negative zero, -0.0 itself becomes +0.0
}

double kwh(double m3, double brennwert, const Tarif& t) noexcept {
    const double e = (m3 * brennwert) * t.zustandszahl;
    return t.kwh_runden ? std::round(e) : e; // std::round: halves away from zero
}

Posten posten(double m3, double brennwert, int tage, const Tarif& t) noexcept {
    Posten p;
    p.tage = tage;
    p.m3 = m3;
    p.brennwert = brennwert;
    p.kwh = kwh(m3, brennwert, t);

    const double f = ust_faktor(t);
    const double tage_jahr = t.tage_jahr > 0 ? t.tage_jahr : 365;
    p.arbeit_roh = (p.kwh * arbeitspreis_netto_ct(t)) / 100;
    p.grund_roh = (grundpreis_netto_jahr(t) * tage) / tage_jahr;

    p.arbeit = cent(p.arbeit_roh);
    p.grund = cent(p.grund_roh);
    p.netto = p.arbeit + p.grund;
    // The bill rounds each gross part from its unrounded net value; VAT is never rounded alone.
    p.brutto = cent(p.arbeit_roh * f) + cent(p.grund_roh * f);
    return p;
}

Posten summe(const std::vector<Posten>& liste, const Tarif&) noexcept {
    Posten s;
    if (liste.empty()) return s;
    s.von = liste.front().von;
    s.bis = liste.back().bis;
    for (const Posten& p : liste) {
        s.tage += p.tage;
        s.m3 += p.m3;
        s.kwh += p.kwh;
        s.arbeit_roh += p.arbeit_roh;
        s.grund_roh += p.grund_roh;
        s.arbeit += p.arbeit;
        s.grund += p.grund;
        s.netto += p.netto;
        s.brutto += p.brutto;
    }
    // Every addend is whole cents already; this only removes the error of the additions.
    s.arbeit = cent(s.arbeit);
    s.grund = cent(s.grund);
    s.netto = cent(s.netto);
    s.brutto = cent(s.brutto);
    return s;
}

} // namespace gas
