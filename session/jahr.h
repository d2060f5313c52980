// The billing year: what was used and paid so far, and what the year will likely cost.
#pragma once

#include <string>
#include <vector>

#include "settings/daten.h"

// Where the forecast of the days not yet covered comes from.
enum class Herkunft {
    keine,    // no covered day in the billing year: no forecast
    vorjahre, // the same days of earlier years, all of them covered
    gewichte, // the history's use spread by the heating-demand weights
};

// One month of the billing year (from its first day to the day before the next month's).
struct Jahresmonat {
    int von = 0;
    int bis = 0;
    long long verbraucht_ct = 0; // gross cost of its covered days
    long long gezahlt_ct = 0;    // its payment, once due
};

struct Jahresbilanz {
    int von = 0; // the billing year's first and last day
    int bis = 0;
    int gedeckt = 0;         // covered days in it
    int zuletzt = 0;         // the last covered day, 0 without one
    int geschichte_tage = 0; // covered days of the whole history
    long long verbraucht_ct = 0;
    long long gezahlt_ct = 0;
    int zahlungen_faellig = 0; // payments due by the last covered day
    Herkunft herkunft = Herkunft::keine;
    int tage_rest = 0; // days of the year not covered
    double m3_rest = 0;
    long long rest_ct = 0;      // those days at today's prices
    long long jahr_ct = 0;      // the expected annual bill
    long long zahlungen_ct = 0; // every payment of the year
    // jahr_ct - zahlungen_ct: above 0 a back-payment, below 0 a refund.
    long long differenz_ct = 0;
    // The monthly payment, in whole units, that ends the year at zero: over the payments
    // still to come, or over all of next year's when none is left.
    long long abschlag_neu = 0;
    std::vector<Jahresmonat> monate;
};

// The first day of the billing year that holds heute.
int jahresbeginn(int heute, int tag, int monat);
// The last day of the billing year that begins on beginn.
int jahresende(int beginn);

// The billing year that holds heute, from the saved periods and the current period when its
// readings are valid. Each period keeps its own prices and payment; the days not covered
// are priced with the current tariff. A payment is due on its month's first day and counts
// once that day is covered, so both sides speak of the same days; with 11 payments the
// year's last month has none.
Jahresbilanz jahresbilanz(const Daten& d, int heute);

// The billing year in words of the active language, money in the active currency.
struct Jahrestexte {
    std::string kopf;  // "Billing year from …"
    std::string stand; // used and paid so far
    std::string verbraucht;
    std::string gezahlt;
    std::string saldo;    // ahead or behind by the difference
    bool im_plus = false; // paid at least what was used
    std::string prognose; // annual bill, back-payment or refund, the payment that covers it
    std::string hinweis;  // how sure the forecast is, or what to enter for one
};
Jahrestexte jahres_texte(const Jahresbilanz& b);
