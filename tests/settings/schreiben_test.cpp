// The saver writes its text straight: byte for byte what building the settings document key by
// key and writing it out gives, for documents with every kind of awkward value.
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/kalender.h"
#include "settings/ini.h"
#include "settings/speichern.h"
#include "settings/werte.h"
#include "settings/zeile.h"
#include "tests/settings/einstellungen_hilfen.h"

namespace {

using einstellungen_test::Umgebung;

// The file as the layout defines it, built as a document: every key set in file order, then
// the document written out.
std::string ueber_dokument(const Daten& d) {
    // Day number 0 stands for "no date" and gives an empty value; any other day is written as an
    // ISO date.
    const auto datum = [](int tag) { return tag != 0 ? gas::datum_iso(tag) : std::string(); };
    const auto schalter = [](bool b) { return b ? "true" : "false"; };
    // std::round takes halves away from zero, so 120.5 becomes 121 and -0.5 becomes -1. The
    // results outside the range of int are caught before the cast, because converting such a
    // double to int is undefined.
    const auto koordinate = [](double x) {
        const double r = std::round(x);
        // Only NaN differs from itself. It is sorted out first, since both range checks below are
        // false for it and it would reach the cast.
        if (!(r == r)) return 0;
        if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
        if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
        return static_cast<int>(r);
    };
    Ini ini;
    ini.setze("allgemein", "sprache", d._sprache);
    ini.setze("allgemein", "waehrung", d._waehrung);
    // setze escapes the value, while setze_roh stores it as it stands. The fixed words, switches
    // and whole numbers passed raw hold nothing that needs an escape.
    ini.setze_roh("allgemein", "monatsaufteilung",
                  d._aufteilung == gas::Aufteilung::heizbedarf ? "heizbedarf" : "tage");
    const gas::Tarif& t = d._tarif;
    ini.setze("tarif", "anbieter", d._anbieter);
    ini.setze("tarif", "tarif", d._tarifname);
    ini.setze("tarif", "arbeitspreis_ct", zahl_ini(t.arbeitspreis_ct));
    ini.setze("tarif", "grundpreis_jahr", zahl_ini(t.grundpreis_jahr));
    ini.setze_roh("tarif", "preise_brutto", schalter(t.preise_brutto));
    ini.setze("tarif", "ust_prozent", zahl_ini(t.ust_prozent));
    ini.setze("tarif", "brennwert", zahl_ini(t.brennwert));
    ini.setze("tarif", "zustandszahl", zahl_ini(t.zustandszahl));
    ini.setze_roh("tarif", "tage_jahr", std::to_string(t.tage_jahr));
    ini.setze_roh("tarif", "kwh_runden", schalter(t.kwh_runden));
    ini.setze_roh("tarif", "grundpreis_monat", schalter(t.grundpreis_monat));
    // Zero, a negative amount and NaN all fail the comparison and leave the key with an empty
    // value; the key itself is still written.
    ini.setze("tarif", "abschlag", d._abschlag > 0 ? zahl_ini(d._abschlag) : std::string());
    ini.setze_roh("tarif", "jahr_tag", std::to_string(d._jahr_tag));
    ini.setze_roh("tarif", "jahr_monat", std::to_string(d._jahr_monat));
    ini.setze_roh("tarif", "zahlungen", std::to_string(d._zahlungen));
    ini.setze("zaehler", "letzter_datum", datum(d._alt_tag));
    ini.setze("zaehler", "letzter_stand", stand_ini(d._alt_stand));
    ini.setze("zaehler", "aktueller_datum", datum(d._neu_tag));
    ini.setze("zaehler", "aktueller_stand", stand_ini(d._neu_stand));
    const std::size_t n = d._verlauf.size();
    // The count covers readable periods and kept lines together: two periods and one kept line
    // give anzahl=3.
    ini.setze_roh("verlauf", "anzahl", std::to_string(n + d._verlauf_roh.size()));
    for (std::size_t i = 0; i < n; ++i) {
        const Eintrag& e = d._verlauf[i];
        const std::string k = "z" + std::to_string(i);
        // The names go before their period line, and only for a period with a tariff. Names left
        // in a period without one are not written.
        if (e.mit_tarif) {
            ini.setze("verlauf", k + "_anbieter", e.anbieter);
            ini.setze("verlauf", k + "_tarif", e.tarifname);
        }
        ini.setze("verlauf", k, zeile_schreiben(e));
    }
    // Kept lines are numbered on after the readable periods, so with n = 2 the first becomes z2,
    // whatever number it had before. Here the line comes first and its names follow, the reverse
    // of the loop above.
    for (std::size_t j = 0; j < d._verlauf_roh.size(); ++j) {
        const Rohzeile& r = d._verlauf_roh[j];
        const std::string k = "z" + std::to_string(n + j);
        ini.setze_roh("verlauf", k, r.zeile);
        // The flag tells a key that was absent from one that was there with an empty value; only
        // the second is written again. Raw storing keeps escapes from being escaped twice.
        if (r.hat_anbieter) ini.setze_roh("verlauf", k + "_anbieter", r.anbieter_roh);
        if (r.hat_tarif) ini.setze_roh("verlauf", k + "_tarif", r.tarif_roh);
    }
    // Without offers of either kind the whole section is left out, unlike the history, which is
    // written even with anzahl=0.
    if (!d._angebote.empty() || !d._angebote_roh.empty()) {
        const std::size_t m = d._angebote.size();
        ini.setze_roh("angebote", "anzahl", std::to_string(m + d._angebote_roh.size()));
        for (std::size_t i = 0; i < m; ++i) {
            const std::string k = "a" + std::to_string(i);
            // A readable offer gets its name key even when the name is empty, and before its line;
            // a kept offer has the line first and a name only if its flag is set.
            ini.setze("angebote", k + "_name", d._angebote[i].name);
            ini.setze("angebote", k, angebot_schreiben(d._angebote[i]));
        }
        for (std::size_t j = 0; j < d._angebote_roh.size(); ++j) {
            const Rohangebot& r = d._angebote_roh[j];
            const std::string k = "a" + std::to_string(m + j);
            ini.setze_roh("angebote", k, r.zeile);
            if (r.hat_name) ini.setze_roh("angebote", k + "_name", r.name_roh);
        }
    }
    if (d._geo_da) {
        ini.setze_roh("fenster", "x", std::to_string(koordinate(d._oben_links.x)));
        ini.setze_roh("fenster", "y", std::to_string(koordinate(d._oben_links.y)));
    }
    return ini_text(ini);
}

// Texts and numbers drawn from what makes writing hard: escapes, blanks at the start, line
// ends, separators of the syntax, non-ASCII letters, control bytes; numbers of every size and
// sign, the ones that print with an exponent, minus zero, infinities and NaN.
struct Zufall {
    std::mt19937 gen;
    explicit Zufall(unsigned saat) : gen(saat) {}

