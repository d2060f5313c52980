// PLACEHOLDER until the menus land.
#include "app/gasapp.h"

// Recording, undo and redo pass straight to Modell, which holds the history; the menu, language
// and currency calls change nothing.
void GasApp::menueBauen() {}
void GasApp::menueZustand() {}
void GasApp::geaendert(const std::string& quelle, bool zusammenfassen) {
    Modell::geaendert(quelle, zusammenfassen);
}
void GasApp::appUndo() { Modell::appUndo(); }
void GasApp::appRedo() { Modell::appRedo(); }
void GasApp::spracheGewaehlt(const std::string&) {}
void GasApp::waehrungGewaehlt(const std::string&) {}
