// PLACEHOLDER until the tariff card lands: an empty card so the window builds.
#include <QWidget>

#include "app/ansicht.h"
#include "app/gasapp.h"

QWidget* GasApp::tarifKarte() { return karte("", new QWidget); }
void GasApp::schalter() {}
void GasApp::schalterGp() {}
void GasApp::einheitenSetzen() {}
