// Rounding to cents and the price of one period, checked against the bill's arithmetic.
#include "core/tarif.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

using gas::cent;
using gas::Posten;
using gas::Tarif;

// Prices including VAT and a monthly standing charge, as on a typical bill.
constexpr Tarif brutto_monatlich() {
    // The calorific value is not set here and keeps its default of 11. The tests pass 11.55 to
    // posten as an argument instead, so their results do not depend on the field.
    Tarif t;
    t.arbeitspreis_ct = 13.9;
    t.grundpreis_jahr = 8.78;
    // With this flag grundpreis_jahr holds the amount for one month, so 8.78 counts as 8.78 × 12 =
    // 105.36 a year.
    t.grundpreis_monat = true;
    t.preise_brutto = true;
    t.ust_prozent = 19;
    t.zustandszahl = 0.9622;
    t.tage_jahr = 365;
    t.kwh_runden = true;
    return t;
}

// Prices excluding VAT, a yearly standing charge of 120 and a unit rate of 10.
constexpr Tarif netto_jaehrlich() {
    // Everything not set keeps its default: 19 % VAT, prices without VAT, a factor of 0.95, 365
    // days and whole kWh. The expected values below build on that, for instance 1000 × 11 × 0.95 =
    // 10450 kWh, so a changed default breaks them too.
    Tarif t;
    t.arbeitspreis_ct = 10;
    t.grundpreis_jahr = 120;
    return t;
}

TEST(Tarif, VorgabenEinesLeerenTarifs) {
    // Being constexpr, this also requires that a Tarif can be built at compile time, which the
    // static_asserts further down need.
    constexpr Tarif t;
    EXPECT_EQ(t.arbeitspreis_ct, 0);
    EXPECT_EQ(t.grundpreis_jahr, 0);
    EXPECT_EQ(t.ust_prozent, 19);
    EXPECT_EQ(t.brennwert, 11);
    EXPECT_EQ(t.zustandszahl, 0.95);
    EXPECT_EQ(t.tage_jahr, 365);
    EXPECT_FALSE(t.preise_brutto);
    EXPECT_TRUE(t.kwh_runden);
    EXPECT_FALSE(t.grundpreis_monat);
}

struct CentFall {
    const char* name;
    double x;
    double erwartet; // the sign bit counts too
};

// The rows fix how far below a half still counts as one: 0.00499999999 is 1e-9 cents short and
// goes up to 0.01, while 0.004999 is 1e-4 cents short and goes down to 0. A tolerance inside cent
// has to lie between these two.
TEST(Cent, RundetHalbeVonNullWeg) {
    const CentFall faelle[] = {
        {"halber Cent aufwärts trotz 2.67499… im double", 2.675, 2.68},
        {"1.005 liegt knapp unter dem halben Cent", 1.005, 1.01},
        {"negativ halb weg von null", -2.675, -2.68},
        {"ein Achtel", 0.125, 0.13},
        {"deutlich unter dem halben Cent", 0.004999, 0},
        {"1e-9 Cent unter der Hälfte zählt als Hälfte", 0.00499999999, 0.01},
        {"negativer halber Cent", -0.005, -0.01},
        {"kleiner negativer Betrag wird negative Null", -0.001, -0.0},
        {"negative Null wird positive Null", -0.0, 0.0},
        {"null", 0.0, 0.0},
        {"schon ganze Cent", 1298.07, 1298.07},
        {"unrundes Arbeitsentgelt", 1298.0731092436975, 1298.07},
        {"großer Betrag", 12345678.905, 12345678.91},
        {"knapp unter einem Cent", 0.0149, 0.01},
    };
    for (const CentFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const double c = cent(f.x);
        EXPECT_EQ(c, f.erwartet);
        // 0.0 and -0.0 compare equal, so the check above cannot tell them apart. Only the sign bit
        // shows that -0.001 becomes -0.0 while -0.0 itself becomes 0.0.
        EXPECT_EQ(std::signbit(c), std::signbit(f.erwartet));
    }
}

// Every amount with three decimals, as typed or printed, rounds like the decimal it stands for:
// the floating-point error of k / 1000 must never decide the cent.
TEST(Cent, DreiNachkommastellenWieImDezimalsystem) {
    // Covers -20000.000 to 20000.000 in steps of a thousandth, about 40 million values.
    for (std::int64_t k = -20'000'000; k <= 20'000'000; ++k) {
        const double x = static_cast<double>(k) / 1000;
        const std::int64_t betrag = k < 0 ? -k : k;
        // Integer arithmetic gives the expected cents without any floating-point error before the
        // last division: k = 2675 gives (2675 + 5) / 10 = 268, hence 2.68. Working on the absolute
        // value and restoring the sign afterwards rounds halves away from zero on both sides.
        const double c = static_cast<double>((betrag + 5) / 10) / 100;
        const double erwartet = k < 0 ? -c : c;
        // A plain comparison that stops at the first miss keeps the long loop quick and avoids
        // millions of messages when the rounding is broken.
        if (cent(x) != erwartet) {
            ADD_FAILURE() << "cent(" << k << " / 1000) = " << cent(x) << ", erwartet " << erwartet;
            return;
        }
    }
}

