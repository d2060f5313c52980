// Meter readings read and written in the regional format active at the time.
#include "settings/daten.h"

#include "i18n/anzeige.h"

Zaehlerstand Zaehlerstand::getippt(const std::string& text) {
    Zaehlerstand z;
    z.text = text;
    z.zahl = zahl_lesen(text, z.wert);
    if (!z.zahl) z.wert = 0;
    return z;
}

Zaehlerstand Zaehlerstand::aus_wert(double wert) {
    return Zaehlerstand{zahl_kurz(wert), wert, true};
}
