// Date text: the fixed dotted and ISO forms, and the strict reader of both.
#include "core/kalender.h"

#include <cstdio>

namespace gas {

namespace {

bool ist_ziffer(char c) {
    return c >= '0' && c <= '9';
}

// A run of min to max ASCII digits at pos; a longer run fails instead of being split.
bool ziffern(std::string_view s, size_t& pos, size_t min, size_t max, int& wert) {
    // On success pos stands behind the run and wert holds its value; on failure wert stays as it
    // was, though pos may have moved. Callers pass a max of at most 4, so v cannot exceed 9999.
    size_t n = 0;
    int v = 0;
    while (n < max && pos < s.size() && ist_ziffer(s[pos])) {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < min) return false;
    if (pos < s.size() && ist_ziffer(s[pos])) return false;
    wert = v;
    return true;
}

bool zeichen(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// The && chain stops at the first mismatch, so jahr and monat may already be written when it
// returns false. The closing test on pos rejects trailing text.
bool iso_lesen(std::string_view s, int& jahr, int& monat, int& tag) {
    size_t pos = 0;
    return ziffern(s, pos, 4, 4, jahr) && zeichen(s, pos, '-') && ziffern(s, pos, 2, 2, monat) &&
           zeichen(s, pos, '-') && ziffern(s, pos, 2, 2, tag) && pos == s.size();
}

bool punkte_lesen(std::string_view s, int& jahr, int& monat, int& tag) {
    size_t pos = 0;
    if (!(ziffern(s, pos, 1, 2, tag) && zeichen(s, pos, '.') && ziffern(s, pos, 1, 2, monat) &&
          zeichen(s, pos, '.')))
        return false;
    // The length of the year's digit run picks its meaning, not its value: "24" becomes 2024,
    // while "0024" stays 24 and falls to the year range in datum_lesen.
    const size_t anfang = pos;
    if (!ziffern(s, pos, 2, 4, jahr) || pos != s.size()) return false;
    switch (pos - anfang) {
    case 2:
        jahr += 2000;
        return true;
    case 4:
        return true;
    default:
        return false; // three digits are neither form
    }
}

} // namespace

std::string datum_text(int tag) {
    int j = 0, m = 0, t = 0;
    datum_aus(tag, j, m, t);
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%02d.%02d.%04d", t, m, j);
    return puffer;
}

std::string datum_iso(int tag) {
    int j = 0, m = 0, t = 0;
    datum_aus(tag, j, m, t);
    // Four digits hold the year only in this range; for 2024 the divisions give 2, 0, 2, 4. Other
    // years take the snprintf path below, which widens as needed.
    if (j >= 0 && j <= 9999) {
        // Saving writes two dates per saved period; digits by hand cost far less than printf.
        const char text[10] = {static_cast<char>('0' + j / 1000),
                               static_cast<char>('0' + j / 100 % 10),
                               static_cast<char>('0' + j / 10 % 10),
                               static_cast<char>('0' + j % 10),
                               '-',
                               static_cast<char>('0' + m / 10),
                               static_cast<char>('0' + m % 10),
                               '-',
                               static_cast<char>('0' + t / 10),
                               static_cast<char>('0' + t % 10)};
        // text has no terminating null, so the length must be passed.
        return std::string(text, sizeof text);
    }
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d", j, m, t);
    return puffer;
}

bool datum_lesen(std::string_view text, int& tag) {
    if (text.size() > 40) return false; // before trimming: a long text of blanks fails too
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t anfang = 0, ende = text.size();
    while (anfang < ende && blank(text[anfang])) ++anfang;
    while (ende > anfang && blank(text[ende - 1])) --ende;
    if (anfang == ende) return false;
    const std::string_view s = text.substr(anfang, ende - anfang);

    int j = 0, m = 0, t = 0;
    // The length test comes first and keeps s[4] in bounds. "29.02.2024" also has ten characters,
    // but its s[4] is '2', so it goes to punkte_lesen.
    const bool gelesen =
        s.size() == 10 && s[4] == '-' ? iso_lesen(s, j, m, t) : punkte_lesen(s, j, m, t);
    if (!gelesen) return false;
    // The month must be tested before tage_im_monat, which indexes its table with it. 29.02.2023
    // fails here, as that month has 28 days.
    if (j < 1900 || j > 2200 || m < 1 || m > 12 || t < 1 || t > tage_im_monat(j, m)) return false;
    tag = tag_aus(j, m, t);
    return true;
}

} // namespace gas