TEST(Tarif, FaktorUndPreiseMitUndOhneUmsatzsteuer) {
    // The static_asserts fail the build rather than the test, and they require these functions to
    // stay constexpr.
    static_assert(gas::ust_faktor(Tarif{}) == 1.19);
    constexpr Tarif netto = netto_jaehrlich();
    static_assert(gas::arbeitspreis_netto_ct(netto) == 10);
    static_assert(gas::arbeitspreis_brutto_ct(netto) == 10 * 1.19);
    static_assert(gas::grundpreis_netto_jahr(netto) == 120);
    static_assert(gas::grundpreis_brutto_jahr(netto) == 120 * 1.19);

    const Tarif brutto = brutto_monatlich();
    EXPECT_EQ(gas::arbeitspreis_brutto_ct(brutto), 13.9);
    EXPECT_EQ(gas::arbeitspreis_netto_ct(brutto), 13.9 / 1.19);
    // The monthly amount is turned into a yearly one first; VAT is taken out only for the net
    // price in the next line.
    EXPECT_EQ(gas::grundpreis_brutto_jahr(brutto), 8.78 * 12);
    EXPECT_EQ(gas::grundpreis_netto_jahr(brutto), 8.78 * 12 / 1.19);

    // At 0 % the factor is exactly 1, so net and gross prices coincide.
    Tarif ohne_steuer;
    ohne_steuer.ust_prozent = 0;
    ohne_steuer.arbeitspreis_ct = 7;
    EXPECT_EQ(gas::ust_faktor(ohne_steuer), 1);
    EXPECT_EQ(gas::arbeitspreis_brutto_ct(ohne_steuer), 7);
}

struct KwhFall {
    const char* name;
    double m3, brennwert, zustandszahl;
    bool runden;
    double erwartet;
};

// The product is m³ × calorific value × factor, rounded at the very end: 1000 × 11.55 × 0.9622 =
// 11113.41 gives 11113. Halves go away from zero, so 0.5 becomes 1 and -0.5 becomes -1.
TEST(Kwh, RundetNurWennGewuenscht) {
    const KwhFall faelle[] = {
        {"gerundet", 1000, 11.55, 0.9622, true, 11113},
        {"ungerundet behält die Nachkommastellen", 1000, 11.55, 0.9622, false,
         (1000 * 11.55) * 0.9622},
        {"halbe kWh aufwärts", 1, 0.5, 1, true, 1},
        {"negative halbe kWh abwärts", -1, 0.5, 1, true, -1},
        {"halbe kWh ungerundet", 1, 0.5, 1, false, 0.5},
        {"knapp unter halb", 1, 0.49, 1, true, 0},
        {"null", 0, 11, 0.95, true, 0},
    };
    for (const KwhFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // t.brennwert stays at 11 while most rows pass another value, so they only match if kwh
        // uses its argument and not the field.
        Tarif t;
        t.zustandszahl = f.zustandszahl;
        t.kwh_runden = f.runden;
        EXPECT_EQ(gas::kwh(f.m3, f.brennwert, t), f.erwartet);
    }
}

struct PostenFall {
    const char* name;
    Tarif tarif;
    double m3, brennwert;
    int tage;
    // arbeit_roh and grund_roh are net amounts before rounding, arbeit and grund the same amounts
    // in whole cents.
    double kwh, arbeit_roh, grund_roh, arbeit, grund, netto, brutto;
};

// Changes a copy, so each row gets its own tariff. The parameter is a plain function pointer,
// which accepts only lambdas without captures.
Tarif mit(Tarif t, void (*aendern)(Tarif&)) {
    aendern(t);
    return t;
}

