// The document's months: each saved period priced with its own tariff, the split saved but
// never undone.
#include "session/monate.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/kalender.h"
#include "tests/session/sitzung_hilfen.h"

namespace {

int tag(int j, int m, int t) {
    return gas::tag_aus(j, m, t);
}

// A period of an older file has no tariff: its costs count as energy charge.
TEST(Monatsperioden, PreisenJedenZeitraumMitSeinemTarif) {
    Eintrag mit;
    mit.von = tag(2024, 1, 15);
    mit.bis = tag(2024, 3, 10);
    mit.stand_von = 1500;
    mit.stand_bis = 2050;
    mit.tarif.arbeitspreis_ct = 10;
    mit.tarif.grundpreis_jahr = 120;
    mit.tarif.brennwert = 10;
    mit.tarif.zustandszahl = 1;
    Eintrag ohne = mit;
    ohne.mit_tarif = false;
    ohne.kwh = 4321;
    ohne.netto = 100.5;
    ohne.brutto = 119.6;
    const std::vector<gas::Periode> p = monats_perioden(Verlauf({mit, ohne}));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].von, tag(2024, 1, 16));
    EXPECT_EQ(p[0].bis, tag(2024, 3, 10));
    EXPECT_EQ(p[0].kwh, 5500);
    EXPECT_DOUBLE_EQ(p[0].arbeit, 550);
    EXPECT_DOUBLE_EQ(p[0].arbeit_ust, 104.5);
    EXPECT_DOUBLE_EQ(p[0].grund, 18.08);
    EXPECT_DOUBLE_EQ(p[0].grund_ust, 3.44);
    EXPECT_EQ(p[1].m3, 550);
    EXPECT_EQ(p[1].kwh, 4321);
    EXPECT_DOUBLE_EQ(p[1].arbeit, 100.5);
    EXPECT_DOUBLE_EQ(p[1].arbeit_ust, 19.1);
    EXPECT_EQ(p[1].grund, 0);
}

// Two periods priced by the session as Add saves them: the months add up to what the history
// shows, and the year follows the split the document holds.
TEST(Monatsbilanz, FolgtDemDokument) {
    TestSitzung t("en", "EUR",
                  "[tarif]\narbeitspreis_ct=10\ngrundpreis_jahr=120\n"
                  "preise_brutto=false\nbrennwert=10\nzustandszahl=1\n");
    ASSERT_TRUE(t.periode(tag(2024, 1, 15), tag(2024, 3, 10), "1500", "2050").etwas());
    ASSERT_TRUE(t.periode(tag(2023, 11, 1), tag(2024, 1, 15), "1000", "1500").etwas());
    ASSERT_EQ(t.d()._verlauf.size(), 2u);
    long long gesamt = 0;
    for (const Eintrag& e : t.d()._verlauf) gesamt += std::llround(e.brutto * 100);

    const gas::Monatsbilanz tage = monatsbilanz(t.d());
    long long brutto = 0;
    for (const gas::Monatswerte& m : tage.monate) brutto += m.brutto_ct();
    EXPECT_EQ(brutto, gesamt);
    EXPECT_EQ(tage.monate.size(), 5u); // November to March
    EXPECT_EQ(tage.monat(2024, 1)->tage, 31);

    const std::size_t schritte = t.s.undo_schritte();
    const Bericht b = t.s.aufteilungGewaehlt(gas::Aufteilung::heizbedarf);
    EXPECT_TRUE(b.speichern);
    EXPECT_EQ(t.s.undo_schritte(), schritte);
    EXPECT_FALSE(t.s.aufteilungGewaehlt(gas::Aufteilung::heizbedarf).etwas()) << "no change";
    const gas::Monatsbilanz heiz = monatsbilanz(t.d());
    // January weighs more by heating demand than by its days.
    EXPECT_GT(heiz.monat(2024, 1)->wh, tage.monat(2024, 1)->wh);
    EXPECT_EQ(heiz.jahr(2024)->brutto_ct() + heiz.jahr(2023)->brutto_ct(), gesamt);

    // The choice survives a save and an undo.
    t.s.appUndo();
    EXPECT_EQ(t.d()._aufteilung, gas::Aufteilung::heizbedarf);
    const Speicherbericht gespeichert = t.s.speichern();
    ASSERT_TRUE(gespeichert.gespeichert) << gespeichert.meldung;
    std::ifstream ein(t.pfad());
    const std::string text((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nmonatsaufteilung=heizbedarf\n"), std::string::npos);
}

} // namespace
