// Readings priced period by period and the split of periods over calendar months.
#include "core/zeitraum.h"

#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/kalender.h"

namespace {

using gas::Ablesung;
using gas::Monat;
using gas::Posten;
using gas::Tarif;

// Sets just the two prices. The tests below expect no literal amounts in euros but compare with
// gas::posten or with shares of a period under the same tariff, so these figures carry no meaning
// of their own.
Tarif tarif() {
    Tarif t;
    t.arbeitspreis_ct = 11.37;
    t.grundpreis_jahr = 143.88;
    return t;
}

// The result is a plain day number, so d + 10 is ten days later and differences count days across
// the ends of months and years.
int tag(int j, int m, int d) {
    return gas::tag_aus(j, m, d);
}

TEST(Zeitraeume, WenigerAlsZweiAblesungenGebenNichts) {
    EXPECT_TRUE(gas::zeitraeume({}, tarif()).empty());
    EXPECT_TRUE(gas::zeitraeume({{tag(2024, 1, 1), 100, 11}}, tarif()).empty());
}

TEST(Zeitraeume, VomTagNachDerAblesungBisZurNaechsten) {
    // Given newest first on purpose: the periods must come out in order of date, which requires
    // sorting a copy.
    const std::vector<Ablesung> ablesungen = {
        {tag(2024, 6, 30), 1800, 11.2},
        {tag(2024, 3, 10), 1550, 11.1},
        {tag(2024, 1, 15), 1000, 10.9},
    };
    const std::vector<Posten> liste = gas::zeitraeume(ablesungen, tarif());
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(ablesungen[0].stand, 1800); // the caller's list keeps its order

    struct Erwartet {
        int von, bis, tage;
        double m3, brennwert;
    };
    // The first period has 16 days in January, 29 in February and 10 in March, 55 in all, and 1550
    // - 1000 = 550 m3. The calorific value is taken from the reading that ends the period, so the
    // 10.9 of the oldest reading appears in neither row.
    const Erwartet erwartet[] = {
        {tag(2024, 1, 16), tag(2024, 3, 10), 55, 550, 11.1},
        {tag(2024, 3, 11), tag(2024, 6, 30), 112, 250, 11.2},
    };
    for (size_t i = 0; i < liste.size(); ++i) {
        SCOPED_TRACE(i);
        const Posten& p = liste[i];
        EXPECT_EQ(p.von, erwartet[i].von);
        EXPECT_EQ(p.bis, erwartet[i].bis);
        EXPECT_EQ(p.tage, erwartet[i].tage);
        EXPECT_EQ(p.tage, p.bis - p.von + 1);
        EXPECT_EQ(p.m3, erwartet[i].m3);
        EXPECT_EQ(p.brennwert, erwartet[i].brennwert);
        // Otherwise the period is priced like a single one.
        Posten einzeln = gas::posten(p.m3, p.brennwert, p.tage, tarif());
        // Compared without tolerance: a period has to pass through the same calculation as a
        // single posten call with the same consumption, calorific value and days.
        EXPECT_EQ(p.kwh, einzeln.kwh);
        EXPECT_EQ(p.arbeit_roh, einzeln.arbeit_roh);
        EXPECT_EQ(p.grund_roh, einzeln.grund_roh);
        EXPECT_EQ(p.brutto, einzeln.brutto);
    }
}

TEST(Zeitraeume, AmSelbenTagOhneTage) {
    const int d = tag(2024, 5, 5);
    // The consumption of the first period is left unchecked, since it is 4 or -4 depending on
    // which of the equal days is sorted first.
    const std::vector<Posten> liste =
        gas::zeitraeume({{d, 100, 11}, {d, 104, 11}, {d + 10, 110, 11}}, tarif());
    ASSERT_EQ(liste.size(), 2u);
    // Which of the two same-day readings comes first is not fixed; the lengths are.
    EXPECT_EQ(liste[0].tage, 0);
    EXPECT_EQ(liste[0].grund_roh, 0);
    // An empty period is expressed by von lying one day after bis, which keeps bis - von + 1 equal
    // to tage, here 0.
    EXPECT_EQ(liste[0].von, d + 1);
    EXPECT_EQ(liste[0].bis, d);
    EXPECT_EQ(liste[1].tage, 10);
}

// Every int is a day: the count and the next day must not overflow at the ends of the range.
TEST(Zeitraeume, ExtremeTagnummernLaufenNichtUeber) {
    struct Fall {
        const char* name;
        // a is the earlier day and b the later one; the readings are passed in the opposite order.
        int a, b;
        int von, tage;
    } faelle[] = {
        {"both on INT_MIN", INT_MIN, INT_MIN, INT_MIN + 1, 0},
        {"both on INT_MAX", INT_MAX, INT_MAX, INT_MAX, 0},
        {"the last day", INT_MAX - 1, INT_MAX, INT_MAX, 1},
        {"the first day", INT_MIN, INT_MIN + 1, INT_MIN + 1, 1},
        {"from -1 to INT_MAX", -1, INT_MAX, 0, INT_MAX},
        {"from INT_MIN to 0", INT_MIN, 0, INT_MIN + 1, INT_MAX},
        {"the whole range", INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX},
    };
    Tarif t = tarif();
    t.tage_jahr = 1;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::vector<Posten> liste = gas::zeitraeume({{f.b, 120, 11}, {f.a, 100, 11}}, t);
        ASSERT_EQ(liste.size(), 1u);
        EXPECT_EQ(liste[0].von, f.von);
        EXPECT_EQ(liste[0].bis, f.b);
        EXPECT_EQ(liste[0].tage, f.tage);
        // Readings on the same day may come in either order.
        EXPECT_EQ(std::fabs(liste[0].m3), 20);
        // The standing charge counts the same days as the period.
        EXPECT_DOUBLE_EQ(liste[0].grund_roh, gas::posten(20, 11, f.tage, t).grund_roh);
    }
}

