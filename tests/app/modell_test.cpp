// Undo and redo of the editable state, with the clock under the test's control.
#include "app/modell.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the system clock: the model reads jetzt through a callback, so a test moves time
// by assignment and has no real waiting.
struct Uhrzeit {
    double jetzt = 1000;
};

class ModellTest : public ::testing::Test {
  protected:
    Uhrzeit zeit;
    // The callback captures this and reads zeit, which is declared first and so is constructed
    // before m and destroyed after it.
    Modell m{[this] { return zeit.jetzt; }};
    int neu_gebaut = 0;

    void SetUp() override {
        m.startwerte_setzen();
        m.nach_anwenden = [this] { ++neu_gebaut; };
        // Makes the start values the state that undo ends at, with no steps recorded yet.
        m.neue_basis();
    }

    // One keystroke: the model gets the field's new text, then the change is recorded.
    void tippe_alt(const std::string& text, double pause) {
        // The clock moves before the change, so pause is the gap since the preceding keystroke.
        zeit.jetzt += pause;
        // geaendert receives no old value. The field already holds the new text by then, so the
        // state to go back to must come from what the model captured earlier.
        m._alt_stand = text;
        m.geaendert("stand.alt", true);
    }

    static Eintrag periode(int von, int bis) {
        Eintrag e;
        e.von = von;
        e.bis = bis;
        return e;
    }
};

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
        double jetzt = 50;
        Modell m([&] { return jetzt; });
        m.neue_basis();
        for (const char* text : {"1", "12", "123"}) {
            m._alt_stand = text;
            m.geaendert("stand.alt", true);
            jetzt += f.pause;
        }
        EXPECT_EQ(m._undo.size(), f.schritte);
        m.appUndo();
        // At 1.5 the three texts are three steps, and one undo leaves "12". Merged into one step,
        // the same undo goes back to the text before the first keystroke.
        EXPECT_EQ(m._alt_stand, f.nach_undo);
    }
}

TEST_F(ModellTest, TheWindowSlidesWithEveryKeystroke) {
    // The keystrokes span 19 seconds, far past the 1.5 window, but each gap is 1.0. The window
    // therefore runs from the last keystroke, not from the first.
    for (int i = 0; i < 20; ++i) tippe_alt(std::string(i + 1, '1'), 1.0);
    EXPECT_EQ(m._undo.size(), 1u);
}

TEST_F(ModellTest, DifferentSourcesAndNonMergingChangesStartNewSteps) {
    tippe_alt("1", 0);
    m._neu_stand = "2";
    // No time has passed since the first change, so the different source alone starts the new
    // step.
    m.geaendert("stand.neu", true);
    EXPECT_EQ(m._undo.size(), 2u);

    m._tarif.ust_prozent = 7;
    m.geaendert("feld.1", true);
    m._tarif.brennwert = 10;
    m.geaendert("feld.2", true);
    EXPECT_EQ(m._undo.size(), 4u);

    m._alt_tag = 5;
    // With false, even the same source at the same instant gives two steps, which brings four to
    // six.
    m.geaendert("datum", false);
    m._alt_tag = 6;
    m.geaendert("datum", false);
    EXPECT_EQ(m._undo.size(), 6u);
    // A non-merging change leaves no source behind that a later change could match.
    EXPECT_TRUE(m._letzte_quelle.empty());
}

TEST_F(ModellTest, AtMostTwoHundredStepsAreKept) {
    // One change more than the limit: the oldest step, which led back to the day before the loop,
    // is dropped, and 200 undos end at day 1.
    for (int i = 1; i <= 201; ++i) {
        m._alt_tag = i;
        m.geaendert("datum", false);
    }
    ASSERT_EQ(m._undo.size(), Modell::kMaxSchritte);
    while (m.undo_moeglich()) m.appUndo();
    EXPECT_EQ(m._alt_tag, 1) << "the state before the first change is gone";
    EXPECT_EQ(m._redo.size(), Modell::kMaxSchritte);
}

