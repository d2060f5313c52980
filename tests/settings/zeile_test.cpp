// The period line of a saved period: accepted shapes, unreadable lines, the written form.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/kalender.h"
#include "settings/zeile.h"

namespace {

// All 17 fields: dates, readings, energy and amounts in the first seven, the tariff in fields 8 to
// 16, the abschlag in field 17. Most cases below change one field of this line, so it must stay
// valid itself.
const std::string kVoll =
    "2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07;13.9;8.78;19;11.55;0.9622;365;1;1;1;0";
// The first seven fields of kVoll. The written form is compared with it once mit_tarif is off, so
// both constants must change together.
const std::string kOhneTarif = "2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07";

// Splits at every semicolon and keeps empty fields: a;;b gives three fields, a semicolon at the
// end adds an empty one, and an empty line gives one empty field.
std::vector<std::string> felder(const std::string& zeile) {
    std::vector<std::string> f;
    std::size_t pos = 0;
    while (true) {
        const std::size_t s = zeile.find(';', pos);
        // Without a further semicolon, npos as the count takes the rest of the line.
        f.push_back(zeile.substr(pos, s == std::string::npos ? s : s - pos));
        if (s == std::string::npos) return f;
        pos = s + 1;
    }
}

// Joins the first n fields, which is how the shortened lines are made. n must not exceed the
// number of fields, as nothing checks it.
std::string verbinden(const std::vector<std::string>& f, std::size_t n) {
    std::string z;
    for (std::size_t i = 0; i < n; ++i) z += (i ? ";" : "") + f[i];
    return z;
}

// kVoll with fields (1-based) replaced.
std::string mit_feldern(std::initializer_list<std::pair<int, std::string>> neu) {
    auto f = felder(kVoll);
    // Numbers run from 1 to 17 and are not checked. Several fields can be replaced at once because
    // the limit of field 9 depends on field 16.
    for (const auto& [nr, wert] : neu) f[static_cast<std::size_t>(nr - 1)] = wert;
    return verbinden(f, f.size());
}

std::string mit_feld(int nr, const std::string& wert) {
    return mit_feldern({{nr, wert}});
}

TEST(ZeileLesen, VolleZeile) {
    Eintrag e;
    ASSERT_TRUE(zeile_lesen(kVoll, e));
    EXPECT_EQ(e.von, gas::tag_aus(2023, 1, 1));
    EXPECT_EQ(e.bis, gas::tag_aus(2024, 1, 1));
    EXPECT_EQ(e.stand_von, 4000);
    EXPECT_EQ(e.stand_bis, 5000);
    EXPECT_EQ(e.kwh, 11113);
    EXPECT_EQ(e.netto, 1386.61);
    EXPECT_EQ(e.brutto, 1650.07);
    EXPECT_TRUE(e.mit_tarif);
    // The numbers are compared exactly: the literal and the text in the line must both give the
    // nearest double.
    const gas::Tarif t{13.9, 8.78, 19, 11.55, 0.9622, 365, true, true, true};
    EXPECT_EQ(e.tarif, t);
    EXPECT_EQ(e.abschlag, 0);
    // The names have keys of their own in the file and are no part of the line, so reading a line
    // leaves them empty.
    EXPECT_EQ(e.anbieter, "");
}

TEST(ZeileLesen, SiebenFelderOhneTarif) {
    Eintrag e;
    // A value left from before must not survive: a successful read replaces the whole entry, not
    // just the fields the line has.
    e.anbieter = "vorher";
    ASSERT_TRUE(zeile_lesen(kOhneTarif, e));
    EXPECT_FALSE(e.mit_tarif);
    EXPECT_EQ(e.tarif, gas::Tarif{});
    EXPECT_EQ(e.anbieter, "");
    EXPECT_EQ(e.tarifname, "");
    EXPECT_EQ(e.abschlag, 0);
}

// Fields 16 and 17 may be missing. Without field 16 the standing charge counts as yearly, without
// field 17 the abschlag is 0.
TEST(ZeileLesen, KuerzereTarifzeilen) {
    const auto f = felder(kVoll);
    Eintrag e15, e16;
    ASSERT_TRUE(zeile_lesen(verbinden(f, 15), e15));
    EXPECT_TRUE(e15.mit_tarif);
    EXPECT_FALSE(e15.tarif.grundpreis_monat);
    EXPECT_EQ(e15.abschlag, 0);
    ASSERT_TRUE(zeile_lesen(verbinden(f, 16), e16));
    EXPECT_TRUE(e16.tarif.grundpreis_monat);
    Eintrag e17;
    ASSERT_TRUE(zeile_lesen(mit_feld(17, "45.5"), e17));
    EXPECT_EQ(e17.abschlag, 45.5);
}

TEST(ZeileLesen, Feldformen) {
    struct Fall {
        const char* name;
        std::string zeile;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*pruefen)(const Eintrag&);
    };
    // Shapes and limits that must be accepted. The bounds themselves count as valid, so each limit
    // here has a partner just beyond it among the refused lines where one is tested. A switch is
    // on for exactly 1: true, 2 and an empty field read as off and do not make the line
    // unreadable. Days are cut, not rounded, so 365.9 gives 365.
    const Fall faelle[] = {
        {"punktdatum", mit_feld(1, "1.1.23"),
         [](const Eintrag& e) { return e.von == gas::tag_aus(2023, 1, 1); }},
        {"gleiche_tage", mit_feld(2, "2023-01-01"),
         [](const Eintrag& e) { return e.bis == e.von; }},
        {"tage_abgeschnitten", mit_feld(13, "365.9"),
         [](const Eintrag& e) { return e.tarif.tage_jahr == 365; }},
        {"wort_true_ist_falsch", mit_feld(14, "true"),
         [](const Eintrag& e) { return !e.tarif.preise_brutto; }},
        {"nur_eins_ist_wahr", mit_feld(15, "2"),
         [](const Eintrag& e) { return !e.tarif.kwh_runden; }},
        {"leerer_schalter", mit_feld(16, ""),
         [](const Eintrag& e) { return !e.tarif.grundpreis_monat; }},
        {"negative_kwh", mit_feld(5, "-1000000000"),
         [](const Eintrag& e) { return e.kwh == -1e9; }},
        {"blanks_vor_zahl", mit_feld(3, "  4000"),
         [](const Eintrag& e) { return e.stand_von == 4000; }},
        {"brennwert_untergrenze", mit_feld(11, "0.001"),
         [](const Eintrag& e) { return e.tarif.brennwert == 0.001; }},
        // The largest the window produces: the whole meter range at calorific value 100 and
        // correction factor 10, priced at 1000 ct/kWh plus a standing charge over 300 years.
        {"kwh_des_ganzen_zaehlers", mit_feld(5, "99999999000"),
         [](const Eintrag& e) { return e.kwh == 99999999000; }},
        {"kwh_grenze", mit_feld(5, "-100000000000"),
         [](const Eintrag& e) { return e.kwh == -1e11; }},
        {"netto_grenze", mit_feld(6, "10000000000000"),
         [](const Eintrag& e) { return e.netto == 1e13; }},
        {"brutto_mit_cent", mit_feld(7, "2263848780000.01"),
         [](const Eintrag& e) { return e.brutto == 2263848780000.01; }},
        // Switching 100,000 a month to a year gives 1,200,000.
        {"grundpreis_jahr_nach_umschalten", mit_feldern({{9, "1200000"}, {16, "0"}}),
         [](const Eintrag& e) { return e.tarif.grundpreis_jahr == 1200000; }},
        {"grundpreis_monat_grenze", mit_feldern({{9, "100000"}, {16, "1"}}),
         [](const Eintrag& e) { return e.tarif.grundpreis_jahr == 100000; }},
        {"zahl_mit_vielen_stellen", mit_feld(4, "12345678.12345678"),
         [](const Eintrag& e) { return e.stand_bis == 12345678.12345678; }},
    };
    for (const Fall& f : faelle) {
        Eintrag e;
        ASSERT_TRUE(zeile_lesen(f.zeile, e)) << f.name;
        EXPECT_TRUE(f.pruefen(e)) << f.name;
    }
}

