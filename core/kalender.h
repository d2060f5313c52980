// Calendar day numbers (day 0 = 1 January 1970, proleptic Gregorian) and date text.
#pragma once

#include <string>

namespace gas {

// Dates read from text lie between these days (1900-01-01 and 2200-12-31).
inline constexpr int kErsterTag = -25567;
inline constexpr int kLetzterTag = 84370;

void datum_aus(int tag, int& jahr, int& monat, int& tag_im_monat) noexcept;
int tage_im_monat(int jahr, int monat) noexcept;
int tag_aus(int jahr, int monat, int tag) noexcept;
std::string datum_text(int tag);
std::string datum_iso(int tag);
bool datum_lesen(const std::string& text, int& tag);

} // namespace gas
