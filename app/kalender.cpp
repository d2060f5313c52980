// PLACEHOLDER until the calendar lands.
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/datumfeld.h"
#include "app/gasapp.h"

// The date field is read-only and swallows mouse presses and double clicks, while keys still reach
// QLineEdit; the controller's calendar and date calls return without touching any state.
GasDatumFeld::GasDatumFeld(QWidget* eltern) : QLineEdit(eltern) { setReadOnly(true); }
void GasDatumFeld::mousePressEvent(QMouseEvent*) {}
void GasDatumFeld::mouseDoubleClickEvent(QMouseEvent*) {}
void GasDatumFeld::keyPressEvent(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

void GasApp::kalenderOeffnen(GasDatumFeld*, int*) {}
void GasApp::kalenderSchliessen() {}
void GasApp::datumGeklickt(int) {}
void GasApp::datumHeute() {}
void GasApp::datumSetzen(int) {}
void GasApp::popoverDidClose(QWidget*) {}
