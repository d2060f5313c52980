// Series of readings priced period by period, and their split over calendar months.
#include "core/zeitraum.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/kalender.h"

namespace gas {

std::vector<Posten> zeitraeume(std::vector<Ablesung> ablesungen, const Tarif& t) {
    std::sort(ablesungen.begin(), ablesungen.end(),
              [](const Ablesung& a, const Ablesung& b) { return a.tag < b.tag; });
    std::vector<Posten> liste;
    if (ablesungen.size() < 2) return liste;
    liste.reserve(ablesungen.size() - 1);
    for (size_t i = 1; i < ablesungen.size(); ++i) {
        const Ablesung& a = ablesungen[i - 1];
        const Ablesung& b = ablesungen[i];
        // A period runs from the day after the earlier reading to the day of the later one;
        // it takes the later reading's calorific value. Every int is a day, so the count and
        // the next day are taken in 64 bits and held at the int range: only readings at
        // opposite ends of it lie more than INT_MAX days apart.
        const long long tage = std::min<long long>(static_cast<long long>(b.tag) - a.tag, INT_MAX);
        Posten p = posten(b.stand - a.stand, b.brennwert, static_cast<int>(tage), t);
        p.von = static_cast<int>(std::min<long long>(a.tag + 1LL, INT_MAX));
        p.bis = b.tag;
        liste.push_back(p);
    }
    return liste;
}

std::vector<Monat> monate(const std::vector<Posten>& liste, const Tarif& t) {
    std::vector<Monat> ergebnis;
    // Only the last record is compared, so months appear in the order they are first met.
    const auto monat_von = [&ergebnis](int jahr, int monat) -> Monat& {
        if (ergebnis.empty() || ergebnis.back().jahr != jahr || ergebnis.back().monat != monat) {
            Monat m;
            m.jahr = jahr;
            m.monat = monat;
            m.monatstage = tage_im_monat(jahr, monat);
            ergebnis.push_back(m);
        }
        return ergebnis.back();
    };

    for (const Posten& p : liste) {
        int jahr = 0, monat = 0, tag = 0;
        if (p.tage <= 0) {
            // No days to spread over: the whole consumption belongs to the month of its day.
            datum_aus(p.bis, jahr, monat, tag);
            Monat& m = monat_von(jahr, monat);
            m.m3 += p.m3;
            m.kwh += p.kwh;
            m.arbeit_roh += p.arbeit_roh;
            continue;
        }
        // A period with days but von after bis adds nothing: the walk does not start.
        for (long long d = p.von; d <= p.bis;) {
            datum_aus(static_cast<int>(d), jahr, monat, tag);
            // The month's last day, counted from d in 64 bits so the end of the int range
            // cannot overflow.
            const long long letzter = d + (tage_im_monat(jahr, monat) - tag);
            const long long ende = std::min<long long>(p.bis, letzter);
            const long long n = ende - d + 1;
            const double q = static_cast<double>(n) / p.tage;
            Monat& m = monat_von(jahr, monat);
            m.tage += static_cast<int>(n);
            m.m3 = std::fma(p.m3, q, m.m3);
            m.kwh = std::fma(p.kwh, q, m.kwh);
            m.arbeit_roh = std::fma(p.arbeit_roh, q, m.arbeit_roh);
            m.grund_roh = std::fma(p.grund_roh, q, m.grund_roh);
            d = ende + 1;
        }
    }

    // Each month is rounded once from its summed shares, like a period on the bill.
    const double f = ust_faktor(t);
    for (Monat& m : ergebnis) {
        m.arbeit = cent(m.arbeit_roh);
        m.grund = cent(m.grund_roh);
        m.netto = m.arbeit + m.grund;
        m.brutto = cent(m.arbeit_roh * f) + cent(m.grund_roh * f);
    }
    return ergebnis;
}

} // namespace gas
