// The eleven currencies, the default currency of a locale, and the money placeholders.
#pragma once

#include <string>

namespace gas {

struct Waehrung {
    const char* code;         // ISO 4217
    const char* symbol;       // of the main unit
    const char* untereinheit; // empty when shown without a minor unit
};

int waehrung_anzahl() noexcept;              // 11
const Waehrung& waehrung_nr(int i) noexcept; // i in [0, 10], else the EUR row
bool waehrung_bekannt(const std::string& code) noexcept;
const Waehrung& waehrung(const std::string& code) noexcept; // unknown codes give EUR
std::string waehrung_aus_locale(const std::string& locale);

// Unit rates are stored in hundredths of the main unit; a currency without a minor-unit
// symbol shows them in its main unit.
constexpr double preis_anzeige(const Waehrung& w, double ct) noexcept {
    return *w.untereinheit != '\0' ? ct : ct / 100;
}
constexpr double preis_speicher(const Waehrung& w, double angezeigt) noexcept {
    return *w.untereinheit != '\0' ? angezeigt : angezeigt * 100;
}
constexpr int preis_stellen(const Waehrung&) noexcept {
    return 4;
}
constexpr const char* preis_einheit(const Waehrung& w) noexcept {
    return *w.untereinheit != '\0' ? w.untereinheit : w.symbol;
}

// Fills "{CT}" with preis_einheit(w) and "{CUR}" with w.symbol; inserted text is not
// scanned again.
std::string geld_einsetzen(const std::string& text, const Waehrung& w);

} // namespace gas
