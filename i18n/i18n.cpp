// Catalogue lookup, plural forms and the choice of the active language.
#include "i18n/i18n.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "i18n/i18n_data.h"

namespace {

using i18n_data::ANZAHL;
using i18n_data::KEYS;
using i18n_data::LANGS;
using i18n_data::SPRACHEN;
using i18n_data::VALUES_en;

constexpr int kKeinSchluessel = -1;

// Lower bound by strcmp, then an equality test; KEYS is sorted by byte value.
int schluessel_nr(const char* key) {
    if (key == nullptr) return kKeinSchluessel;
    std::size_t lo = 0, hi = ANZAHL;
    while (lo < hi) {
        const std::size_t mitte = lo + (hi - lo) / 2;
        if (std::strcmp(KEYS[mitte], key) < 0)
            lo = mitte + 1;
        else
            hi = mitte;
    }
    if (lo < ANZAHL && std::strcmp(KEYS[lo], key) == 0) return static_cast<int>(lo);
    return kKeinSchluessel;
}

int sprache_nr(const std::string& code) {
    for (std::size_t i = 0; i < SPRACHEN; ++i)
        if (code == LANGS[i].code) return static_cast<int>(i);
    return kKeinSchluessel;
}

// %s and %d count one each; %% is a literal percent sign and counts nothing.
std::size_t platzhalter(const char* text) {
    std::size_t n = 0;
    if (text == nullptr) return n;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '%') continue;
        if (p[1] == 's' || p[1] == 'd') {
            ++n;
            ++p;
        } else if (p[1] == '%') {
            ++p;
        }
    }
    return n;
}

std::string einsetzen(const char* text, std::initializer_list<std::string> args) {
    std::string aus;
    if (text == nullptr) return aus;
    auto naechstes = args.begin();
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '%') {
            aus += *p;
        } else if (p[1] == '%') {
            aus += '%';
            ++p;
        } else if (p[1] == 's' || p[1] == 'd') {
            // Once the arguments are used up the placeholder is dropped.
            if (naechstes != args.end()) aus += *naechstes++;
            ++p;
        } else {
            aus += '%';
        }
    }
    return aus;
}

std::string katalog_code(std::string s) {
    if (s.empty() || s == "C" || s == "POSIX") return {};
    for (const char trenner : {'.', '@', '_', '-'}) {
        const auto pos = s.find(trenner);
        if (pos != std::string::npos) s.erase(pos);
    }
    if (s == "no" || s == "nn") s = "nb";
    if (sprache_nr(s) == kKeinSchluessel) return {};
    return s;
}

// On Linux the user's language preference lives in the locale variables, in the order
// the C library consults them for messages.
std::vector<std::string> umgebung_sprachen() {
    std::vector<std::string> liste;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* wert = std::getenv(name);
        if (wert != nullptr && *wert != '\0') liste.emplace_back(wert);
    }
    return liste;
}

I18n::Quelle& sprachquelle() {
    static I18n::Quelle quelle;
    return quelle;
}

} // namespace

I18n::I18n() {
    set_language("auto");
}

I18n& I18n::instance() {
    static I18n einzige;
    return einzige;
}

void I18n::set_language(const std::string& wahl) {
    setting = wahl.empty() ? "auto" : wahl;
    // An explicit choice must be a catalogue code as it stands; only "auto" is reduced.
    const std::string kandidat = setting == "auto" ? detect_system_language() : setting;
    int nr = sprache_nr(kandidat);
    if (nr == kKeinSchluessel) nr = sprache_nr("en");
    code = LANGS[nr].code;
    index = nr;
    werte_ = LANGS[nr].werte;
}

const char* I18n::tr(const char* key) const {
    const int nr = schluessel_nr(key);
    if (nr == kKeinSchluessel) return key;
    const char* text = werte_[nr].text;
    if (*text != '\0') return text;
    text = VALUES_en[nr].text;
    return *text != '\0' ? text : key;
}

std::string I18n::trf(const char* key, std::initializer_list<std::string> args) const {
    const char* text = tr(key);
    const int nr = schluessel_nr(key);
    // A translation with the wrong number of placeholders is never filled.
    if (platzhalter(text) != args.size() && nr != kKeinSchluessel) text = VALUES_en[nr].text;
    return einsetzen(text, args);
}

