// The costs card as a user sees it after typing two readings.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/markierung.h"
#include "fenster_hilfen.h"

namespace {

// Fills in a real window and compares its labels with formatted strings, so arithmetic and number
// format are checked together. Every test builds its own TestFenster, whose arguments set
// language, currency and, where given, the tariff. The pricing tests then set dates with datum and
// readings with tippe, and read the labels, the button states and the result of rechnung.
// Separators, no-break spaces and rounding are part of the expected strings, so a change to any of
// them shows up here.
QString text(const QLabel* l) {
    return l->text();
}

// Gross prices are taken back to net first, and the kWh are rounded before pricing: 11113 kWh ×
// 13.9 ct is 1544.71 gross, or 1298.07 net at 19 %. The monthly charge counts twelve times, 8.78 ×
// 12 = 105.36 gross, or 88.54 net. The net sum 1386.61 plus 263.46 VAT gives 1650.07.
TEST(Kostenkarte, PricesAYearWithGrossPricesAndAMonthlyStandingCharge) {
    TestFenster f("en", "EUR", TestFenster::kStarttarif); // 13.9 ct incl. VAT, 8.78 a month
    GasApp& a = f.app;
    f.datum(Seite::alt, gas::tag_aus(2023, 1, 1));
    // Builds on the previous date set one line above, so the order matters; 2023 has 365 days,
    // which makes the period exactly one year.
    f.datum(Seite::neu, a.daten()._alt_tag + 365);
    f.tippe(a._eAltStand, QStringLiteral("0"));
    f.tippe(a._eNeuStand, QStringLiteral("1000"));
    EXPECT_EQ(text(a._lBetrag), QStringLiteral("€1,650.07"));
    EXPECT_EQ(text(a._rM3), QStringLiteral("1,000.000 m³ = 11,113 kWh"));
    EXPECT_EQ(text(a._rAp), QStringLiteral("€1,298.07"));
    EXPECT_EQ(text(a._rGp), QStringLiteral("€88.54"));
    EXPECT_EQ(text(a._rNetto), QStringLiteral("€1,386.61"));
    EXPECT_EQ(text(a._rUst), QStringLiteral("€263.46"));
    EXPECT_EQ(text(a._lBetragSub),
              QStringLiteral("incl. VAT, 01/01/2023 – 01/01/2024 (365\u00a0days)"));
    EXPECT_EQ(text(a._rPreis), QStringLiteral("13.90 ct/kWh incl. VAT  ·  1 m³ = 11.1134 kWh"));
    EXPECT_TRUE(rechnung(a.daten()).gueltig);
    EXPECT_TRUE(a._bHinzu->isEnabled());
    // The entry holds rounded values, two decimals for money and whole kWh, so exact comparison of
    // the numbers works.
    EXPECT_EQ(rechnung(a.daten()).eintrag.brutto, 1650.07);
    EXPECT_EQ(rechnung(a.daten()).eintrag.kwh, 11113);
}

// Net prices get the VAT added at the end: 1000 m³ × 11 × 0.95 = 10450 kWh, at 10 ct 1045.00.
// January has 31 days, so the standing charge is 120 × 31 / 365 = 10.19; the year counts 365 days
// although 2024 is a leap year. 1055.19 plus 200.49 VAT is 1255.68.
TEST(Kostenkarte, PricesAMonthWithNetPricesUnderGerman) {
    TestFenster f("de", "EUR",
                  "[tarif]\narbeitspreis_ct=10\ngrundpreis_jahr=120\npreise_brutto=false\n"
                  "ust_prozent=19\nbrennwert=11\nzustandszahl=0.95\ngrundpreis_monat=false\n");
    GasApp& a = f.app;
    f.datum(Seite::alt, gas::tag_aus(2024, 1, 1));
    f.datum(Seite::neu, gas::tag_aus(2024, 2, 1));
    f.tippe(a._eAltStand, QStringLiteral("1000"));
    f.tippe(a._eNeuStand, QStringLiteral("2000"));
    EXPECT_EQ(text(a._lBetrag), QStringLiteral("1.255,68\u00a0€"));
    EXPECT_EQ(text(a._rAp), QStringLiteral("1.045,00\u00a0€"));
    EXPECT_EQ(text(a._rGp), QStringLiteral("10,19\u00a0€"));
    EXPECT_EQ(text(a._rNetto), QStringLiteral("1.055,19\u00a0€"));
    EXPECT_EQ(text(a._rUst), QStringLiteral("200,49\u00a0€"));
    EXPECT_EQ(text(a._rM3), QStringLiteral("1.000,000 m³ = 10.450 kWh"));
}

TEST(Kostenkarte, HintsMarksAndEnabledStatesFollowTheInputs) {
    const int tag1 = gas::tag_aus(2024, 1, 1), tag2 = gas::tag_aus(2024, 2, 1);
    struct Fall {
        const char* name;
        const char* alt;
        const char* neu;
        // A day number of 0 stands for a missing date.
        int alt_tag, neu_tag;
        const char* sub; // start of the sub-line
        // An empty field is not marked, only one with an unusable reading. In these cases weiter
        // depends on the current reading and date alone, while hinzu also needs a usable previous
        // reading, at least one day between the dates and no negative consumption.
        bool alt_markiert, neu_markiert, hinzu, weiter;
        // A dash means the charge cannot be computed, whereas two equal dates give zero days and a
        // real €0.00. With nullptr the row is not compared.
        const char* grund; // standing charge row
    } faelle[] = {
        {"both empty", "", "", tag1, tag2, "Enter the previous meter reading", false, false, false,
         false, "—"},
        {"only the previous", "5", "", tag1, tag2, "Enter the current meter reading", false, false,
         false, false, "—"},
        {"previous unreadable", "abc", "10", tag1, tag2, "Enter the previous meter reading", true,
         false, false, true, "—"},
        {"the largest reading", "0", "99999999", tag1, tag2, "incl. VAT, 01/01/2024", false, false,
         true, true, nullptr},
        {"a reading too large", "0", "100000000", tag1, tag2, "Enter the current meter reading",
         false, true, false, false, "—"},
        {"a negative reading", "-1", "5", tag1, tag2, "Enter the previous meter reading", true,
         false, false, true, "—"},
        {"no current date", "1", "5", tag1, 0, "incl. VAT, without standing charge — date missing",
         false, false, false, false, "—"},
        {"dates reversed", "1", "5", tag2, tag1,
         "incl. VAT, without standing charge — current date before", false, false, false, true,
         "—"},
        {"the same date", "1", "5", tag1, tag1, "incl. VAT, 01/01/2024 – 01/01/2024 (0\u00a0days)",
         false, false, false, true, "€0.00"},
        {"the meter went back", "10", "5", tag1, tag2, "incl. VAT, 01/01/2024", false, false, false,
         true, nullptr},
    };
    // One window serves all cases, so each case also shows that marks and button states of the one
    // before are taken back. The checks after the loop read what the last case left, so "the meter
    // went back" has to stay last.
    TestFenster f;
    GasApp& a = f.app;
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        f.datum(Seite::alt, c.alt_tag);
        f.datum(Seite::neu, c.neu_tag);
        f.tippe(a._eAltStand, QString::fromUtf8(c.alt));
        f.tippe(a._eNeuStand, QString::fromUtf8(c.neu));
        EXPECT_TRUE(text(a._lBetragSub).startsWith(QString::fromUtf8(c.sub)))
            << text(a._lBetragSub).toStdString();
        EXPECT_EQ(ist_markiert(a._eAltStand), c.alt_markiert);
        EXPECT_EQ(ist_markiert(a._eNeuStand), c.neu_markiert);
        EXPECT_EQ(a._bHinzu->isEnabled(), c.hinzu);
        EXPECT_EQ(a._bWeiter->isEnabled(), c.weiter);
        if (c.grund != nullptr) {
            EXPECT_EQ(text(a._rGp), QString::fromUtf8(c.grund));
        }
    }
    // The meter going back is priced as computed and explained on a second line.
    EXPECT_TRUE(text(a._lBetragSub)
                    .endsWith(QStringLiteral(
                        "\nCurrent reading is lower than the previous one — new meter?")));
    EXPECT_TRUE(text(a._rM3).startsWith(QStringLiteral("-5.000 m³")));
}

