// The currency table, the default currency of a locale, and the money placeholders.
#include "core/waehrung.h"

#include <string_view>

namespace gas {

namespace {

// The order of the currency menu; row 0 is the fallback everywhere.
constexpr Waehrung kListe[] = {
    {"EUR", "€", "ct"}, {"CHF", "CHF", "Rp."}, {"GBP", "£", "p"}, {"CZK", "Kč", ""},
    {"DKK", "kr.", ""}, {"HUF", "Ft", ""},     {"ISK", "kr", ""}, {"NOK", "kr", ""},
    {"PLN", "zł", ""},  {"RON", "lei", ""},    {"SEK", "kr", ""},
};
constexpr int kAnzahl = sizeof kListe / sizeof kListe[0];

struct Zuordnung {
    std::string_view schluessel;
    const char* code;
};

// Region code to currency; searched in this order, regions not listed use EUR.
constexpr Zuordnung kLaender[] = {
    {"CH", "CHF"}, {"LI", "CHF"}, {"GB", "GBP"}, {"UK", "GBP"}, {"GG", "GBP"}, {"JE", "GBP"},
    {"IM", "GBP"}, {"CZ", "CZK"}, {"DK", "DKK"}, {"FO", "DKK"}, {"GL", "DKK"}, {"HU", "HUF"},
    {"IS", "ISK"}, {"NO", "NOK"}, {"SJ", "NOK"}, {"PL", "PLN"}, {"RO", "RON"}, {"SE", "SEK"},
};

// Language code to currency, consulted only when the locale names no region.
constexpr Zuordnung kSprachen[] = {
    {"cs", "CZK"}, {"da", "DKK"}, {"hu", "HUF"}, {"is", "ISK"}, {"nb", "NOK"},
    {"nn", "NOK"}, {"no", "NOK"}, {"pl", "PLN"}, {"ro", "RON"}, {"sv", "SEK"},
};

template <size_t N>
const char* nachschlagen(const Zuordnung (&tabelle)[N], std::string_view schluessel) {
    for (const Zuordnung& z : tabelle)
        if (z.schluessel == schluessel) return z.code;
    return nullptr;
}

// ASCII only: the process locale must not decide what a letter is.
bool ist_buchstabe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char klein(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char gross(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool ist_trenner(char c) {
    return c == '_' || c == '-';
}

// The region of "de_CH.UTF-8" or "zh_Hant_TW": the first run of exactly two letters among the
// parts after the language, as long as the parts are joined by "_" or "-".
std::string region_aus(const std::string& locale, size_t pos) {
    if (pos >= locale.size() || !ist_trenner(locale[pos])) return {};
    ++pos;
    for (;;) {
        std::string lauf;
        while (pos < locale.size() && ist_buchstabe(locale[pos])) lauf += gross(locale[pos++]);
        if (lauf.size() == 2) return lauf;
        if (pos >= locale.size() || !ist_trenner(locale[pos])) return {};
        ++pos;
    }
}

} // namespace

int waehrung_anzahl() noexcept {
    return kAnzahl;
}

const Waehrung& waehrung_nr(int i) noexcept {
    return i >= 0 && i < kAnzahl ? kListe[i] : kListe[0];
}

bool waehrung_bekannt(const std::string& code) noexcept {
    for (const Waehrung& w : kListe)
        if (code == w.code) return true;
    return false;
}

const Waehrung& waehrung(const std::string& code) noexcept {
    for (const Waehrung& w : kListe)
        if (code == w.code) return w;
    return kListe[0];
}

std::string waehrung_aus_locale(const std::string& locale) {
    size_t pos = 0;
    std::string sprache;
    while (pos < locale.size() && ist_buchstabe(locale[pos])) sprache += klein(locale[pos++]);
    const std::string region = region_aus(locale, pos);

    // A "@euro" modifier names the currency outright.
    if (locale.size() >= 5 && locale.find("@euro") != std::string::npos) return "EUR";
    if (!region.empty()) {
        const char* code = nachschlagen(kLaender, region);
        return code != nullptr ? code : "EUR";
    }
    if (sprache.size() == 2)
        if (const char* code = nachschlagen(kSprachen, sprache)) return code;
    return "EUR";
}

std::string geld_einsetzen(const std::string& text, const Waehrung& w) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 4, "{CT}") == 0) {
            ergebnis += preis_einheit(w);
            i += 4;
        } else if (text.compare(i, 5, "{CUR}") == 0) {
            ergebnis += w.symbol;
            i += 5;
        } else {
            ergebnis += text[i++];
        }
    }
    return ergebnis;
}

} // namespace gas
