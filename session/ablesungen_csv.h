// Meter readings from a CSV file: the guesses of its format, the readings it holds, the lines
// that cannot be read and why, and the periods the readings give with a chosen tariff.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/tarif.h"
#include "settings/daten.h"

// The date forms of the catalogue's languages and ISO; day and month may have one digit, a
// final point is allowed and a time of day after the date is ignored.
enum class Datumsform { iso, tmj_punkt, tmj_strich, tmj_minus, jmt_punkt };
inline constexpr Datumsform kDatumsformen[] = {Datumsform::iso, Datumsform::tmj_punkt,
                                               Datumsform::tmj_strich, Datumsform::tmj_minus,
                                               Datumsform::jmt_punkt};
// The date written in that form, as an example for the user.
std::string datum_in_form(int tag, Datumsform form);
// Reads a date in that form; writes tag only on success.
bool datum_lesen_in(std::string_view text, Datumsform form, int& tag);

inline constexpr char kTrenner[] = {';', ',', '\t'};

// How the file is read: the three guesses the user may correct, and what follows from them.
struct Leseart {
    char trenner = ';';
    char dezimal = ',';
    Datumsform datum = Datumsform::iso;
    // Rows of the plain export: two dates and two readings per row, each row one period.
    bool zeitraeume = false;
    std::size_t datum_spalte = 0; // in zeitraeume: from; to follows it
    std::size_t stand_spalte = 1; // in zeitraeume: reading from; reading to follows it

    bool operator==(const Leseart&) const = default;
};

// A reading as typed by someone else; writes wert only on success. Blanks and no-break
// spaces are ignored, and the mark that is not the decimal mark groups thousands.
bool stand_lesen(std::string_view text, char dezimal, double& wert);

// Why a line gives no reading.
enum class Grund {
    datum,        // no date in the chosen form
    zahl,         // the reading is no number from 0 to 99 999 999
    rueckwaerts,  // lower than the reading before it in date order
    gleicher_tag, // a second, different reading on a day that has one
    reihenfolge,  // a period row whose end is not after its start
    felder,       // fewer fields than the columns read
    zu_lang,      // longer than a line can be
};

struct Fehlzeile {
    std::size_t zeile = 0; // from 1
    Grund grund = Grund::datum;
    std::string text; // the line as it stands, shortened, valid UTF-8

    bool operator==(const Fehlzeile&) const = default;
};

struct Ablesewert {
    std::size_t zeile = 0;
    int tag = 0;
    double stand = 0;
};

// A run of readings of one meter, in date order; a new meter starts a new run.
using Strecke = std::vector<Ablesewert>;

// Why nothing can be read at all.
enum class Dateifehler { keiner, kein_text, leer, zu_viele_zeilen, zu_gross, abgebrochen };

inline constexpr std::size_t kMaxBytes = 32u << 20; // 32 MiB
inline constexpr std::size_t kMaxZeilen = 100000;
inline constexpr std::size_t kMaxZeilenlaenge = 4096;
inline constexpr std::size_t kVorschauZeilen = 12;

struct Einlesung {
    Dateifehler fehler = Dateifehler::keiner;
    Leseart art;
    std::vector<std::string> vorschau; // the first lines as they stand, valid UTF-8
    std::vector<Strecke> strecken;     // readings mode: runs; zeitraeume: one pair per row
    std::vector<Fehlzeile> fehlzeilen; // in line order
    std::size_t ablesungen = 0;        // readings taken

    std::size_t perioden() const;
};

// Called now and then with the bytes done and the total; false cancels.
using Fortschritt = std::function<bool(std::size_t erledigt, std::size_t gesamt)>;

// The guesses for a file: the separator, decimal mark and date form that read the most of
// its first lines, and which columns hold the dates and readings. Where the file does not
// tell, the active language's decimal mark and date form win.
Leseart erkennen(std::string_view datei);
// The columns for a separator and date form the user chose; decimal mark as given.
Leseart spalten_erkennen(std::string_view datei, const Leseart& art);

// Reads the whole file the way art says. A reading lower than the one before it starts a new
// meter when its line is in neue_zaehler, else the line is listed and left out. The work is
// bounded by the size limits above.
Einlesung einlesen(std::string_view datei, const Leseart& art,
                   const std::set<std::size_t>& neue_zaehler = {}, const Fortschritt& f = {});

// The tariff, names and payment that imported periods are priced and saved with.
struct Tarifwahl {
    gas::Tarif tarif;
    std::string anbieter;
    std::string tarifname;
    double abschlag = 0;

    bool operator==(const Tarifwahl&) const = default;
};

// The current tariff first, then each other one the saved periods carry, newest first.
std::vector<Tarifwahl> tarifwahlen(const Daten& d);

// The periods the readings give, priced with the tariff through gas::zeitraeume, in the
// order of the file's runs.
std::vector<Eintrag> einfuhr_perioden(const Einlesung& e, const Tarifwahl& t);

// How many of these periods have the dates of a saved period and would replace it.
std::size_t einfuhr_ersetzt(const Verlauf& verlauf, const std::vector<Eintrag>& neue);

// Whether the periods that are not replacements would take the history past the number of
// periods loading reads back.
// rohzeilen: the kept unreadable history lines, which count towards the limit too.
bool einfuhr_zu_viele(const Verlauf& verlauf, std::size_t rohzeilen,
                      const std::vector<Eintrag>& neue);
inline bool einfuhr_zu_viele(const Daten& d, const std::vector<Eintrag>& neue) {
    return einfuhr_zu_viele(d._verlauf, d._verlauf_roh.size(), neue);
}
