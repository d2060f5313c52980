// Building the settings file from the model and replacing the file on disk.
#include "settings/speichern.h"

#include <climits>
#include <cmath>

#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "settings/datei.h"
#include "settings/ini.h"
#include "settings/werte.h"
#include "settings/zeile.h"

namespace {

const char* schalter(bool b) {
    return b ? "true" : "false";
}

std::string datum_ini(int tag) {
    return tag != 0 ? gas::datum_iso(tag) : std::string();
}

// Rounded half away from zero. The conversion to int is undefined for values outside its
// range, so those are held at the limits and a NaN counts as 0.
int koordinate(double x) {
    const double r = std::round(x);
    if (!(r == r)) return 0;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}

} // namespace

std::string stand_ini(const Zaehlerstand& stand) {
    return stand.zahl ? zahl_ini(stand.wert) : stand.text;
}

std::string einstellungen_text(const Daten& d) {
    Ini ini;
    ini.setze("allgemein", "sprache", d._sprache);
    ini.setze("allgemein", "waehrung", d._waehrung);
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
    ini.setze("tarif", "abschlag", d._abschlag > 0 ? zahl_ini(d._abschlag) : std::string());
    ini.setze_roh("tarif", "jahr_tag", std::to_string(d._jahr_tag));
    ini.setze_roh("tarif", "jahr_monat", std::to_string(d._jahr_monat));
    ini.setze_roh("tarif", "zahlungen", std::to_string(d._zahlungen));

    ini.setze("zaehler", "letzter_datum", datum_ini(d._alt_tag));
    ini.setze("zaehler", "letzter_stand", stand_ini(d._alt_stand));
    ini.setze("zaehler", "aktueller_datum", datum_ini(d._neu_tag));
    ini.setze("zaehler", "aktueller_stand", stand_ini(d._neu_stand));

    const std::size_t perioden = d._verlauf.size();
    ini.setze_roh("verlauf", "anzahl", std::to_string(perioden + d._verlauf_roh.size()));
    for (std::size_t i = 0; i < perioden; ++i) {
        const Eintrag& e = d._verlauf[i];
        const std::string k = "z" + std::to_string(i);
        if (e.mit_tarif) {
            ini.setze("verlauf", k + "_anbieter", e.anbieter);
            ini.setze("verlauf", k + "_tarif", e.tarifname);
        }
        ini.setze("verlauf", k, zeile_schreiben(e));
    }
    for (std::size_t j = 0; j < d._verlauf_roh.size(); ++j) {
        const Rohzeile& r = d._verlauf_roh[j];
        const std::string k = "z" + std::to_string(perioden + j);
        ini.setze_roh("verlauf", k, r.zeile);
        if (r.hat_anbieter) ini.setze_roh("verlauf", k + "_anbieter", r.anbieter_roh);
        if (r.hat_tarif) ini.setze_roh("verlauf", k + "_tarif", r.tarif_roh);
    }

    if (d._geo_da) {
        ini.setze_roh("fenster", "x", std::to_string(koordinate(d._oben_links.x)));
        ini.setze_roh("fenster", "y", std::to_string(koordinate(d._oben_links.y)));
    }
    return ini_text(ini);
}

bool speichern(const Daten& d, std::string& fehler) {
    std::string beschreibung;
    if (datei_ersetzen(d._pfad, einstellungen_text(d), beschreibung)) return true;
    protokoll("Einstellungen nicht gespeichert: " + beschreibung);
    fehler = beschreibung;
    return false;
}
