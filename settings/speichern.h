// Writing the model to the settings file; the controller owns the timer that calls it.
#pragma once

#include <string>

#include "settings/daten.h"

// The stored form of a meter reading as typed: "%.10g" when it reads as a regional number,
// else the text itself.
std::string stand_ini(const std::string& text);

// The complete file text for d and the current currency g_waehrung.
std::string einstellungen_text(const Daten& d);

// Replaces the file at d._pfad. On failure the old file stays, the log gets a line, and fehler
// holds the description for the status line.
bool speichern(const Daten& d, std::string& fehler);