// For 31 days at net prices: 10450 kWh at 10 ct are 1045.00, the standing charge is 120 × 31 / 365
// = 10.19, together 1055.19. Gross is 1243.55 + 12.13 = 1255.68.
TEST(Posten, RechnetWieDieRechnung) {
    const PostenFall faelle[] = {
        {"Bruttopreise, monatlicher Grundpreis", brutto_monatlich(), 1000, 11.55, 365, 11113,
         11113 * (13.9 / 1.19) / 100, 8.78 * 12 / 1.19, 1298.07, 88.54, 1386.61, 1650.07},
        {"Nettopreise, jährlicher Grundpreis", netto_jaehrlich(), 1000, 11, 31, 10450, 1045,
         120.0 * 31 / 365, 1045.00, 10.19, 1055.19, 1255.68},
        {"Tage im Jahr 0 zählt als 365", mit(netto_jaehrlich(), [](Tarif& t) { t.tage_jahr = 0; }),
         0, 11, 73, 0, 0, 24, 0, 24, 24, 28.56},
        {"negative Tage im Jahr zählen als 365",
         mit(netto_jaehrlich(), [](Tarif& t) { t.tage_jahr = -1; }), 0, 11, 73, 0, 0, 24, 0, 24, 24,
         28.56},
        {"366 Tage im Jahr", mit(netto_jaehrlich(), [](Tarif& t) { t.tage_jahr = 366; }), 0, 11,
         183, 0, 0, 60, 0, 60, 60, 71.40},
        {"ohne Tage kein Grundpreis", netto_jaehrlich(), 100, 11, 0, 1045, 104.5, 0, 104.5, 0,
         104.5, 124.36},
        {"ungerundete kWh gehen ungerundet in den Preis",
         mit(netto_jaehrlich(), [](Tarif& t) { t.kwh_runden = false; }), 1, 11, 0, 11 * 0.95,
         11 * 0.95 * 10 / 100, 0, 1.05, 0, 1.05, 1.24},
        {"monatlicher Grundpreis netto",
         mit(netto_jaehrlich(),
             [](Tarif& t) {
                 t.grundpreis_jahr = 10;
                 t.grundpreis_monat = true;
             }),
         0, 11, 365, 0, 0, 120, 0, 120.00, 120.00, 142.80},
        {"monatlicher Grundpreis brutto",
         mit(netto_jaehrlich(),
             [](Tarif& t) {
                 // The same 10 a month, now read as including VAT: 120 gross is 100.84 net, and
                 // the gross total has to come back to 120.00.
                 t.grundpreis_jahr = 10;
                 t.grundpreis_monat = true;
                 t.preise_brutto = true;
             }),
         0, 11, 365, 0, 0, 120 / 1.19, 0, 100.84, 100.84, 120.00},
        {"Zähler rückwärts gibt negative Beträge", netto_jaehrlich(), -100, 11, 0, -1045, -104.5, 0,
         -104.5, 0, -104.5, -124.36},
    };
    for (const PostenFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Posten p = gas::posten(f.m3, f.brennwert, f.tage, f.tarif);
        // posten only learns the number of days, so the dates stay 0 until a caller fills them in,
        // as the Summe tests do.
        EXPECT_EQ(p.von, 0);
        EXPECT_EQ(p.bis, 0);
        EXPECT_EQ(p.tage, f.tage);
        EXPECT_EQ(p.m3, f.m3);
        EXPECT_EQ(p.brennwert, f.brennwert);
        EXPECT_EQ(p.kwh, f.kwh);
        // The expected raw amounts may multiply and divide in another order than posten does, so a
        // few units in the last place are allowed. The rounded amounts have to match exactly.
        EXPECT_DOUBLE_EQ(p.arbeit_roh, f.arbeit_roh);
        EXPECT_DOUBLE_EQ(p.grund_roh, f.grund_roh);
        EXPECT_EQ(p.arbeit, f.arbeit);
        EXPECT_EQ(p.grund, f.grund);
        EXPECT_DOUBLE_EQ(p.netto, f.netto);
        EXPECT_DOUBLE_EQ(p.brutto, f.brutto);
        // Net and gross are sums of separately rounded parts.
        const double f_ust = gas::ust_faktor(f.tarif);
        EXPECT_EQ(p.netto, p.arbeit + p.grund);
        // Gross starts from the unrounded net amounts. In the row with unrounded kWh, 1.045 × 1.19
        // = 1.24355 gives 1.24, whereas the rounded net 1.05 × 1.19 = 1.2495 would give 1.25.
        EXPECT_EQ(p.brutto, cent(p.arbeit_roh * f_ust) + cent(p.grund_roh * f_ust));
    }
}

TEST(Posten, BeispielrechnungMitBruttopreisen) {
    const Tarif t = brutto_monatlich();
    const Posten p = gas::posten(1000, 11.55, 365, t);
    EXPECT_NEAR((1000 * 11.55) * 0.9622, 11113.41, 1e-9);
    EXPECT_NEAR(p.arbeit_roh, 1298.0731, 1e-4);
    EXPECT_NEAR(p.grund_roh, 88.5378, 1e-4);
    // Adding VAT back to the raw amount leads to the gross price again: 11113 kWh × 13.9 ct =
    // 1544.707.
    EXPECT_EQ(cent(p.arbeit_roh * 1.19), 1544.71);
    EXPECT_EQ(cent(p.grund_roh * 1.19), 105.36);
    // The VAT shown is gross less net, 1650.07 − 1386.61. The difference of two doubles is seldom
    // a clean decimal, hence the cent around it.
    EXPECT_EQ(cent(p.brutto - p.netto), 263.46);
}

