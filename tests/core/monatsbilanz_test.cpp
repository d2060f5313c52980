// The monthly breakdown of saved periods: the split by days and by heating demand, exact
// shares, gaps, periods without days and the overlap rule.
#include "core/monatsbilanz.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/kalender.h"

namespace {

using gas::Aufteilung;
using gas::Monatsbilanz;
using gas::Monatswerte;
using gas::Periode;
using gas::Tarif;

int tag(int j, int m, int d) {
    return gas::tag_aus(j, m, d);
}

// Net prices that keep the arithmetic by hand short: 10 ct/kWh, 120 a year, 19 % VAT, and
// 10 kWh to the m³.
Tarif netto_tarif() {
    Tarif t;
    t.arbeitspreis_ct = 10;
    t.grundpreis_jahr = 120;
    t.ust_prozent = 19;
    t.brennwert = 10;
    t.zustandszahl = 1;
    return t;
}

// The same prices entered including VAT.
Tarif brutto_tarif() {
    Tarif t = netto_tarif();
    t.arbeitspreis_ct = 11.9;
    t.grundpreis_jahr = 142.8;
    t.preise_brutto = true;
    return t;
}

struct Lesung {
    int von, bis; // reading days
    double m3;
    Tarif tarif = netto_tarif();
};

// One expected month: days, litres, whole kWh and the four parts in cents.
struct Erwartet {
    int jahr, monat, tage;
    long long liter, kwh, arbeit, arbeit_ust, grund, grund_ust;
};

struct Fall {
    const char* name;
    std::vector<Lesung> lesungen;
    Aufteilung aufteilung;
    std::vector<Erwartet> monate;
};

// The shares below are worked out by hand: each month gets its cumulated share of the
// period's part, rounded half up, minus what the months before it got.
const Fall kFaelle[] = {
    // 16 January to 10 March: 16, 29 and 10 of 55 days. 550 m³ are 5500 kWh and 550.00 net,
    // VAT 654.50 − 550.00; the standing charge 120 × 55 / 365 = 18.08, gross 21.52. Of its
    // 1808 cents January gets 1808 × 16 / 55 = 525.96 → 526, January and February together
    // 1808 × 45 / 55 = 1479.27 → 1479.
    {"beispiel_15_januar_bis_10_maerz",
     {{tag(2024, 1, 15), tag(2024, 3, 10), 550}},
     Aufteilung::tage,
     {{2024, 1, 16, 160000, 1600, 16000, 3040, 526, 100},
      {2024, 2, 29, 290000, 2900, 29000, 5510, 953, 181},
      {2024, 3, 10, 100000, 1000, 10000, 1900, 329, 63}}},
    // 20 December to 10 January: 12 and 10 of 22 days; 1000 kWh give 545.45 → 545. The
    // standing charge 120 × 22 / 365 = 7.23, gross 8.61.
    {"ueber_den_jahreswechsel",
     {{tag(2023, 12, 19), tag(2024, 1, 10), 100}},
     Aufteilung::tage,
     {{2023, 12, 12, 54545, 545, 5455, 1036, 394, 75},
      {2024, 1, 10, 45455, 455, 4545, 864, 329, 63}}},
    // 15 February to 15 March 2024: 15 days of a leap February, each weighing 150/29, and 15
    // of March at 130/31. The weights stand as 150 × 31 to 130 × 29 = 4650 to 3770, so 8420
    // kWh split exactly. VAT 1001.98 − 842.00 = 159.98; the standing charge stays by days.
    {"schaltfebruar_nach_heizbedarf",
     {{tag(2024, 2, 14), tag(2024, 3, 15), 842}},
     Aufteilung::heizbedarf,
     {{2024, 2, 15, 465000, 4650, 46500, 8835, 493, 94},
      {2024, 3, 15, 377000, 3770, 37700, 7163, 493, 94}}},
    // The same in 2023: 14 days of February at 150/28 and 14 of March at 130/31, 75 to
    // 1820/31, that is 2325 to 1820. VAT 493.255 → 493.26 − 414.50; standing charge 9.21,
    // gross 10.95, half of 921 cents rounded up for February.
    {"gemeinjahr_nach_heizbedarf",
     {{tag(2023, 2, 14), tag(2023, 3, 14), 414.5}},
     Aufteilung::heizbedarf,
     {{2023, 2, 14, 232500, 2325, 23250, 4418, 461, 87},
      {2023, 3, 14, 182000, 1820, 18200, 3458, 460, 87}}},
    // 2 to 10 March at net prices (50.00, VAT 9.50; standing charge 120 × 9 / 365 = 2.96,
    // gross 3.52) and 11 to 31 March at gross prices (80.00, VAT 15.20; 6.90, gross 8.22):
    // one month of 30 days, each period with its own tariff.
    {"zwei_tarife_in_einem_monat",
     {{tag(2024, 3, 1), tag(2024, 3, 10), 50},
      {tag(2024, 3, 10), tag(2024, 3, 31), 80, brutto_tarif()}},
     Aufteilung::tage,
     {{2024, 3, 30, 130000, 1300, 13000, 2470, 986, 188}}},
    // Nothing between 1 February and 31 March: the months are listed without days.
    {"luecke",
     {{tag(2023, 12, 31), tag(2024, 1, 31), 100}, {tag(2024, 3, 31), tag(2024, 4, 30), 60}},
     Aufteilung::tage,
     {{2024, 1, 31, 100000, 1000, 10000, 1900, 1019, 194},
      {2024, 2, 0, 0, 0, 0, 0, 0, 0},
      {2024, 3, 0, 0, 0, 0, 0, 0, 0},
      {2024, 4, 30, 60000, 600, 6000, 1140, 986, 188}}},
    // Both readings on 5 May: everything in May, no days and no standing charge.
    {"am_selben_tag",
     {{tag(2024, 5, 5), tag(2024, 5, 5), 4}},
     Aufteilung::heizbedarf,
     {{2024, 5, 0, 4000, 40, 400, 76, 0, 0}}},
    // Readings on 1 November 2023 and 1 March 2024: 29 days of November (weight 29 × 120/30
    // = 116), December 160, January 170, February 150, and 1 day of March (130/31). Times 31
    // the weights are 3596, 4960, 5270, 4650 and 130, together 18606, so 18606 kWh split
    // exactly. VAT 2214.11 − 1860.60 = 353.51: November gets 35351 × 3596 / 18606 = 6832.33
    // → 6832. The standing charge, 120 × 121 / 365 = 39.78 and gross 47.34, goes by days.
    {"november_bis_maerz_nach_heizbedarf",
     {{tag(2023, 11, 1), tag(2024, 3, 1), 1860.6}},
     Aufteilung::heizbedarf,
     {{2023, 11, 29, 359600, 3596, 35960, 6832, 953, 181},
      {2023, 12, 31, 496000, 4960, 49600, 9424, 1020, 194},
      {2024, 1, 31, 527000, 5270, 52700, 10013, 1019, 194},
      {2024, 2, 29, 465000, 4650, 46500, 8835, 953, 181},
      {2024, 3, 1, 13000, 130, 1300, 247, 33, 6}}},
    // The same period by days gives January 31/121 of the heating, not 28 %.
    {"november_bis_maerz_nach_tagen",
     {{tag(2023, 11, 1), tag(2024, 3, 1), 1860.6}},
     Aufteilung::tage,
     {{2023, 11, 29, 445929, 4459, 44593, 8473, 953, 181},
      {2023, 12, 31, 476683, 4767, 47668, 9056, 1020, 194},
      {2024, 1, 31, 476682, 4767, 47668, 9057, 1019, 194},
      {2024, 2, 29, 445929, 4459, 44593, 8473, 953, 181},
      {2024, 3, 1, 15377, 154, 1538, 292, 33, 6}}},
};

std::vector<Periode> perioden(const std::vector<Lesung>& lesungen) {
    std::vector<Periode> liste;
    for (const Lesung& l : lesungen) liste.push_back(gas::periode(l.von, l.bis, l.m3, l.tarif));
    return liste;
}

class Monate : public ::testing::TestWithParam<Fall> {};

TEST_P(Monate, GebenDieVonHandGerechnetenAnteile) {
    const Fall& f = GetParam();
    const std::vector<Periode> liste = perioden(f.lesungen);
    const Monatsbilanz b = gas::monatsbilanz(liste, f.aufteilung);
    EXPECT_EQ(b.gezaehlt, static_cast<int>(liste.size()));
    EXPECT_EQ(b.ueberlappend, 0);
    ASSERT_EQ(b.monate.size(), f.monate.size());
    long long brutto = 0;
    for (std::size_t i = 0; i < f.monate.size(); ++i) {
        const Erwartet& e = f.monate[i];
        const Monatswerte& m = b.monate[i];
        SCOPED_TRACE(std::to_string(e.jahr) + "-" + std::to_string(e.monat));
        EXPECT_EQ(m.jahr, e.jahr);
        EXPECT_EQ(m.monat, e.monat);
        EXPECT_EQ(m.tage, e.tage);
        EXPECT_EQ(m.kalendertage, gas::tage_im_monat(e.jahr, e.monat));
        EXPECT_EQ(m.liter, e.liter);
        EXPECT_EQ(m.wh, e.kwh * 1000);
        EXPECT_EQ(m.arbeit_ct, e.arbeit);
        EXPECT_EQ(m.arbeit_ust_ct, e.arbeit_ust);
        EXPECT_EQ(m.grund_ct, e.grund);
        EXPECT_EQ(m.grund_ust_ct, e.grund_ust);
        brutto += m.brutto_ct();
    }
    // No cent lost or created: the months' gross is the periods' gross as the bill has it.
    long long soll = 0;
    for (const Lesung& l : f.lesungen) {
        const gas::Posten p = gas::posten(l.m3, l.tarif.brennwert, l.bis - l.von, l.tarif);
        soll += std::llround(p.brutto * 100);
    }
    EXPECT_EQ(brutto, soll);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Monate, ::testing::ValuesIn(kFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Periode, TraegtDieTeileDerRechnung) {
    // The worked example of the bill, gross prices and a monthly standing charge: 1650.07 of
    // 1544.71 and 105.36, net 1298.07 and 88.54.
    Tarif t;
    t.arbeitspreis_ct = 13.9;
    t.grundpreis_jahr = 8.78;
    t.grundpreis_monat = true;
    t.preise_brutto = true;
    t.zustandszahl = 0.9622;
    t.brennwert = 11.55;
    const Periode p = gas::periode(tag(2023, 1, 1), tag(2024, 1, 1), 1000, t);
    EXPECT_EQ(p.von, tag(2023, 1, 2));
    EXPECT_EQ(p.bis, tag(2024, 1, 1));
    EXPECT_EQ(p.kwh, 11113);
    EXPECT_DOUBLE_EQ(p.arbeit, 1298.07);
    EXPECT_DOUBLE_EQ(p.arbeit_ust, 246.64);
    EXPECT_DOUBLE_EQ(p.grund, 88.54);
    EXPECT_DOUBLE_EQ(p.grund_ust, 16.82);
}

// A small fixed generator, so every run checks the same periods.
struct Zufall {
    std::uint64_t z = 0x9E3779B97F4A7C15ull;
    std::uint64_t naechste() {
        z ^= z << 13;
        z ^= z >> 7;
        z ^= z << 17;
        return z;
    }
    int bis(int n) { return static_cast<int>(naechste() % static_cast<std::uint64_t>(n)); }
};

// Whatever the period, the tariff and the split, its months add up to its own parts: kWh,
// m³ and every cent, hence also the gross of the bill.
TEST(Monatsbilanz, MonateErgebenGenauDenZeitraum) {
    Zufall r;
    for (int runde = 0; runde < 3000; ++runde) {
        Tarif t;
        t.arbeitspreis_ct = 5 + r.bis(20000) / 1000.0;
        t.grundpreis_jahr = r.bis(30000) / 100.0;
        t.ust_prozent = r.bis(4) * 7;
        t.brennwert = 9 + r.bis(3000) / 1000.0;
        t.zustandszahl = 0.9 + r.bis(1000) / 10000.0;
        t.preise_brutto = r.bis(2) == 0;
        t.kwh_runden = r.bis(2) == 0;
        t.grundpreis_monat = r.bis(2) == 0;
        const int von = tag(2000, 1, 1) + r.bis(9000);
        const int bis = von + r.bis(800);
        const double m3 = r.bis(4000000) / 1000.0;
        const Periode p = gas::periode(von, bis, m3, t);
        const gas::Posten posten = gas::posten(m3, t.brennwert, bis - von, t);
        for (const Aufteilung a : {Aufteilung::tage, Aufteilung::heizbedarf}) {
            const Monatsbilanz b = gas::monatsbilanz({p}, a);
            Monatswerte s;
            for (const Monatswerte& m : b.monate) {
                s.tage += m.tage;
                s.liter += m.liter;
                s.wh += m.wh;
                s.arbeit_ct += m.arbeit_ct;
                s.arbeit_ust_ct += m.arbeit_ust_ct;
                s.grund_ct += m.grund_ct;
                s.grund_ust_ct += m.grund_ust_ct;
                EXPECT_GE(m.arbeit_ct, 0);
                EXPECT_GE(m.grund_ust_ct, 0);
            }
            SCOPED_TRACE(runde);
            EXPECT_EQ(s.tage, bis - von);
            EXPECT_EQ(s.liter, std::llround(m3 * 1000));
            EXPECT_EQ(s.wh, std::llround(posten.kwh * 1000));
            EXPECT_EQ(s.arbeit_ct, std::llround(posten.arbeit * 100));
            EXPECT_EQ(s.grund_ct, std::llround(posten.grund * 100));
            EXPECT_EQ(s.brutto_ct(), std::llround(posten.brutto * 100));
            // Whole kWh stay whole in every month.
            if (t.kwh_runden) {
                for (const Monatswerte& m : b.monate) EXPECT_EQ(m.wh % 1000, 0);
            }
        }
    }
}

TEST(Monatsbilanz, JahreSummierenIhreMonate) {
    const Monatsbilanz b = gas::monatsbilanz(perioden({{tag(2023, 10, 15), tag(2024, 2, 10), 900},
                                                       {tag(2024, 2, 10), tag(2024, 5, 1), 400}}),
                                             Aufteilung::heizbedarf);
    ASSERT_EQ(b.jahre.size(), 2u);
    for (const Monatswerte& j : b.jahre) {
        Monatswerte s;
        for (const Monatswerte& m : b.monate) {
            if (m.jahr != j.jahr) continue;
            s.tage += m.tage;
            s.wh += m.wh;
            s.arbeit_ct += m.arbeit_ct;
            s.grund_ust_ct += m.grund_ust_ct;
        }
        EXPECT_EQ(j.monat, 0);
        EXPECT_EQ(j.tage, s.tage);
        EXPECT_EQ(j.wh, s.wh);
        EXPECT_EQ(j.arbeit_ct, s.arbeit_ct);
        EXPECT_EQ(j.grund_ust_ct, s.grund_ust_ct);
    }
    // A year's calendar days are the year's, though the list starts in October.
    EXPECT_EQ(b.jahre[0].jahr, 2023);
    EXPECT_EQ(b.jahre[0].kalendertage, 365);
    EXPECT_EQ(b.jahre[0].tage, 16 + 30 + 31); // from 16 October
    EXPECT_EQ(b.jahre[1].kalendertage, 366);
    EXPECT_EQ(b.jahre[1].tage, 31 + 29 + 31 + 30 + 1);
    EXPECT_EQ(b.jahr(2024), &b.jahre[1]);
    EXPECT_EQ(b.jahr(2022), nullptr);
    EXPECT_EQ(b.monat(2024, 5)->tage, 1);
    EXPECT_EQ(b.monat(2024, 6), nullptr);
    EXPECT_EQ(b.monat(2023, 9), nullptr);
    EXPECT_EQ(b.monat(2024, 0), nullptr);
}

TEST(Monatsbilanz, KostenProTagAufDenCent) {
    Monatswerte m;
    m.tage = 3;
    m.arbeit_ct = 1000; // 10.00 over 3 days
    EXPECT_DOUBLE_EQ(m.pro_tag(), 3.33);
    m.arbeit_ct = 1001; // 3.3366…
    EXPECT_DOUBLE_EQ(m.pro_tag(), 3.34);
    m.tage = 0;
    EXPECT_EQ(m.pro_tag(), 0);
}

TEST(Monatsbilanz, OhneZeitraeumeLeer) {
    const Monatsbilanz b = gas::monatsbilanz({}, Aufteilung::tage);
    EXPECT_TRUE(b.monate.empty());
    EXPECT_TRUE(b.jahre.empty());
    EXPECT_EQ(b.gezaehlt, 0);
    EXPECT_EQ(b.monat(2024, 1), nullptr);
    EXPECT_EQ(b.jahr(2024), nullptr);
}

// A meter that went backwards gives negative shares, spread the same way.
TEST(Monatsbilanz, NegativeZeitraeumeVerteiltWiePositive) {
    const Monatsbilanz b = gas::monatsbilanz(
        perioden({{tag(2023, 12, 19), tag(2024, 1, 10), -100}}), Aufteilung::tage);
    ASSERT_EQ(b.monate.size(), 2u);
    EXPECT_EQ(b.monate[0].wh, -545000);
    EXPECT_EQ(b.monate[1].wh, -455000);
    EXPECT_EQ(b.monate[0].arbeit_ct, -5455);
    EXPECT_EQ(b.monate[1].arbeit_ct, -4545);
    EXPECT_EQ(b.monate[0].grund_ct, 394); // days are days
}

// One period spread alone, into a list reused from the period before, gives the months the
// whole breakdown gives it: with and without days, across a year's end and a leap day, and
// backwards.
TEST(Monatsbilanz, EinZeitraumAlleinWieInDerBilanz) {
    std::vector<Lesung> lesungen = {
        {tag(2023, 12, 19), tag(2024, 1, 10), 100}, {tag(2023, 11, 30), tag(2024, 3, 31), 777.7},
        {tag(2024, 2, 10), tag(2024, 2, 10), 3},    {tag(2023, 12, 19), tag(2024, 1, 10), -100},
        {tag(2024, 2, 28), tag(2024, 3, 1), 0.001}, {tag(2020, 6, 30), tag(2024, 7, 31), 9876.5},
    };
    for (const Fall& f : kFaelle)
        lesungen.insert(lesungen.end(), f.lesungen.begin(), f.lesungen.end());
    std::vector<Monatswerte> monate = {Monatswerte{}, Monatswerte{}}; // left over
    for (const Aufteilung a : {Aufteilung::tage, Aufteilung::heizbedarf}) {
        for (const Periode& p : perioden(lesungen)) {
            SCOPED_TRACE(std::to_string(p.von) + " to " + std::to_string(p.bis));
            gas::periode_aufteilen(p, a, monate);
            const Monatsbilanz b = gas::monatsbilanz({p}, a);
            ASSERT_EQ(monate.size(), b.monate.size());
            for (std::size_t i = 0; i < monate.size(); ++i) {
                const Monatswerte& x = monate[i];
                const Monatswerte& y = b.monate[i];
                EXPECT_EQ(std::vector<long long>({x.jahr, x.monat, x.tage, x.kalendertage, x.liter,
                                                  x.wh, x.arbeit_ct, x.arbeit_ust_ct, x.grund_ct,
                                                  x.grund_ust_ct}),
                          std::vector<long long>({y.jahr, y.monat, y.tage, y.kalendertage, y.liter,
                                                  y.wh, y.arbeit_ct, y.arbeit_ust_ct, y.grund_ct,
                                                  y.grund_ust_ct}));
            }
        }
    }
}

struct Ueberlappung {
    const char* name;
    std::vector<Lesung> lesungen;
    std::vector<int> gezaehlt; // indices into lesungen
};

// Readings in 2024 unless said otherwise; 10 kWh to the m³, so a period's m³ tell it apart.
const Ueberlappung kUeberlappungen[] = {
    {"enthaltener_zaehlt_nicht",
     {{tag(2023, 12, 31), tag(2024, 3, 31), 300}, {tag(2024, 1, 31), tag(2024, 2, 29), 40}},
     {0}},
    {"gleiches_ende_der_spaetere_anfang_zaehlt",
     {{tag(2023, 12, 31), tag(2024, 12, 31), 1200}, {tag(2024, 11, 30), tag(2024, 12, 31), 150}},
     {1}},
    {"teilweise_das_spaetere_ende_zaehlt",
     {{tag(2023, 12, 31), tag(2024, 2, 15), 100}, {tag(2024, 1, 31), tag(2024, 3, 31), 90}},
     {1}},
    {"am_ablesetag_aneinander",
     {{tag(2024, 1, 31), tag(2024, 2, 29), 50}, {tag(2023, 12, 31), tag(2024, 1, 31), 60}},
     {0, 1}},
    // The middle one is left out; the first, which only it touched, counts.
    {"ein_ausgelassener_sperrt_nichts",
     {{tag(2023, 12, 31), tag(2024, 1, 10), 10},
      {tag(2024, 1, 4), tag(2024, 1, 20), 20},
      {tag(2024, 1, 15), tag(2024, 1, 31), 30}},
     {0, 2}},
    {"gleiche_daten_einmal",
     {{tag(2024, 1, 31), tag(2024, 2, 29), 50}, {tag(2024, 1, 31), tag(2024, 2, 29), 50}},
     {0}},
    {"ohne_tage_ueberlappt_nichts",
     {{tag(2024, 1, 31), tag(2024, 2, 29), 50}, {tag(2024, 2, 10), tag(2024, 2, 10), 3}},
     {0, 1}},
};

class Ueberlappend : public ::testing::TestWithParam<Ueberlappung> {};

TEST_P(Ueberlappend, ZaehltJedenTagEinmal) {
    const Ueberlappung& f = GetParam();
    for (const Aufteilung a : {Aufteilung::tage, Aufteilung::heizbedarf}) {
        const Monatsbilanz b = gas::monatsbilanz(perioden(f.lesungen), a);
        EXPECT_EQ(b.gezaehlt, static_cast<int>(f.gezaehlt.size()));
        EXPECT_EQ(b.ueberlappend, static_cast<int>(f.lesungen.size() - f.gezaehlt.size()));
        long long liter = 0, soll = 0;
        int tage = 0, soll_tage = 0;
        for (const Monatswerte& m : b.monate) {
            liter += m.liter;
            tage += m.tage;
            EXPECT_LE(m.tage, m.kalendertage);
        }
        for (const int i : f.gezaehlt) {
            soll += std::llround(f.lesungen[static_cast<std::size_t>(i)].m3 * 1000);
            soll_tage += f.lesungen[static_cast<std::size_t>(i)].bis -
                         f.lesungen[static_cast<std::size_t>(i)].von;
        }
        EXPECT_EQ(liter, soll);
        EXPECT_EQ(tage, soll_tage);
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, Ueberlappend, ::testing::ValuesIn(kUeberlappungen),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
