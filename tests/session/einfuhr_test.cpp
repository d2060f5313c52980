// Importing readings as one command: priced periods with the chosen tariff, the replace-by-
// dates rule of Add, one undo step, and the round trip through the export.
#include <gtest/gtest.h>

#include <string>

#include "session/ablesungen_csv.h"
#include "session/verlauf_csv.h"
#include "settings/grenzen.h"
#include "tests/session/sitzung_hilfen.h"

namespace {

// Turns small CSV texts into an Einlesung, hands it to importieren with one of the choices from
// tarifwahlen, and checks the returned Bericht, the history and the number of undo steps. The
// choices begin with the tariff now entered, followed by those of saved periods, so they are
// fetched from the session as it stands. Several tests build the same history by typing it, which
// ties the import to the result of Add.
const int kJan = gas::tag_aus(2023, 1, 1);
const int kFeb = gas::tag_aus(2023, 2, 1);
const int kMaerz = gas::tag_aus(2023, 3, 1);
const int kMai = gas::tag_aus(2023, 5, 1);
const int kJuni = gas::tag_aus(2023, 6, 1);
const int kJan24 = gas::tag_aus(2024, 1, 1);

// Where the text leaves the format open the guess follows the active language, so a test creates
// its TestSitzung before calling this.
Einlesung gelesen(const std::string& text) {
    return einlesen(text, erkennen(text));
}

TEST(Importieren, AddsPricedPeriodsAsOneUndoStep) {
    TestSitzung t("de");
    // Compared as a difference, so the test does not depend on how many steps a new session starts
    // with.
    const std::size_t schritte = t.s.undo_schritte();
    const Einlesung e = gelesen("Datum;Stand\n01.01.2023;1000\n01.02.2023;1054,5\n"
                                "01.03.2023;1200\n");
    const Tarifwahl wahl = tarifwahlen(t.d())[0];
    const Bericht b = t.s.importieren(e, wahl);
    EXPECT_TRUE(b.angenommen);
    EXPECT_TRUE(b.speichern);
    EXPECT_EQ(b.teile, Bericht::kVerlauf);
    EXPECT_EQ(b.status, "Importierte Zeiträume: 2");
    EXPECT_EQ(b.jahr_oeffnen, 2023);
    EXPECT_EQ(t.s.undo_schritte(), schritte + 1);
    ASSERT_EQ(t.d()._verlauf.size(), 2u);
    // The same period typed and added by hand is the same entry.
    const Eintrag& februar = t.d()._verlauf[1];
    TestSitzung hand("de");
    hand.periode(kJan, kFeb, "1000", "1054,5");
    EXPECT_EQ(februar, hand.d()._verlauf[0]);

    // One undo takes back both periods, and one redo brings both again.
    t.s.appUndo();
    EXPECT_TRUE(t.d()._verlauf.empty());
    t.s.appRedo();
    EXPECT_EQ(t.d()._verlauf.size(), 2u);
}

TEST(Importieren, ReplacesSavedPeriodsWithTheSameDates) {
    TestSitzung t;
    t.periode(kJan, kFeb, "1000", "1100");
    t.periode(kMai, kJuni, "5000", "5100");
    const Einlesung e = gelesen("2023-01-01,1000\n2023-02-01,1050\n2023-03-01,1090\n");
    const std::vector<Eintrag> neue = einfuhr_perioden(e, tarifwahlen(t.d())[0]);
    // The file makes two periods, and just January to February has the dates of a saved one. This
    // has to be counted before the import, which changes the history.
    EXPECT_EQ(einfuhr_ersetzt(t.d()._verlauf, neue), 1u);
    t.s.importieren(e, tarifwahlen(t.d())[0]);
    // Two saved plus two new, less the one replaced, makes three.
    ASSERT_EQ(t.d()._verlauf.size(), 3u);
    EXPECT_EQ(t.d()._verlauf[0].von, kMai); // history order
    EXPECT_EQ(t.d()._verlauf[1].von, kFeb);
    EXPECT_EQ(t.d()._verlauf[2].von, kJan);
    EXPECT_EQ(t.d()._verlauf[2].stand_bis, 1050);
}

TEST(Importieren, PricesWithTheChosenTariff) {
    TestSitzung t;
    t.periode(kJan, kFeb, "1000", "1100");
    // Changing the fields after saving leaves the saved period with its own tariff, so there are
    // now two to choose from.
    t.s.feldGetippt(TarifFeld::arbeitspreis, "20");
    t.s.namenGetippt("Neu", "Komfort");
    const std::vector<Tarifwahl> wahlen = tarifwahlen(t.d());
    ASSERT_EQ(wahlen.size(), 2u);
    EXPECT_EQ(wahlen[0].anbieter, "Neu");
    EXPECT_EQ(wahlen[1].anbieter, "Test");
    const Einlesung e = gelesen("2023-03-01;1100\n2023-05-01;1300\n");
    t.s.importieren(e, wahlen[1]);
    const Eintrag& alt = t.d()._verlauf[0];
    EXPECT_EQ(alt.anbieter, "Test");
    EXPECT_EQ(alt.tarif, wahlen[1].tarif);
    // 1300 - 1100 = 200 m³ over the 61 days of March and April, priced with the chosen tariff and
    // not with the 20 just typed.
    EXPECT_EQ(alt.brutto, gas::posten(200, alt.tarif.brennwert, kMai - kMaerz, alt.tarif).brutto);
}

TEST(Importieren, RefusesAFileWithoutPeriods) {
    TestSitzung t;
    const std::size_t schritte = t.s.undo_schritte();
    // No reading, one reading, and one reading given twice. The repeat is dropped, so the last
    // case also has no second reading to end a period.
    for (const char* text : {"", "2023-01-01;1000\n", "2023-01-01;1000\n2023-01-01;1000\n"}) {
        const Bericht b = t.s.importieren(gelesen(text), tarifwahlen(t.d())[0]);
        EXPECT_FALSE(b.angenommen) << text;
        EXPECT_FALSE(b.speichern) << text;
    }
    EXPECT_EQ(t.s.undo_schritte(), schritte);
}

// Loading reads back no more periods than the limit; an import that would pass it adds
// nothing and says why, while one that only replaces periods or fills up to it goes through.
TEST(Importieren, StaysWithinTheHistoryLimit) {
    TestSitzung t;
    const int start = gas::tag_aus(2000, 1, 1);
    std::string voll;
    // As many readings as periods allowed make one period fewer: 5000 readings give 4999, leaving
    // room for exactly one.
    for (std::size_t i = 0; i < kMaxPerioden; ++i)
        voll += gas::datum_iso(start + static_cast<int>(i)) + ";" + std::to_string(i) + "\n";
    ASSERT_TRUE(t.s.importieren(gelesen(voll), tarifwahlen(t.d())[0]).angenommen);
    ASSERT_EQ(t.d()._verlauf.size(), kMaxPerioden - 1);
    const std::size_t schritte = t.s.undo_schritte();

    const int danach = start + static_cast<int>(kMaxPerioden);
    const std::string zwei_neue = gas::datum_iso(danach - 1) + ";" +
                                  std::to_string(kMaxPerioden - 1) + "\n" + gas::datum_iso(danach) +
                                  ";9000\n" + gas::datum_iso(danach + 1) + ";9100\n";
    const Einlesung e = gelesen(zwei_neue);
    // The first reading repeats the last one saved, so the file adds two periods: 4999 + 2 is one
    // over the limit.
    EXPECT_TRUE(einfuhr_zu_viele(t.d(), einfuhr_perioden(e, tarifwahlen(t.d())[0])));
    const Bericht b = t.s.importieren(e, tarifwahlen(t.d())[0]);
    EXPECT_FALSE(b.angenommen);
    EXPECT_EQ(b.status, "At most 5,000\u00a0periods can be saved. Remove one to add another.");
    // The import is refused as a whole; the one period that would still fit is not added either.
    EXPECT_EQ(t.d()._verlauf.size(), kMaxPerioden - 1);
    EXPECT_EQ(t.s.undo_schritte(), schritte);

    // One replaced, one new: exactly full.
    const std::string bis_voll =
        gas::datum_iso(danach - 2) + ";" + std::to_string(kMaxPerioden - 2) + "\n" +
        gas::datum_iso(danach - 1) + ";" + std::to_string(kMaxPerioden - 1) + "\n" +
        gas::datum_iso(danach) + ";9000\n";
    // The limit applies to the history after replacing: 4999 + 2 - 1 = 5000, which is allowed.
    EXPECT_TRUE(t.s.importieren(gelesen(bis_voll), tarifwahlen(t.d())[0]).angenommen);
    EXPECT_EQ(t.d()._verlauf.size(), kMaxPerioden);
}

// Export, remove everything, import: the same history, in both flavours and in languages with
// either decimal mark; a gap between periods stays a gap.
TEST(Importieren, RoundTripThroughTheExport) {
    for (const char* sprache : {"en", "de", "fr", "hu", "bg"}) {
        for (const CsvArt art : {CsvArt::schlicht, CsvArt::regional}) {
            SCOPED_TRACE(std::string(sprache) + (art == CsvArt::regional ? " regional" : " plain"));
            TestSitzung t(sprache);
            // zahl_feld writes the number as the active language expects it to be typed, so it
            // must come after the session has been created.
            t.periode(kJan, kFeb, zahl_feld(1000.125, 3), zahl_feld(1054.5, 1));
            t.periode(kFeb, kMaerz, zahl_feld(1054.5, 1), zahl_feld(1154.75, 2));
            t.periode(kMai, kJuni, zahl_feld(5000, 0), zahl_feld(5088.333, 3));
            t.periode(kJuni, kJan24, zahl_feld(5088.333, 3), zahl_feld(7000.1, 1));
            // A copy, because the loop below removes entries from _verlauf while it goes through
            // this one.
            const Verlauf vorher = t.d()._verlauf;
            ASSERT_EQ(vorher.size(), 4u);
            const std::string datei = verlauf_csv(vorher, art);

            for (const Eintrag& e : vorher) t.s.entfernen(e.von, e.bis);
            ASSERT_TRUE(t.d()._verlauf.empty());
            const Einlesung e = gelesen(datei);
            // The columns must be recognised as whole periods in each of these languages. Read as
            // single readings, March to May would be filled with a period.
            EXPECT_TRUE(e.art.zeitraeume);
            EXPECT_TRUE(e.fehlzeilen.empty());
            t.s.importieren(e, tarifwahlen(t.d())[0]);
            // Compares whole entries. The amounts are calculated anew from the imported readings,
            // so this also fails if a decimal such as the .125 gets lost on the way.
            EXPECT_EQ(t.d()._verlauf, vorher);
        }
    }
}

} // namespace
