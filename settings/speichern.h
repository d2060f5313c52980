// Writing the model to the settings file; the controller owns the timer that calls it.
#pragma once

#include <ctime>
#include <string>

#include "settings/daten.h"
#include "settings/laden.h"

// The stored form of a meter reading: "%.10g" of the number it read as when typed, else the
// text itself.
std::string stand_ini(const Zaehlerstand& stand);

// The complete file text for d.
std::string einstellungen_text(const Daten& d);

struct Speicherbericht {
    bool gespeichert = false;
    // What the status line should say: a failure, a held-back save, a version kept beside the
    // file, or that saving works again after a failure; empty for an ordinary save.
    std::string meldung;
};

// Replaces the file at d._pfad, unless that could lose data: a file that was not read stays
// until it has been set aside, a link without target gets nothing, and a version someone else
// wrote since the last read or write is kept beside it first. Failures and held-back saves
// leave the old file and write a line to the log. Updates d._datei. jetzt stamps the names of
// kept versions.
Speicherbericht speichern(Daten& d, const std::tm& jetzt = ortszeit_jetzt());

// Moves the file that could not be read (lesefehler, or 0 when it is damaged) to its name with
// ".kaputt-" and the time stamp, beside the file a link points to, so the link stays. On
// success d._datei starts afresh and the backup's path is returned; otherwise d._datei holds
// saving back, both are logged, and the result is empty.
std::string beiseitelegen(Daten& d, const std::tm& zeit, int lesefehler);

// The status text while d._datei holds saving back.
std::string sperre_meldung(const Dateistand& s);
