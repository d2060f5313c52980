// The monthly breakdown of saved periods: overlap rule, split weights and exact shares.
#include "core/monatsbilanz.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "core/kalender.h"

namespace gas {

namespace {

// 28, 29, 30 and 31 all divide it, so a day's heating weight (its month's share over the
// month's days) is a whole number in these units.
constexpr long long kTageNenner = 377580;

// The months as a running number: January of year 0 is 0.
constexpr long long monatsnummer(int jahr, int monat) noexcept {
    return jahr * 12LL + (monat - 1);
}

long long monatsnummer_von(int tag) noexcept {
    int jahr = 0, monat = 0, t = 0;
    datum_aus(tag, jahr, monat, t);
    return monatsnummer(jahr, monat);
}

long long ganz(double x, double einheiten) noexcept {
    return std::llround(x * einheiten);
}

// One month's piece of a period.
struct Stueck {
    std::size_t monat = 0; // index into the result's months
    long long tage = 0;
    long long gewicht = 0;      // by the chosen split
    long long tagesgewicht = 0; // by days
};

// Spreads summe over the pieces in proportion to their weights, in steps of einheit: each
// piece gets the cumulated share rounded half up, minus what the pieces before it got.
// gesamt is the sum of the weights, greater than 0.
template <class Gewicht, class Ziel>
void verteilen(long long summe, long long einheit, const std::vector<Stueck>& stuecke,
               long long gesamt, Gewicht gewicht, Ziel ziel) {
    const bool negativ = summe < 0;
    // |summe| as unsigned, so even the smallest long long has a magnitude.
    const unsigned long long betrag = negativ ? 0ULL - static_cast<unsigned long long>(summe)
                                              : static_cast<unsigned long long>(summe);
    if (betrag % static_cast<unsigned long long>(einheit) != 0) einheit = 1;
    const auto n =
        static_cast<unsigned __int128>(betrag / static_cast<unsigned long long>(einheit));
    const auto w = static_cast<unsigned __int128>(gesamt);
    unsigned __int128 bisher = 0, kumuliert = 0;
    for (const Stueck& s : stuecke) {
        kumuliert += static_cast<unsigned __int128>(gewicht(s));
        const unsigned __int128 bis_hier = (2 * n * kumuliert + w) / (2 * w); // [0, n]
        const auto teil = static_cast<long long>(bis_hier - bisher) * einheit;
        ziel(s) += negativ ? -teil : teil;
        bisher = bis_hier;
    }
}

// Adds one period's shares to monate, whose first entry is month number erster and which
// reaches every month of the period; stuecke is room to reuse.
void anteile_eintragen(const Periode& p, Aufteilung aufteilung, long long erster,
                       std::vector<Stueck>& stuecke, std::vector<Monatswerte>& monate) {
    stuecke.clear();
    long long gewichte = 0, tage = 0;
    if (p.bis < p.von) {
        // No days to spread over: everything goes to the month of the reading.
        stuecke.push_back({static_cast<std::size_t>(monatsnummer_von(p.bis) - erster), 0, 1, 1});
        gewichte = tage = 1;
    } else {
        // 64 bits, so the walk cannot overflow at the end of the int range.
        for (long long d = p.von; d <= p.bis;) {
            int jahr = 0, monat = 0, tag = 0;
            datum_aus(static_cast<int>(d), jahr, monat, tag);
            const int im_monat = tage_im_monat(jahr, monat);
            const long long ende = std::min<long long>(p.bis, d + (im_monat - tag));
            Stueck s;
            s.monat = static_cast<std::size_t>(monatsnummer(jahr, monat) - erster);
            s.tage = ende - d + 1;
            s.tagesgewicht = s.tage;
            s.gewicht = aufteilung == Aufteilung::heizbedarf
                            ? s.tage * kHeizanteil3[monat - 1] * (kTageNenner / im_monat)
                            : s.tage;
            stuecke.push_back(s);
            gewichte += s.gewicht;
            tage += s.tage;
            d = ende + 1;
        }
    }
    for (const Stueck& s : stuecke) monate[s.monat].tage += static_cast<int>(s.tage);

    const auto gewicht = [](const Stueck& s) { return s.gewicht; };
    const auto tagesgewicht = [](const Stueck& s) { return s.tagesgewicht; };
    const auto in = [&monate](long long Monatswerte::*feld) {
        return [&monate, feld](const Stueck& s) -> long long& { return monate[s.monat].*feld; };
    };
    verteilen(ganz(p.kwh, 1000), 1000, stuecke, gewichte, gewicht, in(&Monatswerte::wh));
    verteilen(ganz(p.m3, 1000), 1, stuecke, gewichte, gewicht, in(&Monatswerte::liter));
    verteilen(ganz(p.arbeit, 100), 1, stuecke, gewichte, gewicht, in(&Monatswerte::arbeit_ct));
    verteilen(ganz(p.arbeit_ust, 100), 1, stuecke, gewichte, gewicht,
              in(&Monatswerte::arbeit_ust_ct));
    verteilen(ganz(p.grund, 100), 1, stuecke, tage, tagesgewicht, in(&Monatswerte::grund_ct));
    verteilen(ganz(p.grund_ust, 100), 1, stuecke, tage, tagesgewicht,
              in(&Monatswerte::grund_ust_ct));
}

// Month number nr as a record without amounts.
Monatswerte leerer_monat(long long nr) {
    Monatswerte m;
    m.jahr = static_cast<int>(nr >= 0 ? nr / 12 : (nr - 11) / 12);
    m.monat = static_cast<int>(nr - m.jahr * 12LL) + 1;
    m.kalendertage = tage_im_monat(m.jahr, m.monat);
    return m;
}

} // namespace

Periode periode(int ablesung_von, int ablesung_bis, double m3, const Tarif& t) noexcept {
    const Posten p = posten(m3, t.brennwert, ablesung_bis - ablesung_von, t);
    const double f = ust_faktor(t);
    Periode z;
    z.von = ablesung_von + 1;
    z.bis = ablesung_bis;
    z.m3 = m3;
    z.kwh = p.kwh;
    z.arbeit = p.arbeit;
    z.grund = p.grund;
    // The gross parts exactly as posten adds them up; the VAT is what each adds to its net part.
    z.arbeit_ust = cent(cent(p.arbeit_roh * f) - p.arbeit);
    z.grund_ust = cent(cent(p.grund_roh * f) - p.grund);
    return z;
}

double Monatswerte::pro_tag() const noexcept {
    if (tage <= 0) return 0;
    return cent(brutto() / tage);
}

const Monatswerte* Monatsbilanz::monat(int jahr, int monat) const noexcept {
    if (monate.empty() || monat < 1 || monat > 12) return nullptr;
    const long long i =
        monatsnummer(jahr, monat) - monatsnummer(monate.front().jahr, monate.front().monat);
    if (i < 0 || i >= static_cast<long long>(monate.size())) return nullptr;
    return &monate[static_cast<std::size_t>(i)];
}

const Monatswerte* Monatsbilanz::jahr(int jahr) const noexcept {
    if (jahre.empty()) return nullptr;
    const long long i = static_cast<long long>(jahr) - jahre.front().jahr;
    if (i < 0 || i >= static_cast<long long>(jahre.size())) return nullptr;
    return &jahre[static_cast<std::size_t>(i)];
}

Monatsbilanz monatsbilanz(const std::vector<Periode>& perioden, Aufteilung aufteilung) {
    Monatsbilanz b;
    const auto ohne_tage = [](const Periode& p) { return p.bis < p.von; };

    // The overlap rule: later end first, then later start. A period overlaps one counted
    // before it exactly when it reaches the earliest first day counted so far, since every
    // period counted so far ends no earlier than it.
    std::vector<std::size_t> reihe(perioden.size());
    std::iota(reihe.begin(), reihe.end(), std::size_t{0});
    std::stable_sort(reihe.begin(), reihe.end(), [&](std::size_t a, std::size_t c) {
        const Periode& x = perioden[a];
        const Periode& y = perioden[c];
        if (x.bis != y.bis) return x.bis > y.bis;
        return x.von > y.von;
    });
    std::vector<char> zaehlt(perioden.size(), 0);
    long long frueheste = LLONG_MAX;
    long long erster = LLONG_MAX, letzter = LLONG_MIN; // month numbers
    for (const std::size_t i : reihe) {
        const Periode& p = perioden[i];
        if (!ohne_tage(p)) {
            if (p.bis >= frueheste) {
                ++b.ueberlappend;
                continue;
            }
            frueheste = p.von;
        }
        zaehlt[i] = 1;
        ++b.gezaehlt;
        // A period without days belongs wholly to the month of its reading.
        erster = std::min(erster, monatsnummer_von(ohne_tage(p) ? p.bis : p.von));
        letzter = std::max(letzter, monatsnummer_von(p.bis));
    }
    if (b.gezaehlt == 0) return b;

    b.monate.reserve(static_cast<std::size_t>(letzter - erster + 1));
    for (long long nr = erster; nr <= letzter; ++nr) b.monate.push_back(leerer_monat(nr));

    std::vector<Stueck> stuecke;
    for (std::size_t i = 0; i < perioden.size(); ++i) {
        if (zaehlt[i]) anteile_eintragen(perioden[i], aufteilung, erster, stuecke, b.monate);
    }

    for (const Monatswerte& m : b.monate) {
        if (b.jahre.empty() || b.jahre.back().jahr != m.jahr) {
            Monatswerte j;
            j.jahr = m.jahr;
            // A year's days are the calendar's, also where the list starts or ends inside it.
            j.kalendertage = tag_aus(m.jahr + 1, 1, 1) - tag_aus(m.jahr, 1, 1);
            b.jahre.push_back(j);
        }
        Monatswerte& j = b.jahre.back();
        j.tage += m.tage;
        j.liter += m.liter;
        j.wh += m.wh;
        j.arbeit_ct += m.arbeit_ct;
        j.arbeit_ust_ct += m.arbeit_ust_ct;
        j.grund_ct += m.grund_ct;
        j.grund_ust_ct += m.grund_ust_ct;
    }
    return b;
}

void periode_aufteilen(const Periode& p, Aufteilung aufteilung, std::vector<Monatswerte>& monate) {
    monate.clear();
    const long long erster = monatsnummer_von(p.bis < p.von ? p.bis : p.von);
    const long long letzter = monatsnummer_von(p.bis);
    for (long long nr = erster; nr <= letzter; ++nr) monate.push_back(leerer_monat(nr));
    std::vector<Stueck> stuecke;
    anteile_eintragen(p, aufteilung, erster, stuecke, monate);
}

} // namespace gas
