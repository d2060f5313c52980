// The printable year report as texts in the active language and currency: one section per
// calendar year with the suppliers and tariffs, the periods and the year's totals.
#pragma once

#include <string>
#include <vector>

#include "settings/daten.h"

// One row of the periods table, every cell already written out.
struct Berichtszeile {
    std::string zeitraum, tage, m3, kwh, netto, ust, brutto;
};

struct Berichtsjahr {
    int jahr = 0;
    std::string titel;
    std::vector<std::string> tarife;   // "supplier · tariff name" and the gross prices
    std::vector<Berichtszeile> zeilen; // oldest period first
    Berichtszeile summe;
};

// The column headings of the periods table.
Berichtszeile bericht_spalten();

// The years the saved periods end in, oldest first; a period counts in the year of its end,
// as in the list of saved periods.
std::vector<Berichtsjahr> jahresbericht(const Daten& d);

// The billing year that holds heute as the report's closing lines: its heading, what was used
// and paid so far, the balance, the forecast and how sure it is. Empty while the billing year
// has no covered day.
std::vector<std::string> bericht_bilanz(const Daten& d, int heute);
