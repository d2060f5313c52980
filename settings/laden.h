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
};

// The values a first start shows, set by the launch before laden.
void startwerte(Daten& d);

// Reads the file at d._pfad into d, g_waehrung and the active language. Never fails: a missing
// file keeps the presets; a damaged one is moved aside and reported in d._meldung_start.
void laden(Daten& d, const LadeUmgebung& u = {});

// LC_ALL, LC_MONETARY, LANG: the first that is set, not empty and neither C nor POSIX;
// otherwise plattform.
std::string system_locale(const std::string& plattform);
