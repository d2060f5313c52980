// Loading the settings file: every key with its fallback, damaged files set aside.
#include "settings/laden.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/kalender.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/datei.h"
#include "settings/grenzen.h"
#include "settings/ini.h"
#include "settings/speichern.h"
#include "settings/werte.h"
#include "settings/zeile.h"

namespace {

// A stored reading in the regional format of the chosen language; a text that is no
// stored number is kept as it is and read as the user would have typed it.
Zaehlerstand stand_anzeige(const std::string& text) {
    double x = 0;
    if (lesezahl(text, x) && x >= kStand.min && x <= kStand.max) return Zaehlerstand::aus_wert(x);
    return Zaehlerstand::getippt(text);
}

int datum_wert(const Ini& ini, const char* schluessel) {
    int tag = 0;
    return gas::datum_lesen(text_wert(ini, "zaehler", schluessel, 20), tag) ? tag : 0;
}

void tarif_lesen(const Ini& ini, Daten& d) {
    gas::Tarif& t = d._tarif;
    t.preise_brutto = schalter_wert(ini, "tarif", "preise_brutto", false);
    t.kwh_runden = schalter_wert(ini, "tarif", "kwh_runden", t.kwh_runden);
    t.grundpreis_monat = schalter_wert(ini, "tarif", "grundpreis_monat", false);
    t.arbeitspreis_ct =
        zahl_wert(ini, "tarif", "arbeitspreis_ct", t.arbeitspreis_ct, kArbeitspreisCt);
    t.grundpreis_jahr = zahl_wert(ini, "tarif", "grundpreis_jahr", t.grundpreis_jahr,
                                  grundpreis_bereich(t.grundpreis_monat));
    t.ust_prozent = zahl_wert(ini, "tarif", "ust_prozent", t.ust_prozent, kUstProzent);
    t.brennwert = zahl_wert(ini, "tarif", "brennwert", t.brennwert, kBrennwert);
    t.zustandszahl = zahl_wert(ini, "tarif", "zustandszahl", t.zustandszahl, kZustandszahl);
    t.tage_jahr = static_cast<int>(zahl_wert(ini, "tarif", "tage_jahr", t.tage_jahr, kTageJahr));
    d._abschlag = zahl_wert(ini, "tarif", "abschlag", 0, kAbschlag);
    // The billing year's first day: a day that is not in every year falls back to 1 January.
    const int tag = ganzzahl_wert(ini, "tarif", "jahr_tag", 1);
    const int monat = ganzzahl_wert(ini, "tarif", "jahr_monat", 1);
    if (jahresbeginn_gueltig(tag, monat)) {
        d._jahr_tag = tag;
        d._jahr_monat = monat;
    }
    const int zahlungen = ganzzahl_wert(ini, "tarif", "zahlungen", 12);
    d._zahlungen = zahlungen == 11 ? 11 : 12;
}

// The file read once: the history's lines by their number, as views into the file's text, and
// everything else as a document. Only the keys z0, z1, … below the history's limit (with
// _anbieter and _tarif) are taken apart, written as the loader asks for them; any other key
// goes to the document.
class Dateileser final : public IniLeser {
  public:
    // A view whose data() is null: the key is missing.
    struct Zeile {
        std::string_view zeile, anbieter, tarif;
    };

    void abschnitt(std::string_view name) override {
        name_ = name;
        im_verlauf_ = name == "verlauf";
        rest.oeffnen(name_);
    }
    void eintrag(std::string_view schluessel, std::string_view roh) override {
        if (im_verlauf_ && zeilenteil(schluessel, roh)) return;
        rest.setze_roh(name_, std::string(schluessel), std::string(roh));
    }

    Ini rest;
    std::vector<Zeile> zeilen;

