// Checks every language's catalogue table against English and the language's plural rule,
// reporting each problem with language and key so translators can fix it.
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "i18n/i18n_data.h"

namespace {

using i18n_data::ANZAHL;
using i18n_data::KEYS;
using i18n_data::VALUES_en;

// The %s/%d sequence of a text, e.g. "ssd"; %% is a literal percent sign.
std::string platzhalter(std::string_view t) {
    // The loop stops one character early because a placeholder needs two, so a percent sign at the
    // very end, as in "100 %", counts for nothing and an empty text gives "".
    std::string folge;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '%') continue;
        if (t[i + 1] == 's' || t[i + 1] == 'd') folge += t[i + 1];
        // Skipping the second character keeps "%%s" from being read as a literal percent sign
        // followed by the placeholder "%s". After an unknown pair only the percent sign is passed
        // over.
        if (t[i + 1] == 's' || t[i + 1] == 'd' || t[i + 1] == '%') ++i;
    }
    return folge;
}

// The search resumes one character after each hit, so overlapping hits would count too; teil must
// not be empty, or every position would match.
std::size_t anzahl(std::string_view t, std::string_view teil) {
    std::size_t n = 0;
    for (auto pos = t.find(teil); pos != std::string_view::npos; pos = t.find(teil, pos + 1)) ++n;
    return n;
}

