// Filling the model from the settings file once at launch, with recovery from damage.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "settings/daten.h"

// The local time now, from the system clock.
std::tm ortszeit_jetzt();
// The local time as the names of kept files carry it: YYYYmmdd-HHMMSS.
std::string zeitstempel(const std::tm& zeit);
// Today's local date as a day number.
int heute_jetzt();

// What laden takes from outside the file; tests hand in fixed values.
struct LadeUmgebung {
    std::function<int()> heute = heute_jetzt;
    // The time stamp of a damaged file's backup name.
    std::function<std::tm()> jetzt = ortszeit_jetzt;
    // The platform's locale name (Qt's system locale), used when no variable qualifies.
    std::string plattform_locale;
    // Receives the language choice and the currency code as soon as they are known; the
    // caller makes them active there. Texts laden writes afterwards (the tariff name of a
    // first start, messages, readings) are in the format active after the call.
    std::function<void(const std::string& sprache, const std::string& waehrung)> auswahl;
    // Only reads: the leftovers of an interrupted save stay, and where a load would do more (move
    // a damaged file aside, log a link without target) laden returns false instead. For reading
    // ahead on another thread; the launch then does the rest once.
    bool nur_lesen = false;
};

// The values a first start shows, set by the launch before laden.
void startwerte(Daten& d);

// Reads the file at d._pfad into d, with the language and currency choice in d._sprache and
// d._waehrung. Never fails: a missing file keeps the presets; a damaged one is moved aside and
// reported in d._meldung_start. Sets no global state itself. Returns false only when
// u.nur_lesen held back part of the load: d is then incomplete, to be loaded again.
bool laden(Daten& d, const LadeUmgebung& u = {});

// LC_ALL, LC_MONETARY, LANG: the first that is set, not empty and neither C nor POSIX;
// otherwise plattform.
std::string system_locale(const std::string& plattform);