  private:
    bool zeilenteil(std::string_view k, std::string_view roh) {
        if (k.size() < 2 || k[0] != 'z' || k[1] < '0' || k[1] > '9') return false;
        std::size_t i = 1, n = 0;
        for (; i < k.size() && k[i] >= '0' && k[i] <= '9' && i <= 9; ++i)
            n = n * 10 + static_cast<std::size_t>(k[i] - '0');
        if ((k[1] == '0' && i > 2) || n >= kMaxPerioden) return false; // never asked for
        const std::string_view rest_name = k.substr(i);
        std::string_view Zeile::*teil = nullptr;
        if (rest_name.empty())
            teil = &Zeile::zeile;
        else if (rest_name == "_anbieter")
            teil = &Zeile::anbieter;
        else if (rest_name == "_tarif")
            teil = &Zeile::tarif;
        else
            return false;
        if (zeilen.size() <= n) zeilen.resize(n + 1);
        // A later line of the same key replaces the value, as in the document.
        zeilen[n].*teil = roh; // a view into a line, never null, even when empty
        return true;
    }

    std::string name_;
    bool im_verlauf_ = false;
};

void verlauf_lesen(const Ini& ini, const std::vector<Dateileser::Zeile>& zeilen, Daten& d) {
    int n = ganzzahl_wert(ini, "verlauf", "anzahl", 0);
    if (n > static_cast<int>(kMaxPerioden)) n = static_cast<int>(kMaxPerioden);
    if (n < 1) return;
    Verlauf::Liste& liste = d._verlauf.aendern();
    liste.reserve(liste.size() + static_cast<std::size_t>(n));
    std::string speicher;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) && i < zeilen.size(); ++i) {
        const Dateileser::Zeile& z = zeilen[i];
        if (z.zeile.data() == nullptr) continue;
        Eintrag e;
        if (zeile_lesen(text_sicht(z.zeile, 400, speicher), e)) {
            if (e.mit_tarif) {
                e.anbieter = text_aus_roh(z.anbieter, 120);
                e.tarifname = text_aus_roh(z.tarif, 120);
            }
            liste.push_back(std::move(e));
            continue;
        }
        Rohzeile r;
        r.zeile = z.zeile;
        if (z.anbieter.data() != nullptr) {
            r.anbieter_roh = z.anbieter;
            r.hat_anbieter = true;
        }
        if (z.tarif.data() != nullptr) {
            r.tarif_roh = z.tarif;
            r.hat_tarif = true;
        }
        d._verlauf_roh.push_back(std::move(r));
    }
}

// The offers of the comparison: a line of prices and a name each, up to kMaxAngebote.
void angebote_lesen(const Ini& ini, Daten& d) {
    const int n =
        std::min(ganzzahl_wert(ini, "angebote", "anzahl", 0), static_cast<int>(kMaxAngebote));
    for (int i = 0; i < n; ++i) {
        const std::string k = "a" + std::to_string(i);
        const std::string k_name = k + "_name";
        const std::string* roh = ini.roh("angebote", k);
        if (roh == nullptr) continue;
        Angebot a;
        if (angebot_lesen(text_aus_roh(roh, 200), a)) {
            a.name = text_wert(ini, "angebote", k_name.c_str(), 120);
            d._angebote.push_back(std::move(a));
            continue;
        }
        Rohangebot r;
        r.zeile = *roh;
        if (const std::string* name = ini.roh("angebote", k_name)) {
            r.name_roh = *name;
            r.hat_name = true;
        }
        d._angebote_roh.push_back(std::move(r));
    }
}

// The months window's split: one of two words; anything else, or none, splits by days.
gas::Aufteilung aufteilung_lesen(const std::string& text) {
    return text == "heizbedarf" ? gas::Aufteilung::heizbedarf : gas::Aufteilung::tage;
}

} // namespace

std::tm ortszeit_jetzt() {
    const std::time_t jetzt = std::time(nullptr);
    std::tm t{};
    localtime_r(&jetzt, &t);
    return t;
}

std::string zeitstempel(const std::tm& zeit) {
    char text[32];
    return std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &zeit) != 0 ? text : "";
}

