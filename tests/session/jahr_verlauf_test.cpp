// The billing year reads only the days it needs from the history: it must agree to the cent,
// field by field, with the whole history laid out day by day, on long and awkward histories.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/kalender.h"
#include "session/jahr.h"
#include "tests/session/jahr_voll.h"

namespace {

// Generates meter histories from a seeded random source and runs each through two functions that
// should give the same result. A row of the case table sets the shape of the history, dokument
// turns it into a full document, and the test hands that one document to jahresbilanz and to
// voll::jahresbilanz before vergleichen checks the two results. All cases draw from a single
// generator, so each document depends on every draw made before it, and adding or moving a row
// changes the documents that follow.
int tag(int j, int m, int t) {
    return gas::tag_aus(j, m, t);
}

// How a generated history runs.
struct Art {
    const char* name;
    // Counted before gaps are taken out and before the long overlapping periods are added.
    int anzahl;
    int laenge;        // days of each period
    int ende;          // days between the last reading and today
    int luecken;       // per mille of the periods left out
    int verschachtelt; // per mille of periods that reach over their neighbours
    bool ohne_tarif;   // every third line from an older file
    int jahr_tag = 1;  // the billing year's first day
    int jahr_monat = 1;
};

const int kHeute = tag(2026, 12, 19);

// Builds the history backwards from the newest reading: each period ends where the one after it
// begins, and the meter runs down from 500000. variante picks the payments and the split, jetzt
// whether there is a current reading as well.
Daten dokument(const Art& a, std::mt19937& zufall, int heute, bool jetzt, int variante) {
    std::uniform_int_distribution<int> promille(0, 999), verbrauch(0, 4000), preis(0, 500);
    std::vector<Eintrag> liste;
    int bis = heute - a.ende;
    double stand = 500000;
    for (int k = 0; k < a.anzahl; ++k) {
        // About one period in ten is up to two days shorter or longer, so 7 days become 5 to 9 and
        // the periods drift against the months.
        const int laenge = a.laenge + (promille(zufall) < 100 ? promille(zufall) % 5 - 2 : 0);
        Eintrag e;
        e.bis = bis;
        e.von = bis - std::max(1, laenge);
        bis = e.von;
        // The draw is tenths of a m³ per 30 days: 3000 over 7 days gives 300 · 7 / 30 = 70 m³.
        const double m3 = verbrauch(zufall) / 10.0 * (e.bis - e.von) / 30;
        e.stand_bis = stand;
        e.stand_von = stand - m3;
        stand = e.stand_von;
        e.tarif.arbeitspreis_ct = 6 + preis(zufall) / 50.0;
        e.tarif.grundpreis_jahr = 90 + preis(zufall) / 5.0;
        e.tarif.ust_prozent = k % 7 == 0 ? 7 : 19;
        e.tarif.brennwert = 11.2;
        e.tarif.zustandszahl = 0.9622;
        e.tarif.preise_brutto = k % 2 == 0;
        e.tarif.grundpreis_monat = k % 3 == 0;
        // With 0 the period has no payment of its own and the document's 65 counts instead.
        e.abschlag = k % 4 == 0 ? 0 : 40 + k % 9;
        // The amounts are stored as well because a line without a tariff is priced from them
        // alone.
        const gas::Posten p = gas::posten(m3, e.tarif.brennwert, e.bis - e.von, e.tarif);
        e.kwh = p.kwh;
        e.netto = p.netto;
        e.brutto = p.brutto;
        e.mit_tarif = !(a.ohne_tarif && k % 3 == 1);
        // Skipped only after bis and stand have moved on, so a real gap stays in the days and in
        // the meter.
        if (promille(zufall) < a.luecken) continue;
        // The long period is added beside the normal one, so days are covered twice. It keeps the
        // same m³ and costs but reaches three lengths further back and one further on.
        if (promille(zufall) < a.verschachtelt) {
            Eintrag lang = e;
            lang.von -= a.laenge * 3;
            lang.bis += a.laenge;
            liste.push_back(lang);
        }
        liste.push_back(e);
    }
    Daten d;
    // A long period can end later than the neighbour pushed before it, so the list is not yet in
    // the history's order, which decides whose values a doubly covered day takes.
    std::sort(liste.begin(), liste.end(), frueher_im_verlauf);
    d._verlauf = Verlauf(std::move(liste));
    d._tarif.arbeitspreis_ct = 11.3;
    d._tarif.grundpreis_jahr = 140;
    d._tarif.brennwert = 11.2;
    d._abschlag = 65;
    d._jahr_tag = a.jahr_tag;
    d._jahr_monat = a.jahr_monat;
    d._zahlungen = variante % 2 == 0 ? 12 : 11;
    // Variants 0 to 3 give 12 and 11 payments by days, then 12 and 11 by heating demand.
    d._aufteilung = variante / 2 % 2 == 0 ? gas::Aufteilung::tage : gas::Aufteilung::heizbedarf;
    // Carries the meter on from the last reading at 2.5 m³ a day. Where the history ends today
    // both dates are equal, and the bill is not valid.
    if (jetzt) {
        d._alt_tag = heute - a.ende;
        d._neu_tag = heute;
        d._alt_stand = Zaehlerstand::aus_wert(500000);
        d._neu_stand = Zaehlerstand::aus_wert(500000 + 2.5 * a.ende);
    }
    return d;
}

void vergleichen(const Jahresbilanz& b, const Jahresbilanz& v) {
    EXPECT_EQ(b.von, v.von);
    EXPECT_EQ(b.bis, v.bis);
    EXPECT_EQ(b.gedeckt, v.gedeckt);
    EXPECT_EQ(b.zuletzt, v.zuletzt);
    EXPECT_EQ(b.geschichte_tage, v.geschichte_tage);
    EXPECT_EQ(b.verbraucht_ct, v.verbraucht_ct);
    EXPECT_EQ(b.gezahlt_ct, v.gezahlt_ct);
    EXPECT_EQ(b.zahlungen_faellig, v.zahlungen_faellig);
    EXPECT_EQ(b.herkunft, v.herkunft);
    EXPECT_EQ(b.tage_rest, v.tage_rest);
    EXPECT_EQ(b.m3_rest, v.m3_rest); // the same sums in the same order
    EXPECT_EQ(b.rest_ct, v.rest_ct);
    EXPECT_EQ(b.jahr_ct, v.jahr_ct);
    EXPECT_EQ(b.zahlungen_ct, v.zahlungen_ct);
    EXPECT_EQ(b.differenz_ct, v.differenz_ct);
    EXPECT_EQ(b.abschlag_neu, v.abschlag_neu);
    // Stops here on a mismatch, since the loop below indexes both lists.
    ASSERT_EQ(b.monate.size(), v.monate.size());
    for (std::size_t i = 0; i < b.monate.size(); ++i) {
        EXPECT_EQ(b.monate[i].von, v.monate[i].von) << i;
        EXPECT_EQ(b.monate[i].bis, v.monate[i].bis) << i;
        EXPECT_EQ(b.monate[i].verbraucht_ct, v.monate[i].verbraucht_ct) << i;
        EXPECT_EQ(b.monate[i].gezahlt_ct, v.monate[i].gezahlt_ct) << i;
    }
}

TEST(JahresbilanzVerlauf, AgreesWithTheWholeHistoryLaidOut) {
    const Art arten[] = {
        {"weekly, a century, ending today", 5000, 7, 0, 0, 0, false},
        {"monthly, ending a week ago", 1500, 30, 7, 0, 0, false},
        {"weekly with gaps", 800, 7, 3, 80, 0, false},
        {"monthly with a gap in most years", 300, 30, 0, 250, 0, false},
        {"every 45 days, the year from 15 June", 400, 45, 10, 0, 0, false, 15, 6},
        {"quarterly, the year from 1 October", 120, 91, 20, 0, 0, false, 1, 10},
        {"only before the billing year", 200, 30, 400, 0, 0, false},
        {"periods reaching over their neighbours", 600, 14, 5, 20, 60, false},
        {"lines without a tariff", 500, 10, 0, 30, 0, true},
        {"half a year: by weights", 26, 7, 0, 0, 0, false},
        {"a single period", 1, 200, 30, 0, 0, false},
        {"nothing saved", 0, 7, 0, 0, 0, false},
    };
    // The fixed seed repeats the same histories on every run with the same standard library.
    std::mt19937 zufall(16);
    for (const Art& a : arten) {
        // Today at the year's first day, in its middle and on its last day.
        const int beginn = jahresbeginn(kHeute, a.jahr_tag, a.jahr_monat);
        // Twelve rows, three days and four variants make 144 comparisons.
        for (const int heute : {beginn, kHeute, jahresende(beginn)}) {
            for (int variante = 0; variante < 4; ++variante) {
                const bool jetzt = variante == 0 || variante == 3;
                SCOPED_TRACE(std::string(a.name) + ", today " + gas::datum_text(heute) +
                             ", variant " + std::to_string(variante));
                const Daten d = dokument(a, zufall, heute, jetzt, variante);
                vergleichen(jahresbilanz(d, heute), voll::jahresbilanz(d, heute));
            }
        }
    }
}

} // namespace
