// The year report's texts from the saved periods.
#include "session/jahresbericht.h"

#include <algorithm>
#include <map>

#include "core/tarif.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/jahr.h"
#include "session/rechnung.h"

namespace {

// Builds the one-line text for a period's tariff: supplier and tariff name joined by a dot, then
// the gross prices. With one name missing the separator goes too; with both missing only the
// prices remain. jahresbericht compares these finished texts.
std::string tarif_text(const Eintrag& e) {
    const I18n& t = I18n::instance();
    if (!e.mit_tarif) return t.tr("entry.no_tariff");
    std::string namen = e.anbieter;
    if (!e.anbieter.empty() && !e.tarifname.empty()) namen += " · ";
    namen += e.tarifname;
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const double arbeit = gas::preis_anzeige(w, gas::arbeitspreis_brutto_ct(e.tarif));
    // The charge is worked out per year first and divided by 12 when the tariff counts it monthly:
    // 120 a year is written as 10 with the month unit.
    const double grund = gas::grundpreis_brutto_jahr(e.tarif) / (e.tarif.grundpreis_monat ? 12 : 1);
    const std::string preise = gas::geld_einsetzen(
        t.trf("entry.tariff_short",
              {zahl(arbeit, *w.untereinheit != '\0' ? 2 : 4), t.tr("kind.gross"), zahl(grund, 2),
               t.tr(e.tarif.grundpreis_monat ? "unit.eur_month" : "unit.eur_year")}),
        w);
    return namen.empty() ? preise : namen + " — " + preise;
}

} // namespace

// The headings stand in the field order of Berichtszeile, which is filled by position; a new field
// must be added at the same place here and in both rows built in jahresbericht.
Berichtszeile bericht_spalten() {
    const I18n& t = I18n::instance();
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const auto k = [&](const char* s) { return gas::geld_einsetzen(t.tr(s), w); };
    return {k("report.period"), k("csv.days"), k("csv.m3"),   k("csv.kwh"),
            k("csv.net"),       k("csv.vat"),  k("csv.gross")};
}

std::vector<Berichtsjahr> jahresbericht(const Daten& d) {
    // The map puts the years in ascending order. It holds pointers into d's history, so that list
    // must not change while the report is built.
    std::map<int, std::vector<const Eintrag*>> jahre;
    for (const Eintrag& e : d._verlauf) jahre[jahr_von(e.bis)].push_back(&e);
    std::vector<Berichtsjahr> bericht;
    for (auto& [jahr, liste] : jahre) {
        // The swapped arguments turn the history's order round, since the history keeps later
        // periods first.
        std::stable_sort(liste.begin(), liste.end(), [](const Eintrag* a, const Eintrag* b) {
            return frueher_im_verlauf(*b, *a);
        });
        Berichtsjahr j;
        j.jahr = jahr;
        j.titel = I18n::instance().trf("report.title", {std::to_string(jahr)});
        long tage = 0;
        double m3 = 0, kwh = 0, netto = 0, brutto = 0;
        for (const Eintrag* e : liste) {
            const std::string tarif = tarif_text(*e);
            // Compares the written text, so two tariffs that read the same are listed once, in the
            // order they first appear.
            if (std::find(j.tarife.begin(), j.tarife.end(), tarif) == j.tarife.end())
                j.tarife.push_back(tarif);
            const long t = static_cast<long>(e->bis) - e->von;
            // Amounts are rounded before they are added, so the total matches the printed rows:
            // three periods of 10.004 print 10.00 each and total 30.00, not 30.01. VAT is the
            // difference, so net and VAT add up to gross.
            const double n = gas::cent(e->netto), b = gas::cent(e->brutto);
            j.zeilen.push_back({zeitraum_kurz(e->von, e->bis), std::to_string(t),
                                zahl(e->stand_bis - e->stand_von, 2), zahl(e->kwh, 0), euro(n),
                                euro(gas::cent(b - n)), euro(b)});
            tage += t;
            m3 += e->stand_bis - e->stand_von;
            kwh += e->kwh;
            netto += n;
            brutto += b;
        }
        // Rounds again, as adding binary fractions can leave a tiny remainder.
        netto = gas::cent(netto);
        brutto = gas::cent(brutto);
        j.summe = {I18n::instance().tr("report.total"),
                   std::to_string(tage),
                   zahl(m3, 2),
                   zahl(kwh, 0),
                   euro(netto),
                   euro(gas::cent(brutto - netto)),
                   euro(brutto)};
        bericht.push_back(std::move(j));
    }
    return bericht;
}

std::vector<std::string> bericht_bilanz(const Daten& d, int heute) {
    const Jahresbilanz b = jahresbilanz(d, heute);
    if (b.gedeckt <= 0) return {};
    const Jahrestexte t = jahres_texte(b);
    std::vector<std::string> zeilen;
    for (const std::string* z : {&t.kopf, &t.stand, &t.saldo, &t.prognose, &t.hinweis})
        if (!z->empty()) zeilen.push_back(*z);
    return zeilen;
}