int heute_jetzt() {
    const std::tm t = ortszeit_jetzt();
    return gas::tag_aus(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

void startwerte(Daten& d) {
    d._tarif.arbeitspreis_ct = 13.9;
    d._tarif.grundpreis_jahr = 8.78;
    d._tarif.ust_prozent = 19;
    d._tarif.brennwert = 11.55;
    d._tarif.zustandszahl = 0.9622;
    d._tarif.tage_jahr = 365;
    d._tarif.preise_brutto = true;
    d._tarif.kwh_runden = true;
    d._tarif.grundpreis_monat = true;
    d._anbieter = "Test";
    d._sprache = "auto";
}

std::string system_locale(const std::string& plattform) {
    for (const char* name : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const char* wert = std::getenv(name);
        if (wert == nullptr || *wert == '\0') continue;
        const std::string w = wert;
        if (w != "C" && w != "POSIX") return w;
    }
    return plattform;
}

bool laden(Daten& d, const LadeUmgebung& u) {
    if (!u.nur_lesen) reste_entfernen(d._pfad);
    d._neu_tag = u.heute();
    d._waehrung = gas::waehrung_aus_locale(system_locale(u.plattform_locale));
    // The texts below are written in the chosen language, so the caller applies the
    // choice as soon as it is known.
    const auto waehlen = [&] {
        if (u.auswahl) u.auswahl(d._sprache, d._waehrung);
    };
    const I18n& i18n = I18n::instance();

    std::string inhalt;
    Dateileser leser;
    Dateikennung kennung;
    int fehlernummer = 0;
    const Lesen gelesen = datei_lesen(d._pfad, inhalt, kennung, fehlernummer);
    const bool lesbar = gelesen == Lesen::gelesen && ini_durchgehen(inhalt, leser);
    if (!lesbar) {
        waehlen();
        d._tarifname = i18n.tr("default.tariff_name");
        if (gelesen == Lesen::fehlt) {
            if (verweis_ohne_ziel(d._pfad, d._datei.verweisziel)) {
                if (u.nur_lesen) return false; // logged once, by the load that counts
                d._datei.sperre = Sperre::verweis;
                d._meldung_start = sperre_meldung(d._datei);
                protokoll("Einstellungen: Verweisziel fehlt: " + d._datei.verweisziel +
                          "; Speichern zurückgehalten");
            }
        } else {
            if (u.nur_lesen) return false;
            const std::string sicherung =
                beiseitelegen(d, u.jetzt(), gelesen == Lesen::fehler ? fehlernummer : 0);
            d._meldung_start = !sicherung.empty() ? i18n.trf("status.file_broken", {sicherung})
                                                  : sperre_meldung(d._datei);
        }
        return true;
    }
    d._datei.bekannt = kennung;
    const Ini& ini = leser.rest;

    d._sprache = text_wert(ini, "allgemein", "sprache", 10);
    if (d._sprache.empty()) d._sprache = "auto";
    const std::string w = text_wert(ini, "allgemein", "waehrung", 3);
    if (gas::waehrung_bekannt(w)) d._waehrung = w;
    waehlen();
    d._aufteilung = aufteilung_lesen(text_wert(ini, "allgemein", "monatsaufteilung", 12));

    if (ini.roh("tarif", "anbieter") != nullptr)
        d._anbieter = text_wert(ini, "tarif", "anbieter", 120);
    d._tarifname = ini.roh("tarif", "tarif") != nullptr
                       ? text_wert(ini, "tarif", "tarif", 120)
                       : std::string(i18n.tr("default.tariff_name"));
    tarif_lesen(ini, d);

    if (ini.abschnitte().count("zaehler") != 0) {
        d._alt_tag = datum_wert(ini, "letzter_datum");
        d._neu_tag = datum_wert(ini, "aktueller_datum");
        // As long as any number text: every reading the window takes is stored in fewer.
        d._alt_stand = stand_anzeige(text_wert(ini, "zaehler", "letzter_stand", kZahlBytes));
        d._neu_stand = stand_anzeige(text_wert(ini, "zaehler", "aktueller_stand", kZahlBytes));
        // A date without a reading is stale: the next reading is taken today.
        if (d._neu_stand.text.empty()) d._neu_tag = u.heute();
    }

    verlauf_lesen(ini, leser.zeilen, d);
    angebote_lesen(ini, d);
    if (!d._verlauf_roh.empty()) {
        const auto m = static_cast<long>(d._verlauf_roh.size());
        d._meldung_start = i18n.trp("status.unreadable", m, {std::to_string(m)});
    }

    if (ini.roh("fenster", "x") != nullptr && ini.roh("fenster", "y") != nullptr) {
        d._oben_links = {static_cast<double>(ganzzahl_wert(ini, "fenster", "x", 0)),
                         static_cast<double>(ganzzahl_wert(ini, "fenster", "y", 0))};
        d._geo_da = true;
    }
    return true;
}