TEST(ZeileLesen, Unlesbar) {
    const auto f = felder(kVoll);
    // One defect per line, so a case cannot pass because of another fault. The field with 41 bytes
    // has the valid value 4000 behind 37 zeros and fails by length alone. A semicolon at the end
    // adds an empty field, which turns 17 fields into 18 and 7 into 8. The yearly price of 1200001
    // with 15 fields is beyond even the wider yearly limit.
    std::vector<std::pair<std::string, std::string>> faelle = {
        {"leer", ""},
        {"ende_vor_anfang", mit_feld(2, "2022-12-31")},
        {"datum_ungueltig", mit_feld(1, "2023-02-29")},
        {"achtzehn_felder", kVoll + ";0"},
        {"semikolon_am_ende", kVoll + ";"},
        {"neunzehn_felder", kVoll + ";0;0"},
        {"sieben_mit_semikolon_am_ende", kOhneTarif + ";"},
        {"feld_mit_41_bytes", mit_feld(3, std::string(37, '0') + "4000")},
        {"leeres_zahlenfeld", mit_feld(4, "")},
        {"stand_negativ", mit_feld(3, "-1")},
        {"stand_zu_gross", mit_feld(4, "100000000")},
        {"kwh_zu_gross", mit_feld(5, "100000000001")},
        {"netto_zu_gross", mit_feld(6, "10000000000000.01")},
        {"brutto_zu_klein", mit_feld(7, "-10000000000001")},
        {"grundpreis_jahr_zu_gross", mit_feldern({{9, "1200000.01"}, {16, "0"}})},
        {"grundpreis_monat_zu_gross", mit_feldern({{9, "100000.01"}, {16, "1"}})},
        {"grundpreis_ohne_monatsfeld_ist_jahr", verbinden(felder(mit_feld(9, "1200001")), 15)},
        {"netto_unendlich", mit_feld(6, "inf")},
        {"brutto_nan", mit_feld(7, "nan")},
        {"arbeitspreis_zu_gross", mit_feld(8, "1000.5")},
        {"grundpreis_negativ", mit_feld(9, "-8")},
        {"ust_zu_gross", mit_feld(10, "101")},
        {"brennwert_zu_klein", mit_feld(11, "0.0009")},
        {"zustandszahl_zu_gross", mit_feld(12, "10.5")},
        {"tage_null", mit_feld(13, "0")},
        {"tage_zu_viele", mit_feld(13, "367")},
        {"abschlag_zu_gross", mit_feld(17, "100001")},
        {"abschlag_dezimalkomma", mit_feld(17, "4,5")},
        {"zahl_mit_blank_danach", mit_feld(3, "4000 ")},
    };
    // A tariff is complete or absent: 7 fields and 15 to 17 are accepted, every count between them
    // is refused.
    for (std::size_t n = 8; n <= 14; ++n)
        faelle.emplace_back(std::to_string(n) + "_felder", verbinden(f, n));
    for (const auto& [name, zeile] : faelle) {
        Eintrag e;
        // A marker that must still be there afterwards: a refused line leaves the entry as it was.
        e.kwh = 99;
        EXPECT_FALSE(zeile_lesen(zeile, e)) << name;
        EXPECT_EQ(e.kwh, 99) << name;
    }
}