// Lower case for the letters of the catalogue's scripts: Latin with its European
// accents, Greek and Cyrillic. std::towlower would depend on the process locale.
char32_t klein(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    // In this block capitals are even and their small letters are the next odd number, so setting
    // the lowest bit maps both to the small one: Ć 0x106 and ć 0x107 give 0x107.
    if (c >= 0x100 && c <= 0x137) return c | 1;
    // Here the pairs start on an odd number instead, so c \| 1 would leave capitals unchanged: Ĺ
    // 0x139 must become 0x13A.
    if (c >= 0x139 && c <= 0x148) return c % 2 == 1 ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return c % 2 == 1 ? c + 1 : c;
    if (c >= 0x218 && c <= 0x21B) return c | 1; // Ș Ț
    // The accented Greek capitals lie outside this even shift, hence the separate offsets below,
    // such as Έ 0x388 + 37 = 0x3AD.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// The code point after the first "_", or 0 when there is none.
char32_t mnemonik(std::string_view t) {
    const auto pos = t.find('_');
    if (pos == std::string_view::npos || pos + 1 >= t.size()) return 0;
    // The bytes must be unsigned, or those from 0x80 up could turn negative and spoil the
    // comparisons with the lead-byte limits.
    const auto* p = reinterpret_cast<const unsigned char*>(t.data()) + pos + 1;
    const std::size_t rest = t.size() - pos - 1;
    char32_t c = p[0];
    std::size_t laenge = 1;
    if (c >= 0xF0)
        c &= 0x07, laenge = 4;
    else if (c >= 0xE0)
        c &= 0x0F, laenge = 3;
    else if (c >= 0xC0)
        c &= 0x1F, laenge = 2;
    // A sequence cut off by the end of the text yields the replacement character instead of
    // reading past the view.
    if (laenge > rest) return 0xFFFD;
    // Each following byte adds six bits: Ć is C4 86, so 4 shifted by six is 0x100, and with 6 it
    // is 0x106, which klein turns into 0x107.
    for (std::size_t i = 1; i < laenge; ++i) c = (c << 6) | (p[i] & 0x3F);
    return klein(c);
}

// The mnemonic as written, in its original case, for use in reports. It needs a "_" with a
// character after it, which the caller ensures by first getting a nonzero result from mnemonik.
std::string als_utf8(std::string_view t) {
    const auto pos = t.find('_');
    std::size_t ende = pos + 2;
    while (ende < t.size() && (static_cast<unsigned char>(t[ende]) & 0xC0) == 0x80) ++ende;
    return std::string(t.substr(pos + 1, ende - pos - 1));
}

// The index found here is valid in KEYS, VALUES_en and each language's table alike, since all run
// in the same order. An unknown key gives -1, which must not be used as an index.
int nr(const char* key) {
    for (std::size_t i = 0; i < ANZAHL; ++i)
        if (std::strcmp(KEYS[i], key) == 0) return static_cast<int>(i);
    return -1;
}

// The English text a key's text is compared with: for a plural variant, the base key's.
int vergleichs_nr(std::size_t k) {
    const std::string_view key = KEYS[k];
    const auto at = key.find('@');
    if (at == std::string_view::npos) return static_cast<int>(k);
    // The copy into a string is needed because nr compares with strcmp, and the cut view has no
    // terminating zero: "period.days@few" continues after "period.days".
    return nr(std::string(key.substr(0, at)).c_str());
}

// Every problem of one language's table, each naming the language and the key.
std::vector<std::string> probleme(const std::string& code, const i18n_data::Text* werte) {
    std::vector<std::string> liste;
    std::set<std::string> kategorien;
    // The categories in use are found by trying the rule, not from a list. Up to 200 every pair of
    // last digits occurs, also above 100; a category given only to larger counts would be treated
    // as unused.
    for (long n = 0; n <= 200; ++n) kategorien.insert(I18n::plural_category(code, n));

    for (std::size_t k = 0; k < ANZAHL; ++k) {
        const std::string key = KEYS[k];
        const std::string_view text = werte[k].text;
        const auto at = key.find('@');
        const auto melde = [&](const std::string& problem) {
            liste.push_back("[" + code + "] " + key + ": " + problem);
        };
        const int basis = vergleichs_nr(k);
        if (basis < 0) {
            melde("has no base key");
            // Without a base there is no English text to compare with, and -1 would index outside
            // VALUES_en.
            continue;
        }
        const std::string_view englisch = VALUES_en[basis].text;

        // Whether a variant must be filled depends on this language's own rule, not on English,
        // whose table leaves forms such as "few" empty.
        if (at != std::string::npos) {
            const std::string kategorie = key.substr(at + 1);
            const bool gebraucht = kategorien.count(kategorie) > 0;
            if (gebraucht && text.empty())
                melde("empty, but the plural rule gives \"" + kategorie + "\"");
            if (!gebraucht && !text.empty())
                melde("filled, but the plural rule never gives \"" + kategorie + "\"");
        } else if (text.empty() && !englisch.empty()) {
            melde("empty, English has \"" + std::string(englisch) + "\"");
        }
        // An empty text has had its report above if it was due one; going on would add placeholder
        // and mnemonic complaints about the same gap.
        if (text.empty()) continue;

        // The order counts as well as the number, because arguments are filled in from left to
        // right: "%d %s" gives "ds" against "sd". Variants are held to the base text, so a
        // singular form must also show its count.
        if (platzhalter(text) != platzhalter(englisch))
            melde("placeholders \"" + platzhalter(text) + "\" where English has \"" +
                  platzhalter(englisch) + "\" in \"" + std::string(text) + "\"");
        // These tokens are replaced by name, so only their number is compared. Writing {CT} for
        // {CUR} gives two reports, one for each token.
        for (const char* geld : {"{CT}", "{CUR}"})
            if (anzahl(text, geld) != anzahl(englisch, geld))
                melde(std::to_string(anzahl(text, geld)) + " times " + geld +
                      " where English has " + std::to_string(anzahl(englisch, geld)));
        // Only the presence of a mnemonic must agree with English; its letter and place are the
        // translator's choice.
        const bool unterstrich = text.find('_') != std::string_view::npos;
        if (unterstrich != (englisch.find('_') != std::string_view::npos))
            melde(unterstrich
                      ? "has a \"_\" mnemonic English does not have: \"" + std::string(text) + "\""
                      : "lacks the \"_\" mnemonic of \"" + std::string(englisch) + "\"");
    }

    // Mnemonics shown together must differ; an empty text is shown in English.
    const std::vector<std::vector<const char*>> gruppen = {
        {"menu.file", "menu.edit", "menu.view", "menu.settings", "menu.help"},
        {"menu.undo", "menu.redo"},
        {"menu.export_csv", "menu.import_csv", "menu.print", "menu.export_pdf", "menu.quit"},
        {"menu.language", "menu.currency"},
        {"menu.about", "menu.licenses"},
        {"btn.cancel", "btn.remove_m"},
        {"monthly.open", "compare.open"},
    };
    // Every key in the groups must exist in KEYS, since the index from nr is used here unchecked.
    const auto angezeigt = [&](const char* key) -> std::string_view {
        const int i = nr(key);
        return *werte[i].text ? werte[i].text : VALUES_en[i].text;
    };
    for (const auto& gruppe : gruppen)
        for (std::size_t a = 0; a < gruppe.size(); ++a)
            for (std::size_t b = a + 1; b < gruppe.size(); ++b) {
                const std::string_view ta = angezeigt(gruppe[a]), tb = angezeigt(gruppe[b]);
                const char32_t ma = mnemonik(ta);
                // Zero means no mnemonic, and two texts without one do not clash. Case is already
                // folded by mnemonik, so "_Anuluj" and "_anuluj i usuń" do.
                if (ma != 0 && ma == mnemonik(tb))
                    liste.push_back("[" + code + "] " + gruppe[a] + " and " + gruppe[b] +
                                    ": share the mnemonic \"" + als_utf8(ta) + "\": \"" +
                                    std::string(ta) + "\", \"" + std::string(tb) + "\"");
            }
    return liste;
}

class Katalog : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Katalog, PasstZuEnglischUndZurPluralregel) {
    const auto& zeile = i18n_data::LANGS[GetParam()];
    // ADD_FAILURE does not end the test, so one run shows all problems of a language.
    for (const std::string& problem : probleme(zeile.code, zeile.werte)) ADD_FAILURE() << problem;
}

