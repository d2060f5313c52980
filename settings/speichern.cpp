// Building the settings file from the model and replacing the file on disk.
#include "settings/speichern.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <sys/stat.h>

#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/datei.h"
#include "settings/ini.h"
#include "settings/laden.h"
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

// z<nummer><rest>, the keys of the history; a<nummer><rest> those of the offers.
class Zeilenschluessel {
  public:
    Zeilenschluessel(std::size_t nummer, std::string_view rest, char vorne = 'z') {
        zeichen_[0] = vorne;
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
    // Room for what a saved period usually takes (about 180 bytes, names included) and more,
    // so the text is never moved while it grows; a kept line costs what it holds.
    std::size_t schaetzung = 1024 + 256 * d._verlauf.size() + 256 * d._angebote.size();
    for (const Rohzeile& r : d._verlauf_roh)
        schaetzung += r.zeile.size() + r.anbieter_roh.size() + r.tarif_roh.size() + 48;
    Schreiber w(schaetzung);
    w.abschnitt("allgemein");
    w.text("sprache", d._sprache);
    w.text("waehrung", d._waehrung);
    w.roh("monatsaufteilung", d._aufteilung == gas::Aufteilung::heizbedarf ? "heizbedarf" : "tage");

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
    w.roh("jahr_tag", std::to_string(d._jahr_tag));
    w.roh("jahr_monat", std::to_string(d._jahr_monat));
    w.roh("zahlungen", std::to_string(d._zahlungen));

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

    if (!d._angebote.empty() || !d._angebote_roh.empty()) {
        const std::size_t m = d._angebote.size();
        w.abschnitt("angebote");
        w.roh("anzahl", std::to_string(m + d._angebote_roh.size()));
        for (std::size_t i = 0; i < m; ++i) {
            w.text(Zeilenschluessel(i, "_name", 'a'), d._angebote[i].name);
            w.text(Zeilenschluessel(i, "", 'a'), angebot_schreiben(d._angebote[i]));
        }
        for (std::size_t j = 0; j < d._angebote_roh.size(); ++j) {
            const Rohangebot& r = d._angebote_roh[j];
            w.roh(Zeilenschluessel(m + j, "", 'a'), r.zeile);
            if (r.hat_name) w.roh(Zeilenschluessel(m + j, "_name", 'a'), r.name_roh);
        }
    }

    if (d._geo_da) {
        w.abschnitt("fenster");
        w.roh("x", std::to_string(koordinate(d._oben_links.x)));
        w.roh("y", std::to_string(koordinate(d._oben_links.y)));
    }
    return std::move(w).ergebnis();
}

std::string sperre_meldung(const Dateistand& s) {
    const I18n& i18n = I18n::instance();
    switch (s.sperre) {
    case Sperre::unlesbar:
        return i18n.trf("status.file_held", {s.grund});
    case Sperre::kaputt:
        return i18n.trf("status.file_held_broken", {s.grund});
    case Sperre::verweis:
        return i18n.trf("status.link_missing", {s.verweisziel});
    case Sperre::keine:
        break;
    }
    return {};
}

namespace {

// Moves the file pfad names (a link's target, so the link stays) to its name with ".kaputt-"
// and the time stamp. Returns 0 and the new path, or the error number.
int wegstellen(const std::string& pfad, const std::tm& zeit, std::string& sicherung,
               std::string& echt) {
    echt = verweisziel(pfad);
    const std::string stempel = zeitstempel(zeit);
    if (stempel.empty()) return EINVAL;
    const std::string name = echt + ".kaputt-" + stempel;
    if (std::rename(echt.c_str(), name.c_str()) != 0) return errno;
    sicherung = name;
    return 0;
}

} // namespace

std::string beiseitelegen(Daten& d, const std::tm& zeit, int lesefehler) {
    std::string sicherung, echt;
    const int fehler = wegstellen(d._pfad, zeit, sicherung, echt);
    if (fehler == 0) {
        d._datei = Dateistand();
        d._datei.beiseite_von = echt;
        return sicherung;
    }
    Dateistand& s = d._datei;
    s.sperre = lesefehler != 0 ? Sperre::unlesbar : Sperre::kaputt;
    s.grund = fehlertext(lesefehler != 0 ? lesefehler : fehler);
    protokoll("Einstellungen " +
              (lesefehler != 0 ? "nicht lesbar (" + s.grund + ")" : std::string("beschädigt")) +
              " und nicht beiseitegelegt (" + fehlertext(fehler) + "): " + d._pfad +
              "; Speichern zurückgehalten");
    return {};
}

namespace {

Speicherbericht zurueckgehalten(Daten& d) {
    d._datei.fehlgeschlagen = true;
    const std::string meldung = sperre_meldung(d._datei);
    protokoll("Einstellungen nicht gespeichert, zurückgehalten: " +
              (d._datei.sperre == Sperre::verweis ? "Verweisziel fehlt: " + d._datei.verweisziel
                                                  : d._datei.grund + ": " + d._pfad));
    return {false, meldung};
}

Speicherbericht fehlgeschlagen(Daten& d, const std::string& fehler) {
    d._datei.fehlgeschlagen = true;
    protokoll("Einstellungen nicht gespeichert: " + fehler);
    return {false, I18n::instance().trf("status.save_failed", {fehler})};
}

// Whether the file at pfad holds something of someone else's worth keeping: not the version
// last read or written here (the same bytes rewritten do not count), and not empty.
bool fremde_fassung(const std::string& pfad, const Dateikennung& bekannt) {
    std::string inhalt;
    Dateikennung k;
    int nummer = 0;
    // What cannot be read cannot be compared: keep it to be safe.
    if (datei_lesen(pfad, inhalt, k, nummer) != Lesen::gelesen) return nummer != ENOENT;
    if (inhalt.empty()) return false;
    return !bekannt.da || k.pruefsumme != bekannt.pruefsumme;
}

// pfad, or pfad with "-1", "-2", … when two versions come within one second.
std::string freier_name(const std::string& pfad) {
    std::string name = pfad;
    struct stat st {};
    for (int i = 1; i < 100 && ::lstat(name.c_str(), &st) == 0; ++i)
        name = pfad + "-" + std::to_string(i);
    return name;
}

} // namespace

Speicherbericht speichern(Daten& d, const std::tm& jetzt) {
    Dateistand& s = d._datei;
    const I18n& i18n = I18n::instance();
    std::string behalten; // the path a version was kept under at this save
    const char* behalten_text = nullptr;

    if (s.sperre == Sperre::unlesbar || s.sperre == Sperre::kaputt) {
        // Tried again at every save: the user may have made the folder writable meanwhile.
        std::string echt;
        const int fehler = wegstellen(d._pfad, jetzt, behalten, echt);
        if (fehler != 0 && fehler != ENOENT) {
            if (s.sperre == Sperre::kaputt) s.grund = fehlertext(fehler);
            return zurueckgehalten(d);
        }
        // Set aside, or gone meanwhile: nothing is left that a save could replace.
        s = Dateistand();
        s.fehlgeschlagen = true;
        s.beiseite_von = echt;
        if (fehler == 0) {
            behalten_text = "status.saved_kept";
            protokoll("Einstellungen beiseitegelegt als " + behalten);
        }
    }

    // Checked at every save: a synced folder may come and go while the program runs.
    std::string ziel;
    if (verweis_ohne_ziel(d._pfad, ziel) &&
        (s.beiseite_von.empty() || verweisziel(d._pfad) != s.beiseite_von)) {
        s.sperre = Sperre::verweis;
        s.verweisziel = ziel;
        return zurueckgehalten(d);
    }
    if (s.sperre == Sperre::verweis) s.sperre = Sperre::keine;

    const std::string echt = verweisziel(d._pfad);
    if (const Dateikennung platte = kennung_jetzt(echt);
        platte.da && !platte.gleich_auf_platte(s.bekannt) && fremde_fassung(echt, s.bekannt)) {
        const std::string name = freier_name(echt + ".extern-" + zeitstempel(jetzt));
        std::string fehler;
        if (!kopie_behalten(echt, name, fehler)) return fehlgeschlagen(d, fehler);
        behalten = name;
        behalten_text = "status.external_kept";
        protokoll("Einstellungen von außen geändert; diese Fassung bleibt als " + name);
    }

    std::string fehler;
    Dateikennung neu;
    if (!datei_ersetzen(d._pfad, einstellungen_text(d), fehler, &neu))
        return fehlgeschlagen(d, fehler);
    s.bekannt = neu;
    s.beiseite_von.clear();
    Speicherbericht b{true, {}};
    if (behalten_text != nullptr) {
        b.meldung = i18n.trf(behalten_text, {behalten});
    } else if (s.fehlgeschlagen) {
        b.meldung = i18n.tr("status.saved_again");
        protokoll("Einstellungen wieder gespeichert");
    }
    s.fehlgeschlagen = false;
    return b;
}
