/*
 * Prices the same saved periods once as they were billed and once under each offer, then scales
 * both sums to a year of 365 days so they can be compared. vergleichen drives this: it totals the
 * span's days, takes the current cost at three levels of use, then asks angebot_kosten for every
 * offer at those levels and again while searching for the break-even rate. The span functions only
 * choose which periods count. Nothing is kept between calls.
 */
#include "session/vergleich.h"

#include <algorithm>
#include <functional>

#include "core/kalender.h"
#include "session/jahr.h"

namespace {

// The last day alone decides: for the span 100 to 465, a period from 90 to 120 counts with all its
// 30 days.
bool in_spanne(const Eintrag& e, Spanne s) {
    return e.bis >= s.von && e.bis <= s.bis;
}

// The period's own way of counting kWh and days under another tariff's prices; the kWh
// already counted are passed through unchanged.
gas::Tarif fuer_kwh(const Eintrag& e, const gas::Tarif& aktuell) {
    gas::Tarif t = e.mit_tarif ? e.tarif : aktuell;
    t.brennwert = 1;
    t.zustandszahl = 1;
    t.kwh_runden = false;
    return t;
}

// Whatever the offer does not state stays as the period's own tariff has it; t is a copy, so the
// caller's tariff is untouched.
gas::Tarif mit_angebot(gas::Tarif t, const Angebot& a) {
    t.arbeitspreis_ct = a.arbeitspreis_ct;
    t.grundpreis_jahr = a.grundpreis;
    t.grundpreis_monat = a.grundpreis_monat;
    t.preise_brutto = a.preise_brutto;
    t.ust_prozent = a.ust_prozent;
    return t;
}

// Expects a tariff prepared by fuer_kwh, as kWh stand where a volume would. Only the use is
// scaled; the days stay the same.
double preis(const Eintrag& e, const gas::Tarif& t, double faktor) {
    return gas::posten(e.kwh * faktor, 1, e.bis - e.von, t).brutto;
}

// At factor 1 the stored gross amount is summed, so the figure agrees with the bills; other
// factors need pricing again.
double aktuelle_kosten(const Verlauf& v, Spanne s, const gas::Tarif& aktuell, double faktor) {
    double summe = 0;
    for (const Eintrag& e : v)
        if (in_spanne(e, s))
            summe += faktor == 1.0 ? e.brutto : preis(e, fuer_kwh(e, aktuell), faktor);
    return gas::cent(summe);
}

} // namespace

Spanne letzte_zwoelf_monate(const Verlauf& verlauf) {
    if (verlauf.empty()) return {1, 0};
    int ende = verlauf[0].bis;
    for (const Eintrag& e : verlauf) ende = std::max(ende, e.bis);
    // A latest end of 15 March 2024 gives 16 March 2023 to 15 March 2024. The day is capped
    // because the month may be shorter a year earlier.
    int j = 0, m = 0, t = 0;
    gas::datum_aus(ende, j, m, t);
    // 29 February a year back is 1 March.
    return {gas::tag_aus(j - 1, m, std::min(t, gas::tage_im_monat(j - 1, m))) + 1, ende};
}

std::vector<Spanne> abrechnungsjahre(const Verlauf& verlauf, int heute, int tag, int monat) {
    const int laufend = jahresbeginn(heute, tag, monat);
    std::vector<int> beginne;
    int bis_laufend = heute;
    for (const Eintrag& e : verlauf) {
        const int beginn = jahresbeginn(e.bis, tag, monat);
        if (beginn > laufend) continue;
        if (beginn == laufend) bis_laufend = std::max(bis_laufend, e.bis);
        beginne.push_back(beginn);
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first; several periods
    // ending in one year then yield one span.
    std::sort(beginne.begin(), beginne.end(), std::greater<>());
    beginne.erase(std::unique(beginne.begin(), beginne.end()), beginne.end());
    std::vector<Spanne> jahre;
    for (const int beginn : beginne)
        jahre.push_back({beginn, beginn == laufend ? bis_laufend : jahresende(beginn)});
    return jahre;
}

double angebot_kosten(const Verlauf& verlauf, const Angebot& angebot, Spanne spanne,
                      const gas::Tarif& aktuell, double faktor) {
    double summe = 0;
    for (const Eintrag& e : verlauf)
        if (in_spanne(e, spanne))
            summe += preis(e, mit_angebot(fuer_kwh(e, aktuell), angebot), faktor);
    return gas::cent(summe);
}

Vergleich vergleichen(const Verlauf& verlauf, const std::vector<Angebot>& angebote, Spanne spanne,
                      const gas::Tarif& aktuell) {
    Vergleich v;
    v.spanne = spanne;
    for (const Eintrag& e : verlauf) {
        if (!in_spanne(e, spanne)) continue;
        ++v.perioden;
        v.tage += e.bis - e.von;
        v.kwh += e.kwh;
    }
    // Without days there is nothing to scale and the division below would be by zero; the offers
    // stay empty.
    if (v.tage <= 0) return v;
    // 73 days give a factor of 5, 730 days 0.5.
    const double jahr = 365.0 / v.tage;
    v.aktuell = aktuelle_kosten(verlauf, spanne, aktuell, 1.0);
    for (int i = 0; i < 3; ++i)
        v.aktuell_jahr[i] =
            gas::cent(aktuelle_kosten(verlauf, spanne, aktuell, kNutzung[i]) * jahr);

    for (std::size_t n = 0; n < angebote.size(); ++n) {
        const Angebot& a = angebote[n];
        Angebotsvergleich z;
        z.angebot = n;
        z.kosten = angebot_kosten(verlauf, a, spanne, aktuell);
        for (int i = 0; i < 3; ++i) {
            const double k = angebot_kosten(verlauf, a, spanne, aktuell, kNutzung[i]);
            // The bonus comes off after scaling, so it counts once. With 73 days, a cost of 200, a
            // bonus of 100 and a current year of 950: 1000 - 100 - 950 = -50, the offer is
            // cheaper.
            z.differenz_jahr[i] = gas::cent(gas::cent(k * jahr) - a.bonus - v.aktuell_jahr[i]);
        }
        z.differenz_monat = gas::cent(z.differenz_jahr[1] / 12);

        // The cost rises with the unit rate in steps of a cent, so halving the interval
        // finds the rate where the first year meets the current tariff's.
        auto ueber = [&](double ct) {
            Angebot b = a;
            b.arbeitspreis_ct = ct;
            return gas::cent(angebot_kosten(verlauf, b, spanne, aktuell) * jahr) - b.bonus -
                   v.aktuell_jahr[1];
        };
        double unten = 0, oben = 1000;
        // The search needs a change of sign between the ends; without any kWh the rate has no
        // effect and no threshold is reported.
        if (ueber(unten) <= 0 && ueber(oben) > 0) {
            // 1000 ct halved 40 times is far finer than a cent's step.
            for (int i = 0; i < 40; ++i) {
                const double mitte = (unten + oben) / 2;
                (ueber(mitte) <= 0 ? unten : oben) = mitte;
            }
            z.schwelle_da = true;
            // The lower end has always tested as not dearer, so at this rate the offer still costs
            // no more than the current tariff.
            z.schwelle_ct = unten;
        }
        v.angebote.push_back(z);
    }
    // Offers with equal differences keep the order they were entered in; z.angebot still leads
    // back to the offer after sorting.
    std::stable_sort(v.angebote.begin(), v.angebote.end(), [](const auto& x, const auto& y) {
        return x.differenz_jahr[1] < y.differenz_jahr[1];
    });
    return v;
}
