// Calendar day numbers (day 0 = 1 January 1970, proleptic Gregorian) and date text.
#pragma once

#include <string>
#include <string_view>

namespace gas {

// Dates read from text lie between these days (1900-01-01 and 2200-12-31).
inline constexpr int kErsterTag = -25567;
inline constexpr int kLetzterTag = 84370;

// Every int is a day: the arithmetic runs in 64 bits, so even INT_MIN and INT_MAX convert
// to a date and back. Years are counted from 1 March, so the leap day ends the counted year.
constexpr void datum_aus(int tag, int& jahr, int& monat, int& tag_im_monat) noexcept {
    const long long z = tag + 719468LL;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);                    // [0, 146096]
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const int mp = (5 * doy + 2) / 153;                                    // [0, 11], 0 = March
    tag_im_monat = doy - (153 * mp + 2) / 5 + 1;                           // [1, 31]
    monat = mp < 10 ? mp + 3 : mp - 9;                                     // [1, 12]
    jahr = static_cast<int>(yoe + era * 400 + (monat <= 2 ? 1 : 0));
}

// monat in [1, 12].
constexpr int tage_im_monat(int jahr, int monat) noexcept {
    constexpr int n[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool schaltjahr = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
    return monat == 2 && schaltjahr ? 29 : n[monat - 1];
}

// monat in [1, 12]; tag is not checked: the result is linear in it, so day 0 is the last
// day of the previous month and 32 January is 1 February.
constexpr int tag_aus(int jahr, int monat, int tag) noexcept {
    const long long j = monat <= 2 ? jahr - 1LL : jahr;
    const long long era = (j >= 0 ? j : j - 399) / 400;
    const int yoe = static_cast<int>(j - era * 400); // [0, 399]
    const long long doy = (153 * (monat > 2 ? monat - 3 : monat + 9) + 2) / 5 + (tag - 1LL);
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int>(era * 146097 + doe - 719468);
}

std::string datum_text(int tag); // "%02d.%02d.%04d", day first
std::string datum_iso(int tag);  // "%04d-%02d-%02d"
// Accepts 2024-02-29 and 29.02.2024, 29.2.24 (two-digit years are 20YY), with blanks or tabs
// around, for the years 1900 to 2200; writes tag only on success.
bool datum_lesen(std::string_view text, int& tag);

} // namespace gas