std::string I18n::trp(const char* key, long n, std::initializer_list<std::string> args) const {
    const char* text = tr(key);
    const char* kategorie = plural_category(code, n);
    if (std::strcmp(kategorie, "other") != 0 && key != nullptr) {
        const std::string variante = std::string(key) + '@' + kategorie;
        const int vnr = schluessel_nr(variante.c_str());
        // No English fallback here: English wording for another count would be wrong.
        if (vnr != kKeinSchluessel && *werte_[vnr].text != '\0') text = werte_[vnr].text;
    }
    const int nr = schluessel_nr(key);
    if (platzhalter(text) != args.size() && nr != kKeinSchluessel) text = VALUES_en[nr].text;
    return einsetzen(text, args);
}

std::vector<Sprache> I18n::available() {
    std::vector<Sprache> liste;
    liste.reserve(SPRACHEN);
    for (const auto& zeile : LANGS) liste.push_back({zeile.code, zeile.name});
    return liste;
}

void I18n::set_preferred_languages(Quelle quelle) {
    sprachquelle() = std::move(quelle);
}

std::vector<std::string> I18n::preferred_languages() {
    const Quelle& quelle = sprachquelle();
    return quelle ? quelle() : umgebung_sprachen();
}

std::string I18n::detect_system_language() {
    // A list such as de:fr is not split, so it yields nothing here.
    if (const char* wert = std::getenv("LANGUAGE"); wert != nullptr) {
        std::string r = katalog_code(wert);
        if (!r.empty()) return r;
    }
    // The platform hands each entry over in a 64-byte buffer; longer ones do not fit.
    constexpr std::size_t kPuffer = 64;
    for (const std::string& eintrag : preferred_languages()) {
        if (eintrag.size() >= kPuffer) continue;
        std::string r = katalog_code(eintrag);
        if (!r.empty()) return r;
    }
    return "en";
}

const char* I18n::plural_category(const std::string& code, long n) {
    static constexpr const char* EINS[] = {"en", "de", "nl", "sv", "fi", "et", "it", "es",
                                           "pt", "el", "bg", "lb", "da", "nb", "hu"};
    // Computed in unsigned so that the absolute value of LONG_MIN is defined.
    const unsigned long m =
        n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    const unsigned long m10 = m % 10;   // [0, 9]
    const unsigned long m100 = m % 100; // [0, 99]
    const auto zwischen = [](unsigned long x, unsigned long a, unsigned long b) {
        return x >= a && x <= b;
    };

    for (const char* c : EINS)
        if (code == c) return m == 1 ? "one" : "other";
    if (code == "fr") return m <= 1 ? "one" : "other";
    if (code == "sk" || code == "cs") {
        if (m == 1) return "one";
        if (zwischen(m, 2, 4)) return "few";
        return "other";
    }
    if (code == "is") return m10 == 1 && m100 != 11 ? "one" : "other";
    if (code == "pl") {
        if (m == 1) return "one";
        if (zwischen(m10, 2, 4) && !zwischen(m100, 12, 14)) return "few";
        return "many";
    }
    if (code == "ro") {
        if (m == 1) return "one";
        // 101, 201, … end in 01 and take the form without "de", like 2 to 19.
        if (m == 0 || zwischen(m100, 1, 19)) return "few";
        return "other";
    }
    if (code == "hr") {
        if (m10 == 1 && m100 != 11) return "one";
        if (zwischen(m10, 2, 4) && !zwischen(m100, 12, 14)) return "few";
        return "other";
    }
    if (code == "sl") {
        if (m100 == 1) return "one";
        if (m100 == 2) return "two";
        if (m100 == 3 || m100 == 4) return "few";
        return "other";
    }
    if (code == "lt") {
        if (m10 == 0 || zwischen(m100, 11, 19)) return "other";
        if (m10 == 1) return "one";
        return "few";
    }
    if (code == "lv") {
        if (m10 == 0 || zwischen(m100, 11, 19)) return "zero";
        if (m10 == 1) return "one";
        return "other";
    }
    if (code == "mt") {
        if (m == 0) return "few";
        if (m == 1) return "one";
        if (zwischen(m100, 2, 10)) return "few";
        if (zwischen(m100, 11, 19)) return "many";
        return "other";
    }
    if (code == "ga") {
        if (m == 1) return "one";
        if (m == 2) return "two";
        if (zwischen(m, 3, 6)) return "few";
        if (zwischen(m, 7, 10)) return "many";
        return "other";
    }
    return "other";
}
