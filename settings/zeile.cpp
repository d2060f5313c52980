// Reading and writing the period line of a saved period.
#include "settings/zeile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/kalender.h"
#include "settings/grenzen.h"
#include "settings/werte.h"

namespace {

constexpr std::size_t kMaxFelder = 18; // 17 cuts; the rest is one more field

// The bounds themselves are allowed, and wert is written only on success. lesezahl already refuses
// infinities and NaN, so two comparisons settle the range.
bool zahl_in(std::string_view text, Bereich b, double& wert) {
    double x = 0;
    if (!lesezahl(text, x) || x < b.min || x > b.max) return false;
    wert = x;
    return true;
}

// The limit holds on both sides of zero, so a negative amount down to -grenze is read as well.
bool betrag(std::string_view text, double grenze, double& wert) {
    double x = 0;
    if (!lesezahl(text, x) || std::fabs(x) > grenze) return false;
    wert = x;
    return true;
}

} // namespace

bool zeile_lesen(std::string_view z, Eintrag& e) {
    std::string_view f[kMaxFelder];
    std::size_t n = 0;
    std::size_t pos = 0;
    while (true) {
        // Once 17 fields are cut the search stops and the rest, semicolons included, becomes the
        // 18th. So f never overflows, and a line with too many fields fails the count check below.
        const std::size_t semi = n + 1 < kMaxFelder ? z.find(';', pos) : std::string_view::npos;
        f[n++] = z.substr(pos, semi == std::string_view::npos ? semi : semi - pos);
        if (semi == std::string_view::npos) break;
        pos = semi + 1;
    }
    // 15 fields are the 7 basic ones and 8 of the tariff; the 16th adds the monthly flag, the 17th
    // the abschlag. A count of 8 to 14 would be half a tariff.
    if (n != 7 && (n < 15 || n > 17)) return false;

    // Everything is parsed into r and moved to e at the very end, so a failure at any field leaves
    // the caller's entry as it was.
    Eintrag r;
    if (!gas::datum_lesen(f[0], r.von)) return false;
    if (!gas::datum_lesen(f[1], r.bis) || r.bis < r.von) return false;
    if (!zahl_in(f[2], kStand, r.stand_von)) return false;
    if (!zahl_in(f[3], kStand, r.stand_bis)) return false;
    if (!betrag(f[4], kMaxKwh, r.kwh) || !betrag(f[5], kMaxBetrag, r.netto) ||
        !betrag(f[6], kMaxBetrag, r.brutto))
        return false;
    r.mit_tarif = n > 7;
    if (r.mit_tarif) {
        gas::Tarif& t = r.tarif;
        double tage = 0;
        // Read ahead of its turn, because this flag selects the range that field 8 is checked
        // against. A 15-field line has no flag and counts as yearly.
        t.grundpreis_monat = n >= 16 && f[15] == "1";
        if (!zahl_in(f[7], kArbeitspreisCt, t.arbeitspreis_ct)) return false;
        if (!zahl_in(f[8], grundpreis_bereich(t.grundpreis_monat), t.grundpreis_jahr)) return false;
        if (!zahl_in(f[9], kUstProzent, t.ust_prozent)) return false;
        if (!zahl_in(f[10], kBrennwert, t.brennwert)) return false;
        if (!zahl_in(f[11], kZustandszahl, t.zustandszahl)) return false;
        // The range is checked before the cast to int, which drops a fraction: 365.5 would become
        // 365.
        if (!zahl_in(f[12], kTageJahr, tage)) return false;
        t.tage_jahr = static_cast<int>(tage);
        t.preise_brutto = f[13] == "1";
        t.kwh_runden = f[14] == "1";
        if (n == 17 && !zahl_in(f[16], kAbschlag, r.abschlag)) return false;
    }
    e = std::move(r);
    return true;
}

std::string zeile_schreiben(const Eintrag& e) {
    std::string z;
    z.reserve(160);
    Zeilenschreiber().anhaengen(z, e);
    return z;
}

