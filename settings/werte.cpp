// Typed readers of the settings document and the file's number form.
#include "settings/werte.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "core/kalender.h"

namespace {

// The C locale as an object, so reading numbers never depends on setlocale().
locale_t c_locale() {
    static const locale_t l = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return l;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); counts the UTF-16
// code units the text needs.
bool utf8_gueltig(std::string_view s, std::size_t& einheiten) {
    einheiten = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const ende = p + s.size();
    while (p < ende) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            ++einheiten;
            continue;
        }
        int folge = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            folge = 1, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            folge = 2, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            folge = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (ende - p <= folge) return false;
        for (int i = 1; i <= folge; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        einheiten += cp >= 0x10000 ? 2 : 1;
        p += folge + 1;
    }
    return true;
}

// Keeps the grapheme cluster that holds the limit-th code unit whole.
std::string kuerzen(const std::string& s, int limit) {
    if (limit <= 0) return {};
    thread_local std::unique_ptr<icu::BreakIterator> zeichen;
    UErrorCode status = U_ZERO_ERROR;
    if (!zeichen) {
        zeichen.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) zeichen.reset();
    }
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
    int32_t schnitt = limit;
    if (zeichen) {
        zeichen->setText(u);
        schnitt = zeichen->following(limit - 1);
        if (schnitt == icu::BreakIterator::DONE) schnitt = u.length();
    } else if (U16_IS_LEAD(u.charAt(limit - 1))) {
        // Without break rules at least a surrogate pair stays whole.
        ++schnitt;
    }
    std::string aus;
    u.tempSubString(0, schnitt).toUTF8String(aus);
    return aus;
}

// No byte below 0x20, no 0x7F and no backslash; eight bytes at a time. hoch tells whether
// bytes of 0x80 and above occur, which only valid UTF-8 may hold.
bool ohne_steuerbytes(std::string_view s, bool& hoch) {
    constexpr std::uint64_t kEins = 0x0101010101010101ull, kHoch = 0x8080808080808080ull;
    const auto null_darin = [](std::uint64_t v) { return ((v - kEins) & ~v & kHoch) != 0; };
    std::uint64_t oben = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t v;
        std::memcpy(&v, s.data() + i, 8);
        oben |= v & kHoch;
        // A byte below 0x20 (one of 0x80 and above never counts as that), 0x7F or a backslash.
        if (((v - 0x20 * kEins) & ~v & kHoch) != 0 || null_darin(v ^ (0x7F * kEins)) ||
            null_darin(v ^ (0x5C * kEins)))
            return false;
    }
    for (; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
        oben |= c & 0x80u;
    }
    hoch = oben != 0;
    return true;
}

// Whether reading a raw value changes nothing: no escapes, no control bytes, valid UTF-8 and
// within the limit (a text never needs more UTF-16 code units than it has bytes).
bool unveraendert(std::string_view roh, std::size_t grenze) {
    bool hoch = false;
    if (roh.size() > grenze || !ohne_steuerbytes(roh, hoch)) return false;
    std::size_t einheiten = 0;
    return !hoch || utf8_gueltig(roh, einheiten);
}

std::size_t grenze_von(int limit) {
    return static_cast<std::size_t>(limit > 0 ? limit : 0);
}

} // namespace

std::string text_wert(const Ini& ini, const char* abschnitt, const char* schluessel, int limit) {
    return text_aus_roh(ini.roh(abschnitt, schluessel), limit);
}

std::string text_aus_roh(const std::string* roh, int limit) {
    return roh != nullptr ? text_aus_roh(std::string_view(*roh), limit) : std::string();
}

std::string_view text_sicht(std::string_view roh, int limit, std::string& speicher) {
    if (unveraendert(roh, grenze_von(limit))) return roh;
    speicher = text_aus_roh(roh, limit);
    return speicher;
}

std::string text_aus_roh(std::string_view roh, int limit) {
    const std::size_t grenze = grenze_von(limit);
    // Most values are printable text without escapes: then nothing changes.
    if (unveraendert(roh, grenze)) return std::string(roh);
    std::string text = unescapen(roh);
    std::size_t einheiten = 0;
    if (!utf8_gueltig(text, einheiten)) return {};
    if (einheiten > grenze) text = kuerzen(text, limit);
    text = ohne_steuerzeichen(std::move(text));
    // A removed control byte can join what it separated (regional indicators pair up anew), so
    // the next load would cut again and the text would change with every save. Cutting until
    // nothing changes gives at once the text that stays.
    while (utf8_gueltig(text, einheiten) && einheiten > grenze) {
        std::string kuerzer = kuerzen(text, limit);
        if (kuerzer == text) break;
        text = std::move(kuerzer);
    }
    return text;
}

