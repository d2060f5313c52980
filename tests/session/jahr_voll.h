// The billing year as it was first worked out: every covered day of the whole history
// laid out, then the year and its forecast read from them. The reference the year's own
// function, which looks only at the days it needs, must agree with to the cent.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/kalender.h"
#include "core/monatsbilanz.h"
#include "session/jahr.h"
#include "session/monate.h"
#include "session/rechnung.h"

namespace voll {

namespace {

// The first day of month `nach` months after jahr/monat, on tag or the month's last day.
int monatstag(int jahr, int monat, int tag, int nach) {
    const int m0 = monat - 1 + nach;
    const int j = jahr + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    const int m = m0 - (j - jahr) * 12 + 1;
    return gas::tag_aus(j, m, std::min(tag, gas::tage_im_monat(j, m)));
}

// A day's share of a year's heating demand, in thousandths times three.
double heizgewicht(int tag) {
    int j = 0, m = 0, t = 0;
    gas::datum_aus(tag, j, m, t);
    return static_cast<double>(gas::kHeizanteil3[m - 1]) / gas::tage_im_monat(j, m);
}

// The same calendar day jahre years earlier; 29 February becomes the 28th.
int vorjahrestag(int tag, int jahre) {
    int j = 0, m = 0, t = 0;
    gas::datum_aus(tag, j, m, t);
    j -= jahre;
    return gas::tag_aus(j, m, std::min(t, gas::tage_im_monat(j, m)));
}

// Every covered day of the history with its share of a period's m³ and gross cost.
struct Tage {
    int erster = 0;
    std::vector<char> gedeckt;
    std::vector<double> m3;
    std::vector<double> ct;
    std::vector<double> abschlag; // the period's own payment, 0 without one