TEST(Posten, BeispielrechnungMitNettopreisen) {
    const Posten p = gas::posten(1000, 11, 31, netto_jaehrlich());
    EXPECT_NEAR(p.grund_roh, 10.1918, 1e-4);
    EXPECT_EQ(cent(p.arbeit_roh * 1.19), 1243.55);
    EXPECT_EQ(cent(p.grund_roh * 1.19), 12.13);
    EXPECT_EQ(cent(p.brutto - p.netto), 200.49);
}

// Even with a monthly standing charge, zero days cost nothing beyond the energy, so the gross is a
// single rounded amount.
TEST(Posten, OhneTageIstBruttoNurDieArbeit) {
    const Tarif t = brutto_monatlich();
    const Posten p = gas::posten(123.4, 11.2, 0, t);
    EXPECT_EQ(p.grund_roh, 0);
    EXPECT_EQ(p.brutto, cent(p.arbeit_roh * gas::ust_faktor(t)));
}

// Compares exactly and goes on after a mismatch, so one run lists every differing field. A field
// added to Posten goes unchecked until it is added here.
void erwarte_gleich(const Posten& a, const Posten& b) {
    EXPECT_EQ(a.von, b.von);
    EXPECT_EQ(a.bis, b.bis);
    EXPECT_EQ(a.tage, b.tage);
    EXPECT_EQ(a.m3, b.m3);
    EXPECT_EQ(a.brennwert, b.brennwert);
    EXPECT_EQ(a.kwh, b.kwh);
    EXPECT_EQ(a.arbeit_roh, b.arbeit_roh);
    EXPECT_EQ(a.grund_roh, b.grund_roh);
    EXPECT_EQ(a.arbeit, b.arbeit);
    EXPECT_EQ(a.grund, b.grund);
    EXPECT_EQ(a.netto, b.netto);
    EXPECT_EQ(a.brutto, b.brutto);
}

TEST(Summe, LeereListeIstNull) {
    erwarte_gleich(gas::summe({}, brutto_monatlich()), Posten{});
}

TEST(Summe, EinElementBleibtBisAufDenBrennwert) {
    Posten p = gas::posten(1000, 11.55, 365, brutto_monatlich());
    // First and last day both count: 20087 − 19723 + 1 = 365, the days passed above.
    p.von = 19723;
    p.bis = 20087;
    Posten erwartet = p;
    // A total carries no calorific value, even when it is made of one period.
    erwartet.brennwert = 0;
    erwarte_gleich(gas::summe({p}, brutto_monatlich()), erwartet);
}

TEST(Summe, AddiertUndRundetDieSummenNach) {
    const Tarif t = netto_jaehrlich();
    std::vector<Posten> liste;
    for (int i = 0; i < 10; ++i) {
        Posten p = gas::posten(10.1 + i, 11.3, 30 + i, t);
        // The periods leave gaps: they run from day 1 to day 939 but hold only 345 days. The total
        // must therefore add up the days rather than take them from its dates.
        p.von = 100 * i + 1;
        p.bis = 100 * i + 30 + i;
        liste.push_back(p);
    }
    const Posten s = gas::summe(liste, Tarif{}); // the tariff does not enter the total

    Posten erwartet;
    erwartet.von = liste.front().von;
    erwartet.bis = liste.back().bis;
    // The rounded amounts are added first and rounded once more at the end, which removes the
    // residue of adding doubles. The raw amounts stay as added.
    double arbeit = 0, grund = 0, netto = 0, brutto = 0;
    for (const Posten& p : liste) {
        erwartet.tage += p.tage;
        erwartet.m3 += p.m3;
        erwartet.kwh += p.kwh;
        erwartet.arbeit_roh += p.arbeit_roh;
        erwartet.grund_roh += p.grund_roh;
        arbeit += p.arbeit;
        grund += p.grund;
        netto += p.netto;
        brutto += p.brutto;
    }
    erwartet.arbeit = cent(arbeit);
    erwartet.grund = cent(grund);
    erwartet.netto = cent(netto);
    erwartet.brutto = cent(brutto);
    erwarte_gleich(s, erwartet);
    // The sums are whole cents again.
    EXPECT_EQ(s.brutto, std::round(s.brutto * 100) / 100);
}

} // namespace
