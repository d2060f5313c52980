// Undo steps keep only what they changed in the history: walking back and forth through
// many mixed steps must still give exactly the states the user saw.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "session/ablesungen_csv.h"
#include "tests/session/sitzung_hilfen.h"

namespace {

// Everything a step may change, as the document shows it.
struct Zustand {
    gas::Tarif tarif;
    double abschlag = 0;
    std::string anbieter, tarifname;
    Zaehlerstand alt_stand, neu_stand;
    int alt_tag = 0, neu_tag = 0;
    Verlauf::Liste verlauf;

    explicit Zustand(const Daten& d)
        : tarif(d._tarif), abschlag(d._abschlag), anbieter(d._anbieter), tarifname(d._tarifname),
          alt_stand(d._alt_stand), neu_stand(d._neu_stand), alt_tag(d._alt_tag),
          neu_tag(d._neu_tag), verlauf(d._verlauf.liste()) {}
    bool operator==(const Zustand&) const = default;
};

// Random actions of every kind on 40 possible weeks, so that adds insert at every place,
// update the entry of the same dates and removes hit the first, last and middle entry.
// Each command is its own step (the clock moves past the merge window). The states after
// each recorded step are returned, the one before the first included.
std::vector<Zustand> zufaellige_schritte(TestSitzung& t, std::size_t schritte, unsigned saat) {
    std::mt19937 zufall(saat);
    const auto wuerfel = [&zufall](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(zufall);
    };
    const int start = gas::tag_aus(2020, 1, 1);
    std::vector<Zustand> zustaende{Zustand(t.d())};
    const auto merken = [&](const Bericht& b) {
        if (b.speichern) zustaende.emplace_back(t.d());
        t.jetzt += 2;
    };
    while (zustaende.size() <= schritte) {
        switch (wuerfel(6)) {
        case 0:
        case 1: { // the dates and readings of a week, then Add: new, or an update
            const int von = start + 7 * wuerfel(40);
            merken(t.s.datumSetzen(Seite::alt, von));
            merken(t.s.datumSetzen(Seite::neu, von + 7));
            merken(t.s.standGetippt(Seite::neu, std::to_string(200 + wuerfel(50))));
            merken(t.s.standGetippt(Seite::alt, std::to_string(100 + wuerfel(50))));
            merken(t.s.hinzufuegen());
            break;
        }
        case 2: {
            const Verlauf& v = t.d()._verlauf;
            if (v.empty()) break;
            const Eintrag& e = v[static_cast<std::size_t>(wuerfel(static_cast<int>(v.size())))];
            merken(t.s.entfernen(e.von, e.bis));
            break;
        }
        case 3:
            merken(t.s.standGetippt(wuerfel(2) ? Seite::alt : Seite::neu,
                                    wuerfel(4) ? std::to_string(wuerfel(1000)) : "12a"));
            break;
        case 4:
            merken(t.s.schalter(wuerfel(2), wuerfel(2), wuerfel(2)));
            break;
        case 5:
            merken(t.s.feldGetippt(TarifFeld::ust, std::to_string(wuerfel(30))));
            break;
        }
    }
    return zustaende;
}

TEST(UndoVerlauf, EveryStepOfAMixedRunIsReachedBackAndForth) {
    for (unsigned saat : {1u, 2u, 3u}) {
        SCOPED_TRACE(saat);
        TestSitzung t;
        const std::vector<Zustand> z = zufaellige_schritte(t, 190, saat);
        const std::size_t n = z.size() - 1;
        ASSERT_LE(n, Sitzung::kMaxSchritte);
        ASSERT_EQ(t.s.undo_schritte(), n);
        ASSERT_GT(z[n].verlauf.size(), 5u) << "the run must reach a history of some size";
        for (std::size_t i = n; i > 0; --i) {
            t.s.appUndo();
            ASSERT_TRUE(Zustand(t.d()) == z[i - 1]) << "after undo to step " << i - 1;
        }
        EXPECT_FALSE(t.s.undo_moeglich());
        for (std::size_t i = 1; i <= n; ++i) {
            t.s.appRedo();
            ASSERT_TRUE(Zustand(t.d()) == z[i]) << "after redo to step " << i;
        }
        EXPECT_FALSE(t.s.redo_moeglich());
    }
}

TEST(UndoVerlauf, TheOldestStepsGoWithTheirHistoryChanges) {
    TestSitzung t;
    const int start = gas::tag_aus(2020, 1, 1);
    t.s.standGetippt(Seite::alt, "100");
    t.s.standGetippt(Seite::neu, "150");
    std::vector<Zustand> z{Zustand(t.d())};
    // 100 periods, each with two date steps before its Add: 300 steps, so the first adds
    // leave the undo history while later ones stay in it.
    const auto merken = [&](const Bericht& b) {
        ASSERT_TRUE(b.speichern);
        z.emplace_back(t.d());
    };
    for (int i = 0; i < 100; ++i) {
        merken(t.s.datumSetzen(Seite::alt, start + 7 * i));
        merken(t.s.datumSetzen(Seite::neu, start + 7 * i + 7));
        merken(t.s.hinzufuegen());
    }
    ASSERT_EQ(t.s.undo_schritte(), Sitzung::kMaxSchritte);
    for (std::size_t i = 1; i <= Sitzung::kMaxSchritte; ++i) {
        t.s.appUndo();
        ASSERT_TRUE(Zustand(t.d()) == z[z.size() - 1 - i]) << "undo " << i;
    }
    EXPECT_FALSE(t.s.undo_moeglich());
    EXPECT_EQ(t.d()._verlauf.size(), 33u) << "the periods added before the oldest step stay";
    while (t.s.redo_moeglich()) t.s.appRedo();
    EXPECT_TRUE(Zustand(t.d()) == z.back());
}

TEST(UndoVerlauf, ANewStepAfterUndoDropsTheRedoneHistoryChanges) {
    TestSitzung t;
    const int a = gas::tag_aus(2024, 1, 1), b = gas::tag_aus(2024, 2, 1);
    ASSERT_TRUE(t.periode(a, b, "100", "150").angenommen);
    ASSERT_TRUE(t.periode(b, gas::tag_aus(2024, 3, 1), "150", "190").angenommen);
    ASSERT_EQ(t.d()._verlauf.size(), 2u);
    t.s.appUndo(); // the second period goes
    t.jetzt += 2;
    t.s.entfernen(a, b); // and the first, as a new step: redo is gone
    EXPECT_FALSE(t.s.redo_moeglich());
    EXPECT_TRUE(t.d()._verlauf.empty());
    t.s.appUndo();
    ASSERT_EQ(t.d()._verlauf.size(), 1u);
    EXPECT_EQ(t.d()._verlauf[0].von, a);
    EXPECT_EQ(t.d()._verlauf[0].stand_bis, 150);
}

TEST(UndoVerlauf, AnImportBetweenSavedPeriodsIsUndoneAndRedoneExactly) {
    TestSitzung t;
    const auto tag = [](int monat) { return gas::tag_aus(2023, monat, 1); };
    // Saved periods before, between and after what the import brings, two of them with the
    // import's dates and other readings.
    t.periode(tag(1), tag(2), "1000", "1090");
    t.periode(tag(3), tag(4), "1150", "1199");
    t.periode(tag(6), tag(7), "1500", "1540");
    t.periode(tag(9), tag(10), "1800", "1880");
    const Verlauf::Liste vorher = t.d()._verlauf.liste();
    const std::string text = "2023-01-01,1000\n2023-02-01,1100\n2023-03-01,1150\n2023-04-01,1200\n"
                             "2023-05-01,1300\n2023-08-01,1700\n2023-09-01,1800\n";
    t.jetzt += 2;
    ASSERT_TRUE(t.s.importieren(einlesen(text, erkennen(text)), tarifwahlen(t.d())[0]).angenommen);
    const Verlauf::Liste nachher = t.d()._verlauf.liste();
    ASSERT_EQ(nachher.size(), vorher.size() + 4) << "two replaced, four added";
    for (int runde = 0; runde < 2; ++runde) {
        t.s.appUndo();
        EXPECT_TRUE(t.d()._verlauf.liste() == vorher) << runde;
        t.s.appRedo();
        EXPECT_TRUE(t.d()._verlauf.liste() == nachher) << runde;
    }
}

} // namespace
