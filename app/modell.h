// The application's model: the user's document plus what the window derives from it,
// and the undo history of the editable state.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "settings/daten.h"

// A snapshot of everything the user can change and undo. Copies share the history list
// until one of them changes it, so a snapshot costs little even with years of periods.
struct Stand {
    gas::Tarif tarif;
    double abschlag = 0;
    std::string anbieter;
    std::string tarifname;
    std::string alt_stand;
    std::string neu_stand;
    int alt_tag = 0;
    int neu_tag = 0;
    Verlauf verlauf;

    bool operator==(const Stand&) const = default;
};

// Seconds of a steady clock; tests hand in their own.
using Uhr = std::function<double()>;
double monotone_sekunden();

class Modell : public Daten {
  public:
    static constexpr std::size_t kMaxSchritte = 200;
    static constexpr double kZusammenfassen = 1.5; // seconds between merged keystrokes

    explicit Modell(Uhr uhr = monotone_sekunden);

    // The values a first start without a settings file begins from.
    void startwerte_setzen();

    Stand erfassen() const;
    void geaendert(const std::string& quelle, bool zusammenfassen);
    // Makes s the current state; the controller's hook then rebuilds the window and
    // schedules a save.
    void anwenden(const Stand& s);
    void appUndo();
    void appRedo();
    bool undo_moeglich() const { return !_undo.empty(); }
    bool redo_moeglich() const { return !_redo.empty(); }
    // After the state was rewritten without an undo step (a language switch).
    void neue_basis() { _vorher = erfassen(); }

    std::function<void()> nach_anwenden;

    Eintrag _rechnung;
    bool _rechnung_gueltig = false;
    int _summe_jahr = 0; // 0 all years, -1 not chosen yet
    std::map<int, bool> _jahr_offen;
    int _ausgewaehlt = 0; // index into _verlauf, -1 none
    std::deque<Stand> _undo;
    std::deque<Stand> _redo;
    Stand _vorher;
    std::string _letzte_quelle;
    double _letzte_zeit = 0;
    bool _baut = false;
    bool _laedt = false;

  private:
    Uhr uhr_;
};
