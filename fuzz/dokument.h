// Documents as the window's inputs make them, and the check that every one of them survives
// saving and loading: saved, loaded back equal, saved again to the same bytes.
// The steps below are the user's actions with the window's own rules (what a field takes, what
// Add stores); once the document's commands live below the window, they take these steps' place.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/kalender.h"
#include "core/tarif.h"
#include "core/waehrung.h"
#include "fuzz/rundreise.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/grenzen.h"
#include "settings/laden.h"
#include "settings/speichern.h"
#include "settings/werte.h"

namespace dokument {

// The choices behind a document: from the fuzzer's bytes, or from a seeded generator. Bytes
// that run out give zeros, so every input makes some document.
class Wahl {
  public:
    explicit Wahl(std::string_view bytes) : bytes_(bytes) {}
    explicit Wahl(std::uint64_t saat) : zufall_(saat), mit_zufall_(true) {}

    std::uint64_t roh() {
        if (mit_zufall_) return zufall_();
        std::uint64_t x = 0;
        for (int i = 0; i < 8 && pos_ < bytes_.size(); ++i)
            x |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[pos_++])) << (8 * i);
        return x;
    }
    // [0, n)
    std::uint64_t bis(std::uint64_t n) { return n == 0 ? 0 : roh() % n; }
    bool ja() { return bis(2) == 1; }
    // [0, 1]
    double anteil() { return static_cast<double>(roh() >> 11) / 9007199254740991.0; }
    bool zu_ende() const { return !mit_zufall_ && pos_ >= bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::mt19937_64 zufall_;
    bool mit_zufall_ = false;
};

// A value a field with this range takes: its limits, just inside them, a few decimals as a
// bill prints them, or any double in between.
inline double wert(Wahl& w, Bereich b) {
    switch (w.bis(7)) {
    case 0:
        return b.min;
    case 1:
        return b.max;
    case 2: {
        // Only what 32 typed characters can say: next to zero lie values no one can type.
        const double x = std::nextafter(b.min, b.max);
        char text[400];
        const auto r = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed);
        return r.ec == std::errc() && r.ptr - text <= 32 ? x : b.min;
    }
    case 3:
        return std::nextafter(b.max, b.min);
    case 4: {
        const double p = std::pow(10.0, static_cast<double>(w.bis(5)));
        return std::clamp(std::round((b.min + w.anteil() * (b.max - b.min)) * p) / p, b.min, b.max);
    }
    case 5: // the smallest a 32-character field can hold above the lower limit
        return b.min + std::pow(10.0, -static_cast<double>(1 + w.bis(30)));
    default:
        return b.min + w.anteil() * (b.max - b.min);
    }
}

// Pieces names are made of: the file's escapes, its syntax, characters of many scripts, and what
// pasting brings along.
inline std::string name(Wahl& w) {
    static const char* const kStuecke[] = {"Stadtwerke",
                                           " ",
                                           "\\",
                                           "\\s",
                                           "\\t",
                                           "=",
                                           "[tarif]",
                                           ";",
                                           "#",
                                           "Gas\xC3\xA4",
                                           "\xC3\x9F",
                                           "\xE2\x82\xAC",
                                           "\xCE\x95\xCE\xBB",
                                           "\xD0\xAF",
                                           "%s",
                                           "{CUR}",
                                           "e\xCC\x81",
                                           "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                           "\t",
                                           "\n",
                                           "\r",
                                           "  ",
                                           "x"};
    std::string s;
    for (std::uint64_t n = w.bis(12); n > 0; --n) s += kStuecke[w.bis(std::size(kStuecke))];
    if (w.bis(8) == 0) s = std::string(130, 'a') + s; // beyond the 120 bytes
    return s;
}

