// The tariff as printed on the bill and the price of one metered period.
#pragma once

#include <vector>

namespace gas {

struct Tarif {
    double arbeitspreis_ct = 0;  // minor units per kWh, gross when preise_brutto
    double grundpreis_jahr = 0;  // per year, or per month when grundpreis_monat
    double ust_prozent = 19;
    double brennwert = 11;       // kWh per m³
    double zustandszahl = 0.95;
    int tage_jahr = 365;         // <= 0 counts as 365
    bool preise_brutto = false;
    bool kwh_runden = true;
    bool grundpreis_monat = false;

    bool operator==(const Tarif&) const = default;
};

struct Posten {
    int von = 0;
    int bis = 0;
    int tage = 0;
    double m3 = 0;
    double brennwert = 0;
    double kwh = 0;
    double arbeit_roh = 0;
    double grund_roh = 0;
    double arbeit = 0;
    double grund = 0;
    double netto = 0;
    double brutto = 0;
};

double cent(double x) noexcept;
double ust_faktor(const Tarif& t) noexcept;
double arbeitspreis_netto_ct(const Tarif& t) noexcept;
double arbeitspreis_brutto_ct(const Tarif& t) noexcept;
double grundpreis_netto_jahr(const Tarif& t) noexcept;
double grundpreis_brutto_jahr(const Tarif& t) noexcept;
double kwh(double m3, double brennwert, const Tarif& t) noexcept;
Posten posten(double m3, double brennwert, int tage, const Tarif& t) noexcept;
Posten summe(const std::vector<Posten>& liste, const Tarif& t);

} // namespace gas