TEST(Zeitraeume, ZaehlerRueckwaertsGibtNegativeKosten) {
    // The meter goes from 500 to 400. The difference of -100 must be carried through to energy and
    // cost and neither clamped to zero nor turned positive.
    const std::vector<Posten> liste =
        gas::zeitraeume({{tag(2024, 1, 1), 500, 11}, {tag(2024, 1, 31), 400, 11}}, tarif());
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].m3, -100);
    EXPECT_LT(liste[0].kwh, 0);
    EXPECT_LT(liste[0].arbeit, 0);
}

struct MonatErwartet {
    int jahr, monat, tage, monatstage;
    // The month's days divided by the days of the whole period, for example 16.0 / 55, and not by
    // the length of the month.
    double anteil; // of the period's amounts
};

// Fits lists with a single period p, because each month is compared with a share of that one
// period's amounts.
void erwarte_monate(const std::vector<Monat>& monate, const Posten& p,
                    const std::vector<MonatErwartet>& erwartet, const Tarif& t) {
    // A failed assertion leaves this helper but not the calling test, so callers have it as their
    // last step. It also keeps the loop from indexing past the end of the shorter list.
    ASSERT_EQ(monate.size(), erwartet.size());
    for (size_t i = 0; i < monate.size(); ++i) {
        SCOPED_TRACE(i);
        const Monat& m = monate[i];
        const MonatErwartet& e = erwartet[i];
        EXPECT_EQ(m.jahr, e.jahr);
        EXPECT_EQ(m.monat, e.monat);
        EXPECT_EQ(m.tage, e.tage);
        EXPECT_EQ(m.monatstage, e.monatstage);
        // The comparison allows a few units in the last place, since multiplying and dividing in
        // another order can change the last bits of a share.
        EXPECT_DOUBLE_EQ(m.m3, p.m3 * e.anteil);
        EXPECT_DOUBLE_EQ(m.kwh, p.kwh * e.anteil);
        EXPECT_DOUBLE_EQ(m.arbeit_roh, p.arbeit_roh * e.anteil);
        EXPECT_DOUBLE_EQ(m.grund_roh, p.grund_roh * e.anteil);
        // Each month is rounded once from its own shares.
        const double f = gas::ust_faktor(t);
        EXPECT_EQ(m.arbeit, gas::cent(m.arbeit_roh));
        EXPECT_EQ(m.grund, gas::cent(m.grund_roh));
        EXPECT_EQ(m.netto, m.arbeit + m.grund);
        // Gross is built from the unrounded amounts: energy and standing charge are each
        // multiplied by the tax factor, rounded, and then added. Multiplying the rounded netto
        // instead could differ by a cent.
        EXPECT_EQ(m.brutto, gas::cent(m.arbeit_roh * f) + gas::cent(m.grund_roh * f));
    }
}

