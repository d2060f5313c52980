// Undo and redo of the user's actions: the merge window, sources, the step limit, and what
// a snapshot leaves alone.
#include <gtest/gtest.h>

#include "tests/session/sitzung_hilfen.h"

namespace {

// Drives a session through typed readings, dates and tariff fields, then checks the number of undo
// steps and the state after undo and redo. Time is jetzt, which stands still unless a test moves
// it, so inputs without a move between them fall on the same instant. A new step can come from the
// time passed, from a change of source or from an undo just before, and the tests keep these
// causes apart. Each test opens its own session, so both stacks start empty.
TEST(Zusammenfassen, KeystrokesMergeWhileThePausesStayBelowTheWindow) {
    struct Fall {
        const char* name;
        double pause;
        std::size_t schritte;
        const char* nach_undo;
    } faelle[] = {
        {"half a second", 0.5, 1, ""},
        {"just below the window", 1.49, 1, ""},
        {"exactly the window", 1.5, 3, "12"},
        {"two seconds", 2.0, 3, "12"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        TestSitzung t;
        for (const char* text : {"1", "12", "123"}) {
            t.s.standGetippt(Seite::alt, text);
            // The clock moves after the input, so f.pause is the distance between neighbouring
            // keystrokes. At 1.49 the three texts are one step and undo empties the field; at 1.5
            // each is its own step and undo takes back only the 3.
            t.jetzt += f.pause;
        }
        EXPECT_EQ(t.s.undo_schritte(), f.schritte);
        t.s.appUndo();
        EXPECT_EQ(t.d()._alt_stand.text, f.nach_undo);
    }
}

TEST(Zusammenfassen, TheWindowSlidesWithEveryKeystroke) {
    TestSitzung t;
    for (int i = 0; i < 20; ++i) {
        // The first and last inputs are 19 seconds apart, yet each comes only 1.0 after the one
        // before. A single step results only if the window is measured from the latest keystroke,
        // not from the start of the step.
        t.jetzt += 1.0;
        t.s.standGetippt(Seite::alt, std::string(i + 1, '1'));
    }
    EXPECT_EQ(t.s.undo_schritte(), 1u);
}

TEST(Zusammenfassen, DifferentSourcesAndNonMergingChangesStartNewSteps) {
    TestSitzung t;
    t.s.standGetippt(Seite::alt, "1");
    // The clock stands still throughout this test, so no step in it comes from a pause.
    t.s.standGetippt(Seite::neu, "2");
    EXPECT_EQ(t.s.undo_schritte(), 2u);
    t.s.feldGetippt(TarifFeld::ust, "7");
    t.s.feldGetippt(TarifFeld::brennwert, "10");
    EXPECT_EQ(t.s.undo_schritte(), 4u);
    t.s.namenGetippt("A", "");
    t.s.namenGetippt("A", "B"); // both name fields are one source
    EXPECT_EQ(t.s.undo_schritte(), 5u);
    t.s.datumSetzen(Seite::alt, 5);
    t.s.datumSetzen(Seite::alt, 6);
    EXPECT_EQ(t.s.undo_schritte(), 7u);
    t.s.standGetippt(Seite::alt, "13"); // after a change that never merges
    EXPECT_EQ(t.s.undo_schritte(), 8u);
}

TEST(Zusammenfassen, ARefusedInputRecordsNothing) {
    TestSitzung t;
    EXPECT_FALSE(t.s.feldGetippt(TarifFeld::ust, "abc").angenommen);
    EXPECT_FALSE(t.s.abschlagGetippt("-1").angenommen);
    EXPECT_FALSE(t.s.weiter().angenommen); // no current reading
    EXPECT_FALSE(t.s.hinzufuegen().angenommen);
    EXPECT_EQ(t.s.entfernen(1, 2).etwas(), false);
    // One check covers all five calls above: a step recorded by any of them would make undo
    // possible.
    EXPECT_FALSE(t.s.undo_moeglich());
}

TEST(Schritte, AtMostTwoHundredStepsAreKept) {
    TestSitzung t;
    // The first change replaces the day the session opened with, and each later one turns i - 1
    // into i. The 201st pushes out the first step, so the oldest one left is 1 to 2, and undoing
    // all 200 ends at 1.
    for (int i = 1; i <= 201; ++i) t.s.datumSetzen(Seite::alt, i);
    ASSERT_EQ(t.s.undo_schritte(), Sitzung::kMaxSchritte);
    while (t.s.undo_moeglich()) t.s.appUndo();
    EXPECT_EQ(t.d()._alt_tag, 1) << "the state before the first change is gone";
    EXPECT_EQ(t.s.redo_schritte(), Sitzung::kMaxSchritte);
}

TEST(Schritte, UndoAndRedoReturnExactlyToTheSameState) {
    TestSitzung t;
    const int a = gas::tag_aus(2024, 1, 1), b = gas::tag_aus(2024, 2, 1);
    ASSERT_TRUE(t.periode(a, b, "100", "150").angenommen);
    const std::size_t vorher = t.s.undo_schritte();
    t.s.standGetippt(Seite::alt, "12a"); // not a number: restored as typed
    t.s.hinzufuegen();                   // refused: the reading is invalid
    // The other side is another source, so this is a second step even at the same instant. With
    // nothing recorded by the refused Add, two undos lead back to vorher.
    t.s.standGetippt(Seite::neu, "160");
    // This must be a copy: d() returns a reference to the live state, which the undos below
    // change.
    const Daten nachher = t.d();

    const Bericht undo = t.s.appUndo();
    EXPECT_EQ(undo.teile, Bericht::kAlles);
    EXPECT_EQ(undo.status, std::string());
    t.s.appUndo();
    EXPECT_EQ(t.d()._alt_stand.text, "100");
    EXPECT_EQ(t.s.undo_schritte(), vorher);
    t.s.appRedo();
    t.s.appRedo();
    EXPECT_EQ(t.d()._alt_stand, nachher._alt_stand);
    EXPECT_EQ(t.d()._neu_stand, nachher._neu_stand);
    EXPECT_EQ(t.d()._verlauf, nachher._verlauf);
    EXPECT_FALSE(t.s.redo_moeglich());
}

TEST(Schritte, ARecordedChangeAfterUndoClearsRedoEvenInTheSameField) {
    TestSitzung t;
    t.s.standGetippt(Seite::alt, "1");
    t.jetzt += 2;
    t.s.standGetippt(Seite::alt, "12");
    t.s.appUndo();
    ASSERT_TRUE(t.s.redo_moeglich());
    t.jetzt += 0.1;
    t.s.standGetippt(Seite::alt, "19"); // within the window, yet a new step
    EXPECT_FALSE(t.s.redo_moeglich());
    EXPECT_EQ(t.s.undo_schritte(), 2u);
    // If 19 had merged into the first step, this undo would empty the field instead of returning
    // to 1.
    t.s.appUndo();
    EXPECT_EQ(t.d()._alt_stand.text, "1");
}

TEST(Schritte, UndoLeavesLanguageCurrencyPositionAndUnreadableLines) {
    TestSitzung t("en", "EUR", "[verlauf]\nanzahl=1\nz0=kaputt\n[fenster]\nx=3\ny=4\n");
    // Without this line loaded, the same check at the end would prove nothing about undo.
    ASSERT_EQ(t.d()._verlauf_roh.size(), 1u);
    t.s.standGetippt(Seite::alt, "5");
    t.s.spracheGewaehlt("de");
    t.s.waehrungGewaehlt("CHF");
    t.s.position_merken({7, 8});
    // A single undo reaches the typed 5 past three later calls, so none of those may have recorded
    // a step.
    t.s.appUndo();
    EXPECT_EQ(t.d()._alt_stand.text, "");
    EXPECT_EQ(t.d()._sprache, "de");
    EXPECT_EQ(t.d()._waehrung, "CHF");
    EXPECT_EQ(t.d()._oben_links, (Punkt{7, 8}));
    EXPECT_EQ(t.d()._verlauf_roh.size(), 1u);
}

TEST(Schritte, EmptyStacksDoNothing) {
    TestSitzung t;
    EXPECT_FALSE(t.s.appUndo().etwas());
    EXPECT_FALSE(t.s.appRedo().etwas());
    EXPECT_FALSE(t.s.undo_moeglich());
    EXPECT_FALSE(t.s.redo_moeglich());
}

TEST(Verlauf, SnapshotsBehaveAsCopiesButShareTheList) {
    Verlauf a({Eintrag{}, Eintrag{}});
    Verlauf b = a;
    EXPECT_TRUE(a.teilt_mit(b));
    // Asking for the list to edit gives b one of its own. Without that, changing the present
    // history would also change every snapshot sharing it.
    b.aendern().pop_back();
    EXPECT_FALSE(a.teilt_mit(b));
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 1u);
    Verlauf leer;
    EXPECT_TRUE(leer.empty());
    EXPECT_EQ(leer, Verlauf(Verlauf::Liste{}));
}

} // namespace