// The end of the range is exclusive, so the parameter is always a valid index into LANGS.
INSTANTIATE_TEST_SUITE_P(Sprachen, Katalog, ::testing::Range<std::size_t>(0, i18n_data::SPRACHEN),
                         [](const auto& info) {
                             // The language code becomes part of the test name, so codes must be
                             // unique and hold only characters that GoogleTest accepts there.
                             return std::string(i18n_data::LANGS[info.param].code);
                         });

// A clean report must mean a clean table: a Polish table built from English with one
// fault of each kind gives exactly these reports.
TEST(KatalogPruefer, MeldetJedenFehlerEinzeln) {
    // Entries not set below stay English and pass the text comparisons, but the few and many
    // variants that English leaves empty are reported, as Polish needs both.
    std::vector<i18n_data::Text> tabelle(std::begin(VALUES_en), std::end(VALUES_en));
    const auto setze = [&](const char* key, const char* text) {
        const int i = nr(key);
        // A failed assertion leaves only this lambda, not the test, but it does prevent a write at
        // index -1.
        ASSERT_GE(i, 0) << key;
        tabelle[static_cast<std::size_t>(i)].text = text;
    };
    setze("status.saved", "Zapisano");
    setze("cal.month_year", "%d %s");
    setze("unit.eur_month", "{CT}/miesiąc");
    setze("btn.add", "");
    setze("menu.edit", "Edycja");
    setze("btn.close", "_Zamknij");
    // Undo and redo do not clash, Ć is not C; cancel and remove do, whatever the case.
    setze("menu.undo", "_Cofnij");
    setze("menu.redo", "_Ćofnij ponownie");
    setze("btn.cancel", "_Anuluj");
    setze("btn.remove_m", "_anuluj i usuń");
    // Of the three Polish variants touched or left here, zero is filled without need, few is
    // correct and many stays empty, so period.days gives exactly two reports.
    setze("period.days@zero", "(%d dni)");
    setze("period.days@few", "(%d dni)");
    setze("periods.total@few", "Razem: %s  ·  %d okresy");
    setze("periods.total@many", "Razem: %s  ·  %d okresów");

    // Each entry is the beginning of a report, long enough to fit just one; the order of the list
    // does not matter.
    const std::vector<std::string> erwartet = {
        "[pl] acc.year@few: empty",
        "[pl] acc.year@many: empty",
        "[pl] btn.add: empty",
        "[pl] btn.close: has a \"_\" mnemonic",
        "[pl] cal.month_year: placeholders \"ds\" where English has \"sd\"",
        "[pl] menu.edit: lacks the \"_\" mnemonic",
        "[pl] monthly.covered@few: empty",
        "[pl] monthly.covered@many: empty",
        "[pl] monthly.overlap@few: empty",
        "[pl] monthly.overlap@many: empty",
        "[pl] period.days@many: empty, but the plural rule gives \"many\"",
        "[pl] period.days@zero: filled, but the plural rule never gives \"zero\"",
        "[pl] periods.year_head@few: empty",
        "[pl] periods.year_head@many: empty",
        "[pl] status.history_full@few: empty",
        "[pl] status.history_full@many: empty",
        "[pl] status.saved: placeholders \"\" where English has \"s\"",
        "[pl] status.unreadable@few: empty",
        "[pl] status.unreadable@many: empty",
        "[pl] unit.eur_month: 1 times {CT} where English has 0",
        "[pl] year.estimate@few: empty",
        "[pl] year.estimate@many: empty",
        "[pl] unit.eur_month: 0 times {CUR} where English has 1",
        "[pl] btn.cancel and btn.remove_m: share the mnemonic \"A\"",
    };
    const std::vector<std::string> gemeldet = probleme("pl", tabelle.data());
    // The equal size catches surplus reports, while the loop catches missing or doubled ones;
    // neither check is enough alone.
    EXPECT_EQ(gemeldet.size(), erwartet.size());
    for (const std::string& anfang : erwartet) {
        std::size_t treffer = 0;
        // With start position 0, rfind can match only at the beginning, which makes this a prefix
        // test.
        for (const std::string& g : gemeldet) treffer += g.rfind(anfang, 0) == 0;
        EXPECT_EQ(treffer, 1u) << anfang;
    }
    for (const std::string& g : gemeldet) std::cout << g << "\n";
    // English compared with itself still has its variants checked against its plural rule and its
    // mnemonics checked for clashes.
    EXPECT_TRUE(probleme("en", VALUES_en).empty());
}

