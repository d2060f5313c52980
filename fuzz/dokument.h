// Documents as the window's inputs make them, and the check that every one of them survives
// saving and loading: saved, loaded back equal, saved again to the same bytes. The documents
// are made by the session's commands, the same the window sends for every user action.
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
#include "session/sitzung.h"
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

// A number as a user types it in the active regional format: with every digit, or rounded
// and grouped as a bill prints it.
inline std::string zahltext(Wahl& w, double x) {
    return w.ja() ? Zaehlerstand::aus_wert(x).text : zahl(x, static_cast<int>(w.bis(5)));
}

// What a user types into a reading field: a number, also at the limits or padded with zeros,
// or something that is no reading (yet) in any of the formats.
inline std::string stand(Wahl& w) {
    static const char* const kKeine[] = {"", "12a", "abc", "1.2.3", "12 m3", "--5", "-5", "x1"};
    const double x = wert(w, kStand);
    switch (w.bis(4)) {
    case 0:
        return kKeine[w.bis(std::size(kKeine))];
    case 1: {
        std::string t = Zaehlerstand::aus_wert(x).text;
        if (t.size() < 32) t.insert(0, 32 - t.size(), '0');
        return t;
    }
    default:
        return zahltext(w, x);
    }
}

inline int tag(Wahl& w) {
    return gas::kErsterTag + static_cast<int>(w.bis(gas::kLetzterTag - gas::kErsterTag + 1));
}

// ---- the user's actions: the session's commands ----

// A run of actions on the session, as a user at the window makes them; perioden_dazu adds that
// many periods in a row at the end, as years of use do (5000 fill the history).
inline void handeln(Wahl& w, Sitzung& s, int perioden_dazu = 0) {
    const auto sprachen = I18n::available();
    const auto seite = [&w] { return w.ja() ? Seite::alt : Seite::neu; };
    const auto schritt = [&] {
        switch (w.bis(14)) {
        case 0: {
            const TarifFeld f = kTarifFelder[w.bis(std::size(kTarifFelder))];
            const Bereich b = Sitzung::bereich(f);
            const double faktor = s.faktor(f);
            // Mostly a value the field takes; now and then one it refuses.
            const double x =
                w.bis(8) == 0 ? b.max * 2 + 1 : wert(w, {b.min / faktor, b.max / faktor});
            s.feldGetippt(f, w.bis(10) == 0 ? std::string("abc") : zahltext(w, x));
            break;
        }
        case 1: {
            const gas::Tarif& t = s.daten()._tarif;
            // One switch at a time, as the window's buttons send them.
            switch (w.bis(3)) {
            case 0:
                s.schalter(!t.preise_brutto, t.kwh_runden, t.grundpreis_monat);
                break;
            case 1:
                s.schalter(t.preise_brutto, !t.kwh_runden, t.grundpreis_monat);
                break;
            default:
                s.schalter(t.preise_brutto, t.kwh_runden, !t.grundpreis_monat);
            }
            break;
        }
        case 2:
            s.abschlagGetippt(w.ja() ? std::string() : zahltext(w, wert(w, kAbschlag)));
            break;
        case 3:
            s.namenGetippt(name(w), name(w));
            break;
        case 4:
            s.standGetippt(seite(), stand(w));
            break;
        case 5:
            s.datumSetzen(seite(), tag(w));
            break;
        case 6: {
            // Mostly a period typed in full first: two dates in order and two readings, at
            // the meter's extremes or anywhere, with any tariff in force.
            if (w.bis(4) != 0) {
                const int von = 1 + static_cast<int>(w.bis(gas::kLetzterTag - 1));
                const int bis = std::min(gas::kLetzterTag,
                                         von + 1 + static_cast<int>(w.bis(w.ja() ? 40 : 120000)));
                const double alt = w.bis(3) == 0 ? 0 : wert(w, kStand);
                const double neu =
                    w.bis(3) == 0 ? kStand.max : alt + w.anteil() * (kStand.max - alt);
                s.datumSetzen(Seite::alt, von);
                s.datumSetzen(Seite::neu, bis);
                s.standGetippt(Seite::alt, zahltext(w, alt));
                s.standGetippt(Seite::neu, zahltext(w, neu));
            }
            s.hinzufuegen();
            break;
        }
        case 7:
            s.weiter();
            break;
        case 8:
            if (w.ja())
                s.spracheGewaehlt(w.ja() ? "auto" : sprachen[w.bis(sprachen.size())].code);
            else
                s.waehrungGewaehlt(
                    gas::waehrung_nr(static_cast<int>(w.bis(gas::waehrung_anzahl()))).code);
            break;
        case 13:
            s.aufteilungGewaehlt(w.ja() ? gas::Aufteilung::tage : gas::Aufteilung::heizbedarf);
            break;
        case 9:
            s.position_merken({static_cast<double>(static_cast<int>(w.bis(40001)) - 20000),
                               static_cast<double>(static_cast<int>(w.bis(40001)) - 20000)});
            break;
        case 10: {
            const Verlauf& v = s.daten()._verlauf;
            if (!v.empty()) {
                const Eintrag& e = v[w.bis(v.size())];
                s.entfernen(e.von, e.bis);
            }
            break;
        }
        case 11:
            s.appUndo();
            break;
        default:
            s.appRedo();
        }
    };
    for (std::uint64_t n = 1 + w.bis(40); n > 0 && !w.zu_ende(); --n) schritt();

    // Years of periods, one after another, each typed and added.
    for (int i = 0; i < perioden_dazu; ++i) {
        const int von = gas::tag_aus(2000, 1, 1) + 2 * i;
        s.datumSetzen(Seite::alt, von);
        s.datumSetzen(Seite::neu, von + 1 + static_cast<int>(w.bis(2)));
        s.standGetippt(Seite::alt, Zaehlerstand::aus_wert(static_cast<double>(i) * 10).text);
        s.standGetippt(Seite::neu,
                       Zaehlerstand::aus_wert(static_cast<double>(i) * 10 + wert(w, {0, 10})).text);
        s.hinzufuegen();
    }
}

