// Offers priced on the household's own use: the saved periods again, with other prices.
#include <gtest/gtest.h>

#include "core/kalender.h"
#include "session/vergleich.h"

namespace {

using gas::tag_aus;

gas::Tarif netto_tarif(double ct, double grund_jahr) {
    gas::Tarif t;
    t.arbeitspreis_ct = ct;
    t.grundpreis_jahr = grund_jahr;
    t.ust_prozent = 19;
    return t;
}

Eintrag periode(int von, int bis, double kwh, double brutto, const gas::Tarif& t) {
    Eintrag e;
    e.von = von;
    e.bis = bis;
    e.kwh = kwh;
    e.brutto = brutto;
    e.tarif = t;
    return e;
}

// 2023 in two periods under two tariffs, and one period of 2022 outside the span.
// Under the old tariff (net, 10 ct, 120 a year) 181 days and 6000 kWh are 714.00 + 70.81;
// under the new one (gross 14.28 ct and 11.90 a month, net 12 ct and 120 a year) 184 days
// and 4000 kWh are 571.20 + 71.99. At 90 % use the year is 713.41 + 586.07, at 110 %
// 856.21 + 700.31.
Verlauf zwei_tarife() {
    gas::Tarif neu;
    neu.arbeitspreis_ct = 14.28;
    neu.grundpreis_jahr = 11.90;
    neu.grundpreis_monat = true;
    neu.preise_brutto = true;
    neu.ust_prozent = 19;
    const gas::Tarif alt = netto_tarif(10, 120);
    return Verlauf({periode(tag_aus(2023, 6, 30), tag_aus(2023, 12, 31), 4000, 643.19, neu),
                    periode(tag_aus(2022, 12, 31), tag_aus(2023, 6, 30), 6000, 784.81, alt),
                    periode(tag_aus(2022, 6, 30), tag_aus(2022, 12, 31), 5000, 999.99, alt)});
}

Angebot angebot(const char* name, double ct, double grund, bool brutto, bool monat,
                double bonus = 0) {
    Angebot a;
    a.name = name;
    a.arbeitspreis_ct = ct;
    a.grundpreis = grund;
    a.preise_brutto = brutto;
    a.grundpreis_monat = monat;
    a.bonus = bonus;
    return a;
}

TEST(Vergleich, TheLastTwelveMonthsEndWithTheLatestPeriod) {
    EXPECT_GT(letzte_zwoelf_monate(Verlauf()).von, letzte_zwoelf_monate(Verlauf()).bis);
    const Spanne s = letzte_zwoelf_monate(zwei_tarife());
    EXPECT_EQ(s.von, tag_aus(2023, 1, 1));
    EXPECT_EQ(s.bis, tag_aus(2023, 12, 31));
    const gas::Tarif t = netto_tarif(10, 120);
    const Spanne schalt = letzte_zwoelf_monate(
        Verlauf({periode(tag_aus(2024, 1, 31), tag_aus(2024, 2, 29), 1, 1, t)}));
    EXPECT_EQ(schalt.von, tag_aus(2023, 3, 1));
}

TEST(Vergleich, OffersPricedOnTheSavedPeriods) {
    // Hand-computed per period: gross unit charge plus gross standing share, each in cents.
    struct Fall {
        Angebot a;
        double kosten;  // the span at actual use, no bonus
        double jahr[3]; // per year at 90 %, 100 %, 110 % use, bonus subtracted
        double monat;
    } faelle[] = {
        // 642.60 + 70.81 and 428.40 + 71.99
        {angebot("cheaper unit rate", 9, 120, false, false),
         1213.80,
         {1106.70 - 1299.48, 1213.80 - 1428.00, 1320.90 - 1556.52},
         -17.85},
        // 714.00 + 35.41 and 476.00 + 35.99
        {angebot("cheaper standing charge", 10, 60, false, false),
         1261.40,
         {1142.40 - 1299.48, 1261.40 - 1428.00, 1380.40 - 1556.52},
         -13.88},
        // the old tariff with 100 back in the first year
        {angebot("bonus", 10, 120, false, false, 100),
         1332.80,
         {1213.80 - 100 - 1299.48, 1332.80 - 100 - 1428.00, 1451.80 - 100 - 1556.52},
         -16.27},
        // the first offer's prices including VAT, the standing charge by the month
        {angebot("gross", 10.71, 11.90, true, true),
         1213.80,
         {1106.70 - 1299.48, 1213.80 - 1428.00, 1320.90 - 1556.52},
         -17.85},
        // a higher standing charge, a lower rate: level with the second at 90 %, ahead at 110 %
        {angebot("higher standing charge", 8, 240, false, false),
         1237.60,
         {1142.40 - 1299.48, 1237.60 - 1428.00, 1332.80 - 1556.52},
         -15.87},
    };
    std::vector<Angebot> angebote;
    for (const Fall& f : faelle) angebote.push_back(f.a);
    const Verlauf v = zwei_tarife();
    const Vergleich ergebnis =
        vergleichen(v, angebote, letzte_zwoelf_monate(v), netto_tarif(99, 999));
    EXPECT_EQ(ergebnis.perioden, 2);
    EXPECT_EQ(ergebnis.tage, 365);
    EXPECT_EQ(ergebnis.kwh, 10000);
    EXPECT_DOUBLE_EQ(ergebnis.aktuell, 1428.00);
    EXPECT_DOUBLE_EQ(ergebnis.aktuell_jahr[0], 1299.48);
    EXPECT_DOUBLE_EQ(ergebnis.aktuell_jahr[1], 1428.00);
    EXPECT_DOUBLE_EQ(ergebnis.aktuell_jahr[2], 1556.52);
    ASSERT_EQ(ergebnis.angebote.size(), std::size(faelle));
    for (const Angebotsvergleich& z : ergebnis.angebote) {
        const Fall& f = faelle[z.angebot];
        SCOPED_TRACE(f.a.name);
        EXPECT_NEAR(z.kosten, f.kosten, 1e-9);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(z.differenz_jahr[i], f.jahr[i], 1e-9) << i;
        EXPECT_NEAR(z.differenz_monat, f.monat, 1e-9);
    }
    // Cheapest first; the two equal offers keep their order.
    const std::size_t reihe[] = {0, 3, 2, 4, 1};
    for (std::size_t i = 0; i < std::size(reihe); ++i)
        EXPECT_EQ(ergebnis.angebote[i].angebot, reihe[i]) << i;
}

TEST(Vergleich, TheBreakEvenRateCostsWhatTheCurrentTariffCosts) {
    const Verlauf v = zwei_tarife();
    const Spanne s = letzte_zwoelf_monate(v);
    const gas::Tarif aktuell = netto_tarif(10, 120);
    // 1428.00 less the standing charge's 142.80 leaves 1285.20 gross for 10000 kWh: 10.8 ct net.
    const std::vector<Angebot> angebote = {angebot("net", 9, 120, false, false),
                                           angebot("gross", 10.71, 11.90, true, true),
                                           angebot("bonus", 10, 120, false, false, 100),
                                           angebot("dear standing charge", 1, 1500, false, false)};
    const Vergleich ergebnis = vergleichen(v, angebote, s, aktuell);
    for (const Angebotsvergleich& z : ergebnis.angebote) {
        const Angebot& a = angebote[z.angebot];
        SCOPED_TRACE(a.name);
        if (z.angebot == 3) {
            // 1500 a year alone is dearer than the whole current year.
            EXPECT_FALSE(z.schwelle_da);
            continue;
        }
        ASSERT_TRUE(z.schwelle_da);
        if (z.angebot == 0) {
            EXPECT_NEAR(z.schwelle_ct, 10.8, 0.001);
        }
        if (z.angebot == 1) {
            EXPECT_NEAR(z.schwelle_ct, 10.8 * 1.19, 0.001);
        }
        Angebot am_punkt = a;
        am_punkt.arbeitspreis_ct = z.schwelle_ct;
        const Vergleich dort = vergleichen(v, {am_punkt}, s, aktuell);
        EXPECT_NEAR(dort.angebote[0].differenz_jahr[1], 0, 0.01);
    }
}

TEST(Vergleich, HalfAYearCountsForAWholeOneButTheBonusOnce) {
    const gas::Tarif t = netto_tarif(10, 120);
    // 182 days, 5000 kWh: 595.00 + 71.20 as billed; the offer at 9 ct: 535.50 + 71.20.
    const Verlauf v({periode(tag_aus(2023, 6, 1), tag_aus(2023, 11, 30), 5000, 666.20, t)});
    const Vergleich ergebnis =
        vergleichen(v, {angebot("bonus", 9, 120, false, false, 50)}, letzte_zwoelf_monate(v), t);
    EXPECT_EQ(ergebnis.tage, 182);
    EXPECT_DOUBLE_EQ(ergebnis.aktuell_jahr[1], gas::cent(666.20 * 365 / 182));
    EXPECT_NEAR(ergebnis.angebote[0].differenz_jahr[1],
                gas::cent(606.70 * 365 / 182) - 50 - gas::cent(666.20 * 365 / 182), 1e-9);
}

// Three billing years from 1 October: two periods in 2021/22 under two tariffs, one in 2022/23,
// one of the year running on 15 March 2024. Priced by hand, gross parts rounded apiece:
// 833.00 + 71.20, 285.60 + 89.49, 1285.20 + 178.50 and 714.00 + 60.15.
Verlauf drei_jahre() {
    const gas::Tarif neu = netto_tarif(12, 150);
    const gas::Tarif alt = netto_tarif(10, 120);
    return Verlauf({periode(tag_aus(2023, 9, 30), tag_aus(2024, 1, 31), 5000, 774.15, neu),
                    periode(tag_aus(2022, 9, 30), tag_aus(2023, 9, 30), 9000, 1463.70, neu),
                    periode(tag_aus(2022, 3, 31), tag_aus(2022, 9, 30), 2000, 375.09, neu),
                    periode(tag_aus(2021, 9, 30), tag_aus(2022, 3, 31), 7000, 904.20, alt)});
}

TEST(Vergleich, BillingYearsHoldThePeriodsEndingInThem) {
    struct Tag {
        int j, m, t;
    };
    struct Fall {
        const char* name;
        bool leer;
        Tag heute;
        int tag, monat;
        std::vector<std::pair<Tag, Tag>> jahre; // newest first
    } faelle[] = {
        {"from 1 January",
         false,
         {2024, 3, 15},
         1,
         1,
         {{{2024, 1, 1}, {2024, 3, 15}},
          {{2023, 1, 1}, {2023, 12, 31}},
          {{2022, 1, 1}, {2022, 12, 31}}}},
        {"from 1 October",
         false,
         {2024, 3, 15},
         1,
         10,
         {{{2023, 10, 1}, {2024, 3, 15}},
          {{2022, 10, 1}, {2023, 9, 30}},
          {{2021, 10, 1}, {2022, 9, 30}}}},
        // The year running since 1 February has no period yet.
        {"from 1 February",
         false,
         {2024, 3, 15},
         1,
         2,
         {{{2023, 2, 1}, {2024, 1, 31}}, {{2022, 2, 1}, {2023, 1, 31}}}},
        {"empty history", true, {2024, 3, 15}, 1, 10, {}},
        // Today is the year's first day, and nothing ends in it yet.
        {"today the first day",
         false,
         {2024, 10, 1},
         1,
         10,
         {{{2023, 10, 1}, {2024, 9, 30}},
          {{2022, 10, 1}, {2023, 9, 30}},
          {{2021, 10, 1}, {2022, 9, 30}}}},
        // A period ending on a year's first day belongs to that year.
        {"from 31 March",
         false,
         {2024, 3, 15},
         31,
         3,
         {{{2023, 3, 31}, {2024, 3, 15}}, {{2022, 3, 31}, {2023, 3, 30}}}},
        // A period saved beyond today stretches the running year; one in a later year counts
        // for none.
        {"a period after today",
         false,
         {2023, 6, 1},
         1,
         1,
         {{{2023, 1, 1}, {2023, 9, 30}}, {{2022, 1, 1}, {2022, 12, 31}}}},
    };
    const auto tag = [](Tag d) { return tag_aus(d.j, d.m, d.t); };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::vector<Spanne> jahre =
            abrechnungsjahre(f.leer ? Verlauf() : drei_jahre(), tag(f.heute), f.tag, f.monat);
        ASSERT_EQ(jahre.size(), f.jahre.size());
        for (std::size_t i = 0; i < jahre.size(); ++i) {
            EXPECT_EQ(jahre[i].von, tag(f.jahre[i].first)) << i;
            EXPECT_EQ(jahre[i].bis, tag(f.jahre[i].second)) << i;
        }
    }
    // A period ending today, the year's first day, makes the running year one day long.
    const Verlauf v = drei_jahre();
    std::vector<Eintrag> liste(v.begin(), v.end());
    liste.insert(liste.begin(), periode(tag_aus(2024, 1, 31), tag_aus(2024, 10, 1), 4000, 1,
                                        netto_tarif(12, 150)));
    const std::vector<Spanne> jahre = abrechnungsjahre(Verlauf(liste), tag_aus(2024, 10, 1), 1, 10);
    ASSERT_EQ(jahre.size(), 4u);
    EXPECT_EQ(jahre[0].von, tag_aus(2024, 10, 1));
    EXPECT_EQ(jahre[0].bis, tag_aus(2024, 10, 1));
    EXPECT_EQ(jahre[1].bis, tag_aus(2024, 9, 30));
}

