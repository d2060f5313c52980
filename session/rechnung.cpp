// The current bill, the year totals, the payment check and the header, from the document.
#include "session/rechnung.h"

#include <algorithm>
#include <cmath>

#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/grenzen.h"

// Writes wert on success only; after a refusal the caller's variable keeps what it held.
bool stand_gueltig(const Zaehlerstand& stand, double& wert) {
    const double v = stand.wert;
    if (!stand.zahl || !std::isfinite(v) || v < kStand.min || v > kStand.max) return false;
    wert = v == 0 ? 0 : v;
    return true;
}

// Fills the result in stages. With an invalid reading it returns early, leaving the amounts and
// the entry at their defaults.
Rechnung rechnung(const Daten& d) {
    Rechnung r;
    double alt = 0, neu = 0;
    r.alt_ok = stand_gueltig(d._alt_stand, alt);
    r.neu_ok = stand_gueltig(d._neu_stand, neu);
    if (!r.alt_ok || !r.neu_ok) return r;

    r.daten_da = d._alt_tag > 0 && d._neu_tag > 0;
    r.in_ordnung = r.daten_da && d._neu_tag >= d._alt_tag;
    // Missing or reversed dates count as zero days, so the amounts are still computed from the
    // readings while gueltig stays false.
    const int tage = r.in_ordnung ? d._neu_tag - d._alt_tag : 0;
    r.posten = gas::posten(neu - alt, d._tarif.brennwert, tage, d._tarif);
    // Two readings on the same day, or a current reading below the previous one, give no period
    // that may be saved.
    r.gueltig = r.in_ordnung && tage != 0 && r.posten.m3 >= 0;
    r.eintrag =
        Eintrag{d._alt_tag,      d._neu_tag, alt,      neu,         r.posten.kwh, r.posten.netto,
                r.posten.brutto, true,       d._tarif, d._anbieter, d._tarifname, d._abschlag};
    return r;
}

int jahr_von(int tag) {
    int jahr = 0, monat = 0, t = 0;
    gas::datum_aus(tag, jahr, monat, t);
    return jahr;
}

Summe summe(const Verlauf& verlauf, int jahr) {
    auto von = verlauf.begin(), bis = verlauf.end();
    if (jahr >= 1) {
        // In history order a year's periods stand together, later years first.
        von = std::partition_point(von, bis,
                                   [jahr](const Eintrag& e) { return jahr_von(e.bis) > jahr; });
        bis = std::partition_point(von, bis,
                                   [jahr](const Eintrag& e) { return jahr_von(e.bis) == jahr; });
    }
    Summe s;
    for (auto e = von; e != bis; ++e) {
        ++s.anzahl;
        s.brutto += e->brutto;
    }
    return s;
}

Abschlagspruefung abschlag_pruefen(const Eintrag& e, double abschlag) {
    Abschlagspruefung a;
    const int tage = e.bis - e.von;
    // The current payment decides whether there is a check at all, even for a period that has its
    // own.
    if (abschlag <= 0 || tage < 1) return a;
    a.geprueft = true;
    a.zahlung = e.abschlag > 0 ? e.abschlag : abschlag;
    // Always 365 days a year here, whatever the tariff counts for its standing charge.
    a.monat = e.brutto / tage * 365 / 12;
    // A gross amount of 600 over 365 days makes 50 a month. The half cent keeps a fraction that
    // rounds away from counting as a shortfall: 50.004 is covered by 50.
    a.deckt = a.monat <= a.zahlung + 0.005;
    return a;
}

std::string kopf_text(const Daten& d) {
    std::string kopf = d._anbieter.empty() ? I18n::instance().tr("head.default") : d._anbieter;
    if (!d._tarifname.empty()) kopf += " · " + d._tarifname;
    return kopf;
}

std::string zeitraum_kurz(int von, int bis) {
    return datum(von) + " – " + datum(bis);
}

std::string zeitraum_text(int von, int bis) {
    // Widened before subtracting, so distant day numbers cannot overflow int.
    const long tage = static_cast<long>(bis) - von;
    return zeitraum_kurz(von, bis) + " " +
           I18n::instance().trp("period.days", tage, {std::to_string(tage)});
}
