// The saved periods written as CSV in either flavour.
#include "session/verlauf_csv.h"

#include <algorithm>
#include <vector>

#include "core/kalender.h"
#include "core/tarif.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/csv.h"
#include "session/rechnung.h"

namespace {

// Language and currency are looked up on each call, so the headings follow whatever is active at
// the time of the export.
std::string kopf(const char* schluessel) {
    return gas::geld_einsetzen(I18n::instance().tr(schluessel), gas::waehrung(g_waehrung));
}

} // namespace

char csv_dezimal(CsvArt art) {
    return art == CsvArt::regional ? fmt().dezimal : '.';
}

// Derived from the decimal mark so that the two can never be the same character: 12,5 is followed
// by ";" and 12.5 by ",".
char csv_trenner(CsvArt art) {
    return csv_dezimal(art) == ',' ? ';' : ',';
}

std::string verlauf_csv(const Verlauf& verlauf, CsvArt art) {
    const char t = csv_trenner(art);
    const char d = csv_dezimal(art);
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const bool untereinheit = *w.untereinheit != '\0';
    const auto tag = [art](int tag) {
        return art == CsvArt::regional ? datum(tag) : gas::datum_iso(tag);
    };

    // The byte order mark has to be the very first bytes, so it goes in before the header row.
    std::string aus = art == CsvArt::regional ? "\xEF\xBB\xBF" : "";
    // Seventeen headings, in the order the rows below are filled: seven for dates, readings and
    // use, four for the tariff, six for amounts and names. A new column must be added in both
    // places.
    aus += csv::zeile({kopf("csv.from"), kopf("csv.to"), kopf("csv.days"), kopf("csv.reading_from"),
                       kopf("csv.reading_to"), kopf("csv.m3"), kopf("csv.kwh"),
                       kopf("csv.unit_rate"), kopf("csv.standing"), kopf("csv.standing_per"),
                       kopf("csv.vat_rate"), kopf("csv.net"), kopf("csv.vat"), kopf("csv.gross"),
                       kopf("csv.payment"), kopf("f.provider"), kopf("f.tariff")},
                      t);

    // The file reads from the oldest period down, as a ledger does.
    std::vector<const Eintrag*> liste;
    // Pointers are sorted instead of entries, which leaves the history in its own order and copies
    // no period.
    liste.reserve(verlauf.size());
    for (const Eintrag& e : verlauf) liste.push_back(&e);
    // The swapped arguments turn the history's order round; periods that compare equal keep their
    // relative order.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Eintrag* a, const Eintrag* b) { return frueher_im_verlauf(*b, *a); });

    for (const Eintrag* e : liste) {
        // The volume is limited to three decimals because subtracting two readings can leave a
        // tiny binary remainder.
        std::vector<std::string> felder = {
            tag(e->von),
            tag(e->bis),
            std::to_string(static_cast<long>(e->bis) - e->von),
            csv::zahl(e->stand_von, -1, d),
            csv::zahl(e->stand_bis, -1, d),
            csv::zahl(e->stand_bis - e->stand_von, 3, d),
            csv::zahl(e->kwh, 3, d),
        };
        if (e->mit_tarif) {
            const gas::Tarif& tarif = e->tarif;
            // Stated per month or per year as the tariff has it: 144 a year becomes 12 with a
            // monthly charge, and the next column names the unit.
            const double grund =
                gas::grundpreis_brutto_jahr(tarif) / (tarif.grundpreis_monat ? 12 : 1);
            // Without a minor unit the rate is in main units per kWh, a hundredth of the number,
            // so two more decimals keep the same precision.
            felder.push_back(csv::zahl(gas::preis_anzeige(w, gas::arbeitspreis_brutto_ct(tarif)),
                                       untereinheit ? 4 : 6, d));
            felder.push_back(csv::zahl_fest(gas::cent(grund), 2, d));
            felder.push_back(
                I18n::instance().tr(tarif.grundpreis_monat ? "per.month" : "per.year"));
            felder.push_back(csv::zahl(tarif.ust_prozent, 2, d));
        } else {
            // Four blanks take the place of the tariff columns, or the amounts after them would
            // slip to the left.
            felder.insert(felder.end(), 4, std::string());
        }
        felder.push_back(csv::zahl_fest(gas::cent(e->netto), 2, d));
        // The VAT amount is taken as gross minus net: 119.00 and 100.00 give 19.00.
        felder.push_back(csv::zahl_fest(gas::cent(e->brutto - e->netto), 2, d));
        felder.push_back(csv::zahl_fest(gas::cent(e->brutto), 2, d));
        // No payment leaves the cell blank, so it cannot be read as a payment of 0.00.
        felder.push_back(e->mit_tarif && e->abschlag > 0 ? csv::zahl_fest(e->abschlag, 2, d) : "");
        felder.push_back(e->mit_tarif ? e->anbieter : "");
        felder.push_back(e->mit_tarif ? e->tarifname : "");
        aus += csv::zeile(felder, t);
    }
    return aus;
}