TEST(Monate, BeispielUeberDreiMonate) {
    const Tarif t = tarif();
    const std::vector<Posten> liste =
        gas::zeitraeume({{tag(2024, 1, 15), 1000, 11}, {tag(2024, 3, 10), 1550, 11}}, t);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].von, tag(2024, 1, 16));
    EXPECT_EQ(liste[0].bis, tag(2024, 3, 10));
    EXPECT_EQ(liste[0].tage, 55);
    // The 550 m3 are divided by days: 550 * 16 / 55 = 160 for January, 290 for February and 100
    // for March, which add up to the period again.
    erwarte_monate(
        gas::monate(liste, t), liste[0],
        {{2024, 1, 16, 31, 16.0 / 55}, {2024, 2, 29, 29, 29.0 / 55}, {2024, 3, 10, 31, 10.0 / 55}},
        t);
}

TEST(Monate, UeberDenJahreswechsel) {
    const Tarif t = tarif();
    const std::vector<Posten> liste =
        gas::zeitraeume({{tag(2023, 12, 19), 0, 11}, {tag(2024, 1, 10), 220, 11}}, t);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].von, tag(2023, 12, 20));
    // 20 to 31 December are 12 days and 1 to 10 January another 10, so the 220 m3 split into 120
    // and 100. The year has to advance together with the month.
    erwarte_monate(gas::monate(liste, t), liste[0],
                   {{2023, 12, 12, 31, 12.0 / 22}, {2024, 1, 10, 31, 10.0 / 22}}, t);
}

TEST(Monate, FebruarImGemeinjahr) {
    const Tarif t = tarif();
    const std::vector<Posten> liste =
        gas::zeitraeume({{tag(2023, 1, 31), 0, 11}, {tag(2023, 3, 1), 300, 11}}, t);
    // The reading on 31 January puts the start on 1 February, and January must not appear as a
    // month with zero days.
    erwarte_monate(gas::monate(liste, t), liste[0],
                   {{2023, 2, 28, 28, 28.0 / 29}, {2023, 3, 1, 31, 1.0 / 29}}, t);
}

TEST(Monate, InnerhalbEinesMonatsDieGanzenBetraege) {
    const Tarif t = tarif();
    const std::vector<Posten> liste =
        gas::zeitraeume({{tag(2024, 4, 2), 10, 11}, {tag(2024, 4, 20), 97.5, 11}}, t);
    const std::vector<Monat> monate = gas::monate(liste, t);
    ASSERT_EQ(monate.size(), 1u);
    EXPECT_EQ(monate[0].tage, 18);
    // Exact comparison is intended: a share of 18 out of 18 days must hand on the period's amounts
    // without any rounding difference.
    EXPECT_EQ(monate[0].m3, liste[0].m3);
    EXPECT_EQ(monate[0].arbeit_roh, liste[0].arbeit_roh);
    EXPECT_EQ(monate[0].arbeit, liste[0].arbeit);
    EXPECT_EQ(monate[0].netto, liste[0].netto);
    EXPECT_EQ(monate[0].brutto, liste[0].brutto);
}

TEST(Monate, OhneTageGanzInDenMonatDesTages) {
    const Tarif t = tarif();
    const int d = tag(2024, 5, 31);
    // Both readings fall on the last day of May, so von is already 1 June and the period has no
    // days. A share by days would be 0 / 0, hence the consumption goes undivided to one month.
    const std::vector<Posten> liste = gas::zeitraeume({{d, 100, 11}, {d, 104, 11}}, t);
    ASSERT_EQ(liste.size(), 1u);
    ASSERT_EQ(liste[0].tage, 0);
    const std::vector<Monat> monate = gas::monate(liste, t);
    ASSERT_EQ(monate.size(), 1u);
    EXPECT_EQ(monate[0].jahr, 2024);
    EXPECT_EQ(monate[0].monat, 5); // the month of bis, although von is 1 June
    EXPECT_EQ(monate[0].tage, 0);
    EXPECT_EQ(monate[0].monatstage, 31);
    EXPECT_EQ(monate[0].m3, liste[0].m3);
    EXPECT_EQ(monate[0].kwh, liste[0].kwh);
    EXPECT_EQ(monate[0].arbeit_roh, liste[0].arbeit_roh);
    EXPECT_EQ(monate[0].grund_roh, 0);
}