TEST(Vergleich, ABillingYearPricesOnlyItsOwnPeriods) {
    const Verlauf v = drei_jahre();
    const gas::Tarif aktuell = netto_tarif(12, 150);
    const std::vector<Spanne> jahre = abrechnungsjahre(v, tag_aus(2024, 3, 15), 1, 10);
    ASSERT_EQ(jahre.size(), 3u);
    const std::vector<Angebot> angebote = {angebot("cheaper unit rate", 9, 120, false, false),
                                           angebot("bonus", 10, 120, false, false, 100)};

    // 2021/22, two tariffs over 365 days: 904.20 + 375.09 as billed. At 9 ct and 120 a year
    // 749.70 + 71.20 and 214.20 + 71.60; at 10 ct 833.00 + 71.20 and 238.00 + 71.60, less 100.
    // At 90 % use the current tariffs give 1167.43 and the offers 1010.31 and 1106.70, at
    // 110 % 1391.15, 1203.09 and 1320.90.
    const Vergleich ganz = vergleichen(v, angebote, jahre[2], aktuell);
    EXPECT_EQ(ganz.perioden, 2);
    EXPECT_EQ(ganz.tage, 365);
    EXPECT_EQ(ganz.kwh, 9000);
    EXPECT_DOUBLE_EQ(ganz.aktuell, 1279.29);
    EXPECT_DOUBLE_EQ(ganz.aktuell_jahr[0], 1167.43);
    EXPECT_DOUBLE_EQ(ganz.aktuell_jahr[2], 1391.15);
    ASSERT_EQ(ganz.angebote.size(), 2u);
    const Angebotsvergleich& billig = ganz.angebote[0];
    EXPECT_EQ(billig.angebot, 0u);
    EXPECT_NEAR(billig.kosten, 1106.70, 1e-9);
    EXPECT_NEAR(billig.differenz_jahr[0], 1010.31 - 1167.43, 1e-9);
    EXPECT_NEAR(billig.differenz_jahr[1], 1106.70 - 1279.29, 1e-9);
    EXPECT_NEAR(billig.differenz_jahr[2], 1203.09 - 1391.15, 1e-9);
    EXPECT_NEAR(billig.differenz_monat, -14.38, 1e-9);
    EXPECT_NEAR(ganz.angebote[1].differenz_jahr[1], 1213.80 - 100 - 1279.29, 1e-9);
    EXPECT_NEAR(ganz.angebote[1].differenz_jahr[0], 1106.70 - 100 - 1167.43, 1e-9);

    // The running year so far: 123 days, 774.15 as billed, 535.50 + 48.12 at the offer.
    const Vergleich laufend = vergleichen(v, angebote, jahre[0], aktuell);
    EXPECT_EQ(laufend.perioden, 1);
    EXPECT_EQ(laufend.tage, 123);
    EXPECT_DOUBLE_EQ(laufend.aktuell, 774.15);
    EXPECT_DOUBLE_EQ(laufend.aktuell_jahr[1], gas::cent(774.15 * 365 / 123));
    EXPECT_NEAR(laufend.angebote[0].differenz_jahr[1],
                gas::cent(583.62 * 365 / 123) - gas::cent(774.15 * 365 / 123), 1e-9);

    // The last 12 months take 2022/23 and the running year's period instead.
    EXPECT_DOUBLE_EQ(vergleichen(v, angebote, letzte_zwoelf_monate(v), aktuell).aktuell,
                     1463.70 + 774.15);
}

} // namespace