// What a user types into a reading field: a number in the regional format, with grouping, at
// the limits, padded with zeros, or something that is no reading (yet).
inline std::string stand(Wahl& w) {
    static const char* const kKeine[] = {"", "12a", "abc", "1.2.3", "12 m3", "--5", "-5", "x1"};
    const double x = wert(w, kStand);
    switch (w.bis(5)) {
    case 0:
        return kKeine[w.bis(std::size(kKeine))];
    case 1:
        return zahl(x, static_cast<int>(w.bis(4))); // grouped, as a bill prints it
    case 2: {
        std::string t = stand_text(x);
        if (t.size() < 32) t.insert(0, 32 - t.size(), '0');
        return t;
    }
    default:
        return stand_text(x);
    }
}

inline int tag(Wahl& w) {
    return gas::kErsterTag + static_cast<int>(w.bis(gas::kLetzterTag - gas::kErsterTag + 1));
}

// ---- the user's actions, as the window carries them out ----

enum class Feld { arbeitspreis, grundpreis, brennwert, zustandszahl, ust, tage };

// Typing a valid value into a registered field; the unit rate is typed in main units when
// the currency has no minor unit, and the days are rounded.
inline void zahlfeld(Daten& d, Feld f, double getippt) {
    gas::Tarif& t = d._tarif;
    const bool ohne_untereinheit = *gas::waehrung(g_waehrung).untereinheit == '\0';
    switch (f) {
    case Feld::arbeitspreis: {
        const double v = getippt * (ohne_untereinheit ? 100 : 1);
        if (v >= kArbeitspreisCt.min && v <= kArbeitspreisCt.max) t.arbeitspreis_ct = v;
        break;
    }
    case Feld::grundpreis:
        t.grundpreis_jahr = getippt;
        break;
    case Feld::brennwert:
        t.brennwert = getippt;
        break;
    case Feld::zustandszahl:
        t.zustandszahl = getippt;
        break;
    case Feld::ust:
        t.ust_prozent = getippt;
        break;
    case Feld::tage:
        t.tage_jahr = static_cast<int>(std::lround(getippt));
        break;
    }
}

// The year/month switch converts the amount without a range check.
inline void jahr_monat(Daten& d) {
    gas::Tarif& t = d._tarif;
    t.grundpreis_monat = !t.grundpreis_monat;
    t.grundpreis_jahr = t.grundpreis_monat ? t.grundpreis_jahr / 12 : t.grundpreis_jahr * 12;
}

inline void sprache(Daten& d, const std::string& code) {
    double alt = 0, neu = 0;
    const bool alt_gelesen = zahl_lesen(d._alt_stand, alt);
    const bool neu_gelesen = zahl_lesen(d._neu_stand, neu);
    d._sprache = code;
    I18n::instance().set_language(code);
    if (alt_gelesen) d._alt_stand = stand_text(alt);
    if (neu_gelesen) d._neu_stand = stand_text(neu);
}

// A reading the costs card takes: a finite number from 0 to 99,999,999, minus zero as zero.
inline bool stand_lesen(const std::string& text, double& wert) {
    double v = 0;
    if (!zahl_lesen(text, v) || !std::isfinite(v) || v < kStand.min || v > kStand.max) return false;
    wert = v == 0 ? 0 : v;
    return true;
}

// Add: the period the costs card computed, replacing one with the same dates; refused when
// the history is full.
inline void hinzufuegen(Daten& d) {
    double alt = 0, neu = 0;
    if (!stand_lesen(d._alt_stand, alt) || !stand_lesen(d._neu_stand, neu)) return;
    if (d._alt_tag <= 0 || d._neu_tag <= 0 || d._neu_tag <= d._alt_tag) return;
    const gas::Posten p =
        gas::posten(neu - alt, d._tarif.brennwert, d._neu_tag - d._alt_tag, d._tarif);
    if (p.m3 < 0) return;
    const Eintrag e{d._alt_tag, d._neu_tag, alt,      neu,         p.kwh,        p.netto,
                    p.brutto,   true,       d._tarif, d._anbieter, d._tarifname, d._abschlag};
    bool ersetzt = false;
    for (const Eintrag& alt_e : d._verlauf)
        ersetzt = ersetzt || (alt_e.von == e.von && alt_e.bis == e.bis);
    if (!ersetzt && verlauf_voll(d)) return;
    auto& liste = d._verlauf.aendern();
    for (Eintrag& x : liste)
        if (x.von == e.von && x.bis == e.bis) x = e;
    if (!ersetzt)
        liste.insert(std::upper_bound(liste.begin(), liste.end(), e, frueher_im_verlauf), e);
}

