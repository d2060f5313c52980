// Catalogue lookup, plural forms and the choice of the active language.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace i18n_data {
struct Text;
}

struct Sprache {
    std::string code;
    std::string name;
};

class I18n {
  public:
    std::string setting = "auto";
    std::string code = "en";
    int index = 0;

    static I18n& instance();

    void set_language(const std::string& wahl);
    const char* tr(const char* key) const;
    std::string trf(const char* key, std::initializer_list<std::string> args) const;
    std::string trp(const char* key, long n, std::initializer_list<std::string> args) const;

    static std::vector<Sprache> available();
    static std::string detect_system_language();
    static const char* plural_category(const std::string& code, long n);

    // The user's preferred languages in order, as the platform reports them. On Linux
    // these are LC_ALL, LC_MESSAGES and LANG; the application or a test may hand in
    // its own source.
    using Quelle = std::function<std::vector<std::string>()>;
    static void set_preferred_languages(Quelle quelle);
    static std::vector<std::string> preferred_languages();

  private:
    I18n();

    // The active table, kept beside index so every lookup reads it directly.
    const i18n_data::Text* werte_ = nullptr;

    // Lets the tests put a table of their own in place of the active one.
    friend struct I18nTestzugang;
};
