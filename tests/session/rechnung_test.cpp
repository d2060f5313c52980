// What follows from the document: the current bill, the totals, the payment check, the header.
#include <gtest/gtest.h>

#include "tests/session/sitzung_hilfen.h"

namespace {

// Checks the values derived from a document or its history: the bill from two readings, the yearly
// totals, whether a monthly payment covers a period, and the header text. The bill and header
// tests that need a tariff or typed names go through a session, while the others fill the plain
// structs directly, so that odd dates and amounts can be set without passing any command.
TEST(Rechnung, TheWorkedBillFromTheReadings) {
    TestSitzung t("en", "EUR",
                  "[tarif]\narbeitspreis_ct=13.9\ngrundpreis_jahr=8.78\npreise_brutto=true\n"
                  "ust_prozent=19\nbrennwert=11.55\nzustandszahl=0.9622\ntage_jahr=365\n"
                  "kwh_runden=true\ngrundpreis_monat=true\n"
                  "[zaehler]\nletzter_datum=2023-01-01\nletzter_stand=4000\n"
                  "aktueller_datum=2024-01-01\naktueller_stand=5000\n");
    const Rechnung r = rechnung(t.d());
    ASSERT_TRUE(r.gueltig);
    // 1000 m³ · 11.55 · 0.9622 = 11113.4, rounded to whole kWh because of kwh_runden.
    EXPECT_EQ(r.posten.kwh, 11113);
    // Gross prices: 11113 kWh at 13.9 ct are 1544.71, and twelve months at 8.78 are 105.36,
    // together 1650.07. Without the 19 % VAT that is 1298.07 + 88.54. The comparison is exact, so
    // the sums must already be rounded to cents.
    EXPECT_EQ(r.eintrag.netto, 1386.61);
    EXPECT_EQ(r.eintrag.brutto, 1650.07);
    EXPECT_EQ(r.eintrag.anbieter, "Test");
}

TEST(Rechnung, ReadingsAndDatesDecideWhatIsShown) {
    struct Fall {
        const char* name;
        const char *alt, *neu;
        int alt_tag, neu_tag;
        // The flags build on each other: in_ordnung needs two readable readings and two dates that
        // are set and not reversed; gueltig also needs at least a day between them and a meter
        // that has not run back.
        bool alt_ok, neu_ok, in_ordnung, gueltig;
    } faelle[] = {
        {"empty", "", "", 1, 2, false, false, false, false},
        {"unreadable", "12a", "5", 1, 2, false, true, false, false},
        {"largest reading", "0", "99999999", 1, 2, true, true, true, true},
        {"one too large", "0", "100000000", 1, 2, true, false, false, false},
        {"negative", "-1", "5", 1, 2, false, true, false, false},
        {"no date", "1", "5", 0, 2, true, true, false, false},
        {"reversed dates", "1", "5", 3, 2, true, true, false, false},
        {"same date", "1", "5", 2, 2, true, true, true, false},
        {"meter back", "5", "1", 1, 2, true, true, true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Daten d;
        // Goes in as typed text, so an unreadable reading is kept in the document and shows up as
        // alt_ok or neu_ok being false.
        d._alt_stand = Zaehlerstand::getippt(f.alt);
        d._neu_stand = Zaehlerstand::getippt(f.neu);
        d._alt_tag = f.alt_tag;
        d._neu_tag = f.neu_tag;
        const Rechnung r = rechnung(d);
        EXPECT_EQ(r.alt_ok, f.alt_ok);
        EXPECT_EQ(r.neu_ok, f.neu_ok);
        EXPECT_EQ(r.in_ordnung, f.in_ordnung);
        EXPECT_EQ(r.gueltig, f.gueltig);
    }
}

// A period belongs wholly to the year of its last day, so 2024 holds 10.25 + 1.5 = 11.75. Year 0
// stands for all years, and a year without periods gives a count of 0.
TEST(Summe, ByEndYearOrAllYears) {
    Eintrag a, b, c;
    a.bis = gas::tag_aus(2024, 1, 10), a.brutto = 10.25;
    b.bis = gas::tag_aus(2023, 12, 31), b.brutto = 5;
    c.bis = gas::tag_aus(2024, 6, 1), c.brutto = 1.5;
    const Verlauf v({c, a, b});
    EXPECT_EQ(summe(v, 2024).anzahl, 2);
    EXPECT_DOUBLE_EQ(summe(v, 2024).brutto, 11.75);
    EXPECT_EQ(summe(v, 2023).anzahl, 1);
    EXPECT_EQ(summe(v, 0).anzahl, 3);
    EXPECT_EQ(summe(v, 1999).anzahl, 0);
}

TEST(Abschlagspruefung, TheToleranceAndWhosePaymentCounts) {
    // 30 days at 49.32 gross is 50.005 a month: covered by 50 within half a cent.
    struct Fall {
        const char* name;
        double brutto;
        int tage;
        // An own payment of 0 means the period has none and the current one is used. Without a
        // current payment nothing is checked, even if the period has its own.
        double eigene, aktuelle;
        // 49.33 comes to 49.33 / 30 · 365 / 12 = 50.015 a month, more than half a cent above 50,
        // so it is not covered.
        bool geprueft, deckt;
        double zahlung;
    } faelle[] = {
        {"within half a cent", 49.32, 30, 0, 50, true, true, 50},
        {"a cent more", 49.33, 30, 0, 50, true, false, 50},
        {"own payment wins", 49.32, 30, 40, 50, true, false, 40},
        {"no current payment", 49.32, 30, 60, 0, false, false, 0},
        {"period under a day", 49.32, 0, 0, 50, false, false, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Eintrag e;
        e.von = 100;
        e.bis = 100 + f.tage;
        e.brutto = f.brutto;
        e.abschlag = f.eigene;
        const Abschlagspruefung p = abschlag_pruefen(e, f.aktuelle);
        EXPECT_EQ(p.geprueft, f.geprueft);
        EXPECT_EQ(p.deckt, f.deckt);
        EXPECT_EQ(p.zahlung, f.zahlung);
    }
}

TEST(Kopf, SupplierOrDefaultTitleWithTheTariffName) {
    TestSitzung t;
    t.s.namenGetippt("", "");
    EXPECT_EQ(kopf_text(t.d()), "Gas costs");
    t.s.namenGetippt("Stadtwerke", "");
    EXPECT_EQ(kopf_text(t.d()), "Stadtwerke");
    t.s.namenGetippt("Stadtwerke", "Komfort");
    EXPECT_EQ(kopf_text(t.d()), "Stadtwerke · Komfort");
    // The ä takes two bytes in UTF-8, which makes 121; a cut at byte 120 would split it, so it is
    // dropped whole and 119 bytes remain.
    t.s.namenGetippt(std::string(119, 'x') + "ä", "");
    EXPECT_EQ(t.d()._anbieter, std::string(119, 'x')) << "cut at 120 bytes on a character";
}

} // namespace
