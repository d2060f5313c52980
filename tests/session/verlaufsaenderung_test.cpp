// What each command reports about the saved periods: enough for a list to follow the change
// without reading the whole history again.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/session/sitzung_hilfen.h"

namespace {

using Art = Verlaufsaenderung::Art;

// Checks that the verlauf part of a Bericht, a kind with an index and a count, tells how a command
// changed the newest-first list of periods. The first test fixes the report expected from single
// commands on a file of four periods. The second applies the reports of 600 random steps to a copy
// and compares it with the session's list after each one. An insertion's index is valid in the
// list after the change, a removal's in the list before it, and a replacement's in both, since the
// length stays the same.
const int kJan = gas::tag_aus(2024, 1, 1);
const int kFeb = gas::tag_aus(2024, 2, 1);
const int kMaerz = gas::tag_aus(2024, 3, 1);

// A file with four periods, newest first: two in 2024 with one pair of twins, one in 2023.
const char* const kVierPerioden = "[verlauf]\nanzahl=4\n"
                                  "z0=2024-02-01;2024-03-01;1100;1150;500;40;47.6\n"
                                  "z1=2024-01-01;2024-02-01;1000;1100;1000;80;95.2\n"
                                  "z2=2024-01-01;2024-02-01;1000;1100;1000;80;95.2\n"
                                  "z3=2023-01-01;2023-02-01;900;1000;1000;80;95.2\n";

// The expected indexes count in kVierPerioden, from 0 for the newest. A period from 15 January
// starts before the one at 0 and after the twins at 1 and 2, so it is inserted at 1. Twins are
// updated together (1, 2) but removed singly (1, 1), so a follower must go by the count and not by
// the dates.
TEST(Verlaufsaenderung, EachCommandSaysWhereThePeriodsChanged) {
    struct Fall {
        const char* name;
        std::function<Bericht(TestSitzung&)> tun;
        Verlaufsaenderung erwartet;
    } faelle[] = {
        {"a new newest period",
         [](TestSitzung& t) {
             return t.periode(kMaerz, gas::tag_aus(2024, 3, 10), "1150", "1160");
         },
         {Art::eingefuegt, 0, 1}},
        {"a new period between others",
         [](TestSitzung& t) { return t.periode(gas::tag_aus(2024, 1, 15), kFeb, "1000", "1100"); },
         {Art::eingefuegt, 1, 1}},
        {"a new oldest period in a year of its own",
         [](TestSitzung& t) {
             return t.periode(gas::tag_aus(2022, 1, 1), gas::tag_aus(2022, 2, 1), "800", "900");
         },
         {Art::eingefuegt, 4, 1}},
        {"the same dates again take new values",
         [](TestSitzung& t) { return t.periode(kFeb, kMaerz, "1100", "1170"); },
         {Art::ersetzt, 0, 1}},
        {"twins take the new values together",
         [](TestSitzung& t) { return t.periode(kJan, kFeb, "1000", "1120"); },
         {Art::ersetzt, 1, 2}},
        {"a removal",
         [](TestSitzung& t) { return t.s.entfernen(kJan, kFeb); },
         {Art::entfernt, 1, 1}},
        {"removing the last period of a year",
         [](TestSitzung& t) {
             return t.s.entfernen(gas::tag_aus(2023, 1, 1), gas::tag_aus(2023, 2, 1));
         },
         {Art::entfernt, 3, 1}},
        {"removing what is not there", [](TestSitzung& t) { return t.s.entfernen(1, 2); }, {}},
        {"a payment typed",
         [](TestSitzung& t) { return t.s.abschlagGetippt("80"); },
         {Art::abschlag, 0, 0}},
        {"a payment refused", [](TestSitzung& t) { return t.s.abschlagGetippt("-1"); }, {}},
        {"a reading typed", [](TestSitzung& t) { return t.s.standGetippt(Seite::neu, "7"); }, {}},
        {"a refused add", [](TestSitzung& t) { return t.periode(kFeb, kJan, "1000", "1100"); }, {}},
        {"undo",
         [](TestSitzung& t) {
             // The removal only supplies a step to undo. Its own report is dropped, and the case
             // judges the one from appUndo.
             t.s.entfernen(kFeb, kMaerz);
             return t.s.appUndo();
         },
         {Art::alles, 0, 0}},
        {"redo",
         [](TestSitzung& t) {
             t.s.entfernen(kFeb, kMaerz);
             t.s.appUndo();
             return t.s.appRedo();
         },
         {Art::alles, 0, 0}},
        {"a language switch rewrites every text",
         [](TestSitzung& t) { return t.s.spracheGewaehlt("de"); },
         {Art::alles, 0, 0}},
        {"a currency switch rewrites every amount",
         [](TestSitzung& t) { return t.s.waehrungGewaehlt("SEK"); },
         {Art::alles, 0, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TestSitzung t("en", "EUR", kVierPerioden);
        // The twins must survive loading as two entries, or the expected indexes behind them would
        // be off by one.
        ASSERT_EQ(t.d()._verlauf.size(), 4u);
        const Bericht b = f.tun(t);
        EXPECT_EQ(b.verlauf.art, f.erwartet.art);
        EXPECT_EQ(b.verlauf.index, f.erwartet.index);
        EXPECT_EQ(b.verlauf.anzahl, f.erwartet.anzahl);
        // A change of the periods always asks for the list; a payment asks for nothing else.
        if (b.verlauf.art != Art::nichts) {
            // teile is a set of flags, so other parts may be asked for along with the list here.
            // The payment check below compares the whole value instead.
            EXPECT_TRUE(b.teile & Bericht::kVerlauf);
        }
        if (b.verlauf.art == Art::abschlag) {
            EXPECT_EQ(b.teile, unsigned(Bericht::kVerlauf));
        }
    }
}

// A copy of the history kept up to date from the reports alone matches the session's after
// every step of a long mixed sequence: adds, updates of the same dates, removals, payments,
// undo and redo.
TEST(Verlaufsaenderung, AListFollowingOnlyTheReportsStaysEqualToTheHistory) {
    // The session's history and the copy both start empty, which the comparison after each step
    // builds on.
    TestSitzung t;
    std::vector<Eintrag> kopie;
    // The fixed seed makes a build repeat the same sequence, so a failing schritt can be reached
    // again.
    std::mt19937 zufall(15);
    const auto wuerfel = [&](int n) {
        return static_cast<int>(zufall() % static_cast<unsigned>(n));
    };
    const int anfang = gas::tag_aus(2021, 1, 1);
    int schritte_mit_aenderung = 0;
    for (int schritt = 0; schritt < 600; ++schritt) {
        SCOPED_TRACE(schritt);
        // Two seconds exceed the merge window, so even two payments typed in a row are separate
        // steps for undo.
        t.jetzt += 2; // no keystrokes merge
        Bericht b;
        switch (wuerfel(8)) {
        case 0:
        case 1:
        case 2: { // few distinct dates, so updates and new years happen often
            // The 60 starts lie 20 days apart and the lengths are 10, 15 or 20 days, which gives
            // 180 possible date pairs from 2021 into 2024. The end reading is at least 1001,
            // always above the start reading of 1000.
            const int von = anfang + 20 * wuerfel(60);
            // Only the report of the Add comes back from periode. Those of the two dates and two
            // readings are lost, so the copy stays equal only as long as these inputs leave the
            // saved periods alone.
            b = t.periode(von, von + 10 + 5 * wuerfel(3), "1000",
                          std::to_string(1001 + wuerfel(400)));
            break;
        }
        case 3:
        case 4:
            if (!t.d()._verlauf.empty()) {
                // The entry is copied, so e does not depend on the list that the removal changes.
                const Eintrag e = t.d()._verlauf[static_cast<std::size_t>(
                    wuerfel(static_cast<int>(t.d()._verlauf.size())))];
                b = t.s.entfernen(e.von, e.bis);
            }
            break;
        case 5:
            b = t.s.abschlagGetippt(std::to_string(wuerfel(200)));
            break;
        case 6:
            b = t.s.appUndo();
            break;
        case 7:
            b = t.s.appRedo();
            break;
        }
        // The list as it is now: a change may have replaced the one shared with undo.
        const auto& liste = t.d()._verlauf.liste();
        const Verlaufsaenderung& a = b.verlauf;
        switch (a.art) {
        case Art::nichts:
        case Art::abschlag:
            break;
        case Art::eingefuegt:
            // The new entry is read from the session's list, where it already stands at this
            // index. In the copy the same index is the place to insert before; with four entries,
            // index 4 appends.
            ASSERT_LT(a.index, liste.size());
            kopie.insert(kopie.begin() + static_cast<std::ptrdiff_t>(a.index), liste[a.index]);
            break;
        case Art::ersetzt:
            // A replacement moves nothing, so the range must already exist in the copy, and index
            // i means the same entry in both lists.
            ASSERT_LE(a.index + a.anzahl, kopie.size());
            for (std::size_t i = a.index; i < a.index + a.anzahl; ++i) {
                EXPECT_EQ(kopie[i].von, liste[i].von) << "a replacement keeps the dates";
                EXPECT_EQ(kopie[i].bis, liste[i].bis);
                kopie[i] = liste[i];
            }
            break;
        case Art::entfernt:
            // The bound is the copy's size because the session's list is already one shorter:
            // removing the last of four reports index 3 while liste holds three entries.
            ASSERT_LT(a.index, kopie.size());
            kopie.erase(kopie.begin() + static_cast<std::ptrdiff_t>(a.index));
            break;
        case Art::alles:
            kopie = liste;
            break;
        }
        // Taking over the whole list makes the copy equal whatever the report says, so only
        // insertions, replacements and removals count towards the minimum of 200 below.
        if (a.art != Art::nichts && a.art != Art::abschlag && a.art != Art::alles)
            ++schritte_mit_aenderung;
        // This has to stop the test at the first difference, since later indexes would be applied
        // to a copy that no longer matches.
        ASSERT_EQ(kopie, liste);
    }
    EXPECT_GT(schritte_mit_aenderung, 200) << "the sequence exercises the reports";
}

} // namespace
