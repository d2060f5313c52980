// Choice of the active language: explicit codes, LANGUAGE and the preferred languages.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhilfe.h"

namespace {

using testhilfe::Festgelegt;
using testhilfe::Umgebung;

// Tests how a choice becomes the active language. An explicit code is looked up as it stands,
// while auto or an empty choice goes through detection, which tries LANGUAGE first, then the list
// of preferred languages, and ends at English. That list comes from a replaceable source, whose
// default reads the locale variables. Source, environment and I18n singleton are shared by the
// whole process, so the fixture resets them around each test.
class Sprachwahl : public Festgelegt {
  protected:
    // Clearing the variables after the base reset keeps the locale of the machine running the
    // tests from deciding a case.
    void SetUp() override {
        Festgelegt::SetUp();
        Umgebung::leeren();
    }
    // Saved when the fixture is made, restored after TearDown.
    Umgebung umgebung_;

    // The lambda owns a copy of the list, so the source stays valid after this call has returned.
    static void bevorzugt(std::vector<std::string> liste) {
        I18n::set_preferred_languages([liste] { return liste; });
    }
};

TEST_F(Sprachwahl, SetLanguageNimmtNurGenaueCodes) {
    // A code that is not found stays in setting as it was given, while code and index describe the
    // language really in use: "xx" keeps setting "xx" but runs as "en" at position 5. The
    // positions match the order that I18n::available() returns.
    struct Fall {
        const char* wahl;
        const char* setting;
        const char* code;
        int index;
    } const faelle[] = {
        {"de", "de", "de", 3},
        {"bg", "bg", "bg", 0},
        {"sv", "sv", "sv", 26},
        {"nb", "nb", "nb", 19},
        // Tags are not reduced for an explicit choice, and case matters.
        {"de_DE", "de_DE", "en", 5},
        {"DE", "DE", "en", 5},
        {"xx", "xx", "en", 5},
        {"no", "no", "en", 5},
        // Nothing in the environment: auto falls back to English.
        {"", "auto", "en", 5},
        {"auto", "auto", "en", 5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wahl);
        // Starting from French shows that English comes from the call under test and is not left
        // over from the previous case.
        I18n::instance().set_language("fr");
        I18n::instance().set_language(f.wahl);
        EXPECT_EQ(I18n::instance().setting, f.setting);
        EXPECT_EQ(I18n::instance().code, f.code);
        EXPECT_EQ(I18n::instance().index, f.index);
    }
}

TEST_F(Sprachwahl, AutoFolgtDemSystem) {
    setenv("LANGUAGE", "nn_NO.UTF-8", 1);
    I18n::instance().set_language("auto");
    EXPECT_EQ(I18n::instance().code, "nb");
    EXPECT_EQ(I18n::instance().setting, "auto");

    // LANGUAGE has to go first, since it would win over the list set next.
    unsetenv("LANGUAGE");
    bevorzugt({"pl_PL.UTF-8"});
    I18n::instance().set_language("");
    EXPECT_EQ(I18n::instance().code, "pl");
    EXPECT_EQ(I18n::instance().setting, "auto");
}

// For language, nullopt means that the variable is unset, while an empty string means set but
// empty.
struct Erkennung {
    const char* name;
    std::optional<std::string> language;
    std::vector<std::string> bevorzugt;
    const char* erwartet;
};

TEST_F(Sprachwahl, DetectSystemLanguage) {
    // The part up to and including the @ has 12 characters, so 52 x's bring the entry to exactly
    // 64 bytes.
    const std::string lang64 = "de_DE.UTF-8@" + std::string(64 - 12, 'x');
    const std::string lang63 = lang64.substr(0, 63);
    const Erkennung faelle[] = {
        {"LANGUAGE with region and charset", "nn_NO.UTF-8", {}, "nb"},
        {"LANGUAGE wins over the list", "de", {"fr"}, "de"},
        {"LANGUAGE with modifier", "de_AT@euro", {"fr"}, "de"},
        {"LANGUAGE with hyphen", "pt-BR", {}, "pt"},
        {"no becomes nb", "no", {}, "nb"},
        {"nb-NO", "nb-NO", {}, "nb"},
        {"LANGUAGE list is not split", "de:fr", {"it_IT.UTF-8"}, "it"},
        {"unknown LANGUAGE", "xx", {"es-ES"}, "es"},
        {"upper-case code is unknown", "DE", {}, "en"},
        {"empty LANGUAGE", "", {"sv_SE"}, "sv"},
        {"LANGUAGE C", "C", {"lv"}, "lv"},
        {"first usable entry",
         std::nullopt,
         {"C", "POSIX", "", "C.UTF-8", "zh-Hant-TW", "fr-CA", "de"},
         "fr"},
        {"nn in the list", std::nullopt, {"nn"}, "nb"},
        {"nothing usable", "x", {"POSIX", "ja_JP"}, "en"},
        {"empty list", std::nullopt, {}, "en"},
        // The platform's 64-byte buffer: 63 bytes and the terminator still fit.
        {"64 bytes are skipped", std::nullopt, {lang64, "fr"}, "fr"},
        {"63 bytes fit", std::nullopt, {lang63, "fr"}, "de"},
    };
    for (const Erkennung& f : faelle) {
        SCOPED_TRACE(f.name);
        // Also unsets the variable for nullopt, so that no value from the previous case remains.
        Umgebung::setze("LANGUAGE", f.language);
        bevorzugt(f.bevorzugt);
        EXPECT_EQ(I18n::detect_system_language(), f.erwartet);
    }
}

struct Variablen {
    const char* name;
    std::optional<std::string> lc_all, lc_messages, lang;
    std::vector<std::string> erwartet;
};

// No source is installed here: the base fixture has put the default one back, and that is the one
// being read.
TEST_F(Sprachwahl, StandardquelleLiestLocaleVariablen) {
    const Variablen faelle[] = {
        {"all three in order",
         "fr_FR",
         "pl_PL.UTF-8",
         "de_DE.UTF-8",
         {"fr_FR", "pl_PL.UTF-8", "de_DE.UTF-8"}},
        {"empty and unset are left out", "", std::nullopt, "de_DE.UTF-8", {"de_DE.UTF-8"}},
        {"only LC_MESSAGES", std::nullopt, "sk_SK", "", {"sk_SK"}},
        {"none", std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const Variablen& f : faelle) {
        SCOPED_TRACE(f.name);
        Umgebung::setze("LC_ALL", f.lc_all);
        Umgebung::setze("LC_MESSAGES", f.lc_messages);
        Umgebung::setze("LANG", f.lang);
        // The non-empty values are all returned, in the order LC_ALL, LC_MESSAGES, LANG, not just
        // the first one.
        EXPECT_EQ(I18n::preferred_languages(), f.erwartet);
    }

    // A C locale in LC_ALL gives nothing; the next variable decides.
    Umgebung::setze("LC_ALL", "C.UTF-8");
    Umgebung::setze("LC_MESSAGES", std::nullopt);
    Umgebung::setze("LANG", "hr_HR.UTF-8");
    EXPECT_EQ(I18n::detect_system_language(), "hr");
}

TEST_F(Sprachwahl, EigeneQuelleErsetztDieUmgebung) {
    Umgebung::setze("LANG", "de_DE.UTF-8");
    bevorzugt({"fi-FI", "sv-FI"});
    EXPECT_EQ(I18n::preferred_languages(), (std::vector<std::string>{"fi-FI", "sv-FI"}));
    EXPECT_EQ(I18n::detect_system_language(), "fi");

    // A null source brings back the default one, so LANG, set at the start and ignored meanwhile,
    // counts again.
    I18n::set_preferred_languages(nullptr);
    EXPECT_EQ(I18n::preferred_languages(), std::vector<std::string>{"de_DE.UTF-8"});
    EXPECT_EQ(I18n::detect_system_language(), "de");
}

TEST_F(Sprachwahl, AvailableListetAlleSprachenInMenuereihenfolge) {
    const std::vector<Sprache> liste = I18n::available();
    // An ASSERT, because the checks below index up to 26 and would read past the end of a shorter
    // list.
    ASSERT_EQ(liste.size(), 27u);
    for (std::size_t i = 1; i < liste.size(); ++i)
        EXPECT_LT(liste[i - 1].code, liste[i].code) << "sorted by code at " << i;
    EXPECT_EQ(liste[0].code, "bg");
    EXPECT_EQ(liste[0].name, "Български");
    EXPECT_EQ(liste[5].code, "en");
    EXPECT_EQ(liste[5].name, "English");
    EXPECT_EQ(liste[19].name, "Norsk bokmål");
    EXPECT_EQ(liste[26].code, "sv");
    EXPECT_EQ(liste[26].name, "Svenska");
    for (const Sprache& s : liste) {
        SCOPED_TRACE(s.code);
        // Ties the list to set_language: a listed code without a usable table entry would fall
        // back and differ from s.code.
        I18n::instance().set_language(s.code);
        EXPECT_EQ(I18n::instance().code, s.code) << "every listed code can be chosen";
    }
}

} // namespace
