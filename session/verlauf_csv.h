// The saved periods as a CSV file, one row per period, for spreadsheets or for other programs.
#pragma once

#include <string>

#include "core/monatsbilanz.h"
#include "settings/daten.h"

enum class CsvArt {
    // For spreadsheets in the active language: its decimal mark and dates, ";" where the
    // decimal mark is a comma, and a byte order mark so the encoding is recognised.
    regional,
    // For programs: decimal point, comma separator, ISO dates, no byte order mark.
    schlicht,
};

// The separator and decimal mark of a flavour in the active language.
char csv_trenner(CsvArt art);
char csv_dezimal(CsvArt art);

// The file: a header row in the active language, then the periods oldest first, amounts in
// the current currency. Every row has as many fields as the header.
std::string verlauf_csv(const Verlauf& verlauf, CsvArt art);

// The name suggested for the file: the years the periods end in, e.g. ventrolo-2022-2024.csv.
std::string csv_dateiname(const Verlauf& verlauf, const std::string& endung = "csv");

// The months window's table of one year as CSV in the same flavours: a header row in the
// active language, the twelve months and the year's total; a month without values has its
// days and nothing else.
std::string monate_csv(const gas::Monatsbilanz& bilanz, int jahr, CsvArt art);
