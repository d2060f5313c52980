// The offers of the comparison as commands: one undo step each, ranges, the limit, saving.
#include <gtest/gtest.h>

#include "tests/session/sitzung_hilfen.h"

namespace {

// Drives the offers through the session's commands and checks the document, the undo history and
// the saved file. angebotSetzen takes a position: an existing one replaces the offer there, the
// one just past the end appends, and a position beyond that is refused. The helper builds a valid
// offer from a name and a unit rate, which the refusal test then spoils one field at a time.
Angebot angebot(const std::string& name, double ct) {
    Angebot a;
    a.name = name;
    a.arbeitspreis_ct = ct;
    a.grundpreis = 120;
    return a;
}

TEST(Angebote, AddChangeRemoveEachOneUndoStep) {
    TestSitzung t;
    EXPECT_TRUE(t.s.angebotSetzen(0, angebot("A", 9)).angenommen);
    t.jetzt += 0.1; // edits within the merge window stay apart
    // The list holds one offer at this point, so position 1 appends.
    const Bericht b = t.s.angebotSetzen(1, angebot("B", 8));
    EXPECT_TRUE(b.teile & Bericht::kAngebote);
    EXPECT_TRUE(b.speichern);
    t.jetzt += 0.1;
    t.s.angebotSetzen(0, angebot("A2", 9.5));
    t.jetzt += 0.1;
    t.s.angebotEntfernen(1);
    ASSERT_EQ(t.d()._angebote.size(), 1u);
    EXPECT_EQ(t.d()._angebote[0].name, "A2");
    EXPECT_EQ(t.s.undo_schritte(), 4u);

    // The four undos run backwards: B returns, A2 becomes A again, B's addition goes, then A's.
    // The redo after them brings back A alone, which the repeated-values check below relies on.
    t.s.appUndo();
    ASSERT_EQ(t.d()._angebote.size(), 2u);
    EXPECT_EQ(t.d()._angebote[1].name, "B");
    t.s.appUndo();
    EXPECT_EQ(t.d()._angebote[0].name, "A");
    t.s.appUndo();
    t.s.appUndo();
    EXPECT_TRUE(t.d()._angebote.empty());
    t.s.appRedo();
    EXPECT_EQ(t.d()._angebote.size(), 1u);

    // The same values again are no edit.
    const std::size_t schritte = t.s.undo_schritte();
    EXPECT_FALSE(t.s.angebotSetzen(0, angebot("A", 9)).etwas());
    EXPECT_EQ(t.s.undo_schritte(), schritte);
}

TEST(Angebote, OutOfRangeOrBeyondTheListIsRefused) {
    // Captureless lambdas convert to plain function pointers, so a row can carry the one change
    // that makes its offer invalid.
    struct Fall {
        const char* name;
        void (*aendern)(Angebot&);
    } faelle[] = {
        {"unit rate above 1000", [](Angebot& a) { a.arbeitspreis_ct = 1000.5; }},
        {"negative standing charge", [](Angebot& a) { a.grundpreis = -1; }},
        {"VAT above 100", [](Angebot& a) { a.ust_prozent = 101; }},
        {"negative bonus", [](Angebot& a) { a.bonus = -5; }},
        {"guarantee after 2200", [](Angebot& a) { a.garantie_bis = gas::kLetzterTag + 1; }},
    };
    TestSitzung t;
    // One session serves all rows; as no offer gets in, position 0 remains the place to append.
    for (const Fall& f : faelle) {
        Angebot a = angebot("x", 9);
        f.aendern(a);
        EXPECT_FALSE(t.s.angebotSetzen(0, a).angenommen) << f.name;
    }
    // Position 1 of an empty list would leave a hole at 0.
    EXPECT_FALSE(t.s.angebotSetzen(1, angebot("gap", 9)).angenommen);
    EXPECT_TRUE(t.d()._angebote.empty());
    EXPECT_EQ(t.s.undo_schritte(), 0u);
}

TEST(Angebote, AtMostTwentyCountingUnreadableLines) {
    // Neither line can be read as an offer. Both are kept as raw text and use up two places of the
    // limit.
    std::string datei = "[angebote]\nanzahl=2\na0=kaputt\na1=kaputt\n";
    TestSitzung t("en", "EUR", datei);
    ASSERT_EQ(t.d()._angebote_roh.size(), 2u);
    for (std::size_t i = 0; i < kMaxAngebote - 2; ++i)
        EXPECT_TRUE(t.s.angebotSetzen(i, angebot("o" + std::to_string(i), 9)).angenommen);
    // This is the next free position, so the refusal comes from the limit and not from a gap.
    EXPECT_FALSE(t.s.angebotSetzen(kMaxAngebote - 2, angebot("one more", 9)).angenommen);

    const Speicherbericht gespeichert = t.s.speichern();
    ASSERT_TRUE(gespeichert.gespeichert) << gespeichert.meldung;
    TestSitzung wieder("en", "EUR");
    wieder.s.oeffnen(t.pfad(), "en_GB");
    // A second session reads the file back; the unreadable lines must survive saving unchanged.
    EXPECT_EQ(wieder.d()._angebote, t.d()._angebote);
    EXPECT_EQ(wieder.d()._angebote_roh, t.d()._angebote_roh);
}

} // namespace
