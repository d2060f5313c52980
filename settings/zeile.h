// One saved period as a line of the history section: semicolon-separated fields.
#pragma once

#include <string>

#include "settings/daten.h"

// Reads a line of 7 fields (no tariff) or of 15, 16 or 17 fields (with the tariff). The names
// and, for a 7-field line, the tariff are left as in a default Eintrag. False, with e
// untouched, when any field breaks its rule.
bool zeile_lesen(const std::string& zeile, Eintrag& e);

// 7 fields, or 17 when e carries a tariff.
std::string zeile_schreiben(const Eintrag& e);