    // Gives 0 to n - 1, so n must be at least 1. wuerfel(2) == 1 is a coin toss, and wuerfel(3) ==
    // 0 holds one time in three.
    int wuerfel(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); }

    // Joins zero to five pieces, so a text can be empty, begin with a blank or end with a carriage
    // return. The piece of a backslash and an s looks like a finished escape and must not be taken
    // for one.
    std::string text() {
        static const char* const kStuecke[] = {"Stadtwerke", " ",    "\t",   "\n", "\r",   "\\",
                                               "\\s",        ";",    "=",    "[",  "]",    "é",
                                               "Süd",        "\x01", "\x7f", "#",  "12,5", ""};
        std::string t;
        for (int i = wuerfel(6); i > 0; --i) t += kStuecke[wuerfel(std::size(kStuecke))];
        return t;
    }
    double zahl() {
        static const double kBesondere[] = {0,
                                            -0.0,
                                            1e-7,
                                            123456789012.0,
                                            1e300,
                                            -2.5,
                                            0.1,
                                            std::numeric_limits<double>::infinity(),
                                            std::numeric_limits<double>::quiet_NaN(),
                                            std::numeric_limits<double>::denorm_min()};
        // One draw in three is a special value. The others are spread over sizes by a power of ten
        // from 0 to 7: 123456.7 divided by 10^7 gives 0.01234567.
        if (wuerfel(3) == 0) return kBesondere[wuerfel(std::size(kBesondere))];
        return std::uniform_real_distribution<double>(-1e6, 1e6)(gen) / std::pow(10.0, wuerfel(8));
    }
    // At least one day in five is 0, the "no date" case; the others include negative day numbers.
    int tag() {
        return wuerfel(5) == 0 ? 0 : std::uniform_int_distribution<int>(-40000, 90000)(gen);
    }
    // The number is drawn apart from the text, so the two need not agree. One half carries
    // arbitrary text with the flag false, the other plain digits with the flag true.
    Zaehlerstand stand() {
        return wuerfel(2) ? Zaehlerstand{text(), zahl(), false}
                          : Zaehlerstand{std::to_string(wuerfel(99999)), zahl(), true};
    }
};

