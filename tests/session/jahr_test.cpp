// The billing year: balance and forecast against values worked out by hand. Tariffs of
// 1.00 per m³ (10 kWh at 10 ct, no VAT) keep the sums readable.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/kalender.h"
#include "session/jahr.h"
#include "tests/session/sitzung_hilfen.h"

namespace {

gas::Tarif tarif(double ct, double grund_jahr) {
    gas::Tarif t;
    t.arbeitspreis_ct = ct;
    t.grundpreis_jahr = grund_jahr;
    t.ust_prozent = 0;
    t.brennwert = 10;
    t.zustandszahl = 1;
    t.tage_jahr = 365;
    return t;
}

int tag(int j, int m, int t) {
    return gas::tag_aus(j, m, t);
}

// A period between readings on the days von and bis.
Eintrag zeitraum(int von, int bis, double m3, const gas::Tarif& t, double abschlag = 0) {
    Eintrag e;
    e.von = von;
    e.bis = bis;
    e.stand_von = 1000;
    e.stand_bis = 1000 + m3;
    e.tarif = t;
    e.abschlag = abschlag;
    return e;
}

struct Fall {
    const char* name;
    Daten d;
    int heute;
    Herkunft herkunft;
    long long verbraucht, gezahlt, rest, jahr, zahlungen, abschlag_neu; // whole units
};

Daten dokument(std::vector<Eintrag> verlauf, gas::Tarif t, double abschlag, int jahr_tag = 1,
               int jahr_monat = 1, int zahlungen = 12) {
    Daten d;
    std::sort(verlauf.begin(), verlauf.end(), frueher_im_verlauf);
    d._verlauf = Verlauf(std::move(verlauf));
    d._tarif = t;
    d._abschlag = abschlag;
    d._jahr_tag = jahr_tag;
    d._jahr_monat = jahr_monat;
    d._zahlungen = zahlungen;
    return d;
}

std::vector<Fall> faelle() {
    const gas::Tarif alt = tarif(8, 0), neu = tarif(10, 365), schlicht = tarif(10, 0);
    // Last year in two periods, so that April to December of it is one of them: 700 m³.
    const std::vector<Eintrag> vorjahr = {zeitraum(tag(2024, 12, 31), tag(2025, 3, 31), 500, alt),
                                          zeitraum(tag(2025, 3, 31), tag(2025, 12, 31), 700, alt)};
    auto mit = [&](Eintrag e) {
        std::vector<Eintrag> v = vorjahr;
        v.push_back(e);
        return v;
    };
    // From 1 October: last year's January to September is one period of 900 m³.
    const std::vector<Eintrag> oktober = {
        zeitraum(tag(2024, 9, 30), tag(2024, 12, 31), 200, schlicht),
        zeitraum(tag(2024, 12, 31), tag(2025, 9, 30), 900, schlicht),
        zeitraum(tag(2025, 9, 30), tag(2025, 12, 31), 300, schlicht)};

    Daten erster_tag = dokument({zeitraum(tag(2025, 9, 30), tag(2025, 10, 1), 10, schlicht),
                                 zeitraum(tag(2025, 10, 1), tag(2026, 9, 30), 1500, schlicht)},
                                schlicht, 120, 1, 10);
    erster_tag._alt_tag = tag(2026, 9, 30);
    erster_tag._neu_tag = tag(2026, 10, 1);
    erster_tag._alt_stand = Zaehlerstand{"0", 0, true};
    erster_tag._neu_stand = Zaehlerstand{"10", 10, true};

    return {
        // Used: 400 m³ and 90 days at 1.00 = 490. Rest: April to December of last year, 700
        // m³ at today's 10 ct, and 275 days of the standing charge = 975. Paid: January to
        // March at the period's 80; nine more at today's 90. (1465 - 240) / 9 = 136.1.
        {"a full previous year",
         dokument(mit(zeitraum(tag(2025, 12, 31), tag(2026, 3, 31), 400, neu, 80)), neu, 90),
         tag(2026, 4, 10), Herkunft::vorjahre, 490, 240, 975, 1465, 1050, 137},
        // The same with this year's period still at 8 ct: used 320 + 90.
        {"a tariff change inside the year",
         dokument(mit(zeitraum(tag(2025, 12, 31), tag(2026, 3, 31), 400, tarif(8, 365), 80)), neu,
                  90),
         tag(2026, 4, 10), Herkunft::vorjahre, 410, 240, 975, 1385, 1050, 128},
        // January to June weigh 1750 of 3000, July to December 1250: 1400 · 1250 / 1750.
        {"half a year of history",
         dokument({zeitraum(tag(2025, 12, 31), tag(2026, 6, 30), 1400, schlicht)}, schlicht, 100),
         tag(2026, 7, 5), Herkunft::gewichte, 1400, 600, 1000, 2400, 1200, 300},
        // October to December used and paid; January to September as last year.
        {"a billing year from 1 October", dokument(oktober, schlicht, 100, 1, 10), tag(2026, 1, 15),
         Herkunft::vorjahre, 300, 300, 900, 1200, 1200, 100},
        // Eight payments left instead of nine: 900 / 8 = 112.5.
        {"11 payments", dokument(oktober, schlicht, 100, 1, 10, 11), tag(2026, 1, 15),
         Herkunft::vorjahre, 300, 300, 900, 1200, 1100, 113},
        {"no history", dokument({}, schlicht, 100), tag(2026, 4, 10), Herkunft::keine, 0, 0, 0, 0,
         0, 0},
        {"history only before the billing year", dokument(vorjahr, schlicht, 100), tag(2026, 4, 10),
         Herkunft::keine, 0, 0, 0, 0, 0, 0},
        // Today's reading covers the first day; the rest is last year's 1500. (1510 - 120) / 11.
        {"today the first day", erster_tag, tag(2026, 10, 1), Herkunft::vorjahre, 10, 120, 1500,
         1510, 1440, 127},
        // The year is covered: nothing to forecast; the payment is next year's, 1200 / 12.
        {"today the last day",
         dokument({zeitraum(tag(2025, 12, 31), tag(2026, 12, 31), 1200, schlicht)}, schlicht, 100),
         tag(2026, 12, 31), Herkunft::vorjahre, 1200, 1200, 0, 1200, 1200, 100},
    };
}

TEST(Jahresbilanz, HandWorkedCases) {
    for (const Fall& f : faelle()) {
        SCOPED_TRACE(f.name);
        const Jahresbilanz b = jahresbilanz(f.d, f.heute);
        EXPECT_EQ(b.herkunft, f.herkunft);
        EXPECT_EQ(b.verbraucht_ct, f.verbraucht * 100);
        EXPECT_EQ(b.gezahlt_ct, f.gezahlt * 100);
        EXPECT_EQ(b.rest_ct, f.rest * 100);
        EXPECT_EQ(b.jahr_ct, f.jahr * 100);
        EXPECT_EQ(b.zahlungen_ct, f.zahlungen * 100);
        EXPECT_EQ(b.differenz_ct, (f.jahr - f.zahlungen) * 100);
        EXPECT_EQ(b.abschlag_neu, f.abschlag_neu);
        long long monate = 0;
        for (const Jahresmonat& m : b.monate) monate += m.verbraucht_ct;
        EXPECT_EQ(monate, b.verbraucht_ct);
    }
}

TEST(Jahresbilanz, TheYearHoldsToday) {
    struct {
        int heute, tag, monat, von, bis;
    } faelle[] = {
        {tag(2026, 4, 10), 1, 1, tag(2026, 1, 1), tag(2026, 12, 31)},
        {tag(2026, 4, 10), 1, 10, tag(2025, 10, 1), tag(2026, 9, 30)},
        {tag(2026, 10, 1), 1, 10, tag(2026, 10, 1), tag(2027, 9, 30)},
        {tag(2026, 9, 30), 1, 10, tag(2025, 10, 1), tag(2026, 9, 30)},
        {tag(2024, 3, 1), 28, 2, tag(2024, 2, 28), tag(2025, 2, 27)},
    };
    for (const auto& f : faelle) {
        const Jahresbilanz b = jahresbilanz(dokument({}, tarif(10, 0), 0, f.tag, f.monat), f.heute);
        EXPECT_EQ(b.von, f.von) << gas::datum_text(f.heute);
        EXPECT_EQ(b.bis, f.bis) << gas::datum_text(f.heute);
        ASSERT_EQ(b.monate.size(), 12u);
        EXPECT_EQ(b.monate.front().von, b.von);
        EXPECT_EQ(b.monate.back().bis, b.bis);
    }
}

} // namespace

