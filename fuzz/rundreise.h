// The round trip that the fuzz target and the corpus replay check: load any bytes, save, load
// the saved text again; the second save must give the same text and the same model.
#pragma once

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/ini.h"
#include "settings/laden.h"
#include "settings/speichern.h"
#include "settings/werte.h"

namespace rundreise {

inline constexpr int kHeute = 19754; // 2024-02-01
inline constexpr const char* kStempel = ".kaputt-20240201-093015";

inline LadeUmgebung umgebung() {
    LadeUmgebung u;
    u.heute = [] { return kHeute; };
    u.jetzt = [] {
        std::tm t{};
        t.tm_year = 124, t.tm_mon = 1, t.tm_mday = 1, t.tm_hour = 9, t.tm_min = 30, t.tm_sec = 15;
        return t;
    };
    u.plattform_locale = "de_DE";
    u.auswahl = [](const std::string& sprache, const std::string& waehrung) {
        I18n::instance().set_language(sprache);
        g_waehrung = waehrung;
    };
    return u;
}

inline std::optional<std::string> datei(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

inline bool schreiben(const std::string& pfad, std::string_view inhalt) {
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    return static_cast<bool>(aus.flush());
}

// Every field of the model as text. With normalisiert, numbers are compared as the file holds
// them (ten digits, no sign on zero) and readings in their stored form.
inline std::string beschreiben(const Daten& d, bool normalisiert) {
    const auto z = [normalisiert](double x) {
        if (!normalisiert) {
            char b[32];
            std::snprintf(b, sizeof b, "%a", x);
            return std::string(b);
        }
        return x == 0 ? std::string("0") : zahl_ini(x);
    };
    const auto tarif = [&z](const gas::Tarif& t) {
        return z(t.arbeitspreis_ct) + " " + z(t.grundpreis_jahr) + " " + z(t.ust_prozent) + " " +
               z(t.brennwert) + " " + z(t.zustandszahl) + " " + std::to_string(t.tage_jahr) + " " +
               std::to_string(t.preise_brutto) + std::to_string(t.kwh_runden) +
               std::to_string(t.grundpreis_monat);
    };
    const auto stand = [normalisiert](const Zaehlerstand& s) {
        return normalisiert ? stand_ini(s) : s.text;
    };
    std::string s = "sprache=" + d._sprache + "\ntarif=" + tarif(d._tarif) +
                    "\nabschlag=" + z(d._abschlag) + "\nanbieter=" + d._anbieter +
                    "\ntarifname=" + d._tarifname + "\ntage=" + std::to_string(d._alt_tag) + " " +
                    std::to_string(d._neu_tag) + "\nstaende=" + stand(d._alt_stand) + "|" +
                    stand(d._neu_stand) + "\nfenster=" + std::to_string(d._geo_da) + " " +
                    z(d._oben_links.x) + " " + z(d._oben_links.y) +
                    "\nmeldung=" + d._meldung_start + "\n";
    s += "aufteilung=" + std::to_string(static_cast<int>(d._aufteilung)) + "\n";
    for (const Eintrag& e : d._verlauf)
        s += "periode " + std::to_string(e.von) + " " + std::to_string(e.bis) + " " +
             z(e.stand_von) + " " + z(e.stand_bis) + " " + z(e.kwh) + " " + z(e.netto) + " " +
             z(e.brutto) + " " + std::to_string(e.mit_tarif) + " " + tarif(e.tarif) + " " +
             z(e.abschlag) + " [" + e.anbieter + "] [" + e.tarifname + "]\n";
    for (const Rohzeile& r : d._verlauf_roh)
        s += "roh [" + r.zeile + "] " + std::to_string(r.hat_anbieter) + "[" + r.anbieter_roh +
             "] " + std::to_string(r.hat_tarif) + "[" + r.tarif_roh + "]\n";
    for (const Angebot& a : d._angebote)
        s += "angebot [" + a.name + "] " + z(a.arbeitspreis_ct) + " " + z(a.grundpreis) + " " +
             z(a.ust_prozent) + " " + std::to_string(a.preise_brutto) +
             std::to_string(a.grundpreis_monat) + " " + z(a.bonus) + " " +
             std::to_string(a.garantie_bis) + "\n";
    for (const Rohangebot& r : d._angebote_roh)
        s += "angebot roh [" + r.zeile + "] " + std::to_string(r.hat_name) + "[" + r.name_roh +
             "]\n";
    return s;
}

// The model loaded from pfad, with the currency that loading chose.
inline std::string geladen(const std::string& pfad, Daten& d) {
    d = Daten();
    startwerte(d);
    d._pfad = pfad;
    laden(d, umgebung());
    return "waehrung=" + d._waehrung + "\n";
}

// Empty when everything holds, else what broke. Works in ordner, which the caller owns.
inline std::string pruefen(std::string_view bytes, const std::string& ordner) {
    const std::string pfad = ordner + "/einstellungen.ini";
    const std::string sicherung = pfad + kStempel;
    std::remove(pfad.c_str());
    std::remove(sicherung.c_str());

    Ini doc;
    const bool lesbar = ini_lesen(bytes, doc);
    if (lesbar) {
        Ini wieder;
        if (!ini_lesen(ini_text(doc), wieder) || !(wieder == doc))
            return "the written document does not read back the same";
    }

    if (!schreiben(pfad, bytes)) return "cannot write the input file";
    Daten m1;
    const std::string w1 = geladen(pfad, m1);
    if (!lesbar) {
        if (datei(sicherung) != std::string(bytes)) return "damaged file not kept unchanged";
        if (datei(pfad)) return "damaged file still in place";
        std::remove(sicherung.c_str());
        Daten leer;
        const std::string w = geladen(pfad, leer); // no file now: the presets
        leer._meldung_start = I18n::instance().trf("status.file_broken", {sicherung});
        if (w1 + beschreiben(m1, false) != w + beschreiben(leer, false))
            return "a damaged file was partly used:\n" + beschreiben(m1, false);
    }

    // Every text the load produced must pass the file's escaping unchanged.
    std::vector<std::string> texte = {m1._sprache, m1._anbieter, m1._tarifname, m1._alt_stand.text,
                                      m1._neu_stand.text};
    for (const Eintrag& e : m1._verlauf) texte.insert(texte.end(), {e.anbieter, e.tarifname});
    for (const std::string& t : texte)
        if (unescapen(escapen(t)) != t) return "escaping does not invert: [" + t + "]";

    const std::string t1 = einstellungen_text(m1);
    if (!schreiben(pfad, t1)) return "cannot write the saved text";
    Daten m2;
    const std::string w2 = geladen(pfad, m2);
    if (datei(sicherung)) return "the saved text is damaged:\n" + t1;
    const std::string t2 = einstellungen_text(m2);
    if (t1 != t2) return "saving again changes the text:\n--- first\n" + t1 + "--- second\n" + t2;

    // What the first load took from the input must survive the save, up to the ten digits of
    // the number form; the message about damage is not repeated.
    Daten m1_ohne = m1;
    if (!lesbar) m1_ohne._meldung_start.clear();
    const std::string a = w1 + beschreiben(m1_ohne, true);
    const std::string b = w2 + beschreiben(m2, true);
    if (a != b) return "the saved model differs:\n--- loaded\n" + a + "--- reloaded\n" + b;
    return {};
}

} // namespace rundreise
