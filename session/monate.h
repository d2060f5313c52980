// The saved periods month by month: what the months window shows, as a function of the
// document.
#pragma once

#include <vector>

#include "core/monatsbilanz.h"
#include "settings/daten.h"

// The saved periods as the monthly breakdown takes them, each priced with its own tariff.
std::vector<gas::Periode> monats_perioden(const Verlauf& verlauf);

// The document's history by month, split the way the document says.
gas::Monatsbilanz monatsbilanz(const Daten& d);
