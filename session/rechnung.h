// What follows from the document: the current period's bill, year totals, the payment
// check and the header. Computed when asked, so nothing can go stale.
#pragma once

#include <string>

#include "core/tarif.h"
#include "settings/daten.h"

// The period between the two readings, as the costs card shows it and Add would save it.
struct Rechnung {
    bool alt_ok = false;     // the previous reading is a valid reading
    bool neu_ok = false;     // the current reading is a valid reading
    bool daten_da = false;   // both dates are set
    bool in_ordnung = false; // both dates are set and the current is not before the previous
    gas::Posten posten;      // computed when both readings are valid
    bool gueltig = false;    // the period may be saved
    Eintrag eintrag;         // the period with the tariff, names and payment now in force
};

Rechnung rechnung(const Daten& d);

// A reading is a finite number from 0 to 99 999 999; minus zero counts as zero.
bool stand_gueltig(const Zaehlerstand& stand, double& wert);

// The calendar year of a day number.
int jahr_von(int tag);

// The periods ending in jahr, or in any year for 0, and their gross amounts.
struct Summe {
    long anzahl = 0;
    double brutto = 0;
};
// The periods ending in jahr (every period for jahr < 1) of a history in history order.
Summe summe(const Verlauf& verlauf, int jahr);

// Whether the monthly payment covers a saved period: its own payment when it has one, else
// the current one; none is checked without a current payment or for a period under a day.
struct Abschlagspruefung {
    bool geprueft = false;
    bool deckt = false;
    double zahlung = 0; // the payment compared
    double monat = 0;   // the period's gross amount per month
};
Abschlagspruefung abschlag_pruefen(const Eintrag& e, double abschlag);

// The window's header: the supplier, or the default title without one, and the tariff name.
std::string kopf_text(const Daten& d);

// The short period text: both dates joined by an en dash.
std::string zeitraum_kurz(int von, int bis);
// The long period text: both dates, an en dash and the day count.
std::string zeitraum_text(int von, int bis);