namespace {

// Each change of the billing year is one undo step; impossible values change nothing.
TEST(Abrechnungsjahr, CommandsCheckAndUndoOneStepEach) {
    TestSitzung t;
    const std::size_t vorher = t.s.undo_schritte();
    EXPECT_FALSE(t.s.jahresbeginnGesetzt(29, 2).angenommen);
    EXPECT_FALSE(t.s.jahresbeginnGesetzt(31, 9).angenommen);
    EXPECT_FALSE(t.s.jahresbeginnGesetzt(1, 0).angenommen);
    EXPECT_FALSE(t.s.zahlungenGesetzt(10).angenommen);
    EXPECT_EQ(t.s.undo_schritte(), vorher);
    EXPECT_FALSE(t.s.jahresbeginnGesetzt(1, 1).etwas()); // unchanged

    const Bericht b = t.s.jahresbeginnGesetzt(1, 10);
    EXPECT_TRUE(b.angenommen);
    EXPECT_TRUE(b.speichern);
    EXPECT_TRUE(t.s.zahlungenGesetzt(11).speichern);
    EXPECT_EQ(t.s.undo_schritte(), vorher + 2);
    t.s.appUndo();
    EXPECT_EQ(t.d()._zahlungen, 12);
    EXPECT_EQ(t.d()._jahr_monat, 10);
    t.s.appUndo();
    EXPECT_EQ(t.d()._jahr_monat, 1);
    t.s.appRedo();
    t.s.appRedo();
    EXPECT_EQ(t.d()._jahr_monat * 100 + t.d()._zahlungen, 1011);
}

} // namespace
