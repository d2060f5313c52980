// Typed values taken out of the settings document, and numbers in the file's locale-free form.
#pragma once

#include <string>
#include <string_view>

#include "settings/daten.h"
#include "settings/ini.h"

// The unescaped text, cut after limit UTF-16 code units (but never inside a composed
// character sequence), without control bytes. Missing key or invalid UTF-8: empty.
std::string text_wert(const Ini& ini, const char* abschnitt, const char* schluessel, int limit);

// The same for a raw value already looked up (null: missing).
std::string text_aus_roh(const std::string* roh, int limit);
std::string text_aus_roh(std::string_view roh, int limit);
// The same without a copy where reading changes nothing: a view of roh, else of the text
// made in speicher.
std::string_view text_sicht(std::string_view roh, int limit, std::string& speicher);

// Without the bytes below 0x20 and 0x7F, which loading drops from every text.
std::string ohne_steuerzeichen(std::string text);

// A supplier or tariff name as the window keeps it: what loading would drop is dropped, then
// cut to the longest prefix of whole characters within 120 bytes, which loading never cuts.
std::string name_aus_eingabe(const std::string& text);

// A number of the range, or the fallback.
double zahl_wert(const Ini& ini, const char* abschnitt, const char* schluessel, double fallback,
                 Bereich bereich);

// "true"/"1" and "false"/"0", compared exactly; anything else gives the fallback.
bool schalter_wert(const Ini& ini, const char* abschnitt, const char* schluessel, bool fallback);

// A base-10 integer as strtol reads it, truncated to 32 bits; anything else gives the fallback.
int ganzzahl_wert(const Ini& ini, const char* abschnitt, const char* schluessel, int fallback);

// The longest number text the file may hold.
inline constexpr int kZahlBytes = 40;

// A number as strtod reads it in the C locale (leading white space, sign, hexadecimal
// forms), 1 to 40 bytes, all of the text used, finite. wert is written only on success.
bool lesezahl(std::string_view text, double& wert);

// The file's form of a number: the shortest text that lesezahl reads back as exactly x, with a
// decimal point and without exponent (an exponent only where that would exceed 40 bytes).
// Independent of the process locale.
std::string zahl_ini(double x);
// The same written to aus, which has room for kZahlIniPuffer bytes; returns the end.
inline constexpr std::size_t kZahlIniPuffer = 64;
char* zahl_ini_in(char* aus, double x);