std::string ohne_steuerzeichen(std::string text) {
    std::erase_if(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
    return text;
}

std::string name_aus_eingabe(const std::string& text) {
    constexpr std::size_t kGrenze = 120; // bytes; never more UTF-16 code units than that
    std::string name = ohne_steuerzeichen(text);
    if (name.size() <= kGrenze) return name;
    std::size_t ende = kGrenze;
    while (ende > 0 && (static_cast<unsigned char>(name[ende]) & 0xC0) == 0x80) --ende;
    return name.substr(0, ende);
}

namespace {

// "-ddd.ddd" with at most 15 digits: the digits and the power of ten are exact doubles and one
// IEEE division rounds correctly, so this is the value strtod gives, at a fraction of its cost.
bool kurze_dezimalzahl(std::string_view t, double& wert) {
    constexpr double kZehner[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = t.data();
    const char* const ende = p + t.size();
    const bool minus = *p == '-';
    if (minus) ++p;
    const char* const anfang = p;
    const char* punkt = nullptr;
    std::uint64_t m = 0;
    for (; p != ende; ++p) {
        const unsigned ziffer = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (ziffer < 10) {
            m = m * 10 + ziffer;
        } else if (*p == '.' && punkt == nullptr) {
            punkt = p;
        } else {
            return false;
        }
    }
    const auto ziffern = static_cast<std::size_t>(ende - anfang) - (punkt != nullptr);
    if (ziffern == 0 || ziffern > 15) return false;
    const auto nachkomma = punkt ? static_cast<std::size_t>(ende - punkt - 1) : 0;
    const double x = static_cast<double>(m) / kZehner[nachkomma];
    wert = minus ? -x : x;
    return true;
}

} // namespace

bool lesezahl(std::string_view text, double& wert) {
    if (text.empty() || text.size() > static_cast<std::size_t>(kZahlBytes)) return false;
    if (kurze_dezimalzahl(text, wert)) return true;
    const char* const ende = text.data() + text.size();
    // Both round correctly, so where from_chars takes the whole text strtod gives the same
    // value; strtod decides the rest (blanks, '+', hexadecimal, out-of-range values).
    double x = 0;
    const auto r = std::from_chars(text.data(), ende, x);
    if (r.ec != std::errc() || r.ptr != ende) {
        char puffer[41];
        text.copy(puffer, text.size());
        puffer[text.size()] = '\0';
        char* gelesen = nullptr;
        x = strtod_l(puffer, &gelesen, c_locale());
        // strtod stops at a NUL byte, which this check then rejects.
        if (gelesen != puffer + text.size()) return false;
    }
    if (!std::isfinite(x)) return false;
    wert = x;
    return true;
}

double zahl_wert(const Ini& ini, const char* abschnitt, const char* schluessel, double fallback,
                 Bereich bereich) {
    double x = 0;
    if (!lesezahl(text_wert(ini, abschnitt, schluessel, kZahlBytes), x)) return fallback;
    if (x < bereich.min || x > bereich.max) return fallback;
    return x;
}

bool schalter_wert(const Ini& ini, const char* abschnitt, const char* schluessel, bool fallback) {
    const std::string* roh = ini.roh(abschnitt, schluessel);
    if (roh == nullptr) return fallback;
    if (*roh == "true" || *roh == "1") return true;
    if (*roh == "false" || *roh == "0") return false;
    return fallback;
}

int ganzzahl_wert(const Ini& ini, const char* abschnitt, const char* schluessel, int fallback) {
    const std::string* roh = ini.roh(abschnitt, schluessel);
    if (roh == nullptr || roh->empty()) return fallback;
    char* ende = nullptr;
    const long x = strtol_l(roh->c_str(), &ende, 10, c_locale());
    if (ende == roh->c_str() || ende != roh->c_str() + roh->size()) return fallback;
    return static_cast<int>(x); // keeps the low 32 bits
}

std::string zahl_ini(double x) {
    char text[kZahlIniPuffer];
    return std::string(text, zahl_ini_in(text, x));
}

char* zahl_ini_in(char* aus, double x) {
    if (x == 0) {
        if (std::signbit(x)) *aus++ = '-';
        *aus++ = '0';
        return aus;
    }
    char puffer[400]; // DBL_MAX has 309 integer digits
    // Most stored numbers have at most four decimals. When m = x·10^k is a whole number below
    // 1e10 and m / 10^k (one correctly rounded division, as reading does) gives x again, the
    // digits of m are x's text: below 1e10 a unit in the last place is under 2e-6, so no other
    // text with at most four decimals reads back as x, and none with fewer characters does.
    constexpr double kPotenz[] = {1, 10, 100, 1000, 10000};
    for (int k = 0; k < 5; ++k) {
        const double m = std::fabs(x * kPotenz[k]);
        if (!(m < 1e10)) break;
        const auto ganz = static_cast<long long>(m);
        if (static_cast<double>(ganz) != m || m / kPotenz[k] != std::fabs(x)) continue;
        // Digits right-aligned in puffer (at least k + 1, so 0.5 keeps its 0), the point k places
        // from the right, trailing zeros of the decimals dropped.
        char* ende = puffer + sizeof puffer;
        char* p = ende;
        long long rest = ganz;
        for (int stelle = 0; stelle <= k || rest != 0; ++stelle) {
            if (stelle == k && k > 0) *--p = '.';
            *--p = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        if (x < 0) *--p = '-';
        if (k > 0) {
            while (ende[-1] == '0') --ende;
            if (ende[-1] == '.') --ende;
        }
        return std::copy(p, ende, aus);
    }
    // The shortest digits that read back as exactly x, in fixed notation: the regional reader
    // of the readings takes no exponent. Only where that would pass the 40 bytes a file number
    // may have (below about 1e-23, or beyond 1e40) the exponent form is taken, which strtod
    // reads back just as exactly.
    auto r = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr - puffer > kZahlBytes)
        r = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::scientific);
    return std::copy(puffer, r.ptr, aus);
}
