// Meter readings read and written in the regional format active at the time.
#include "settings/daten.h"

#include <algorithm>
#include <utility>

#include "i18n/anzeige.h"
#include "settings/werte.h"

Zaehlerstand Zaehlerstand::getippt(const std::string& text) {
    Zaehlerstand z;
    z.text = text;
    z.zahl = zahl_lesen(text, z.wert);
    if (!z.zahl) z.wert = 0;
    return z;
}

Zaehlerstand Zaehlerstand::aus_wert(double wert) {
    // Every digit the file holds, with the regional decimal sign: ten digits would change a
    // reading with more, and 0.00001 would become 1e-05, which the regional reader refuses.
    std::string text = zahl_ini(wert);
    std::replace(text.begin(), text.end(), '.', fmt().dezimal);
    return Zaehlerstand{std::move(text), wert, true};
}