// Carry-over: the current reading becomes the previous one; the next is taken today.
inline void weiter(Daten& d, int heute) {
    d._alt_tag = d._neu_tag;
    d._alt_stand = d._neu_stand;
    d._neu_tag = heute;
    d._neu_stand.clear();
}

// A document made by a run of actions. perioden_dazu adds that many periods in a row at the
// end, as years of use do (5000 fill the history).
inline Daten erzeugen(Wahl& w, const std::string& pfad, int perioden_dazu = 0) {
    Daten d;
    startwerte(d);
    d._pfad = pfad;
    d._neu_tag = rundreise::kHeute;
    d._tarifname = "Standard supply";
    g_waehrung = "EUR";
    I18n::instance().set_language("auto");
    const auto sprachen = I18n::available();

    const auto schritt = [&] {
        switch (w.bis(12)) {
        case 0: {
            const Feld f = static_cast<Feld>(w.bis(6));
            const Bereich b[] = {kArbeitspreisCt, kGrundpreis, kBrennwert,
                                 kZustandszahl,   kUstProzent, kTageJahr};
            Bereich bereich = b[static_cast<int>(f)];
            if (f == Feld::arbeitspreis && *gas::waehrung(g_waehrung).untereinheit == '\0')
                bereich = {bereich.min / 100, bereich.max / 100};
            zahlfeld(d, f, wert(w, bereich));
            break;
        }
        case 1:
            jahr_monat(d);
            break;
        case 2:
            d._tarif.preise_brutto = !d._tarif.preise_brutto;
            break;
        case 3:
            d._tarif.kwh_runden = !d._tarif.kwh_runden;
            break;
        case 4:
            d._abschlag = w.ja() ? 0 : wert(w, kAbschlag);
            break;
        case 5:
            d._anbieter = name_aus_eingabe(name(w));
            d._tarifname = name_aus_eingabe(name(w));
            break;
        case 6:
            (w.ja() ? d._alt_stand : d._neu_stand) = ohne_steuerzeichen(stand(w));
            break;
        case 7:
            (w.ja() ? d._alt_tag : d._neu_tag) = tag(w);
            break;
        case 8:
            // Mostly a period typed in full first: two dates in order and two readings, at
            // the meter's extremes or anywhere, with any tariff in force.
            if (w.bis(4) != 0) {
                d._alt_tag = 1 + static_cast<int>(w.bis(gas::kLetzterTag - 1));
                d._neu_tag =
                    std::min(gas::kLetzterTag,
                             d._alt_tag + 1 + static_cast<int>(w.bis(w.ja() ? 40 : 120000)));
                const double alt = w.bis(3) == 0 ? 0 : wert(w, kStand);
                const double neu =
                    w.bis(3) == 0 ? kStand.max : alt + w.anteil() * (kStand.max - alt);
                d._alt_stand = w.ja() ? stand_text(alt) : zahl(alt, static_cast<int>(w.bis(4)));
                d._neu_stand = w.ja() ? stand_text(neu) : zahl(neu, static_cast<int>(w.bis(4)));
            }
            hinzufuegen(d);
            break;
        case 9:
            if (w.ja())
                sprache(d, w.ja() ? "auto" : sprachen[w.bis(sprachen.size())].code);
            else
                g_waehrung = gas::waehrung_nr(static_cast<int>(w.bis(gas::waehrung_anzahl()))).code;
            break;
        case 10:
            d._geo_da = true;
            d._oben_links = {static_cast<double>(static_cast<int>(w.bis(40001)) - 20000),
                             static_cast<double>(static_cast<int>(w.bis(40001)) - 20000)};
            break;
        default:
            weiter(d, rundreise::kHeute);
        }
    };
    for (std::uint64_t n = 1 + w.bis(40); n > 0 && !w.zu_ende(); --n) schritt();

    // Years of periods, one after another, each typed and added.
    for (int i = 0; i < perioden_dazu; ++i) {
        d._alt_tag = gas::tag_aus(2000, 1, 1) + 2 * i;
        d._neu_tag = d._alt_tag + 1 + static_cast<int>(w.bis(2));
        d._alt_stand = stand_text(static_cast<double>(i) * 10);
        d._neu_stand = stand_text(static_cast<double>(i) * 10 + wert(w, {0, 10}));
        hinzufuegen(d);
    }
    return d;
}