TEST(ZeileSchreiben, SiebenOderSiebzehnFelder) {
    Eintrag e;
    ASSERT_TRUE(zeile_lesen(kVoll, e));
    EXPECT_EQ(zeile_schreiben(e), kVoll);
    // The flag alone decides the length. The tariff values are still in the entry, yet they are
    // not written.
    e.mit_tarif = false;
    EXPECT_EQ(zeile_schreiben(e), kOhneTarif);

    // mit_tarif is left at its default, and the 17 fields expected below rely on that default
    // being true.
    Eintrag g;
    g.von = gas::tag_aus(2024, 2, 1);
    g.bis = gas::tag_aus(2024, 2, 29);
    g.stand_von = 0.1 + 0.2;
    g.stand_bis = 1234.56789012345;
    // A default stream or printf with %g would write this as -1e-07; the line has to carry it in
    // fixed form.
    g.kwh = -0.0000001;
    g.netto = 1e9;
    g.brutto = 2.675;
    g.tarif = {12.345, 100, 7, 10.2, 0.95, 360, false, true, false};
    g.abschlag = 45.5;
    // Every number with the digits it needs to read back exactly, none in exponent form.
    EXPECT_EQ(zeile_schreiben(g),
              "2024-02-01;2024-02-29;0.30000000000000004;1234.56789012345;-0.0000001;1000000000;"
              "2.675;12.345;100;7;10.2;0.95;360;0;1;0;45.5");
    Eintrag wieder;
    // Reading the written line must give an equal entry. That holds here because the names, which
    // the line does not carry, are empty in g.
    ASSERT_TRUE(zeile_lesen(zeile_schreiben(g), wieder));
    EXPECT_EQ(wieder, g);
}

} // namespace