namespace {

// Bit for bit: minus zero is written apart from zero.
bool gleich(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Must compare each tariff field that anhaengen writes. A field added there but not here would let
// a line repeat the text of an older tariff.
bool gleicher_tarif(const gas::Tarif& a, const gas::Tarif& b) {
    return gleich(a.arbeitspreis_ct, b.arbeitspreis_ct) &&
           gleich(a.grundpreis_jahr, b.grundpreis_jahr) && gleich(a.ust_prozent, b.ust_prozent) &&
           gleich(a.brennwert, b.brennwert) && gleich(a.zustandszahl, b.zustandszahl) &&
           a.tage_jahr == b.tage_jahr && a.preise_brutto == b.preise_brutto &&
           a.kwh_runden == b.kwh_runden && a.grundpreis_monat == b.grundpreis_monat;
}

char* datum_in(char* p, int tag) {
    const std::string text = gas::datum_iso(tag);
    return std::copy(text.begin(), text.end(), p);
}

char* zahl_feld(char* p, double x) {
    *p++ = ';';
    return zahl_ini_in(p, x);
}

} // namespace

void Zeilenschreiber::anhaengen(std::string& aus, const Eintrag& e) {
    // Two dates at 32 bytes each, then five numbers, each with its semicolon. The semicolon
    // between the dates fits in their spare room.
    char zeile[2 * 32 + 5 * (1 + kZahlIniPuffer)];
    char* p = datum_in(zeile, e.von);
    *p++ = ';';
    p = datum_in(p, e.bis);
    for (double x : {e.stand_von, e.stand_bis, e.kwh, e.netto, e.brutto}) p = zahl_feld(p, x);
    aus.append(zeile, p);
    if (!e.mit_tarif) return;
    const gas::Tarif& t = e.tarif;
    // da_ matters for the first tariff: tarif_ starts out with default values, so an entry with
    // just those would otherwise match and get the still empty tarif_text_.
    if (!da_ || !gleicher_tarif(t, tarif_) || !gleich(e.abschlag, abschlag_)) {
        char rest[6 * (1 + kZahlIniPuffer) + 16 + 6];
        char* q = rest;
        for (double x :
             {t.arbeitspreis_ct, t.grundpreis_jahr, t.ust_prozent, t.brennwert, t.zustandszahl})
            q = zahl_feld(q, x);
        *q++ = ';';
        q = std::to_chars(q, q + 16, t.tage_jahr).ptr;
        for (bool b : {t.preise_brutto, t.kwh_runden, t.grundpreis_monat}) {
            *q++ = ';';
            *q++ = b ? '1' : '0';
        }
        q = zahl_feld(q, e.abschlag);
        tarif_text_.assign(rest, q);
        tarif_ = t;
        abschlag_ = e.abschlag;
        da_ = true;
    }
    aus += tarif_text_;
}

bool angebot_lesen(const std::string& zeile, Angebot& a) {
    // One slot more than an offer has fields, so a line with too many ends with n at 8 and is
    // refused.
    std::string_view f[8];
    std::size_t n = 0;
    std::size_t pos = 0;
    const std::string_view z = zeile;
    while (n < std::size(f)) {
        const std::size_t semi = z.find(';', pos);
        f[n++] = z.substr(pos, semi == std::string_view::npos ? semi : semi - pos);
        if (semi == std::string_view::npos) break;
        pos = semi + 1;
    }
    if (n != 7) return false;
    Angebot r;
    if ((f[3] != "0" && f[3] != "1") || (f[4] != "0" && f[4] != "1")) return false;
    r.preise_brutto = f[3] == "1";
    r.grundpreis_monat = f[4] == "1";
    if (!zahl_in(f[0], kArbeitspreisCt, r.arbeitspreis_ct)) return false;
    if (!zahl_in(f[1], grundpreis_bereich(r.grundpreis_monat), r.grundpreis)) return false;
    if (!zahl_in(f[2], kUstProzent, r.ust_prozent)) return false;
    if (!zahl_in(f[5], kBonus, r.bonus)) return false;
    if (!f[6].empty() && !gas::datum_lesen(std::string(f[6]), r.garantie_bis)) return false;
    // The name is not part of the line, so the caller's is carried over. This waits until the last
    // check has passed, as a must stay untouched on failure.
    r.name = std::move(a.name);
    a = std::move(r);
    return true;
}

std::string angebot_schreiben(const Angebot& a) {
    std::string z;
    for (double x : {a.arbeitspreis_ct, a.grundpreis, a.ust_prozent}) z += zahl_ini(x) + ';';
    z += a.preise_brutto ? "1;" : "0;";
    z += a.grundpreis_monat ? "1;" : "0;";
    z += zahl_ini(a.bonus) + ';';
    // Day 0 stands for no guarantee: the line then ends in the semicolon after the bonus, which
    // angebot_lesen reads as an empty seventh field.
    if (a.garantie_bis != 0) z += gas::datum_iso(a.garantie_bis);
    return z;
}
