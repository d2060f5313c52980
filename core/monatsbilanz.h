// The saved periods month by month: consumption and the bill's parts spread over calendar months.
#pragma once

#include <vector>

#include "core/tarif.h"

namespace gas {

// How a period's consumption is spread over the months it touches: by days, or by heating
// demand with the degree-day weights of German heating-cost law.
enum class Aufteilung { tage, heizbedarf };

// Per mille of a year's heating that falls in each month, January first, times three so that
// June to August (40/3 each) stay whole. The twelve add up to 3000.
inline constexpr int kHeizanteil3[12] = {510, 450, 390, 240, 120, 40, 40, 40, 90, 240, 360, 480};

// One saved period as its bill priced it.
struct Periode {
    int von = 0; // first day: the day after the earlier reading
    int bis = 0; // last day, inclusive; von - 1 when both readings fall on one day
    double m3 = 0;
    double kwh = 0;
    // The bill's parts in the currency's main unit, whole cents: each net part and the VAT on
    // it, which is that part's gross amount, rounded on its own, minus its net amount.
    double arbeit = 0;
    double arbeit_ust = 0;
    double grund = 0;
    double grund_ust = 0;
};

// The period between readings on the days ablesung_von and ablesung_bis, priced with its own
// tariff exactly as the costs card prices it.
Periode periode(int ablesung_von, int ablesung_bis, double m3, const Tarif& t) noexcept;

// One calendar month, or a year's total (monat 0). The amounts are whole units, so the months
// of a period add up to the period without a cent or a kWh lost or created.
struct Monatswerte {
    int jahr = 0;
    int monat = 0;        // [1, 12], 0 for a year
    int tage = 0;         // days covered by the counted periods
    int kalendertage = 0; // [28, 31], or 365 or 366 for a year
    long long liter = 0;  // thousandths of a m³
    long long wh = 0;     // thousandths of a kWh
    long long arbeit_ct = 0;
    long long arbeit_ust_ct = 0;
    long long grund_ct = 0;
    long long grund_ust_ct = 0;

    double m3() const noexcept { return static_cast<double>(liter) / 1000; }
    double kwh() const noexcept { return static_cast<double>(wh) / 1000; }
    double arbeit() const noexcept { return static_cast<double>(arbeit_ct) / 100; }
    double grund() const noexcept { return static_cast<double>(grund_ct) / 100; }
    double netto() const noexcept { return static_cast<double>(arbeit_ct + grund_ct) / 100; }
    double ust() const noexcept { return static_cast<double>(arbeit_ust_ct + grund_ust_ct) / 100; }
    long long brutto_ct() const noexcept {
        return arbeit_ct + arbeit_ust_ct + grund_ct + grund_ust_ct;
    }
    double brutto() const noexcept { return static_cast<double>(brutto_ct()) / 100; }
    // Gross per covered day, rounded to cents; 0 without covered days.
    double pro_tag() const noexcept;
};

struct Monatsbilanz {
    // Every month from the first one touched to the last, in order. A month no counted period
    // reaches is in the list with no days: a gap is shown, never filled in.
    std::vector<Monatswerte> monate;
    // One total per calendar year of monate, in order.
    std::vector<Monatswerte> jahre;
    int gezaehlt = 0;
    // Periods left out because they overlap a counted one (see monatsbilanz).
    int ueberlappend = 0;

    // The month's or the year's record; null outside the list.
    const Monatswerte* monat(int jahr, int monat) const noexcept;
    const Monatswerte* jahr(int jahr) const noexcept;
};

// The monthly breakdown of saved periods, in any order.
//
// Overlap: a day is counted for one period only. Where periods overlap, the one that ends
// later counts, and of two with the same end the one that starts later (the shorter one, from
// the finer readings); the other is left out whole, since part of a bill cannot be told from
// the rest. Taking the periods in that order, a period is left out exactly when it reaches the
// first day of one counted before it. Periods without days (both readings on one day) overlap
// nothing and always count.
//
// Rounding sits in the periods: their parts are whole cents as the bill rounded them, and no
// month rounds again. Each part is spread over the period's months by the shares of its
// weights: a month gets its cumulated share rounded half up, minus what the months before it
// got, so the shares add up to the period's part exactly. kWh, m³, the energy charge and its
// VAT follow the chosen split; the standing charge and its VAT always follow the days, as
// they are charged per day. A period's whole kWh are spread in whole kWh.
Monatsbilanz monatsbilanz(const std::vector<Periode>& perioden, Aufteilung aufteilung);

// The months of one period alone, as monatsbilanz gives them for it, into monate (cleared
// first), so that a caller spreading thousands of periods one by one reuses one list.
void periode_aufteilen(const Periode& p, Aufteilung aufteilung, std::vector<Monatswerte>& monate);

} // namespace gas