TEST(Kostenkarte, HeaderNamesSupplierAndTariff) {
    TestFenster f;
    GasApp& a = f.app;
    // Both names are emptied first, so the header starts from its fallback; with only a tariff,
    // "Gas costs" stands in for the supplier.
    f.einfuegen(a._eAnbieter, QString());
    f.einfuegen(a._eTarif, QString());
    EXPECT_EQ(text(a._lKopf), QStringLiteral("Gas costs"));
    f.einfuegen(a._eTarif, QStringLiteral("Basis"));
    EXPECT_EQ(text(a._lKopf), QStringLiteral("Gas costs · Basis"));
    f.einfuegen(a._eAnbieter, QStringLiteral("Stadtwerke"));
    EXPECT_EQ(text(a._lKopf), QStringLiteral("Stadtwerke · Basis"));
}

TEST(Kostenkarte, ACurrencyWithoutMinorUnitShowsTheRateInMainUnits) {
    // The price line needs no readings. The stored 13.9 is divided by 100 and shown with four
    // decimals, 0.1390, so that no digit of the rate is lost.
    TestFenster f("en", "SEK", TestFenster::kStarttarif);
    EXPECT_EQ(text(f.app._rPreis),
              QStringLiteral("0.1390 kr/kWh incl. VAT  ·  1 m³ = 11.1134 kWh"));
}

} // namespace
