// Series of meter readings priced period by period, and their split over calendar months.
#pragma once

#include <vector>

#include "core/tarif.h"

namespace gas {

struct Ablesung {
    int tag = 0;
    double stand = 0;
    double brennwert = 0;
};

struct Monat {
    int jahr = 0;
    int monat = 0;
    int tage = 0;
    int monatstage = 0;
    double m3 = 0;
    double kwh = 0;
    double arbeit_roh = 0;
    double grund_roh = 0;
    double arbeit = 0;
    double grund = 0;
    double netto = 0;
    double brutto = 0;
};

// The periods between neighbouring readings, in date order. Any int is a reading's day: a
// period longer than INT_MAX days counts INT_MAX, and two readings on INT_MAX give von INT_MAX.
std::vector<Posten> zeitraeume(std::vector<Ablesung> ablesungen, const Tarif& t);
std::vector<Monat> monate(const std::vector<Posten>& liste, const Tarif& t);

} // namespace gas
