// Numbers, money and dates on screen in the active language's regional format.
#include "i18n/anzeige.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/kalender.h"
#include "core/waehrung.h"
#include "core/zahltext.h"
#include "i18n/i18n.h"

std::string g_waehrung = "EUR";

namespace {

constexpr const char* kNbspC = "\xC2\xA0"; // U+00A0, not the narrow U+202F

constexpr Format kFormate[] = {
    {"cs", ',', kNbspC, 0, "DD.MM.YYYY", 0},  {"da", ',', ".", 0, "DD.MM.YYYY", 0},
    {"hu", ',', kNbspC, 0, "YYYY.MM.DD.", 0}, {"is", ',', ".", 0, "DD.MM.YYYY", 0},
    {"nb", ',', kNbspC, 0, "DD.MM.YYYY", 0},  {"pl", ',', kNbspC, 0, "DD.MM.YYYY", 0},
    {"ro", ',', ".", 0, "DD.MM.YYYY", 0},     {"bg", ',', kNbspC, 0, "DD.MM.YYYY", 0},
    {"de", ',', ".", 0, "DD.MM.YYYY", 0},     {"el", ',', ".", 0, "DD/MM/YYYY", 0},
    {"en", '.', ",", 1, "DD/MM/YYYY", 0},     {"es", ',', ".", 0, "DD/MM/YYYY", 0},
    {"et", ',', kNbspC, 0, "DD.MM.YYYY", 0},  {"fi", ',', kNbspC, 0, "DD.MM.YYYY", 0},
    {"fr", ',', kNbspC, 0, "DD/MM/YYYY", 0},  {"ga", '.', ",", 1, "DD/MM/YYYY", 0},
    {"hr", ',', ".", 0, "DD.MM.YYYY.", 0},    {"it", ',', ".", 0, "DD/MM/YYYY", 0},
    {"lb", ',', ".", 0, "DD.MM.YYYY", 0},     {"lt", ',', kNbspC, 0, "YYYY-MM-DD", 0},
    {"lv", ',', kNbspC, 0, "DD.MM.YYYY.", 0}, {"mt", '.', ",", 1, "DD/MM/YYYY", 6},
    {"nl", ',', ".", 2, "DD-MM-YYYY", 0},     {"pt", ',', kNbspC, 0, "DD/MM/YYYY", 6},
    {"sk", ',', kNbspC, 0, "DD.MM.YYYY", 0},  {"sl", ',', ".", 0, "DD.MM.YYYY", 0},
    {"sv", ',', kNbspC, 0, "YYYY-MM-DD", 0},
};
static_assert(std::size(kFormate) == 27, "one row per catalogue language");

constexpr std::string_view kNbsp = kNbspC;
constexpr std::string_view kSchmalesNbsp = "\xE2\x80\xAF"; // U+202F

// The field texts are those of snprintf into a 64-byte buffer, written without the C
// library so that the process locale cannot change the decimal mark.
constexpr std::size_t kFeldPuffer = 64;

std::string punkt_zu_dezimal(std::string s) {
    std::replace(s.begin(), s.end(), '.', fmt().dezimal);
    return s;
}

// "%0*d": the sign counts towards the width.
std::string mit_nullen(int wert, int breite) {
    char ziffern[16];
    const long long betrag = wert < 0 ? -static_cast<long long>(wert) : wert;
    const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, betrag).ptr;
    std::string aus = wert < 0 ? "-" : "";
    const int laenge = static_cast<int>(ende - ziffern) + static_cast<int>(aus.size());
    if (laenge < breite) aus.append(static_cast<std::size_t>(breite - laenge), '0');
    aus.append(ziffern, ende);
    return aus;
}

void ersetze_erstes(std::string& s, std::string_view muster, const std::string& wert) {
    const auto pos = s.find(muster);
    if (pos != std::string::npos) s.replace(pos, muster.size(), wert);
}

void entferne_alle(std::string& s, std::string_view teil) {
    for (auto pos = s.find(teil); pos != std::string::npos; pos = s.find(teil, pos))
        s.erase(pos, teil.size());
}

} // namespace

const Format& fmt() {
    const std::string& code = I18n::instance().code;
    for (const Format& f : kFormate)
        if (code == f.sprache) return f;
    for (const Format& f : kFormate)
        if (std::string_view(f.sprache) == "en") return f;
    return kFormate[0];
}

std::string zahl(double x, int stellen) {
    const Format& f = fmt();
    std::string aus;
    for (const char c : gas::zahl_text(x, stellen)) {
        if (c == ',')
            aus += f.dezimal;
        else if (c == '.')
            aus += f.tausender;
        else
            aus += c;
    }
    return aus;
}

bool zahl_lesen(const std::string& text, double& wert) {
    std::string kopie = text;
    entferne_alle(kopie, kNbsp);
    entferne_alle(kopie, kSchmalesNbsp);
    // With a decimal point a comma can only have been meant to group thousands.
    if (fmt().dezimal == '.') entferne_alle(kopie, ",");
    return gas::zahl_lesen(kopie, wert);
}

std::string euro(double betrag) {
    const std::string z = zahl(betrag, 2);
    const std::string sym = gas::waehrung(g_waehrung).symbol;
    const std::string vorn = sym == "€" || sym == "£" ? sym : sym + std::string(kNbsp);
    switch (fmt().waehrung_pos) {
    case 1:
        if (!z.empty() && z[0] == '-') return "-" + vorn + z.substr(1);
        return vorn + z;
    case 2:
        return sym + std::string(kNbsp) + z;
    default:
        return z + std::string(kNbsp) + sym;
    }
}

std::string datum(int tag) {
    int jahr = 0, monat = 0, tag_im_monat = 0;
    gas::datum_aus(tag, jahr, monat, tag_im_monat);
    std::string aus = fmt().datumsmuster;
    ersetze_erstes(aus, "YYYY", mit_nullen(jahr, 4));
    ersetze_erstes(aus, "MM", mit_nullen(monat, 2));
    ersetze_erstes(aus, "DD", mit_nullen(tag_im_monat, 2));
    return aus;
}

std::string zahl_feld(double x, int stellen) {
    // printf takes a negative precision as none given, which for %f means six.
    const int genau = stellen < 0 ? 6 : stellen;
    // Every double is exact within 1074 decimals, so beyond that more precision only
    // adds zeros past the 63 characters the field keeps.
    const int schreib = std::min(genau, 1100);
    // Up to 309 integer digits, sign, point and the decimals.
    std::string puffer(320 + static_cast<std::size_t>(schreib), '\0');
    const auto r = std::to_chars(puffer.data(), puffer.data() + puffer.size(), x,
                                 std::chars_format::fixed, schreib);
    puffer.resize(r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - puffer.data()) : 0);
    // snprintf into the 64-byte buffer keeps 63 characters and the terminator.
    if (puffer.size() > kFeldPuffer - 1) puffer.resize(kFeldPuffer - 1);
    return punkt_zu_dezimal(std::move(puffer));
}

std::string zahl_kurz(double x) {
    char puffer[kFeldPuffer];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::general, 10);
    return punkt_zu_dezimal(std::string(puffer, r.ec == std::errc() ? r.ptr : puffer));
}
