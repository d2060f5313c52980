// Recording changes for undo, merging keystrokes, and restoring snapshots.
#include "app/modell.h"

#include "settings/laden.h"

#include <chrono>
#include <utility>

// Keeps undo history as whole snapshots. _vorher holds the state before the next change, so
// geaendert must run after the fields are altered: it pushes _vorher, then captures anew. Undo and
// redo save the current state on the opposite stack and pass the popped one to anwenden.
double monotone_sekunden() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Modell::Modell(Uhr uhr) : uhr_(std::move(uhr)) {}

void Modell::startwerte_setzen() {
    startwerte(*this);
    _summe_jahr = -1;
    _ausgewaehlt = -1;
    _laedt = true;
}

Stand Modell::erfassen() const {
    return Stand{_tarif,     _abschlag, _anbieter, _tarifname, _alt_stand,
                 _neu_stand, _alt_tag,  _neu_tag,  _verlauf};
}

void Modell::geaendert(const std::string& quelle, bool zusammenfassen) {
    if (_baut) return;
    const double jetzt = uhr_();
    // The time limit runs from the previous change, not the first: calls from one source at 0, 1
    // and 2 seconds form one undo step.
    const bool zusammen =
        zusammenfassen && quelle == _letzte_quelle && jetzt - _letzte_zeit < kZusammenfassen;
    if (!zusammen) {
        _undo.push_back(_vorher);
        if (_undo.size() > kMaxSchritte) _undo.pop_front();
        _redo.clear();
    }
    _vorher = erfassen();
    _letzte_quelle = zusammenfassen ? quelle : std::string();
    _letzte_zeit = jetzt;
}

void Modell::anwenden(const Stand& s) {
    _tarif = s.tarif;
    _abschlag = s.abschlag;
    _anbieter = s.anbieter;
    _tarifname = s.tarifname;
    _alt_stand = s.alt_stand;
    _neu_stand = s.neu_stand;
    _alt_tag = s.alt_tag;
    _neu_tag = s.neu_tag;
    _verlauf = s.verlauf;
    _vorher = s;
    // Without a remembered source, the next edit from a named source starts its own step and drops
    // _redo.
    _letzte_quelle.clear();
    if (nach_anwenden) nach_anwenden();
}

void Modell::appUndo() {
    if (_undo.empty()) return;
    _redo.push_back(erfassen());
    Stand s = std::move(_undo.back());
    _undo.pop_back();
    anwenden(s);
}

void Modell::appRedo() {
    if (_redo.empty()) return;
    _undo.push_back(erfassen());
    Stand s = std::move(_redo.back());
    _redo.pop_back();
    anwenden(s);
}
