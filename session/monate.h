// The saved periods month by month: what the months window shows, as a function of the
// document.
#pragma once

#include <vector>

#include "core/monatsbilanz.h"
#include "settings/daten.h"

// A saved period as the monthly breakdown takes it, priced with its own tariff.
gas::Periode monats_periode(const Eintrag& e);
// The saved periods so, in the history's order.
std::vector<gas::Periode> monats_perioden(const Verlauf& verlauf);

// The document's history by month, split the way the document says.
gas::Monatsbilanz monatsbilanz(const Daten& d);
