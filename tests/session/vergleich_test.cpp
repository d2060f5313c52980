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

} // namespace
