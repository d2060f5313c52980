// The user's document and every action on it, below the window: each command checks its
// input, applies it, records its undo step and reports what changed.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/daten.h"
#include "settings/laden.h"
#include "settings/speichern.h"

struct Einlesung;
struct Tarifwahl;

// Seconds of a steady clock; tests hand in their own.
using Uhr = std::function<double()>;
double monotone_sekunden();

// The values of everything the user can change and undo, apart from the history: a step
// keeps only what it changed there (Austausch), so 200 steps over years of periods stay small.
struct Stand {
    gas::Tarif tarif;
    double abschlag = 0;
    std::string anbieter;
    std::string tarifname;
    Zaehlerstand alt_stand;
    Zaehlerstand neu_stand;
    int alt_tag = 0;
    int neu_tag = 0;
    std::vector<Angebot> angebote;
    int jahr_tag = 1;
    int jahr_monat = 1;
    int zahlungen = 12;

    bool operator==(const Stand&) const = default;
};

// One change of the history: from index ab on, the entries alt were replaced by neu.
struct Austausch {
    std::size_t ab = 0;
    std::vector<Eintrag> alt;
    std::vector<Eintrag> neu;
};

// One undo or redo step: the values to return to and the history changes between the two
// states, in the order they were made.
struct Schritt {
    Stand stand;
    std::vector<Austausch> verlauf;
};

// The previous or the current reading of the meter card.
enum class Seite { alt, neu };

// The numeric fields of the tariff card, in the card's order.
enum class TarifFeld { arbeitspreis, grundpreis, brennwert, zustandszahl, ust, tage_jahr };
inline constexpr TarifFeld kTarifFelder[] = {TarifFeld::arbeitspreis, TarifFeld::grundpreis,
                                             TarifFeld::brennwert,    TarifFeld::zustandszahl,
                                             TarifFeld::ust,          TarifFeld::tage_jahr};

// Where a command changed the saved periods, so a list follows that change alone.
struct Verlaufsaenderung {
    enum class Art {
        nichts,     // the periods are as they were
        eingefuegt, // one new period, now at index
        ersetzt,    // anzahl periods from index on took new values; order and years unchanged
        entfernt,   // the period that stood at index is gone
        abschlag,   // the payment the periods are checked against changed, nothing else
        alles,      // anything may differ: read the periods anew
    };
    Art art = Art::nichts;
    std::size_t index = 0;
    std::size_t anzahl = 0;

    bool operator==(const Verlaufsaenderung&) const = default;
};

// The stored value of a tariff field in t.
double tarifwert(const gas::Tarif& t, TarifFeld feld);

// What a command did, so the window refreshes exactly that.
struct Bericht {
    enum Teil : unsigned {
        kKosten = 1u << 0,     // the costs card, the header and what the readings enable
        kZaehler = 1u << 1,    // the meter card's texts
        kEinheiten = 1u << 2,  // the tariff card's unit texts
        kGrundpreis = 1u << 3, // the standing-charge field's text
        kVerlauf = 1u << 4,    // the saved-periods list
        kAngebote = 1u << 5,   // the offers of the comparison
        kAlles = ~0u,          // the whole content, menus included
    };
    unsigned teile = 0;
    bool speichern = false; // a save is due
    // false: the input was refused and nothing changed; grund says why (empty when the
    // text is no number at all).
    bool angenommen = true;
    std::string grund;
    // A new status line ("" clears it); unset leaves it as it is.
    std::optional<std::string> status;
    int jahr_oeffnen = 0; // a year of the list to open, 0 none
    Verlaufsaenderung verlauf;

    bool etwas() const { return teile != 0 || speichern; }
};

class Sitzung {
  public:
    static constexpr std::size_t kMaxSchritte = 200;
    static constexpr double kZusammenfassen = 1.5; // seconds between merged keystrokes

    explicit Sitzung(Uhr uhr = monotone_sekunden);

    // Days since 1970 of the local date now; tests pin it.
    std::function<int()> heute = heute_jetzt;

    // The document as it stands.
    const Daten& daten() const { return d_; }

    // The file read ahead of the launch, so the reading runs beside the toolkit's start.
    struct Vorgelesen {
        Daten d;
        std::string plattform_locale;
        int heute = 0;
        bool vollstaendig = false; // false: the load has more to do than read
    };
    // Reads the file at pfad as oeffnen does, without touching its folder, and makes the
    // language and currency chosen there active. Safe on another thread while nothing else
    // uses the catalogue or the currency.
    static Vorgelesen vorlesen(const std::string& pfad, const std::string& plattform_locale,
                               int heute);

