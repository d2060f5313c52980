// Writing the model to the settings file; the controller owns the timer that calls it.
#pragma once

#include <string>

#include "settings/daten.h"

// The stored form of a meter reading: "%.10g" of the number it read as when typed, else the
// text itself.
std::string stand_ini(const Zaehlerstand& stand);

// The complete file text for d.
std::string einstellungen_text(const Daten& d);

// Replaces the file at d._pfad. On failure the old file stays, the log gets a line, and fehler
// holds the description for the status line.
bool speichern(const Daten& d, std::string& fehler);