    bool hat(int tag) const {
        const long long i = static_cast<long long>(tag) - erster;
        return i >= 0 && i < static_cast<long long>(gedeckt.size()) && gedeckt[i];
    }
    std::size_t i(int tag) const { return static_cast<std::size_t>(tag - erster); }
};

Tage tage_sammeln(const Daten& d) {
    std::vector<gas::Periode> perioden = monats_perioden(d._verlauf);
    std::vector<double> abschlaege;
    for (const Eintrag& e : d._verlauf) abschlaege.push_back(e.abschlag);
    const Rechnung r = rechnung(d);
    if (r.gueltig) {
        perioden.insert(perioden.begin(),
                        gas::periode(r.eintrag.von, r.eintrag.bis,
                                     r.eintrag.stand_bis - r.eintrag.stand_von, r.eintrag.tarif));
        abschlaege.insert(abschlaege.begin(), d._abschlag);
    }
    Tage t;
    int erster = 0, letzter = -1;
    for (const gas::Periode& p : perioden) {
        if (p.bis < p.von) continue;
        if (letzter < erster) erster = p.von, letzter = p.bis;
        erster = std::min(erster, p.von);
        letzter = std::max(letzter, p.bis);
    }
    if (letzter < erster) return t;
    const auto n = static_cast<std::size_t>(letzter - erster + 1);
    t.erster = erster;
    t.gedeckt.assign(n, 0);
    t.m3.assign(n, 0);
    t.ct.assign(n, 0);
    t.abschlag.assign(n, 0);
    // The current period first, then the history's order: a day covered twice keeps the
    // period that ends later.
    std::vector<gas::Monatswerte> monate;
    for (std::size_t k = 0; k < perioden.size(); ++k) {
        const gas::Periode& p = perioden[k];
        if (p.bis < p.von) continue;
        gas::periode_aufteilen(p, d._aufteilung, monate);
        for (const gas::Monatswerte& m : monate) {
            if (m.tage <= 0) continue;
            const int von = std::max(p.von, gas::tag_aus(m.jahr, m.monat, 1));
            const int bis =
                std::min(p.bis, gas::tag_aus(m.jahr, m.monat, gas::tage_im_monat(m.jahr, m.monat)));
            for (int tag = von; tag <= bis; ++tag) {
                const std::size_t i = t.i(tag);
                if (t.gedeckt[i]) continue;
                t.gedeckt[i] = 1;
                t.m3[i] = m.m3() / m.tage;
                t.ct[i] = static_cast<double>(m.brutto_ct()) / m.tage;
                t.abschlag[i] = abschlaege[k];
            }
        }
    }
    return t;
}

long long gerundet(double ct) {
    return std::llround(ct);
}

} // namespace

inline Jahresbilanz jahresbilanz(const Daten& d, int heute) {
    Jahresbilanz b;
    b.von = jahresbeginn(heute, d._jahr_tag, d._jahr_monat);
    b.bis = jahresende(b.von);
    int j = 0, m = 0, t = 0;
    gas::datum_aus(b.von, j, m, t);
    const Tage tage = tage_sammeln(d);
    for (const char g : tage.gedeckt) b.geschichte_tage += g;

    for (int k = 0; k < 12; ++k) {
        Jahresmonat jm;
        jm.von = monatstag(j, m, t, k);
        jm.bis = monatstag(j, m, t, k + 1) - 1;
        double ct = 0;
        for (int tag = jm.von; tag <= jm.bis; ++tag) {
            if (!tage.hat(tag)) continue;
            ct += tage.ct[tage.i(tag)];
            ++b.gedeckt;
            b.zuletzt = tag;
        }
        jm.verbraucht_ct = gerundet(ct);
        b.verbraucht_ct += jm.verbraucht_ct;
        b.monate.push_back(jm);
    }
    if (b.gedeckt == 0) return b;

    // Payments: each at the payment of the period that covers its day, else the current one.
    // One due in a month without a covered day counts for the year but not against what was
    // used so far, which knows nothing of that month.
    const long long abschlag_ct = gerundet(d._abschlag * 100);
    long long faellig_ct = 0;
    int kommend = 0;
    for (int k = 0; k < d._zahlungen; ++k) {
        Jahresmonat& jm = b.monate[static_cast<std::size_t>(k)];
        const double eigen = tage.hat(jm.von) ? tage.abschlag[tage.i(jm.von)] : 0;
        const long long zahlung = eigen > 0 ? gerundet(eigen * 100) : abschlag_ct;
        b.zahlungen_ct += zahlung;
        if (jm.von > b.zuletzt) {
            ++kommend;
            continue;
        }
        faellig_ct += zahlung;
        if (jm.verbraucht_ct == 0 && !tage.hat(jm.von) && !tage.hat(jm.bis)) continue;
        jm.gezahlt_ct = zahlung;
        b.gezahlt_ct += zahlung;
        ++b.zahlungen_faellig;
    }

    // The days not covered: from earlier years that cover every one of them, else by weights.
    std::vector<int> rest;
    for (int tag = b.von; tag <= b.bis; ++tag)
        if (!tage.hat(tag)) rest.push_back(tag);
    b.tage_rest = static_cast<int>(rest.size());
    double summe = 0;
    int jahre = 0;
    for (int k = 1; !rest.empty() && vorjahrestag(b.bis, k) >= tage.erster; ++k) {
        double m3 = 0;
        bool alle = true;
        for (const int tag : rest) {
            const int v = vorjahrestag(tag, k);
            if (!tage.hat(v)) {
                alle = false;
                break;
            }
            m3 += tage.m3[tage.i(v)];
        }
        if (alle) summe += m3, ++jahre;
    }
    if (rest.empty() || jahre > 0) {
        b.herkunft = Herkunft::vorjahre;
        b.m3_rest = jahre > 0 ? summe / jahre : 0;
    } else {
        b.herkunft = Herkunft::gewichte;
        double m3 = 0, gewicht = 0;
        for (std::size_t i = 0; i < tage.gedeckt.size(); ++i) {
            if (!tage.gedeckt[i]) continue;
            m3 += tage.m3[i];
            gewicht += heizgewicht(tage.erster + static_cast<int>(i));
        }
        double gewicht_rest = 0;
        for (const int tag : rest) gewicht_rest += heizgewicht(tag);
        b.m3_rest = gewicht > 0 ? m3 * gewicht_rest / gewicht : 0;
    }
    if (b.tage_rest > 0) {
        const gas::Periode p = gas::periode(0, b.tage_rest, b.m3_rest, d._tarif);
        b.rest_ct = gerundet((p.arbeit + p.arbeit_ust + p.grund + p.grund_ust) * 100);
    }
    b.jahr_ct = b.verbraucht_ct + b.rest_ct;
    b.differenz_ct = b.jahr_ct - b.zahlungen_ct;
    const long long offen = std::max(0LL, kommend > 0 ? b.jahr_ct - faellig_ct : b.jahr_ct);
    const long long teiler = kommend > 0 ? kommend : d._zahlungen;
    b.abschlag_neu = (offen + teiler * 100 - 1) / (teiler * 100);
    return b;
}

} // namespace voll
