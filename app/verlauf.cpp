// PLACEHOLDER until the saved-periods card lands.
#include <QWidget>

#include "app/ansicht.h"
#include "app/gasapp.h"

// Stands in with inert bodies: verlaufKarte wraps an empty widget, verlaufZeile yields null
// whatever the entry, and the others return without touching any state.
QWidget* GasApp::verlaufKarte() { return karte("", new QWidget); }
void GasApp::verlaufAnzeigen() {}
GasZeile* GasApp::verlaufZeile(const Eintrag&, int) { return nullptr; }
void GasApp::auswaehlen(int) {}
void GasApp::jahreFuellen() {}
void GasApp::jahrGewaehlt() {}
void GasApp::summeAktualisieren() {}
void GasApp::hinzufuegen() {}
void GasApp::entfernen() {}
