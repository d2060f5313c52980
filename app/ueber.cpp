// PLACEHOLDER until the About dialog lands.
#include "app/gasapp.h"

void GasApp::ueber() {}