std::string csv_dateiname(const Verlauf& verlauf, const std::string& endung) {
    if (verlauf.empty()) return "ventrolo." + endung;
    // Only the end dates count: a single period from December 2022 to January 2023 gives
    // ventrolo-2023.csv, with the year written once.
    int erstes = jahr_von(verlauf[0].bis), letztes = erstes;
    for (const Eintrag& e : verlauf) {
        erstes = std::min(erstes, jahr_von(e.bis));
        letztes = std::max(letztes, jahr_von(e.bis));
    }
    std::string name = "ventrolo-" + std::to_string(erstes);
    if (letztes != erstes) name += "-" + std::to_string(letztes);
    return name + "." + endung;
}

std::string monate_csv(const gas::Monatsbilanz& bilanz, int jahr, CsvArt art) {
    const char t = csv_trenner(art);
    const char d = csv_dezimal(art);
    const I18n& i18n = I18n::instance();
    std::string aus = art == CsvArt::regional ? "\xEF\xBB\xBF" : "";
    aus += csv::zeile({kopf("monthly.col.month"), kopf("monthly.col.days"), "m³", "kWh",
                       kopf("monthly.col.energy"), kopf("monthly.col.base"),
                       kopf("monthly.col.net"), kopf("monthly.col.vat"), kopf("monthly.col.gross"),
                       kopf("monthly.col.per_day")},
                      t);
    // Writes one row for a month or for the whole year; a null m is allowed and gives 0 days and
    // blank figures.
    const auto zeile = [&](const gas::Monatswerte* m, const std::string& name) {
        std::vector<std::string> felder = {name, std::to_string(m != nullptr ? m->tage : 0)};
        // Days alone do not decide: a month with 0 days that still carries energy, volume or money
        // keeps its figures.
        const bool da =
            m != nullptr && (m->tage > 0 || m->wh != 0 || m->liter != 0 || m->brutto_ct() != 0);
        if (da) {
            for (const double wert : {m->m3(), m->kwh()}) felder.push_back(csv::zahl(wert, 3, d));
            for (const double wert : {m->arbeit(), m->grund(), m->netto(), m->ust(), m->brutto()})
                felder.push_back(csv::zahl_fest(wert, 2, d));
            // A daily average needs at least one day, otherwise the cell stays blank.
            felder.push_back(m->tage > 0 ? csv::zahl_fest(m->pro_tag(), 2, d) : "");
        } else {
            // Eight blanks match the two quantities, five amounts and the daily average, so each
            // row has ten fields like the header.
            felder.insert(felder.end(), 8, std::string());
        }
        aus += csv::zeile(felder, t);
    };
    for (int monat = 1; monat <= 12; ++monat)
        zeile(bilanz.monat(jahr, monat), i18n.tr(("month." + std::to_string(monat)).c_str()));
    // The total comes from the balance itself rather than from adding up the rounded cells above,
    // and follows the same rule for blanks.
    zeile(bilanz.jahr(jahr), i18n.tr("monthly.row.total"));
    return aus;
}
