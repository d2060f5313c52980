// The commands of the user's actions against the document, without a window.
#include <gtest/gtest.h>

#include "i18n/i18n_data.h"
#include "tests/session/sitzung_hilfen.h"

namespace {

// Runs the session's commands as a user would trigger them and checks three things: the Bericht a
// command returns, the document behind it and the number of undo steps. Most tests build a
// TestSitzung from a language, a currency and the text of a settings file, then type readings,
// switch options or add periods. The tests move its clock, jetzt, forward where two edits must not
// merge into one undo step. Language and currency are also global, so some tests check
// I18n::instance() and g_waehrung beside the document.
const int kJan = gas::tag_aus(2024, 1, 1);
const int kFeb = gas::tag_aus(2024, 2, 1);
const int kMaerz = gas::tag_aus(2024, 3, 1);

// Undo of an edit made before a language switch restores the readings' numbers, whatever
// the number formats of the two languages (decimal comma or point, grouping by point,
// comma, space or apostrophe).
TEST(Sprachwechsel, UndoAfterASwitchKeepsTheNumbersOfEveryLanguagePair) {
    for (const auto& von : i18n_data::LANGS) {
        for (const auto& nach : i18n_data::LANGS) {
            // Choosing the language already active does nothing, so such a pair would not test a
            // switch.
            if (std::string(von.code) == nach.code) continue;
            SCOPED_TRACE(std::string(von.code) + " to " + nach.code);
            TestSitzung t(von.code);
            // Typed with grouping and decimals in the first language's own format.
            t.s.standGetippt(Seite::alt, zahl(1234.5, 1));
            // 5054.5 less 1234.5 gives the 3820 cubic metres expected at the end; both numbers are
            // exact in binary, which allows plain equality.
            t.s.standGetippt(Seite::neu, zahl(5054.5, 1));
            t.s.datumSetzen(Seite::alt, kJan);
            // The name is the last edit before the switch, so it is what the single undo takes
            // back. The readings must come through in the new language.
            t.s.namenGetippt("Stadtwerke", "");
            t.s.spracheGewaehlt(nach.code);
            t.s.appUndo(); // the name only
            EXPECT_EQ(t.d()._anbieter, "Test");
            EXPECT_EQ(t.d()._alt_stand.wert, 1234.5);
            EXPECT_EQ(t.d()._neu_stand.wert, 5054.5);
            // What the field shows reads back as the same number in the active language.
            double gezeigt = 0;
            // Reads the shown text with the parser of the language now active. A text left in the
            // old format could be refused or taken for a different number.
            ASSERT_TRUE(zahl_lesen(t.d()._neu_stand.text, gezeigt)) << t.d()._neu_stand.text;
            EXPECT_EQ(gezeigt, 5054.5);
            EXPECT_EQ(rechnung(t.d()).posten.m3, 3820);
        }
    }
}

TEST(Sprachwechsel, TheReportedFaultsNoLongerReprice) {
    {
        SCOPED_TRACE("German 5054,5, undo in English");
        TestSitzung t("de", "EUR", "[zaehler]\nletzter_datum=2024-01-01\nletzter_stand=5000\n");
        t.s.datumSetzen(Seite::neu, kFeb);
        t.tippe(Seite::neu, "5054,5");
        // Moves the clock on so that the name edit becomes a step of its own; merged with the
        // reading, the undo would take both back.
        t.jetzt += 2;
        t.s.namenGetippt("Test", "Gas");
        t.s.spracheGewaehlt("en");
        t.s.appUndo();
        // English uses the point for decimals and the comma for grouping, so the text itself has
        // to change for 5054.5 less 5000 to stay 54.5.
        EXPECT_EQ(t.d()._neu_stand.text, "5054.5");
        const Rechnung r = rechnung(t.d());
        EXPECT_DOUBLE_EQ(r.posten.m3, 54.5);
        EXPECT_EQ(r.eintrag.stand_bis, 5054.5);
    }
    {
        SCOPED_TRACE("English 1,234, undo in German");
        TestSitzung t("en", "EUR", "[zaehler]\nletzter_datum=2024-01-01\nletzter_stand=1000\n");
        t.tippe(Seite::neu, "1,234");
        t.jetzt += 2;
        t.s.namenGetippt("Test", "Gas");
        t.s.spracheGewaehlt("de");
        t.s.appUndo();
        // 1,234 typed in English is 1234, which is 234 above the last reading. Read with a German
        // decimal comma it would be 1.234, far below 1000.
        EXPECT_EQ(rechnung(t.d()).posten.m3, 234);
    }
}

TEST(Sprachwechsel, RewritesNumbersOnlyAndIsNoStep) {
    TestSitzung t("de");
    t.s.standGetippt(Seite::alt, "1.234,5");
    // Not a number, so the switch has nothing to convert and must leave the text as typed.
    t.s.standGetippt(Seite::neu, "12a");
    const std::size_t schritte = t.s.undo_schritte();
    const Bericht b = t.s.spracheGewaehlt("en");
    EXPECT_EQ(b.teile, Bericht::kAlles);
    EXPECT_TRUE(b.speichern);
    // The command succeeds without a message for the status line.
    EXPECT_EQ(b.status, std::string());
    // Rewriting drops the grouping and keeps the value: 1.234,5 becomes 1234.5.
    EXPECT_EQ(t.d()._alt_stand.text, "1234.5");
    EXPECT_EQ(t.d()._neu_stand.text, "12a");
    EXPECT_EQ(t.s.undo_schritte(), schritte);
    EXPECT_EQ(I18n::instance().code, "en");
    EXPECT_FALSE(t.s.spracheGewaehlt("en").etwas()) << "the active choice does nothing";

    // The rewritten state is the new baseline: undoing the next edit returns to it.
    t.jetzt += 2;
    t.s.standGetippt(Seite::alt, "9");
    // Returns to the English text, not to 1.234,5: the switch adds no step but does replace the
    // state that the next undo goes back to.
    t.s.appUndo();
    EXPECT_EQ(t.d()._alt_stand.text, "1234.5");
}

TEST(Abschlag, APaymentTypedAfterTheReadingsIsSavedWithThePeriod) {
    TestSitzung t("en", "EUR", "[tarif]\nabschlag=40\n");
    t.s.datumSetzen(Seite::alt, kJan);
    t.s.datumSetzen(Seite::neu, kFeb);
    t.tippe(Seite::alt, "100");
    t.tippe(Seite::neu, "150");
    // Typed last, after both readings, yet the new period must carry 55 and not the 40 that came
    // from the file.
    t.s.abschlagGetippt("55");
    ASSERT_TRUE(t.s.hinzufuegen().angenommen);
    ASSERT_EQ(t.d()._verlauf.size(), 1u);
    EXPECT_EQ(t.d()._verlauf[0].abschlag, 55);
}

TEST(Abschlag, RangeAndEmptyText) {
    // A number out of range is refused with a reason, while text that is no number is refused
    // without one. Empty or blank text counts as zero and is accepted.
    struct Fall {
        const char* text;
        bool angenommen;
        double abschlag;
        bool mit_grund;
    } faelle[] = {
        {"55", true, 55, false},         {"", true, 0, false},
        {"  ", true, 0, false},          {"0", true, 0, false},
        {"100000", true, 100000, false}, {"100000.01", false, 0, true},
        {"-1", false, 0, true},          {"abc", false, 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        TestSitzung t;
        const Bericht b = t.s.abschlagGetippt(f.text);
        EXPECT_EQ(b.angenommen, f.angenommen);
        EXPECT_EQ(!b.grund.empty(), f.mit_grund);
        EXPECT_EQ(t.d()._abschlag, f.abschlag);
        // A refused entry reports no part of the window to refresh. The cast gives both branches
        // the same unsigned type.
        EXPECT_EQ(b.teile, f.angenommen ? unsigned(Bericht::kVerlauf) : 0u);
    }
}

TEST(Tariffelder, RangesFactorsAndReasons) {
    // wert is what the field holds afterwards, so a refused row expects the old value. Days are
    // checked against the range before rounding: 365.5 is accepted and becomes 366, while 366.4 is
    // refused although it would round to 366, and 0.6 although it would round to 1. In forint the
    // unit rate is typed in whole units but kept in hundredths, so 0.1 is stored as 10 and the
    // upper limit reads 10.
    struct Fall {
        const char* name;
        const char* waehrung;
        TarifFeld feld;
        const char* text;
        bool angenommen;
        double wert;
        const char* grund;
    } faelle[] = {
        {"VAT 100", "EUR", TarifFeld::ust, "100", true, 100, ""},
        {"VAT 100.1", "EUR", TarifFeld::ust, "100.1", false, 19, "Allowed: 0 to 100"},
        {"calorific 0.001", "EUR", TarifFeld::brennwert, "0.001", true, 0.001, ""},
        {"calorific 0.0009", "EUR", TarifFeld::brennwert, "0.0009", false, 11.55,
         "Allowed: 0.001 to 100"},
        {"days 365.4", "EUR", TarifFeld::tage_jahr, "365.4", true, 365, ""},
        {"days 365.5", "EUR", TarifFeld::tage_jahr, "365.5", true, 366, ""},
        {"days 366.4", "EUR", TarifFeld::tage_jahr, "366.4", false, 365, "Allowed: 1 to 366"},
        {"days 0.6", "EUR", TarifFeld::tage_jahr, "0.6", false, 365, "Allowed: 1 to 366"},
        {"no number", "EUR", TarifFeld::arbeitspreis, "x", false, 13.9, ""},
        {"HUF unit rate in forint", "HUF", TarifFeld::arbeitspreis, "0.1", true, 10, ""},
        {"HUF unit rate too high", "HUF", TarifFeld::arbeitspreis, "10.01", false, 13.9,
         "Allowed: 0 to 10"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The file sets a unit rate of 13.9, which the refused unit rate rows expect to find
        // unchanged.
        TestSitzung t("en", f.waehrung, "[tarif]\narbeitspreis_ct=13.9\n");
        const Bericht b = t.s.feldGetippt(f.feld, f.text);
        EXPECT_EQ(b.angenommen, f.angenommen);
        EXPECT_EQ(b.grund, f.grund);
        EXPECT_DOUBLE_EQ(t.s.wert(f.feld), f.wert);
    }
    TestSitzung huf("en", "HUF", "[tarif]\narbeitspreis_ct=13.9\n");
    // The stored 13.9 hundredths are shown as forint, with four decimals so that small rates keep
    // their digits.
    EXPECT_EQ(huf.s.feldtext(TarifFeld::arbeitspreis), "0.1390");
}

TEST(Weiter, CarriesTheCurrentReadingOverAsOneStep) {
    TestSitzung t("en", "EUR",
                  "[zaehler]\nletzter_datum=2024-01-01\nletzter_stand=100\n"
                  "aktueller_datum=2024-02-01\naktueller_stand=150\n");
    // The current reading and its date move to the previous side, then the current side becomes
    // today with an empty reading. All four fields change in one step, so one undo restores them
    // together.
    const Bericht b = t.s.weiter();
    EXPECT_TRUE(b.angenommen);
    // The date is written day first: 1 February 2024.
    EXPECT_EQ(b.status, std::string("Reading of 01/02/2024 is now the previous reading."));
    EXPECT_EQ(b.teile, Bericht::kZaehler | Bericht::kKosten);
    EXPECT_EQ(t.d()._alt_tag, kFeb);
    EXPECT_EQ(t.d()._alt_stand.text, "150");
    EXPECT_EQ(t.d()._neu_tag, TestSitzung::kHeute);
    EXPECT_EQ(t.d()._neu_stand, Zaehlerstand());
    EXPECT_EQ(t.s.undo_schritte(), 1u);
    t.s.appUndo();
    EXPECT_EQ(t.d()._alt_tag, kJan);
    EXPECT_EQ(t.d()._neu_stand.text, "150");
}

TEST(Weiter, NeedsAValidCurrentReadingAndDate) {
    // The first text has a valid date with an unreadable reading, the second a valid reading
    // without a date; either one is enough to refuse.
    for (const char* zaehler : {"aktueller_datum=2024-02-01\naktueller_stand=12a\n",
                                "aktueller_datum=\naktueller_stand=150\n"}) {
        SCOPED_TRACE(zaehler);
        TestSitzung t("en", "EUR", std::string("[zaehler]\n") + zaehler);
        EXPECT_FALSE(t.s.weiter().angenommen);
        EXPECT_FALSE(t.s.undo_moeglich());
    }
}

TEST(Schalter, MonthAndYearConvertTheStandingChargeAndChangeNothingTwice) {
    TestSitzung t("en", "EUR", "[tarif]\ngrundpreis_jahr=120\ngrundpreis_monat=false\n");
    // Choosing the month divides the charge: 120 a year becomes 10. The field grundpreis_jahr then
    // holds the monthly amount, so it has to be read together with grundpreis_monat.
    const Bericht b = t.s.schalter(false, true, true);
    EXPECT_EQ(b.teile, Bericht::kKosten | Bericht::kEinheiten | Bericht::kGrundpreis);
    EXPECT_EQ(t.d()._tarif.grundpreis_jahr, 10);
    EXPECT_EQ(t.s.feldtext(TarifFeld::grundpreis), "10.00");
    EXPECT_FALSE(t.s.schalter(false, true, true).etwas());
    // Only the first argument changes, so the standing charge is not converted again and
    // kGrundpreis is missing from the parts.
    const Bericht brutto = t.s.schalter(true, true, true);
    EXPECT_EQ(brutto.teile, Bericht::kKosten | Bericht::kEinheiten);
    EXPECT_EQ(t.s.undo_schritte(), 2u);
    t.s.appUndo();
    t.s.appUndo();
    // Amount and flag must return together; 120 with the monthly flag still set would mean a
    // charge twelve times too high.
    EXPECT_EQ(t.d()._tarif.grundpreis_jahr, 120);
    EXPECT_FALSE(t.d()._tarif.grundpreis_monat);
}

TEST(Verlauf, AddInsertsInOrderUpdatesTheSameDatesAndRemovesByDates) {
    TestSitzung t;
    // The later period is added first, so the order checked below cannot come from the order of
    // insertion alone.
    Bericht b = t.periode(kFeb, kMaerz, "150", "200");
    EXPECT_EQ(b.status, std::string("Saved: 01/02/2024 – 01/03/2024"));
    EXPECT_EQ(b.jahr_oeffnen, 2024);
    EXPECT_EQ(b.teile, unsigned(Bericht::kVerlauf));
    t.periode(kJan, kFeb, "100", "150");
    ASSERT_EQ(t.d()._verlauf.size(), 2u);
    EXPECT_EQ(t.d()._verlauf[0].von, kFeb) << "the later period first";

    // The pair of dates identifies a period: the same dates with a new end reading replace the
    // entry, and the count stays at two.
    b = t.periode(kJan, kFeb, "100", "160");
    EXPECT_EQ(b.status, std::string("Period updated: 01/01/2024 – 01/02/2024"));
    ASSERT_EQ(t.d()._verlauf.size(), 2u);
    EXPECT_EQ(t.d()._verlauf[1].stand_bis, 160);

    const std::size_t schritte = t.s.undo_schritte();
    // Removal goes by dates, not by position, so a repeated request finds nothing and cannot hit
    // the entry that moved up.
    b = t.s.entfernen(kFeb, kMaerz);
    EXPECT_EQ(b.status, std::string("Removed: 01/02/2024 – 01/03/2024"));
    ASSERT_EQ(t.d()._verlauf.size(), 1u);
    EXPECT_EQ(t.d()._verlauf[0].von, kJan);
    EXPECT_FALSE(t.s.entfernen(kFeb, kMaerz).etwas()) << "gone already: nothing else goes";
    EXPECT_EQ(t.s.undo_schritte(), schritte + 1);
    t.s.appUndo();
    EXPECT_EQ(t.d()._verlauf.size(), 2u);
}

TEST(Verlauf, AddNeedsAPricedPeriod) {
    // A date of 0 stands for no date. The other rows fail on the order of the dates, the order of
    // the readings or the size of a reading.
    struct Fall {
        const char* name;
        int von, bis;
        const char *alt, *neu;
    } faelle[] = {
        {"same day", kJan, kJan, "100", "150"},
        {"dates reversed", kFeb, kJan, "100", "150"},
        {"meter going back", kJan, kFeb, "150", "100"},
        {"reading too large", kJan, kFeb, "0", "100000000"},
        {"no date", 0, kFeb, "100", "150"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new session for each row, so an entry wrongly accepted in one cannot hide a fault in
        // the next.
        TestSitzung t;
        EXPECT_FALSE(t.periode(f.von, f.bis, f.alt, f.neu).angenommen);
        EXPECT_TRUE(t.d()._verlauf.empty());
    }
}

TEST(Waehrung, SwitchingKeepsEveryNumberAndIsNoStep) {
    TestSitzung t;
    t.periode(kJan, kFeb, "100", "150");
    // A full copy, since the document itself changes with the command and could not serve as the
    // comparison.
    const Daten vorher = t.d();
    const std::size_t schritte = t.s.undo_schritte();
    const Bericht b = t.s.waehrungGewaehlt("SEK");
    EXPECT_EQ(b.teile, Bericht::kAlles);
    EXPECT_EQ(t.d()._waehrung, "SEK");
    EXPECT_EQ(g_waehrung, "SEK");
    EXPECT_EQ(t.d()._verlauf, vorher._verlauf);
    // The amounts are relabelled, not converted: tariff and history keep the same figures under
    // the new currency.
    EXPECT_EQ(t.d()._tarif, vorher._tarif);
    EXPECT_EQ(t.s.undo_schritte(), schritte);
    EXPECT_FALSE(t.s.waehrungGewaehlt("SEK").etwas());
    // An unknown code is ignored in the same way as the currency already chosen.
    EXPECT_FALSE(t.s.waehrungGewaehlt("XYZ").etwas());
}

TEST(Oeffnen, TheChoiceOfTheFileIsMadeActiveAndTheHistoryOrdered) {
    TestSitzung t("de", "CHF",
                  "[verlauf]\nanzahl=2\nz0=2023-01-01;2023-01-31;1;2;3;4;5\n"
                  "z1=2023-02-01;2023-02-28;1;2;3;4;5\n");
    EXPECT_EQ(I18n::instance().code, "de");
    EXPECT_EQ(g_waehrung, "CHF");
    ASSERT_EQ(t.d()._verlauf.size(), 2u);
    // The file lists January before February, but the history keeps the later period first, so
    // loading has to reorder it.
    EXPECT_EQ(t.d()._verlauf[0].bis, gas::tag_aus(2023, 2, 28));
    // Neither loading nor reordering may leave something to undo.
    EXPECT_FALSE(t.s.undo_moeglich());
    const Speicherbericht b = t.s.speichern();
    ASSERT_TRUE(b.gespeichert) << b.meldung;
    std::ifstream ein(t.pfad());
    std::string erste, zweite, dritte;
    // The first two lines are read just to reach the third, which pins the place of the currency
    // in the saved file.
    std::getline(ein, erste);
    std::getline(ein, zweite);
    std::getline(ein, dritte);
    EXPECT_EQ(dritte, "waehrung=CHF");
}

} // namespace
