// What every benchmark shares: realistic histories, medians of alternating runs, and the result
// rows that tools/bench gathers into one table.
#pragma once

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/kalender.h"
#include "core/tarif.h"
#include "settings/daten.h"
#include "settings/laden.h"

namespace messen {

// A household's history: periods of the given length, the newest ending today, going back
// as far as the count asks. Winter weeks use more gas than summer ones, the tariff and the
// supplier change every few years, and the payment is checked against some of them; every
// amount is priced as the costs card prices it, and every period carries its tariff, as the
// program saves it.
inline Verlauf::Liste verlauf(int anzahl, int tage, int heute) {
    static const char* const kAnbieter[] = {"Stadtwerke Nord", "Gasversorgung Süd GmbH",
                                            "Énergie Régionale", "Ostsee Gas & Wärme"};
    Verlauf::Liste liste;
    liste.reserve(static_cast<std::size_t>(anzahl));
    long zehntel = 20000000; // readings as typed: whole tenths of a cubic metre
    for (int i = 0; i < anzahl; ++i) {
        Eintrag e;
        e.bis = heute - i * tage;
        e.von = e.bis - tage;
        int jahr = 0, monat = 0, tag = 0;
        gas::datum_aus(e.bis, jahr, monat, tag);
        const double winter = 1 + std::cos((monat - 1) * 3.14159265 / 6); // [0, 2], January 2
        const long verbrauch = std::lround((1.5 + 3.5 * winter) * tage * 10) + i % 7;
        e.stand_bis = static_cast<double>(zehntel) / 10;
        zehntel -= verbrauch;
        e.stand_von = static_cast<double>(zehntel) / 10;
        const double m3 = static_cast<double>(verbrauch) / 10;
        const int epoche = (jahr - 1900) / 3; // a new contract every three years
        e.tarif = {8.5 + (epoche % 9) * 0.75,
                   9.5 + epoche % 5,
                   19,
                   11.2 + (epoche % 4) * 0.1,
                   0.9622,
                   365,
                   true,
                   true,
                   epoche % 2 == 0};
        e.anbieter = kAnbieter[epoche % 4];
        e.tarifname = "Grundversorgung " + std::to_string(1900 + 3 * epoche);
        e.abschlag = epoche % 3 == 0 ? 0 : 40 + 5 * (epoche % 6);
        const gas::Posten p = gas::posten(m3, e.tarif.brennwert, tage, e.tarif);
        e.kwh = p.kwh;
        e.netto = p.netto;
        e.brutto = p.brutto;
        liste.push_back(std::move(e));
    }
    return liste;
}

// A settings document with that history and a current period being typed.
inline Daten dokument(const std::string& pfad, int anzahl, int tage, int heute) {
    Daten d;
    startwerte(d);
    d._pfad = pfad;
    d._sprache = "en";
    d._tarifname = "Grundversorgung 2041";
    d._verlauf = Verlauf(verlauf(anzahl, tage, heute));
    d._alt_tag = heute;
    d._neu_tag = heute + 12;
    d._alt_stand = Zaehlerstand::aus_wert(2000000);
    d._neu_stand = Zaehlerstand::aus_wert(2000054.5);
    d._abschlag = 55;
    d._geo_da = true;
    d._oben_links = {120, 80};
    return d;
}

// How many periods the program's own loader reads back from the file at pfad, and how many
// lines it could not read: a benchmark on a file it only partly reads measures nothing.
struct Gelesen {
    std::size_t perioden = 0;
    std::size_t unlesbar = 0;
};
inline Gelesen nachlesen(const std::string& pfad) {
    Daten d;
    startwerte(d);
    d._pfad = pfad;
    laden(d);
    return {d._verlauf.size(), d._verlauf_roh.size()};
}

inline double ms(clockid_t uhr = CLOCK_MONOTONIC) {
    timespec t{};
    clock_gettime(uhr, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A row of the table: what was measured, Ventrolo's figure and the reference's in the same
// unit, their ratio and the goal for it. Rows begin with "| " so tools/bench can gather them;
// everything else a benchmark prints is detail. False when the goal is missed.
inline bool zeile(const std::string& was, double ventrolo, double referenz, const char* einheit,
                  double ziel, const std::string& referenz_name) {
    const double verhaeltnis = referenz > 0 ? ventrolo / referenz : 0;
    const bool erreicht = verhaeltnis <= ziel;
    std::printf("| %s | %.2f %s | %s: %.2f %s | %.2f | <= %.2f | %s |\n", was.c_str(), ventrolo,
                einheit, referenz_name.c_str(), referenz, einheit, verhaeltnis, ziel,
                erreicht ? "met" : "MISSED");
    std::fflush(stdout);
    return erreicht;
}

// A row whose goal is an absolute limit, with the reference beside it for scale.
inline bool zeile_grenze(const std::string& was, double ventrolo, double referenz,
                         const char* einheit, double limit, const std::string& referenz_name) {
    const bool erreicht = ventrolo <= limit;
    std::printf("| %s | %.3f %s | %s: %.3f %s | %.2f | <= %.2f %s | %s |\n", was.c_str(), ventrolo,
                einheit, referenz_name.c_str(), referenz, einheit,
                referenz > 0 ? ventrolo / referenz : 0, limit, einheit,
                erreicht ? "met" : "MISSED");
    std::fflush(stdout);
    return erreicht;
}

// A row whose goal is an absolute limit rather than a ratio: the reference column names the
// limit, and the ratio is the figure over it.
inline bool grenze(const std::string& was, double wert, double limit, const char* einheit) {
    const bool erreicht = wert <= limit;
    std::printf("| %s | %.3f %s | limit: %.3f %s | %.2f | <= 1.00 | %s |\n", was.c_str(), wert,
                einheit, limit, einheit, wert / limit, erreicht ? "met" : "MISSED");
    std::fflush(stdout);
    return erreicht;
}

} // namespace messen