// Fills a document from one seed without checking any range, so it also holds values no user would
// enter. Adding or moving a draw changes all later values of every seed.
Daten zufaelliges_dokument(unsigned saat) {
    Zufall z(saat);
    Daten d;
    d._sprache = z.text();
    d._waehrung = z.text();
    d._anbieter = z.text();
    d._tarifname = z.text();
    // The values of a braced list are evaluated from left to right, so the draws keep their order.
    // The day count runs from -20 to 379.
    d._tarif = {z.zahl(),          z.zahl(),          z.zahl(),
                z.zahl(),          z.zahl(),          z.wuerfel(400) - 20,
                z.wuerfel(2) == 1, z.wuerfel(2) == 1, z.wuerfel(2) == 1};
    d._abschlag = z.zahl();
    d._alt_tag = z.tag();
    d._neu_tag = z.tag();
    d._alt_stand = z.stand();
    d._neu_stand = z.stand();
    Verlauf::Liste liste;
    for (int i = z.wuerfel(30); i > 0; --i) {
        Eintrag e;
        e.von = z.tag();
        e.bis = z.tag();
        e.stand_von = z.zahl();
        e.stand_bis = z.zahl();
        e.kwh = z.zahl();
        e.netto = z.zahl();
        e.brutto = z.zahl();
        // Three periods in four have a tariff. Tariff and names are filled in for the rest as
        // well, which checks that the saver ignores them there.
        e.mit_tarif = z.wuerfel(4) != 0;
        e.tarif = {z.zahl(),       z.zahl(), z.zahl(), z.zahl(),         z.zahl(),
                   z.wuerfel(400), true,     false,    z.wuerfel(2) == 1};
        e.anbieter = z.text();
        e.tarifname = z.text();
        e.abschlag = z.zahl();
        liste.push_back(e);
    }
    d._verlauf = Verlauf(std::move(liste));
    for (int i = z.wuerfel(4); i > 0; --i) {
        // Kept lines are raw: escapes stay as they were, and one may end with a carriage return.
        Rohzeile r{z.text() + (z.wuerfel(2) ? "\r" : ""), z.text(), z.text() + "\r",
                   z.wuerfel(2) == 1, z.wuerfel(2) == 1};
        d._verlauf_roh.push_back(r);
    }
    // Zero to three readable offers and, below, zero to two kept ones. Some seeds can draw none of
    // either, which covers the section being left out.
    for (int i = z.wuerfel(4); i > 0; --i)
        d._angebote.push_back({z.text(), z.zahl(), z.zahl(), z.zahl(), z.wuerfel(2) == 1,
                               z.wuerfel(2) == 1, z.zahl(), z.tag()});
    for (int i = z.wuerfel(3); i > 0; --i)
        d._angebote_roh.push_back({z.text() + "\r", z.text(), z.wuerfel(2) == 1});
    d._aufteilung = z.wuerfel(2) ? gas::Aufteilung::heizbedarf : gas::Aufteilung::tage;
    // Days from -5 to 34 and months from 0 to 13 reach past both ends of the calendar; the saver
    // has to write them as they are.
    d._jahr_tag = z.wuerfel(40) - 5;
    d._jahr_monat = z.wuerfel(14);
    d._zahlungen = 11 + z.wuerfel(2);
    d._geo_da = z.wuerfel(3) != 0;
    // The corner may be NaN, infinite or 1e300, so the rounding and the limits of koordinate are
    // covered too.
    d._oben_links = {z.zahl(), z.zahl()};
    return d;
}

TEST(Schreiben, TheTextIsTheDocumentsBytesForAwkwardValues) {
    Umgebung u("en");
    for (unsigned saat = 1; saat <= 300; ++saat) {
        SCOPED_TRACE(saat);
        const Daten d = zufaelliges_dokument(saat);
        // ASSERT ends the test at the first seed that differs, and the trace names that seed,
        // which is enough to build the same document again.
        ASSERT_EQ(einstellungen_text(d), ueber_dokument(d));
    }
}

TEST(Schreiben, TheTextIsTheDocumentsBytesForTheUsualDocuments) {
    Umgebung u("de");
    struct Fall {
        const char* name;
        // A lambda without captures converts to a plain function pointer, so each case can only
        // change the document it is handed.
        void (*aendern)(Daten&);
    } faelle[] = {
        {"the presets", [](Daten&) {}},
        {"an empty document", [](Daten& d) { d = Daten(); }},
        {"periods without and with tariff, a window position",
         [](Daten& d) {
             Eintrag alt;
             alt.von = gas::tag_aus(2023, 1, 1);
             alt.bis = gas::tag_aus(2023, 2, 1);
             // The copy below is taken after this, so both periods share their dates and differ in
             // tariff and names. The leading blank in " Basis" needs an escape.
             alt.mit_tarif = false;
             Eintrag neu = alt;
             neu.mit_tarif = true;
             neu.anbieter = "Gasversorgung Süd GmbH";
             neu.tarifname = " Basis";
             d._verlauf = Verlauf({neu, alt});
             d._geo_da = true;
             d._oben_links = {120.5, -0.5};
         }},
        {"only kept lines",
         [](Daten& d) {
             // With no readable periods these become z0 and z1. The first has both flags false and
             // so no name keys; the second has both names, and its carriage returns must survive.
             d._verlauf_roh = {{"kaputt\\t", "", "", false, false},
                               {"x\r", "a", "b\r", true, true}};
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Daten d;
        startwerte(d);
        d._tarifname = "Standard supply";
        // Read by German rules, so the language must be set before this: the dot groups thousands
        // and the comma starts the decimals.
        d._alt_stand = Zaehlerstand::getippt("1.234,5");
        // The change comes last so that a case can override the common values; the empty document
        // throws them all away.
        f.aendern(d);
        EXPECT_EQ(einstellungen_text(d), ueber_dokument(d));
    }
}

} // namespace