// The checker's own helpers, so that a clean report means a clean table.
TEST(KatalogPruefer, ErkenntPlatzhalterUndMnemoniks) {
    EXPECT_EQ(platzhalter("Total: %s  ·  %d periods"), "sd");
    EXPECT_EQ(platzhalter("VAT %s %%"), "s");
    // The first two percent signs form a pair, the "s" is plain text, "%d" counts, and the last
    // sign has no partner.
    EXPECT_EQ(platzhalter("%%s %d%"), "d");
    EXPECT_EQ(platzhalter("100 %"), "");
    EXPECT_EQ(anzahl("{CT}/kWh {CT} {CUR}", "{CT}"), 2u);
    EXPECT_EQ(mnemonik("_Datei"), mnemonik("_dienste"));
    EXPECT_EQ(mnemonik("_Édition"), mnemonik("_édition"));
    EXPECT_EQ(mnemonik("_Ändern"), U'ä');
    EXPECT_EQ(mnemonik("_Помощ"), U'п');
    // The search goes by bytes and still finds the right place after Cyrillic letters, since "_"
    // never occurs inside a multibyte UTF-8 character.
    EXPECT_EQ(mnemonik("О _Програмі"), U'п');
    EXPECT_EQ(mnemonik("_Σχετικά"), U'σ');
    EXPECT_EQ(mnemonik("_Άκυρο"), U'ά');
    EXPECT_EQ(mnemonik("_Šablona"), U'š');
    EXPECT_EQ(mnemonik("_Łódź"), U'ł');
    EXPECT_EQ(mnemonik("Nastavi_tve"), U't');
    EXPECT_EQ(mnemonik("ohne"), 0);
    // Accents are kept when folding case: Ě becomes 0x11B, not "e", so the two can stand side by
    // side in a menu.
    EXPECT_NE(mnemonik("_Ede"), mnemonik("_Ěda"));
    EXPECT_NE(mnemonik("_Anuluj"), mnemonik("_ąusuń"));
}

} // namespace
