// The tariff as printed on the bill and the price of one metered period.
#pragma once

#include <vector>

namespace gas {

struct Tarif {
    double arbeitspreis_ct = 0; // minor units per kWh, gross when preise_brutto
    double grundpreis_jahr = 0; // per year, or per month when grundpreis_monat
    double ust_prozent = 19;
    double brennwert = 11; // kWh per m³
    double zustandszahl = 0.95;
    int tage_jahr = 365; // <= 0 counts as 365
    bool preise_brutto = false;
    bool kwh_runden = true;
    bool grundpreis_monat = false;

    bool operator==(const Tarif&) const = default;
};

struct Posten {
    int von = 0; // day numbers; 0 when straight from posten()
    int bis = 0; // inclusive
    int tage = 0;
    double m3 = 0;
    double brennwert = 0;
    double kwh = 0;
    double arbeit_roh = 0; // excluding VAT, unrounded
    double grund_roh = 0;
    double arbeit = 0; // excluding VAT, whole cents
    double grund = 0;
    double netto = 0;
    double brutto = 0; // sum of the separately rounded gross parts
};

// The one rounding of money: to cents, halves away from zero, with a tolerance of 1e-7 cent
// for values that miss the half only by floating-point error.
double cent(double x) noexcept;

constexpr double ust_faktor(const Tarif& t) noexcept {
    return t.ust_prozent / 100 + 1;
}

constexpr double arbeitspreis_netto_ct(const Tarif& t) noexcept {
    return t.preise_brutto ? t.arbeitspreis_ct / ust_faktor(t) : t.arbeitspreis_ct;
}

constexpr double arbeitspreis_brutto_ct(const Tarif& t) noexcept {
    return t.preise_brutto ? t.arbeitspreis_ct : t.arbeitspreis_ct * ust_faktor(t);
}

// G, the yearly standing charge as entered, counts a monthly amount twelve times.
constexpr double grundpreis_netto_jahr(const Tarif& t) noexcept {
    const double g = t.grundpreis_monat ? t.grundpreis_jahr * 12 : t.grundpreis_jahr;
    return t.preise_brutto ? g / ust_faktor(t) : g;
}

constexpr double grundpreis_brutto_jahr(const Tarif& t) noexcept {
    const double g = t.grundpreis_monat ? t.grundpreis_jahr * 12 : t.grundpreis_jahr;
    return t.preise_brutto ? g : g * ust_faktor(t);
}

double kwh(double m3, double brennwert, const Tarif& t) noexcept;
Posten posten(double m3, double brennwert, int tage, const Tarif& t) noexcept;
// Adds the periods of a date-ordered list; the rounded amounts are sums of rounded amounts.
// The tariff does not enter the total.
Posten summe(const std::vector<Posten>& liste, const Tarif& t) noexcept;

} // namespace gas
