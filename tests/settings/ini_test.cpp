// The settings document: line syntax, damaged verdicts, escaping and the written text.
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "settings/ini.h"
#include "tests/settings/einstellungen_hilfen.h"

namespace {

using namespace std::string_literals;
using Abschnitte = std::vector<std::pair<std::string, Ini::Eintraege>>;

// The document in creation order, for comparison with a table row.
Abschnitte inhalt(const Ini& ini) {
    Abschnitte a;
    // The order comes from reihenfolge() and the contents from abschnitte(). at() throws when the
    // order names a section without contents, so a test cannot pass over that mismatch; the
    // opposite one shows only in the size check of GibtDasDokument.
    for (const std::string& name : ini.reihenfolge())
        a.emplace_back(name, ini.abschnitte().at(name));
    return a;
}

// One row of the reading table. The name becomes part of the test's name, so it must be unique and
// use letters, digits and underscores only.
struct Lesefall {
    const char* name;
    std::string text;
    Abschnitte erwartet;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
    // instead of a dump of the struct.
    friend void PrintTo(const Lesefall& f, std::ostream* os) { *os << f.name; }
};

class Lesen : public ::testing::TestWithParam<Lesefall> {};

TEST_P(Lesen, GibtDasDokument) {
    Ini ini;
    ASSERT_TRUE(ini_lesen(GetParam().text, ini));
    EXPECT_EQ(inhalt(ini), GetParam().erwartet);
    // A section that has contents but is absent from the order would not appear in inhalt(), so
    // the sizes are compared as well.
    EXPECT_EQ(ini.abschnitte().size(), ini.reihenfolge().size());
}

// Each row pairs a text with the sections and keys in the order they must come back. A repeated
// key keeps its first place but takes the last value: x=1, y=0, x=2 gives x=2, then y=0. One
// carriage return belongs to the line end, so "k=1\r\r\n" yields "1\r". The row with NUL bytes
// needs the s suffix, because a plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Zeilen, Lesen,
    ::testing::Values(
        Lesefall{"leer", "", {}},
        Lesefall{"nur_kommentare_und_blanks", "# x\n  \t\n\n\t# y=1\n", {}},
        Lesefall{"blanks_nach_dem_wert_bleiben",
                 "[tarif]\nanbieter = Stadtwerke  \n",
                 {{"tarif", {{"anbieter", "Stadtwerke  "}}}}},
        Lesefall{"blanks_und_tabs_vor_schluessel_und_wert",
                 "[t]\n \t k\t = \t v\n",
                 {{"t", {{"k", "v"}}}}},
        Lesefall{"weitere_gleichheitszeichen_gehoeren_zum_wert",
                 "[t]\nk==a=b\n",
                 {{"t", {{"k", "=a=b"}}}}},
        Lesefall{"leerer_schluessel", "[t]\n=x\n", {{"t", {{"", "x"}}}}},
        Lesefall{"semikolon_ist_kein_kommentar", "[t]\n; note=x\n", {{"t", {{"; note", "x"}}}}},
        Lesefall{"text_nach_der_klammer_zaehlt_nicht",
                 "[tarif] trailing words\nk=1\n",
                 {{"tarif", {{"k", "1"}}}}},
        Lesefall{"namen_werden_nicht_gekuerzt",
                 "[ tarif ]\nk=1\n[tarif]\nk=2\n",
                 {{" tarif ", {{"k", "1"}}}, {"tarif", {{"k", "2"}}}}},
        Lesefall{
            "gross_und_klein_verschieden", "[T]\nK=1\nk=2\n", {{"T", {{"K", "1"}, {"k", "2"}}}}},
        Lesefall{"wiederholter_schluessel_ueberschreibt_an_erster_stelle",
                 "[t]\nx=1\ny=0\nx=2\n",
                 {{"t", {{"x", "2"}, {"y", "0"}}}}},
        Lesefall{"wiederholter_abschnitt_setzt_fort",
                 "[a]\nk=1\n[b]\n[a]\nm=2\n",
                 {{"a", {{"k", "1"}, {"m", "2"}}}, {"b", {}}}},
        Lesefall{"leerer_abschnittsname_ohne_schluessel",
                 "[]\n[a]\nk=1\n",
                 {{"", {}}, {"a", {{"k", "1"}}}}},
        Lesefall{"letzte_zeile_ohne_zeilenende", "[a]\nk=1", {{"a", {{"k", "1"}}}}},
        Lesefall{"nur_ein_wagenruecklauf_wird_entfernt",
                 "[a]\nk=1\r\r\nm=\r\n\r\n",
                 {{"a", {{"k", "1\r"}, {"m", ""}}}}},
        Lesefall{"bytes_ueber_7f_und_nul_sind_gewoehnlich",
                 "[\xc3\xa4]\nk\0=\xff\0"s,
                 {{"\xc3\xa4", {{"k\0"s, "\xff\0"s}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lesen, CrLfWieLf) {
    const std::string lf = einstellungen_test::fixture("beispiel.ini");
    Ini a, b;
    ASSERT_TRUE(ini_lesen(lf, a));
    ASSERT_TRUE(ini_lesen(einstellungen_test::fixture("crlf.ini"), b));
    EXPECT_EQ(a, b);
    // Two empty documents would also be equal, so the section names are pinned to show that the
    // fixture was really read.
    EXPECT_EQ(a.reihenfolge(),
              (std::vector<std::string>{"allgemein", "tarif", "zaehler", "verlauf", "fenster"}));
}

// Five damaged texts come from fixtures and three are written inline. In "\r\r\n" one carriage
// return goes with the line end and the other is left over, which makes the line neither blank nor
// a key.
TEST(Lesen, BeschaedigtLaesstDasZielUnberuehrt) {
    const std::pair<const char*, std::string> faelle[] = {
        {"unclosed_section.ini", einstellungen_test::fixture("unclosed_section.ini")},
        {"line_without_equals.ini", einstellungen_test::fixture("line_without_equals.ini")},
        {"key_before_section.ini", einstellungen_test::fixture("key_before_section.ini")},
        {"key_after_empty_header.ini", einstellungen_test::fixture("key_after_empty_header.ini")},
        {"bom.ini", einstellungen_test::fixture("bom.ini")},
        {"klammer_nur_vor_der_oeffnenden", "[a]\n]b[\n"},
        {"zwei_wagenruecklaeufe_allein", "[a]\n\r\r\n"},
        {"einrueckung_vor_offener_klammer", "[a]\n  [b\n"},
    };
    for (const auto& [name, text] : faelle) {
        Ini ini;
        // The target already holds an entry, so the comparison with the copy below catches a
        // reader that clears or partly fills it before it reports the damage.
        ini.setze("vorher", "k", "v");
        const Ini vorher = ini;
        EXPECT_FALSE(ini_lesen(text, ini)) << name;
        EXPECT_EQ(ini, vorher) << name;
    }
}

TEST(Dokument, SetzeRohBehaeltDiePosition) {
    Ini ini;
    ini.setze_roh("b", "x", "1");
    ini.setze_roh("a", "y", "2");
    ini.setze_roh("b", "z", "3");
    ini.setze_roh("b", "x", "4");
    // Overwriting x keeps it ahead of z, and adding to b later does not move b behind a.
    EXPECT_EQ(inhalt(ini), (Abschnitte{{"b", {{"x", "4"}, {"z", "3"}}}, {"a", {{"y", "2"}}}}));
    ASSERT_NE(ini.roh("b", "x"), nullptr);
    EXPECT_EQ(*ini.roh("b", "x"), "4");
    // A missing key and a missing section both give a null pointer, and section names are
    // case-sensitive.
    EXPECT_EQ(ini.roh("b", "y"), nullptr);
    EXPECT_EQ(ini.roh("c", "x"), nullptr);
    EXPECT_EQ(ini.roh("B", "x"), nullptr);
}

TEST(Dokument, VieleSchluesselBleibenAuffindbar) {
    // The size of a full history section; every lookup must find the last value at its place.
    Ini ini;
    // The last digit tells the round: z7 is first 70, then 71. The second round must replace
    // values in place, so the size stays 15000 and each key keeps its index.
    for (int runde = 0; runde < 2; ++runde)
        for (int i = 0; i < 15000; ++i)
            ini.setze_roh("verlauf", "z" + std::to_string(i), std::to_string(i * 10 + runde));
    const auto& eintraege = ini.abschnitte().at("verlauf");
    ASSERT_EQ(eintraege.size(), 15000u);
    for (int i = 0; i < 15000; ++i) {
        const std::string k = "z" + std::to_string(i);
        ASSERT_EQ(eintraege[static_cast<std::size_t>(i)].first, k);
        const std::string* w = ini.roh("verlauf", k);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(*w, std::to_string(i * 10 + 1));
    }
    // Copies and moves are independent documents.
    Ini kopie = ini;
    // Writing to the copy must leave the source alone. This would fail if both shared their
    // entries or if the copy's lookup still led into the source.
    kopie.setze_roh("verlauf", "z7", "neu");
    EXPECT_EQ(*kopie.roh("verlauf", "z7"), "neu");
    EXPECT_EQ(*ini.roh("verlauf", "z7"), "71");
    Ini zuweisung;
    zuweisung.setze_roh("anders", "k", "v");
    // Assignment replaces the whole document, so the section "anders" is gone afterwards, and a
    // later write to the source does not reach the target.
    zuweisung = kopie;
    kopie.setze_roh("verlauf", "z7", "wieder");
    EXPECT_EQ(*zuweisung.roh("verlauf", "z7"), "neu");
    EXPECT_EQ(zuweisung.roh("anders", "k"), nullptr);
    const Ini bewegt = std::move(kopie);
    EXPECT_EQ(*bewegt.roh("verlauf", "z7"), "wieder");
    EXPECT_EQ(*bewegt.roh("verlauf", "z14999"), "149991");
}

// The reader skips blanks before a value but keeps those after it, so only the first leading space
// is written as \s: two spaces become \s and a plain space. A backslash is doubled, otherwise the
// text \s would come back as a space.
TEST(Escapen, Tabelle) {
    const std::pair<std::string, std::string> faelle[] = {
        {"", ""},
        {" Stadtwerke", "\\sStadtwerke"},
        {"Stadt werke ", "Stadt werke "},
        {"  zwei", "\\s zwei"},
        {"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e"},
        {"\t", "\\t"},
        {"\\s", "\\\\s"},
        {"M\xc3\xbcller \xf0\x9f\x94\xa5", "M\xc3\xbcller \xf0\x9f\x94\xa5"},
    };
    for (const auto& [wert, roh] : faelle) {
        EXPECT_EQ(escapen(wert), roh) << wert;
        EXPECT_EQ(unescapen(roh), wert) << roh;
    }
}

TEST(Unescapen, UnbekannteFolgenBleiben) {
    EXPECT_EQ(unescapen("a\\qb"), "a\\qb");
    EXPECT_EQ(unescapen("ende\\"), "ende\\");
    EXPECT_EQ(unescapen("\\"), "\\");
    // The input is a doubled backslash, \s and \n, read from left to right, which gives a
    // backslash, a space and a line feed.
    EXPECT_EQ(unescapen("\\\\\\s\\n"), "\\ \n");
    EXPECT_EQ(unescapen("\\S\\T"), "\\S\\T");
}

TEST(Escapen, JederWertUeberstehtDieDatei) {
    // Random byte strings, weighted towards the bytes that need care.
    std::mt19937 zufall(42);
    // About two of three bytes are drawn from this set, the others from all 256 values. The fixed
    // seed makes a failing round repeatable.
    const std::string heikel = " \t\n\r\\stnr=[]#;\x7f\xc3\xa4";
    for (int runde = 0; runde < 3000; ++runde) {
        std::string wert;
        const int laenge = static_cast<int>(zufall() % 12);
        for (int i = 0; i < laenge; ++i)
            wert +=
                zufall() % 3 ? heikel[zufall() % heikel.size()] : static_cast<char>(zufall() % 256);
        Ini ini;
        // setze escapes the value, whereas setze_roh stores it as given. Without escaping, a line
        // feed in the value would split the line in the file.
        ini.setze("a", "k", wert);
        Ini gelesen;
        ASSERT_TRUE(ini_lesen(ini_text(ini), gelesen));
        const std::string* roh = gelesen.roh("a", "k");
        ASSERT_NE(roh, nullptr);
        EXPECT_EQ(unescapen(*roh), wert);
        // The stored form must also be the canonical one, so that reading and escaping a value
        // again does not change the file.
        EXPECT_EQ(escapen(unescapen(*roh)), *roh);
    }
}

TEST(Schreiben, AbschnitteDurchLeerzeilenGetrennt) {
    Ini ini;
    EXPECT_EQ(ini_text(ini), "");
    ini.setze_roh("a", "k", "1");
    ini.setze_roh("b", "x", "");
    ini.setze_roh("a", "m", " 2 ");
    // The late key m joins its section instead of opening a second one. The raw value " 2 " is
    // written with its leading space, which a reader would skip, so values that must keep it go
    // through setze.
    EXPECT_EQ(ini_text(ini), "[a]\nk=1\nm= 2 \n\n[b]\nx=\n");
    Ini zwei;
    ASSERT_TRUE(ini_lesen("[a]\nk=1\n[b]\n", zwei));
    EXPECT_EQ(ini_text(zwei), "[a]\nk=1\n\n[b]\n");
}

TEST(Schreiben, GelesenesKommtUnveraendertZurueck) {
    // Raw values are written as read, also one that ends with a carriage return.
    const std::string text = "[a]\nk=\\q\\\n\nl=x\r\r\n[b]\n#c\n[a]\nm=1\n";
    Ini ini;
    ASSERT_TRUE(ini_lesen(text, ini));
    ASSERT_EQ(*ini.roh("a", "l"), "x\r");
    Ini wieder;
    ASSERT_TRUE(ini_lesen(ini_text(ini), wieder));
    EXPECT_EQ(wieder, ini);
    // The reader takes one carriage return off each line, so the writer adds one after a value
    // that ends with its own: "x\r" is written as "x\r\r\n" and reads back the same. The comment
    // and the blank line inside the section are not kept, and the second [a] is merged into the
    // first.
    EXPECT_EQ(ini_text(ini), "[a]\nk=\\q\\\nl=x\r\r\nm=1\n\n[b]\n");
}

} // namespace
