// Numbers, money and dates on screen in the active language's regional format.
#pragma once

#include <string>

// The ISO code of the currency in use, program-wide.
extern std::string g_waehrung;

struct Format {
    const char* sprache;
    char dezimal;
    const char* tausender; // UTF-8, one or two bytes
    int waehrung_pos;      // 0 after, 1 before, 2 before with a space
    const char* datumsmuster;
    int wochenstart; // 0 Monday … 6 Sunday
};

const Format& fmt();
std::string zahl(double x, int stellen);
bool zahl_lesen(const std::string& text, double& wert);
std::string euro(double betrag);
std::string datum(int tag);
std::string zahl_feld(double x, int stellen);
std::string zahl_kurz(double x);
