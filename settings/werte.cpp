// Typed readers of the settings document and the file's number form.
#include "settings/werte.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// The C locale as an object, so reading numbers never depends on setlocale().
locale_t c_locale() {
    static const locale_t l = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return l;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); counts the UTF-16
// code units the text needs.
bool utf8_gueltig(const std::string& s, std::size_t& einheiten) {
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

} // namespace

std::string text_wert(const Ini& ini, const char* abschnitt, const char* schluessel, int limit) {
    const std::string* roh = ini.roh(abschnitt, schluessel);
    if (roh == nullptr) return {};
    std::string text = unescapen(*roh);
    std::size_t einheiten = 0;
    if (!utf8_gueltig(text, einheiten)) return {};
    if (einheiten > static_cast<std::size_t>(limit < 0 ? 0 : limit)) text = kuerzen(text, limit);
    std::erase_if(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
    return text;
}

bool lesezahl(const std::string& text, double& wert) {
    if (text.empty() || text.size() > 40) return false;
    // strtod stops at a NUL byte, which the end check below then rejects.
    char* ende = nullptr;
    const double x = strtod_l(text.c_str(), &ende, c_locale());
    if (ende != text.c_str() + text.size() || !std::isfinite(x)) return false;
    wert = x;
    return true;
}

double zahl_wert(const Ini& ini, const char* abschnitt, const char* schluessel, double fallback,
                 Bereich bereich) {
    double x = 0;
    if (!lesezahl(text_wert(ini, abschnitt, schluessel, 40), x)) return fallback;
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
    // to_chars with a precision is defined as printf with that precision in the C locale.
    char puffer[64];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::general, 10);
    return std::string(puffer, r.ptr);
}