TEST_F(ModellTest, UndoAndRedoReturnExactlyToTheSameState) {
    // Assigned without geaendert, so a new basis is needed for undo to return to this one period.
    m._verlauf = Verlauf({periode(10, 40)});
    m.neue_basis();
    tippe_alt("12a", 0); // not a number: restored as typed
    // aendern separates the list from the one shared with the captured state, which therefore
    // keeps its single period.
    m._verlauf.aendern().insert(m._verlauf.aendern().begin(), periode(41, 70));
    m.geaendert("hinzu", false);
    const Stand nachher = m.erfassen();

    m.appUndo();
    m.appUndo();
    EXPECT_EQ(m._alt_stand, "");
    EXPECT_EQ(m._verlauf.size(), 1u);
    EXPECT_FALSE(m.undo_moeglich());
    EXPECT_TRUE(m.redo_moeglich());
    m.appRedo();
    m.appRedo();
    EXPECT_EQ(m.erfassen(), nachher);
    EXPECT_FALSE(m.redo_moeglich());
    // Two undos and two redos, with one rebuild for each.
    EXPECT_EQ(neu_gebaut, 4);
}

TEST_F(ModellTest, ARecordedChangeAfterUndoClearsRedoEvenInTheSameField) {
    tippe_alt("1", 0);
    tippe_alt("12", 2);
    m.appUndo();
    ASSERT_TRUE(m.redo_moeglich());
    tippe_alt("19", 0.1); // within the window, yet a new step
    EXPECT_FALSE(m.redo_moeglich());
    EXPECT_EQ(m._undo.size(), 2u);
    // Had "19" merged into the first step, this undo would skip "1".
    m.appUndo();
    EXPECT_EQ(m._alt_stand, "1");
}

TEST_F(ModellTest, UndoLeavesWhatIsNotPartOfTheSnapshot) {
    m._verlauf_roh.push_back(Rohzeile{"kaputt", "", "", false, false});
    tippe_alt("5", 0);
    m._sprache = "de";
    m._oben_links = {3, 4};
    m._geo_da = true;
    m.appUndo();
    EXPECT_EQ(m._alt_stand, "");
    EXPECT_EQ(m._sprache, "de");
    EXPECT_EQ(m._oben_links, (Punkt{3, 4}));
    EXPECT_EQ(m._verlauf_roh.size(), 1u);
}

TEST_F(ModellTest, NothingIsRecordedWhileTheWindowIsBuilt) {
    tippe_alt("1", 0);
    const double zuletzt = m._letzte_zeit;
    m._baut = true;
    // Ten seconds is well past the window, so without _baut this change would have become a second
    // step.
    zeit.jetzt += 10;
    m._alt_stand = "2";
    m.geaendert("stand.alt", true);
    m._baut = false;
    EXPECT_EQ(m._undo.size(), 1u);
    EXPECT_EQ(m._letzte_zeit, zuletzt);
}

TEST_F(ModellTest, EmptyStacksDoNothing) {
    m.appUndo();
    m.appRedo();
    // An undo or redo with nothing to apply must not trigger a rebuild either.
    EXPECT_EQ(neu_gebaut, 0);
    EXPECT_FALSE(m.undo_moeglich());
    EXPECT_FALSE(m.redo_moeglich());
}

TEST(Verlauf, SnapshotsBehaveAsCopiesButShareTheList) {
    Verlauf a({Eintrag{}, Eintrag{}});
    Verlauf b = a;
    EXPECT_TRUE(a.teilt_mit(b));
    // Write access gives b its own list first, so the removal does not reach a.
    b.aendern().pop_back();
    EXPECT_FALSE(a.teilt_mit(b));
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 1u);
    Verlauf leer;
    EXPECT_TRUE(leer.empty());
    EXPECT_EQ(leer, Verlauf(Verlauf::Liste{}));
}

} // namespace
