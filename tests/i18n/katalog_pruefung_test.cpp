// Checks every language's catalogue table against English and the language's plural rule,
// reporting each problem with language and key so translators can fix it.
#include <cstdint>
#include <cstring>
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
    std::string folge;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '%') continue;
        if (t[i + 1] == 's' || t[i + 1] == 'd') folge += t[i + 1];
        if (t[i + 1] == 's' || t[i + 1] == 'd' || t[i + 1] == '%') ++i;
    }
    return folge;
}

std::size_t anzahl(std::string_view t, std::string_view teil) {
    std::size_t n = 0;
    for (auto pos = t.find(teil); pos != std::string_view::npos; pos = t.find(teil, pos + 1)) ++n;
    return n;
}

// Lower case for the letters of the catalogue's scripts: Latin with its European
// accents, Greek and Cyrillic. std::towlower would depend on the process locale.
char32_t klein(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x100 && c <= 0x137) return c | 1;
    if (c >= 0x139 && c <= 0x148) return c % 2 == 1 ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return c % 2 == 1 ? c + 1 : c;
    if (c >= 0x218 && c <= 0x21B) return c | 1; // Ș Ț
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
    if (laenge > rest) return 0xFFFD;
    for (std::size_t i = 1; i < laenge; ++i) c = (c << 6) | (p[i] & 0x3F);
    return klein(c);
}

std::string als_utf8(std::string_view t) {
    const auto pos = t.find('_');
    std::size_t ende = pos + 2;
    while (ende < t.size() && (static_cast<unsigned char>(t[ende]) & 0xC0) == 0x80) ++ende;
    return std::string(t.substr(pos + 1, ende - pos - 1));
}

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
    return nr(std::string(key.substr(0, at)).c_str());
}

class Katalog : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Katalog, PasstZuEnglischUndZurPluralregel) {
    const auto& zeile = i18n_data::LANGS[GetParam()];
    const std::string code = zeile.code;
    const i18n_data::Text* werte = zeile.werte;

    std::set<std::string> kategorien;
    for (long n = 0; n <= 200; ++n) kategorien.insert(I18n::plural_category(code, n));

    for (std::size_t k = 0; k < ANZAHL; ++k) {
        const std::string key = KEYS[k];
        const std::string_view text = werte[k].text;
        const auto at = key.find('@');
        const int basis = vergleichs_nr(k);
        ASSERT_GE(basis, 0) << key << " has no base key";
        const std::string_view englisch = VALUES_en[basis].text;
        const auto melde = [&](const std::string& problem) {
            ADD_FAILURE() << "[" << code << "] " << key << ": " << problem;
        };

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
        if (text.empty()) continue;

        if (platzhalter(text) != platzhalter(englisch))
            melde("placeholders \"" + platzhalter(text) + "\" where English has \"" +
                  platzhalter(englisch) + "\" in \"" + std::string(text) + "\"");
        for (const char* geld : {"{CT}", "{CUR}"})
            if (anzahl(text, geld) != anzahl(englisch, geld))
                melde(std::to_string(anzahl(text, geld)) + " times " + geld +
                      " where English has " + std::to_string(anzahl(englisch, geld)));
        const bool unterstrich = text.find('_') != std::string_view::npos;
        if (unterstrich != (englisch.find('_') != std::string_view::npos))
            melde(unterstrich
                      ? "has a \"_\" mnemonic English does not have: \"" + std::string(text) + "\""
                      : "lacks the \"_\" mnemonic of \"" + std::string(englisch) + "\"");
    }

    // Mnemonics shown together must differ; an empty text is shown in English.
    const std::vector<std::vector<const char*>> gruppen = {
        {"menu.file", "menu.edit", "menu.settings", "menu.help"},
        {"menu.undo", "menu.redo"},
        {"menu.language", "menu.currency"},
        {"menu.about", "menu.licenses"},
        {"btn.cancel", "btn.remove_m"},
    };
    for (const auto& gruppe : gruppen)
        for (std::size_t a = 0; a < gruppe.size(); ++a)
            for (std::size_t b = a + 1; b < gruppe.size(); ++b) {
                const auto angezeigt = [&](const char* key) -> std::string_view {
                    const int i = nr(key);
                    return *werte[i].text ? werte[i].text : VALUES_en[i].text;
                };
                const std::string_view ta = angezeigt(gruppe[a]), tb = angezeigt(gruppe[b]);
                const char32_t ma = mnemonik(ta);
                if (ma != 0 && ma == mnemonik(tb))
                    ADD_FAILURE() << "[" << code << "] " << gruppe[a] << " and " << gruppe[b]
                                  << " share the mnemonic \"" << als_utf8(ta) << "\": \"" << ta
                                  << "\", \"" << tb << "\"";
            }
}

INSTANTIATE_TEST_SUITE_P(Sprachen, Katalog, ::testing::Range<std::size_t>(0, i18n_data::SPRACHEN),
                         [](const auto& info) {
                             return std::string(i18n_data::LANGS[info.param].code);
                         });

// The checker's own helpers, so that a clean report means a clean table.
TEST(KatalogPruefer, ErkenntPlatzhalterUndMnemoniks) {
    EXPECT_EQ(platzhalter("Total: %s  ·  %d periods"), "sd");
    EXPECT_EQ(platzhalter("VAT %s %%"), "s");
    EXPECT_EQ(platzhalter("%%s %d%"), "d");
    EXPECT_EQ(platzhalter("100 %"), "");
    EXPECT_EQ(anzahl("{CT}/kWh {CT} {CUR}", "{CT}"), 2u);
    EXPECT_EQ(mnemonik("_Datei"), mnemonik("_dienste"));
    EXPECT_EQ(mnemonik("_Édition"), mnemonik("_édition"));
    EXPECT_EQ(mnemonik("_Ändern"), U'ä');
    EXPECT_EQ(mnemonik("_Помощ"), U'п');
    EXPECT_EQ(mnemonik("О _Програмі"), U'п');
    EXPECT_EQ(mnemonik("_Σχετικά"), U'σ');
    EXPECT_EQ(mnemonik("_Άκυρο"), U'ά');
    EXPECT_EQ(mnemonik("_Šablona"), U'š');
    EXPECT_EQ(mnemonik("_Łódź"), U'ł');
    EXPECT_EQ(mnemonik("Nastavi_tve"), U't');
    EXPECT_EQ(mnemonik("ohne"), 0);
    EXPECT_NE(mnemonik("_Ede"), mnemonik("_Ěda"));
}

} // namespace
