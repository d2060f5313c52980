// Where the settings file lives, replacing it safely on disk, and the log line of a failed save.
#pragma once

#include <string>

#include "settings/dateistand.h"

// $XDG_CONFIG_HOME/Ventrolo/einstellungen.ini, with ~/.config when the variable is unset,
// empty or not an absolute path. Both inputs are handed in so tests need not touch the environment;
// a null or empty home falls back to the user database.
std::string einstellungen_pfad(const char* xdg_config_home, const char* home);

// Replaces the file at pfad with inhalt so that the disk always holds the old or the new
// version, also after a power cut. Missing folders are created with mode 0700, the mode of
// an existing file is kept, and a symbolic link at pfad is written through and kept; the
// folders of a link's target are never created. On failure the old file is untouched, no
// temporary file is left, and fehler describes the error. On success neu, when given,
// identifies the written version.
bool datei_ersetzen(const std::string& pfad, const std::string& inhalt, std::string& fehler,
                    Dateikennung* neu = nullptr);

enum class Lesen { gelesen, fehlt, fehler, keine_datei };

// Reads the whole file at pfad (through links) and identifies the version read. fehler: the
// error number when it could not be opened or read; keine_datei: a folder, FIFO or the like.
Lesen datei_lesen(const std::string& pfad, std::string& inhalt, Dateikennung& kennung,
                  int& fehlernummer);

// The version at pfad now, without its hash; da is false when no regular file is there.
Dateikennung kennung_jetzt(const std::string& pfad);

// The content's hash as Dateikennung keeps it.
std::size_t pruefsumme(const std::string& inhalt);

// The file a path names: symbolic links at its end followed (pfad itself when it is none).
std::string verweisziel(const std::string& pfad);

// True when a symbolic link on the way to pfad points to nothing; ziel is where it points.
bool verweis_ohne_ziel(const std::string& pfad, std::string& ziel);

// Keeps the file at pfad also under the name kopie, pfad itself untouched: a second name for
// the same file where the file system allows it, else a copy. Never replaces an existing kopie.
bool kopie_behalten(const std::string& pfad, const std::string& kopie, std::string& fehler);

// The system's description of an error number.
std::string fehlertext(int fehlernummer);

// Removes temporary files that a killed save left beside pfad (only our own name pattern).
void reste_entfernen(const std::string& pfad);

// Writes one line to the system log and to standard error.
void protokoll(const std::string& zeile);