    // The launch: the presets, the file at pfad, the history in order, the language and
    // currency chosen there made active, and the undo baseline. A read-ahead of the same file,
    // locale and day is taken over; the folder is tidied as a load would.
    void oeffnen(const std::string& pfad, const std::string& plattform_locale,
                 Vorgelesen* vorab = nullptr);
    // Writes the settings file unless that could lose data (see speichern in settings); the
    // report says what the status line should show.
    Speicherbericht speichern();
    // The window's top-left corner; not undoable.
    void position_merken(Punkt oben_links);

    // --- One command per user action ---
    Bericht standGetippt(Seite seite, const std::string& text);
    Bericht namenGetippt(const std::string& anbieter, const std::string& tarifname);
    Bericht abschlagGetippt(const std::string& text);
    Bericht feldGetippt(TarifFeld feld, const std::string& text);
    Bericht weiter();
    Bericht schalter(bool brutto, bool runden, bool monat);
    Bericht datumSetzen(Seite seite, int tag);
    Bericht hinzufuegen();
    // Removes the period with these dates; nothing when no entry has them any more.
    Bericht entfernen(int von, int bis);
    // The periods of readings read from a file, priced with t, added as one step; each
    // replaces the saved periods with its two dates, as Add does. Refused when none.
    Bericht importieren(const Einlesung& e, const Tarifwahl& t);
    Bericht spracheGewaehlt(const std::string& code);
    // How the months window spreads a period over its months: saved, but a way of looking
    // rather than an edit, so not undoable.
    Bericht aufteilungGewaehlt(gas::Aufteilung aufteilung);
    Bericht waehrungGewaehlt(const std::string& code);
    // Replaces offer i, or adds one at i == the number of offers while fewer than
    // kMaxAngebote lines are kept; refused when a price is out of its range.
    Bericht angebotSetzen(std::size_t i, const Angebot& angebot);
    Bericht angebotEntfernen(std::size_t i);
    // The billing year's first day; a day not in every year is refused.
    Bericht jahresbeginnGesetzt(int tag, int monat);
    // Payments a year: 11 or 12.
    Bericht zahlungenGesetzt(int zahlungen);
    Bericht appUndo();
    Bericht appRedo();

    bool undo_moeglich() const { return !undo_.empty(); }
    bool redo_moeglich() const { return !redo_.empty(); }
    std::size_t undo_schritte() const { return undo_.size(); }
    std::size_t redo_schritte() const { return redo_.size(); }

    // --- The tariff card's numeric fields ---
    // The stored range; typed values are multiplied by faktor before the check.
    static Bereich bereich(TarifFeld feld);
    // Decimals shown.
    int stellen(TarifFeld feld) const;
    // Typed to stored: 100 for the unit rate of a currency without minor unit, which the
    // field shows in main units per kWh.
    double faktor(TarifFeld feld) const;
    // The stored value.
    double wert(TarifFeld feld) const;
    // The text the field shows for the stored value.
    std::string feldtext(TarifFeld feld) const;
    // "Allowed: … to …" in the active language.
    std::string bereich_text(TarifFeld feld) const;

  private:
    Stand erfassen() const;
    void anwenden(const Stand& s);
    // Replaces the entries [ab, ab + anzahl) with neu and keeps the change for the next step.
    void verlauf_tauschen(std::size_t ab, std::size_t anzahl, std::vector<Eintrag> neu);
    // Makes neu the history, which holds every entry of the current one in its order, some
    // replaced, and further ones between them; keeps those runs for the next step.
    void verlauf_ergaenzen(Verlauf::Liste neu);
    void geaendert(const std::string& quelle, bool zusammenfassen);
    void sprache_anwenden(const std::string& code);
    Bericht aufgezeichnet(const std::string& quelle, bool zusammenfassen, unsigned teile);

    Daten d_;
    std::deque<Schritt> undo_;
    std::deque<Schritt> redo_;
    Stand vorher_;
    std::vector<Austausch> offen_; // the history's changes since vorher_ was taken
    std::string letzte_quelle_;
    double letzte_zeit_ = 0;
    Uhr uhr_;
};