TEST(Monate, FolgendeZeitraeumeImSelbenMonatAddieren) {
    const Tarif t = tarif();
    const std::vector<Posten> liste = gas::zeitraeume(
        {{tag(2024, 7, 1), 0, 11}, {tag(2024, 7, 10), 30, 11}, {tag(2024, 7, 31), 80, 11}}, t);
    const std::vector<Monat> monate = gas::monate(liste, t);
    ASSERT_EQ(monate.size(), 1u);
    // 2 to 10 July are 9 days with 30 m3, 11 to 31 July are 21 days with 50 m3, which gives one
    // row with 30 days and 80 m3.
    EXPECT_EQ(monate[0].tage, 30);
    EXPECT_EQ(monate[0].m3, 80);
    EXPECT_DOUBLE_EQ(monate[0].grund_roh, liste[0].grund_roh + liste[1].grund_roh);
}

TEST(Monate, DerselbeMonatNachEinemAnderenBeginntNeu) {
    const Tarif t = tarif();
    // The periods are built by hand because gas::zeitraeume sorts by day and could not deliver
    // July, August and July again.
    Posten juli = gas::posten(10, 11, 5, t);
    juli.von = tag(2024, 7, 1);
    juli.bis = tag(2024, 7, 5);
    Posten august = gas::posten(10, 11, 5, t);
    august.von = tag(2024, 8, 1);
    august.bis = tag(2024, 8, 5);
    const std::vector<Monat> monate = gas::monate({juli, august, juli}, t);
    ASSERT_EQ(monate.size(), 3u);
    EXPECT_EQ(monate[0].monat, 7);
    EXPECT_EQ(monate[1].monat, 8);
    EXPECT_EQ(monate[2].monat, 7);
    // 5 and not 10: a period is added to the month at the end of the list, and an earlier row for
    // the same month is not looked up.
    EXPECT_EQ(monate[2].tage, 5);
}

TEST(Monate, VerkehrterZeitraumMitTagenWirdUebergangen) {
    Posten p = gas::posten(10, 11, 5, tarif());
    // The ends are reversed while tage remains 5, unlike the valid empty period, whose tage is 0.
    // Such a contradiction yields no month at all.
    p.von = tag(2024, 7, 10);
    p.bis = tag(2024, 7, 5);
    EXPECT_TRUE(gas::monate({p}, tarif()).empty());
    EXPECT_TRUE(gas::monate({}, tarif()).empty());
}

// A year of monthly readings on odd days: every day is counted once and the shares add up to
// the periods' amounts.
TEST(Monate, AnteileErgebenDieZeitraeume) {
    const Tarif t = tarif();
    std::vector<Ablesung> ablesungen;
    double stand = 1000;
    for (int m = 1; m <= 12; ++m) {
        // The readings fall on 8 January, 9 February and so on to 19 December, so each of the 11
        // periods crosses the end of a month and each month between the first and last is fed by
        // two periods.
        ablesungen.push_back({tag(2024, m, 7 + m), stand, 11 + m * 0.01});
        stand += 37.3 * m;
    }
    const std::vector<Posten> liste = gas::zeitraeume(ablesungen, t);
    const std::vector<Monat> monate = gas::monate(liste, t);
    const Posten gesamt = gas::summe(liste, t);
    ASSERT_EQ(monate.size(), 12u); // 9 January to 19 December
    int tage = 0;
    double m3 = 0, kwh = 0, arbeit_roh = 0, grund_roh = 0;
    for (const Monat& m : monate) {
        // A day counted twice where two periods meet could push a month beyond its own length.
        EXPECT_LE(m.tage, m.monatstage);
        tage += m.tage;
        m3 += m.m3;
        kwh += m.kwh;
        arbeit_roh += m.arbeit_roh;
        grund_roh += m.grund_roh;
    }
    EXPECT_EQ(tage, gesamt.tage);
    // The days are integers and must match exactly, while the shares are sums of rounded doubles
    // and need a small tolerance.
    EXPECT_NEAR(m3, gesamt.m3, 1e-9);
    EXPECT_NEAR(kwh, gesamt.kwh, 1e-9);
    EXPECT_NEAR(arbeit_roh, gesamt.arbeit_roh, 1e-9);
    EXPECT_NEAR(grund_roh, gesamt.grund_roh, 1e-9);
}

} // namespace
