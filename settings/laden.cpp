// Loading the settings file: every key with its fallback, damaged files set aside.
#include "settings/laden.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/kalender.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/datei.h"
#include "settings/ini.h"
#include "settings/werte.h"
#include "settings/zeile.h"

namespace {

enum class Datei { fehlt, kaputt, gelesen };

Datei datei_lesen(const std::string& pfad, std::string& inhalt) {
    // Non-blocking, so that a FIFO in the file's place cannot stop the launch.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? Datei::fehlt : Datei::kaputt;
    Datei ergebnis = Datei::gelesen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ergebnis = Datei::kaputt;
    } else {
        if (st.st_size > 0) inhalt.reserve(static_cast<std::size_t>(st.st_size));
        char puffer[65536];
        while (true) {
            const ssize_t n = ::read(fd, puffer, sizeof puffer);
            if (n > 0) {
                inhalt.append(puffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                // Using the part read so far would let the next save drop the rest.
                ergebnis = Datei::kaputt;
                break;
            }
        }
    }
    ::close(fd);
    return ergebnis;
}

void beiseitelegen(Daten& d, const LadeUmgebung& u) {
    const std::tm jetzt = u.jetzt();
    char stempel[32];
    if (std::strftime(stempel, sizeof stempel, "%Y%m%d-%H%M%S", &jetzt) == 0) return;
    const std::string ziel = d._pfad + ".kaputt-" + stempel;
    if (std::rename(d._pfad.c_str(), ziel.c_str()) != 0) return;
    d._meldung_start = I18n::instance().trf("status.file_broken", {ziel});
}

// A stored reading becomes display text in the active regional format.
// A stored reading in the regional format of the chosen language; a text that is no
// stored number is kept as it is and read as the user would have typed it.
Zaehlerstand stand_text(const std::string& text) {
    double x = 0;
    if (lesezahl(text, x) && x >= 0 && x <= 99999999) return Zaehlerstand::aus_wert(x);
    return Zaehlerstand::getippt(text);
}

int datum_wert(const Ini& ini, const char* schluessel) {
    int tag = 0;
    return gas::datum_lesen(text_wert(ini, "zaehler", schluessel, 20), tag) ? tag : 0;
}

void tarif_lesen(const Ini& ini, Daten& d) {
    gas::Tarif& t = d._tarif;
    t.arbeitspreis_ct = zahl_wert(ini, "tarif", "arbeitspreis_ct", t.arbeitspreis_ct, {0, 1000});
    t.grundpreis_jahr = zahl_wert(ini, "tarif", "grundpreis_jahr", t.grundpreis_jahr, {0, 100000});
    t.ust_prozent = zahl_wert(ini, "tarif", "ust_prozent", t.ust_prozent, {0, 100});
    t.brennwert = zahl_wert(ini, "tarif", "brennwert", t.brennwert, {0.001, 100});
    t.zustandszahl = zahl_wert(ini, "tarif", "zustandszahl", t.zustandszahl, {0.001, 10});
    t.tage_jahr = static_cast<int>(zahl_wert(ini, "tarif", "tage_jahr", t.tage_jahr, {1, 366}));
    t.preise_brutto = schalter_wert(ini, "tarif", "preise_brutto", false);
    t.kwh_runden = schalter_wert(ini, "tarif", "kwh_runden", t.kwh_runden);
    t.grundpreis_monat = schalter_wert(ini, "tarif", "grundpreis_monat", false);
    d._abschlag = zahl_wert(ini, "tarif", "abschlag", 0, {0, 100000});
}

// The file read once: the history's lines by their number, as views into the file's text, and
// everything else as a document. Only the keys z0, z1, … below 5000 (with _anbieter and _tarif)
// are taken apart, written as the loader asks for them; any other key goes to the document.
class Dateileser final : public IniLeser {
  public:
    static constexpr std::size_t kMaxZeilen = 5000;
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
        for (; i < k.size() && k[i] >= '0' && k[i] <= '9' && i <= 4; ++i)
            n = n * 10 + static_cast<std::size_t>(k[i] - '0');
        if ((k[1] == '0' && i > 2) || n >= kMaxZeilen) return false; // never asked for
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
    if (n > 5000) n = 5000;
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

} // namespace

std::tm ortszeit_jetzt() {
    const std::time_t jetzt = std::time(nullptr);
    std::tm t{};
    localtime_r(&jetzt, &t);
    return t;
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

void laden(Daten& d, const LadeUmgebung& u) {
    reste_entfernen(d._pfad);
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
    const Datei datei = datei_lesen(d._pfad, inhalt);
    const bool kaputt =
        datei == Datei::kaputt || (datei == Datei::gelesen && !ini_durchgehen(inhalt, leser));
    if (datei == Datei::fehlt || kaputt) {
        waehlen();
        d._tarifname = i18n.tr("default.tariff_name");
        if (kaputt) beiseitelegen(d, u);
        return;
    }
    const Ini& ini = leser.rest;

    d._sprache = text_wert(ini, "allgemein", "sprache", 10);
    if (d._sprache.empty()) d._sprache = "auto";
    const std::string w = text_wert(ini, "allgemein", "waehrung", 3);
    if (gas::waehrung_bekannt(w)) d._waehrung = w;
    waehlen();

    if (ini.roh("tarif", "anbieter") != nullptr)
        d._anbieter = text_wert(ini, "tarif", "anbieter", 120);
    d._tarifname = ini.roh("tarif", "tarif") != nullptr
                       ? text_wert(ini, "tarif", "tarif", 120)
                       : std::string(i18n.tr("default.tariff_name"));
    tarif_lesen(ini, d);

    if (ini.abschnitte().count("zaehler") != 0) {
        d._alt_tag = datum_wert(ini, "letzter_datum");
        d._neu_tag = datum_wert(ini, "aktueller_datum");
        d._alt_stand = stand_text(text_wert(ini, "zaehler", "letzter_stand", 16));
        d._neu_stand = stand_text(text_wert(ini, "zaehler", "aktueller_stand", 16));
        // A date without a reading is stale: the next reading is taken today.
        if (d._neu_stand.text.empty()) d._neu_tag = u.heute();
    }

    verlauf_lesen(ini, leser.zeilen, d);
    if (!d._verlauf_roh.empty()) {
        const auto m = static_cast<long>(d._verlauf_roh.size());
        d._meldung_start = i18n.trp("status.unreadable", m, {std::to_string(m)});
    }

    if (ini.roh("fenster", "x") != nullptr && ini.roh("fenster", "y") != nullptr) {
        d._oben_links = {static_cast<double>(ganzzahl_wert(ini, "fenster", "x", 0)),
                         static_cast<double>(ganzzahl_wert(ini, "fenster", "y", 0))};
        d._geo_da = true;
    }
}
