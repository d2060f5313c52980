// Shared by the localisation tests: pinned language and currency, a saved environment
// and catalogue tables made up by a test.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "i18n/i18n_data.h"

struct I18nTestzugang {
    // Makes `werte` the active table while `code` picks the plural rule.
    static void aktiv(const std::string& code, const i18n_data::Text* werte) {
        I18n& i = I18n::instance();
        i.set_language(code);
        i.werte_ = werte;
    }
};

namespace testhilfe {

// Every key with an empty text, then the given texts.
inline std::vector<i18n_data::Text>
tabelle(std::initializer_list<std::pair<const char*, const char*>> texte) {
    std::vector<i18n_data::Text> t;
    for (const char* key : i18n_data::KEYS) t.push_back({key, ""});
    for (const auto& [key, text] : texte) {
        bool gefunden = false;
        for (auto& eintrag : t)
            if (std::strcmp(eintrag.key, key) == 0) {
                eintrag.text = text;
                gefunden = true;
            }
        EXPECT_TRUE(gefunden) << "no such key in the catalogue: " << key;
    }
    return t;
}

// The variables that decide the automatic language, restored on destruction.
class Umgebung {
  public:
    Umgebung() {
        for (const char* name : kNamen) {
            const char* wert = std::getenv(name);
            alt_.emplace_back(name, wert ? std::optional<std::string>(wert) : std::nullopt);
        }
    }
    ~Umgebung() {
        for (const auto& [name, wert] : alt_) setze(name, wert);
    }
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;

    static void setze(const char* name, const std::optional<std::string>& wert) {
        if (wert)
            setenv(name, wert->c_str(), 1);
        else
            unsetenv(name);
    }
    static void leeren() {
        for (const char* name : kNamen) unsetenv(name);
    }

  private:
    static constexpr const char* kNamen[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> alt_;
};

// Starts each test with English and the euro and leaves the singletons that way.
class Festgelegt : public ::testing::Test {
  protected:
    void SetUp() override { zuruecksetzen(); }
    void TearDown() override { zuruecksetzen(); }

    static void zuruecksetzen() {
        I18n::set_preferred_languages(nullptr);
        I18n::instance().set_language("en");
        g_waehrung = "EUR";
    }
};

} // namespace testhilfe
