// Building the settings file from the model and replacing the file on disk.
#include "settings/speichern.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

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

namespace {

// The file text written straight, in the syntax of the settings document: sections in the
// order they are opened, separated by one empty line; values escaped, or kept raw. Building a
// document only to write it out would copy every value twice. The layout never repeats a key
// in a section, so a document built from the same calls would give the same bytes.
class Schreiber {
  public:
    explicit Schreiber(std::size_t schaetzung) { text_.reserve(schaetzung); }

    void abschnitt(std::string_view name) {
        if (!text_.empty()) text_ += '\n';
        text_ += '[';
        text_ += name;
        text_ += "]\n";
    }
    void text(std::string_view schluessel, std::string_view wert) {
        anfang(schluessel);
        escapen_in(text_, wert);
        text_ += '\n';
    }
    void roh(std::string_view schluessel, std::string_view wert) {
        anfang(schluessel);
        text_ += wert;
        // The reader drops one carriage return at the end of a line, so a raw value that ends
        // with one (a kept history line of a file with doubled line ends) gets a second one;
        // otherwise every save would shorten it.
        if (!wert.empty() && wert.back() == '\r') text_ += '\r';
        text_ += '\n';
    }
    // A period line: it never needs escaping.
    void periode(std::string_view schluessel, const Eintrag& e) {
        anfang(schluessel);
        zeilen_.anhaengen(text_, e);
        text_ += '\n';
    }

    std::string ergebnis() && { return std::move(text_); }

  private:
    void anfang(std::string_view schluessel) {
        text_ += schluessel;
        text_ += '=';
    }

    std::string text_;
    Zeilenschreiber zeilen_;
};

// z<nummer><rest>, the keys of the history.
class Zeilenschluessel {
  public:
    Zeilenschluessel(std::size_t nummer, std::string_view rest) {
        zeichen_[0] = 'z';
        char* p = std::to_chars(zeichen_ + 1, zeichen_ + 24, nummer).ptr;
        p = std::copy(rest.begin(), rest.end(), p);
        laenge_ = static_cast<std::size_t>(p - zeichen_);
    }
    operator std::string_view() const { return {zeichen_, laenge_}; }

  private:
    char zeichen_[40];
    std::size_t laenge_;
};

} // namespace

std::string einstellungen_text(const Daten& d) {
    // About 170 bytes a saved period; a kept line costs what it holds.
    std::size_t schaetzung = 1024 + 180 * d._verlauf.size();
    for (const Rohzeile& r : d._verlauf_roh)
        schaetzung += r.zeile.size() + r.anbieter_roh.size() + r.tarif_roh.size() + 48;
    Schreiber w(schaetzung);
    w.abschnitt("allgemein");
    w.text("sprache", d._sprache);
    w.text("waehrung", d._waehrung);

    const gas::Tarif& t = d._tarif;
    w.abschnitt("tarif");
    w.text("anbieter", d._anbieter);
    w.text("tarif", d._tarifname);
    w.text("arbeitspreis_ct", zahl_ini(t.arbeitspreis_ct));
    w.text("grundpreis_jahr", zahl_ini(t.grundpreis_jahr));
    w.roh("preise_brutto", schalter(t.preise_brutto));
    w.text("ust_prozent", zahl_ini(t.ust_prozent));
    w.text("brennwert", zahl_ini(t.brennwert));
    w.text("zustandszahl", zahl_ini(t.zustandszahl));
    w.roh("tage_jahr", std::to_string(t.tage_jahr));
    w.roh("kwh_runden", schalter(t.kwh_runden));
    w.roh("grundpreis_monat", schalter(t.grundpreis_monat));
    w.text("abschlag", d._abschlag > 0 ? zahl_ini(d._abschlag) : std::string());

    w.abschnitt("zaehler");
    w.text("letzter_datum", datum_ini(d._alt_tag));
    w.text("letzter_stand", stand_ini(d._alt_stand));
    w.text("aktueller_datum", datum_ini(d._neu_tag));
    w.text("aktueller_stand", stand_ini(d._neu_stand));

    const std::size_t perioden = d._verlauf.size();
    w.abschnitt("verlauf");
    w.roh("anzahl", std::to_string(perioden + d._verlauf_roh.size()));
    for (std::size_t i = 0; i < perioden; ++i) {
        const Eintrag& e = d._verlauf[i];
        if (e.mit_tarif) {
            w.text(Zeilenschluessel(i, "_anbieter"), e.anbieter);
            w.text(Zeilenschluessel(i, "_tarif"), e.tarifname);
        }
        w.periode(Zeilenschluessel(i, ""), e);
    }
    for (std::size_t j = 0; j < d._verlauf_roh.size(); ++j) {
        const Rohzeile& r = d._verlauf_roh[j];
        const std::size_t k = perioden + j;
        w.roh(Zeilenschluessel(k, ""), r.zeile);
        if (r.hat_anbieter) w.roh(Zeilenschluessel(k, "_anbieter"), r.anbieter_roh);
        if (r.hat_tarif) w.roh(Zeilenschluessel(k, "_tarif"), r.tarif_roh);
    }

    if (d._geo_da) {
        w.abschnitt("fenster");
        w.roh("x", std::to_string(koordinate(d._oben_links.x)));
        w.roh("y", std::to_string(koordinate(d._oben_links.y)));
    }
    return std::move(w).ergebnis();
}

bool speichern(const Daten& d, std::string& fehler) {
    std::string beschreibung;
    if (datei_ersetzen(d._pfad, einstellungen_text(d), beschreibung)) return true;
    protokoll("Einstellungen nicht gespeichert: " + beschreibung);
    fehler = beschreibung;
    return false;
}
