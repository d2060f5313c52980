// Where the settings file lives, replacing it safely on disk, and the log line of a failed save.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/Ventrolo/einstellungen.ini, with ~/.config when the variable is unset,
// empty or not an absolute path. Both inputs are handed in so tests need not touch the environment;
// a null or empty home falls back to the user database.
std::string einstellungen_pfad(const char* xdg_config_home, const char* home);

// Replaces the file at pfad with inhalt so that the disk always holds the old or the new
// version, also after a power cut. Missing folders are created with mode 0700, the mode of
// an existing file is kept, and a symbolic link at pfad is written through and kept.
// On failure the old file is untouched, no temporary file is left, and fehler describes
// the error.
bool datei_ersetzen(const std::string& pfad, const std::string& inhalt, std::string& fehler);

// Removes temporary files that a killed save left beside pfad (only our own name pattern).
void reste_entfernen(const std::string& pfad);

// Writes one line to the system log and to standard error.
void protokoll(const std::string& zeile);
