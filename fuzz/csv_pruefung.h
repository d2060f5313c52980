// What the CSV reader must hold for any bytes, checked by the fuzz target and the corpus
// replay: every guess reads the file in bounded work, and what comes out is consistent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "session/ablesungen_csv.h"
#include "session/csv.h"

namespace csv_pruefung {

// The first broken rule, or "" when all hold.
inline std::string pruefen_mit(std::string_view datei, const Leseart& art) {
    const Einlesung e = einlesen(datei, art);
    if (e.fehler != Dateifehler::keiner) {
        if (!e.strecken.empty() || !e.fehlzeilen.empty()) return "a refused file has results";
        return "";
    }
    std::size_t zeilen = 1;
    for (const char c : datei) zeilen += c == '\n';
    for (std::size_t i = 0; i < datei.size(); ++i)
        zeilen += datei[i] == '\r' && (i + 1 >= datei.size() || datei[i + 1] != '\n');
    if (e.vorschau.size() > kVorschauZeilen) return "too many preview lines";
    for (const std::string& z : e.vorschau)
        if (csv::utf8_sauber(z) != z) return "a preview line is no valid UTF-8";
    std::size_t vorher = 0;
    for (const Fehlzeile& f : e.fehlzeilen) {
        if (f.zeile < 1 || f.zeile > zeilen) return "a bad line beyond the file";
        if (f.zeile < vorher) return "bad lines out of order";
        if (csv::utf8_sauber(f.text) != f.text) return "a bad line's text is no valid UTF-8";
        if (f.text.size() > 400) return "a bad line's text is too long";
        vorher = f.zeile;
    }
    std::size_t ablesungen = 0;
    for (const Strecke& s : e.strecken) {
        ablesungen += s.size();
        for (std::size_t i = 1; i < s.size(); ++i) {
            if (s[i].tag <= s[i - 1].tag) return "a run not in date order";
            if (s[i].stand < s[i - 1].stand) return "a run going backwards";
        }
        for (const Ablesewert& w : s)
            if (w.zeile < 1 || w.zeile > zeilen || !(w.stand >= 0 && w.stand <= 99999999))
                return "a reading out of range";
    }
    if (ablesungen != e.ablesungen) return "the readings count is wrong";
    const std::vector<Eintrag> perioden = einfuhr_perioden(e, Tarifwahl());
    if (perioden.size() != e.perioden()) return "the periods count is wrong";
    for (const Eintrag& p : perioden)
        if (p.bis <= p.von || p.stand_bis < p.stand_von) return "a period that Add would refuse";
    return "";
}

// The guesses and every separator, decimal mark and date form the user may choose.
inline std::string pruefen(std::string_view datei) {
    const Leseart erkannt = erkennen(datei);
    if (std::string f = pruefen_mit(datei, erkannt); !f.empty()) return "guessed: " + f;
    for (const char trenner : kTrenner) {
        for (const char dezimal : {',', '.'}) {
            for (const Datumsform form : kDatumsformen) {
                Leseart art = erkannt;
                art.trenner = trenner;
                art.dezimal = dezimal;
                art.datum = form;
                if (std::string f = pruefen_mit(datei, art); !f.empty()) return f;
            }
        }
    }
    return "";
}

} // namespace csv_pruefung
