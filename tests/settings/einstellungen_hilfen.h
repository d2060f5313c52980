// Scratch folders, fixtures and pinned language and environment for the settings-file tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "fuzz/rundreise.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/laden.h"

namespace einstellungen_test {

inline std::string fixture(const std::string& name) {
    const auto inhalt = rundreise::datei(std::string(TESTDATEN) + "/" + name);
    EXPECT_TRUE(inhalt.has_value()) << "fixture " << name << " is missing";
    return inhalt.value_or("");
}

class Ordner {
  public:
    Ordner() {
        std::string vorlage = ::testing::TempDir() + "ventrolo-einstellungen-XXXXXX";
        if (::mkdtemp(vorlage.data()) != nullptr) pfad_ = vorlage;
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;
    ~Ordner() {
        std::error_code ec;
        if (!pfad_.empty()) std::filesystem::remove_all(pfad_, ec);
    }
    const std::string& pfad() const { return pfad_; }
    std::string operator/(const std::string& teil) const { return pfad_ + "/" + teil; }

  private:
    std::string pfad_;
};

// Sets or clears an environment variable for one scope.
class Variable {
  public:
    Variable(const char* name, const char* wert) : name_(name) {
        if (const char* alt = std::getenv(name)) alt_ = alt;
        if (wert != nullptr)
            ::setenv(name, wert, 1);
        else
            ::unsetenv(name);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    ~Variable() {
        if (alt_)
            ::setenv(name_.c_str(), alt_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

  private:
    std::string name_;
    std::optional<std::string> alt_;
};

// "auto" detects `sprache`; the locale variables name `locale` (currency from the system).
// Everything is put back afterwards, the currency to EUR.
class Umgebung {
  public:
    explicit Umgebung(const char* sprache = "en", const char* locale = "de_DE.UTF-8")
        : language_("LANGUAGE", nullptr), lc_all_("LC_ALL", locale),
          lc_monetary_("LC_MONETARY", nullptr), lang_("LANG", nullptr) {
        const std::string s = sprache;
        I18n::set_preferred_languages([s] { return std::vector<std::string>{s}; });
        I18n::instance().set_language("auto");
    }
    ~Umgebung() {
        I18n::set_preferred_languages(nullptr);
        I18n::instance().set_language("auto");
        g_waehrung = "EUR";
    }

  private:
    Variable language_, lc_all_, lc_monetary_, lang_;
};

// Loads text as the settings file of a fresh launch (presets, fixed clock and platform).
inline Daten laden_aus(const Ordner& ordner, const std::string& text) {
    const std::string pfad = ordner / "einstellungen.ini";
    EXPECT_TRUE(rundreise::schreiben(pfad, text));
    Daten d;
    rundreise::geladen(pfad, d);
    return d;
}

} // namespace einstellungen_test