// A session on a first start at pfad, as a new user opens Ventrolo.
inline void oeffnen(Sitzung& s, const std::string& pfad) {
    std::remove(pfad.c_str());
    s.heute = [] { return rundreise::kHeute; };
    s.oeffnen(pfad, "de_DE");
}

// ---- the check ----

// Empty when d comes back from the file as it was and saving that again gives the same
// bytes; else what differs. Works in ordner, which the caller owns.
inline std::string pruefen(const Daten& d, const std::string& ordner) {
    const std::string pfad = ordner + "/einstellungen.ini";
    std::remove(pfad.c_str());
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
    vergleiche("the currency", z._waehrung == d._waehrung);
    vergleiche("the monthly split", z._aufteilung == d._aufteilung);
    vergleiche("the language", z._sprache == d._sprache);
    vergleiche("the tariff", z._tarif == d._tarif);
    vergleiche("the monthly payment", z._abschlag == d._abschlag);
    vergleiche("the supplier", z._anbieter == d._anbieter);
    vergleiche("the tariff name", z._tarifname == d._tarifname);
    vergleiche("the previous date", z._alt_tag == d._alt_tag);
    // A date without a reading is stale: loading takes the next reading today.
    vergleiche("the current date",
               z._neu_tag == (d._neu_stand.text.empty() ? rundreise::kHeute : d._neu_tag));
    // Readings come back in the regional short form, as the same stored text and number.
    const auto gleich = [](const Zaehlerstand& a, const Zaehlerstand& b) {
        return stand_ini(a) == stand_ini(b) && a.zahl == b.zahl && a.wert == b.wert;
    };
    vergleiche("the previous reading", gleich(d._alt_stand, z._alt_stand));
    vergleiche("the current reading", gleich(d._neu_stand, z._neu_stand));
    vergleiche("the history", z._verlauf == d._verlauf);
    vergleiche("the unreadable lines", z._verlauf_roh == d._verlauf_roh);
    vergleiche("the window position",
               z._geo_da == d._geo_da && (!d._geo_da || z._oben_links == d._oben_links));
    vergleiche("the load message", z._meldung_start.empty());
    if (!fehler.empty()) return fehler + "--- saved\n" + t1;

    // Saved again it is the same text, but for that stale date.
    Daten erwartet = d;
    if (d._neu_stand.text.empty()) erwartet._neu_tag = rundreise::kHeute;
    const std::string t2 = einstellungen_text(z);
    if (t2 != einstellungen_text(erwartet))
        return "saving again changes the text:\n--- first\n" + t1 + "--- second\n" + t2;
    return {};
}

} // namespace dokument
