// The eleven currencies, the default currency of a locale, and the money placeholders.
#pragma once

#include <string>

namespace gas {

struct Waehrung {
    const char* code;
    const char* symbol;
    const char* untereinheit;  // empty when shown without a minor unit
};

int waehrung_anzahl() noexcept;
const Waehrung& waehrung_nr(int i) noexcept;
bool waehrung_bekannt(const std::string& code) noexcept;
const Waehrung& waehrung(const std::string& code) noexcept;
std::string waehrung_aus_locale(const std::string& locale);
double preis_anzeige(const Waehrung& w, double ct) noexcept;
double preis_speicher(const Waehrung& w, double angezeigt) noexcept;
int preis_stellen(const Waehrung& w) noexcept;
const char* preis_einheit(const Waehrung& w) noexcept;
std::string geld_einsetzen(const std::string& text, const Waehrung& w);

} // namespace gas
