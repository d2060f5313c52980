// The desktop entry: escaping of values, and every catalogue language's texts in their lines.
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "paket/desktop.h"

namespace {

// Checks the text of the desktop entry in two steps. The value table first pins what desktop_wert
// escapes; the entry test then splits the generated text into key and value and compares it with
// the catalogue, using desktop_wert itself to build the expected values. That second test switches
// the shared I18n singleton through the languages, so the entry is generated once, before the
// loop.
struct Wert {
    const char* name;
    const char* text;
    bool liste;
    const char* erwartet;
};

// The flag liste matters for the semicolon, which separates items in a list and is ordinary text
// elsewhere. A space is escaped at the start but not inside the value.
const Wert kWerte[] = {
    {"plain", "Gas costs", false, "Gas costs"},
    {"semicolon_in_a_string", "a;b", false, "a;b"},
    {"semicolon_in_a_list", "a;b", true, "a\\;b"},
    {"backslash", "a\\b", true, "a\\\\b"},
    {"line_break_tab_return", "a\nb\tc\rd", false, "a\\nb\\tc\\rd"},
    {"leading_space_only", " a b", false, "\\sa b"},
    {"utf8_untouched", "Z\xC3\xA4hlerstand \xE2\x80\x93 \xCE\xA6\xCE\xA0\xCE\x91", true,
     "Z\xC3\xA4hlerstand \xE2\x80\x93 \xCE\xA6\xCE\xA0\xCE\x91"},
};

TEST(DesktopWert, EscapesWhatTheFormatReserves) {
    for (const Wert& w : kWerte) EXPECT_EQ(desktop_wert(w.text, w.liste), w.erwartet) << w.name;
}

// Each line of the entry by its key, e.g. "Comment[de]"; keys seen twice are counted.
std::map<std::string, std::string> zeilen(const std::string& eintrag, int& doppelt) {
    std::map<std::string, std::string> aus;
    std::istringstream ein(eintrag);
    std::string zeile;
    doppelt = 0;
    while (std::getline(ein, zeile)) {
        // Splits at the first equals sign, so a value may contain more of them. The group header
        // has none and is skipped.
        const auto gleich = zeile.find('=');
        if (gleich == std::string::npos) continue;
        // emplace keeps the first value and reports false for a key already present, which is what
        // the count relies on.
        if (!aus.emplace(zeile.substr(0, gleich), zeile.substr(gleich + 1)).second) ++doppelt;
    }
    return aus;
}

TEST(DesktopEintrag, CarriesTheCatalogueTextsOfEveryLanguage) {
    I18n& t = I18n::instance();
    // A language other than English, so a writer that left English active behind it would be
    // noticed.
    t.set_language("fr");
    const std::string eintrag = desktop_eintrag();
    EXPECT_EQ(t.code, "fr") << "writing the entry leaves the active language alone";
    EXPECT_EQ(eintrag.rfind("[Desktop Entry]\n", 0), 0u);

    int doppelt = 0;
    const auto z = zeilen(eintrag, doppelt);
    EXPECT_EQ(doppelt, 0);
    EXPECT_EQ(z.at("Name"), "Ventrolo");
    EXPECT_EQ(z.at("Exec"), "ventrolo");
    EXPECT_EQ(z.at("Icon"), "example.quillmoor.Ventrolo");
    EXPECT_EQ(z.at("X-GNOME-SingleWindow"), "true");

    const auto sprachen = I18n::available();
    for (const Sprache& s : sprachen) {
        SCOPED_TRACE(s.code);
        const std::string endung = s.code == "en" ? "" : "[" + s.code + "]";
        t.set_language(s.code);
        EXPECT_EQ(z.count("Name" + endung), s.code == "en" ? 1u : 0u);
        // Stops before the lookups below, as at() throws when the key is missing.
        ASSERT_EQ(z.count("Comment" + endung), 1u);
        EXPECT_EQ(z.at("Comment" + endung), desktop_wert(t.tr("about.comment"), false));
        EXPECT_EQ(z.at("GenericName" + endung), desktop_wert(t.tr("head.default"), false));
        const std::string& worte = z.at("Keywords" + endung);
        for (const char* key : {"card.meter", "f.energy_price", "f.calorific"})
            EXPECT_NE(worte.find(desktop_wert(t.tr(key), true) + ';'), std::string::npos)
                << key << " in " << worte;
        // The unit closes the list in each language, with the final separator included.
        EXPECT_TRUE(worte.ends_with(";kWh;")) << worte;
    }
    // Three translated keys per language besides English, plus the fixed lines.
    EXPECT_EQ(z.size(), 3 * sprachen.size() + 9);
    // The singleton outlives this test, so the language is put back by hand; there is no fixture
    // here to do it.
    t.set_language("en");
}

} // namespace