// ---- the check ----

// Empty when d comes back from the file as it was and saving that again gives the same
// bytes; else what differs. Works in ordner, which the caller owns.
inline std::string pruefen(const Daten& d, const std::string& ordner) {
    const std::string pfad = ordner + "/einstellungen.ini";
    std::remove(pfad.c_str());
    const std::string waehrung = g_waehrung;
    const std::string t1 = einstellungen_text(d);
    if (!rundreise::schreiben(pfad, t1)) return "cannot write the saved text";

    Daten z;
    startwerte(z);
    z._pfad = pfad;
    laden(z, rundreise::umgebung());

    std::string fehler;
    const auto vergleiche = [&fehler](const char* was, bool gleich) {
        if (!gleich) fehler += std::string(was) + " differs\n";
    };
    vergleiche("the currency", g_waehrung == waehrung);
    vergleiche("the language", z._sprache == d._sprache);
    vergleiche("the tariff", z._tarif == d._tarif);
    vergleiche("the monthly payment", z._abschlag == d._abschlag);
    vergleiche("the supplier", z._anbieter == d._anbieter);
    vergleiche("the tariff name", z._tarifname == d._tarifname);
    vergleiche("the previous date", z._alt_tag == d._alt_tag);
    // A date without a reading is stale: loading takes the next reading today.
    vergleiche("the current date",
               z._neu_tag == (d._neu_stand.empty() ? rundreise::kHeute : d._neu_tag));
    // Readings come back in the regional short form, as the same stored text and number.
    for (const auto& [was, a, b] :
         {std::tuple{"the previous reading", &d._alt_stand, &z._alt_stand},
          std::tuple{"the current reading", &d._neu_stand, &z._neu_stand}}) {
        double x = 0, y = 0;
        const bool zahl_a = zahl_lesen(*a, x), zahl_b = zahl_lesen(*b, y);
        vergleiche(was, stand_ini(*a) == stand_ini(*b) && zahl_a == zahl_b && (!zahl_a || x == y));
    }
    vergleiche("the history", z._verlauf == d._verlauf);
    vergleiche("the unreadable lines", z._verlauf_roh == d._verlauf_roh);
    vergleiche("the window position",
               z._geo_da == d._geo_da && (!d._geo_da || z._oben_links == d._oben_links));
    vergleiche("the load message", z._meldung_start.empty());
    if (!fehler.empty()) return fehler + "--- saved\n" + t1;

    // Saved again it is the same text, but for that stale date.
    Daten erwartet = d;
    if (d._neu_stand.empty()) erwartet._neu_tag = rundreise::kHeute;
    const std::string t2 = einstellungen_text(z);
    if (t2 != einstellungen_text(erwartet))
        return "saving again changes the text:\n--- first\n" + t1 + "--- second\n" + t2;
    return {};
}

} // namespace dokument
