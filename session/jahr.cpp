// The billing year's balance and forecast, day by day.
#include "session/jahr.h"

#include <algorithm>
#include <cmath>

#include "core/kalender.h"
#include "core/monatsbilanz.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/monate.h"
#include "session/rechnung.h"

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

// The covered days from erster on, each with its share of a period's m³ and gross cost.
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

// A saved period's first covered day.
int erster_tag(const Eintrag& e) {
    return e.von + 1;
}

// The current period when its readings are valid, then the saved ones in the history's
// order: a day covered twice keeps the first that covers it, the one that ends later. Each
// period covers the days from the one after its earlier reading to its later reading.
class Perioden {
  public:
    explicit Perioden(const Daten& d) : d_(d) {
        const Rechnung r = rechnung(d);
        if (r.gueltig) {
            jetzt_ = gas::periode(r.eintrag.von, r.eintrag.bis,
                                  r.eintrag.stand_bis - r.eintrag.stand_von, r.eintrag.tarif);
            mit_jetzt_ = true;
        }
        const Verlauf& v = d._verlauf;
        // Where neither the first nor the last days ever grow down the list (a history sorted
        // newest first whose periods do not nest), the periods that reach a run of days lie
        // side by side and are found by halving.
        geordnet_ = true;
        for (std::size_t k = 1; k < v.size() && geordnet_; ++k)
            geordnet_ = v[k].von <= v[k - 1].von && v[k].bis <= v[k - 1].bis;
        std::vector<std::pair<int, int>> bereiche;
        if (mit_jetzt_ && jetzt_.von <= jetzt_.bis) bereiche.emplace_back(jetzt_.von, jetzt_.bis);
        for (const Eintrag& e : v)
            if (erster_tag(e) <= e.bis) bereiche.emplace_back(erster_tag(e), e.bis);
        if (bereiche.empty()) return;
        // Every covered day once: the runs by their first day, latest first.
        const auto spaeter = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
            return a.first > b.first;
        };
        if (!std::is_sorted(bereiche.begin(), bereiche.end(), spaeter))
            std::stable_sort(bereiche.begin(), bereiche.end(), spaeter);
        // From the earliest run on, each joining the days before it where it touches them.
        erster_ = bereiche.back().first;
        letzter_ = bereiche.back().second;
        long long unten = bereiche.back().first, oben = bereiche.back().second;
        for (auto it = bereiche.rbegin(); it != bereiche.rend(); ++it) {
            const auto [von, bis] = *it;
            letzter_ = std::max(letzter_, bis);
            if (von <= oben + 1) {
                oben = std::max<long long>(oben, bis);
                continue;
            }
            tage_ += static_cast<int>(oben - unten + 1);
            unten = von;
            oben = bis;
        }
        tage_ += static_cast<int>(oben - unten + 1);
    }

    int erster() const { return erster_; }
    int letzter() const { return letzter_; }
    int tage() const { return tage_; } // covered days of the whole history

    // The covered days from von to bis.
    Tage sammeln(int von, int bis) const {
        Tage t;
        t.erster = von;
        if (bis < von) return t;
        const auto n = static_cast<std::size_t>(bis - von + 1);
        t.gedeckt.assign(n, 0);
        t.m3.assign(n, 0);
        t.ct.assign(n, 0);
        t.abschlag.assign(n, 0);
        if (mit_jetzt_) eintragen(jetzt_, d_._abschlag, t);
        const Verlauf& v = d_._verlauf;
        auto anfang = v.begin(), ende = v.end();
        if (geordnet_) {
            anfang = std::partition_point(v.begin(), v.end(),
                                          [bis](const Eintrag& e) { return erster_tag(e) > bis; });
            ende = std::partition_point(anfang, v.end(),
                                        [von](const Eintrag& e) { return e.bis >= von; });
        }
        for (auto e = anfang; e != ende; ++e)
            if (erster_tag(*e) <= bis && e->bis >= von && erster_tag(*e) <= e->bis)
                eintragen(monats_periode(*e), e->abschlag, t);
        return t;
    }

  private:
    // The days of p in t that no period before it covers.
    void eintragen(const gas::Periode& p, double abschlag, Tage& t) const {
        if (p.bis < p.von) return;
        const int fenster_bis = t.erster + static_cast<int>(t.gedeckt.size()) - 1;
        if (p.bis < t.erster || p.von > fenster_bis) return;
        gas::periode_aufteilen(p, d_._aufteilung, monate_);
        for (const gas::Monatswerte& m : monate_) {
            if (m.tage <= 0) continue;
            const int von = std::max({p.von, gas::tag_aus(m.jahr, m.monat, 1), t.erster});
            const int bis =
                std::min({p.bis, gas::tag_aus(m.jahr, m.monat, gas::tage_im_monat(m.jahr, m.monat)),
                          fenster_bis});
            for (int tag = von; tag <= bis; ++tag) {
                const std::size_t i = t.i(tag);
                if (t.gedeckt[i]) continue;
                t.gedeckt[i] = 1;
                t.m3[i] = m.m3() / m.tage;
                t.ct[i] = static_cast<double>(m.brutto_ct()) / m.tage;
                t.abschlag[i] = abschlag;
            }
        }
    }

    const Daten& d_;
    bool mit_jetzt_ = false;
    gas::Periode jetzt_;
    bool geordnet_ = false;
    int erster_ = 0, letzter_ = -1;
    int tage_ = 0;
    mutable std::vector<gas::Monatswerte> monate_;
};

long long gerundet(double ct) {
    return std::llround(ct);
}

} // namespace

int jahresbeginn(int heute, int tag, int monat) {
    int j = 0, m = 0, t = 0;
    gas::datum_aus(heute, j, m, t);
    const int beginn = gas::tag_aus(j, monat, tag);
    return beginn <= heute ? beginn : gas::tag_aus(j - 1, monat, tag);
}

int jahresende(int beginn) {
    int j = 0, m = 0, t = 0;
    gas::datum_aus(beginn, j, m, t);
    return gas::tag_aus(j + 1, m, t) - 1;
}

Jahresbilanz jahresbilanz(const Daten& d, int heute) {
    Jahresbilanz b;
    b.von = jahresbeginn(heute, d._jahr_tag, d._jahr_monat);
    b.bis = jahresende(b.von);
    int j = 0, m = 0, t = 0;
    gas::datum_aus(b.von, j, m, t);
    // Only the year's own days and those of earlier years that the forecast reads are laid
    // out: a history of decades is read for a few days of each year.
    const Perioden perioden(d);
    b.geschichte_tage = perioden.tage();
    const Tage tage = perioden.sammeln(b.von, b.bis);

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
    for (int k = 1; !rest.empty() && vorjahrestag(b.bis, k) >= perioden.erster(); ++k) {
        const Tage vorjahr =
            perioden.sammeln(vorjahrestag(rest.front(), k), vorjahrestag(rest.back(), k));
        double m3 = 0;
        bool alle = true;
        for (const int tag : rest) {
            const int v = vorjahrestag(tag, k);
            if (!vorjahr.hat(v)) {
                alle = false;
                break;
            }
            m3 += vorjahr.m3[vorjahr.i(v)];
        }
        if (alle) summe += m3, ++jahre;
    }
    if (rest.empty() || jahre > 0) {
        b.herkunft = Herkunft::vorjahre;
        b.m3_rest = jahre > 0 ? summe / jahre : 0;
    } else {
        b.herkunft = Herkunft::gewichte;
        // The whole history's use and weight: no earlier year covers the rest.
        const Tage alle = perioden.sammeln(perioden.erster(), perioden.letzter());
        double m3 = 0, gewicht = 0;
        for (std::size_t i = 0; i < alle.gedeckt.size(); ++i) {
            if (!alle.gedeckt[i]) continue;
            m3 += alle.m3[i];
            gewicht += heizgewicht(alle.erster + static_cast<int>(i));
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

namespace {

std::string betrag(long long ct) {
    return euro(static_cast<double>(ct) / 100);
}

} // namespace

Jahrestexte jahres_texte(const Jahresbilanz& b) {
    const I18n& i18n = I18n::instance();
    constexpr const char* kPunkt = "  ·  ";
    Jahrestexte t;
    t.kopf = i18n.trf("year.head", {datum(b.von)});
    if (b.herkunft == Herkunft::keine) {
        t.hinweis = i18n.trf("year.none", {datum(b.von)});
        return t;
    }
    t.verbraucht = i18n.trf("year.used", {betrag(b.verbraucht_ct)});
    t.gezahlt = i18n.trf("year.paid", {betrag(b.gezahlt_ct)});
    t.stand = t.verbraucht + kPunkt + t.gezahlt;
    t.im_plus = b.gezahlt_ct >= b.verbraucht_ct;
    const long long saldo = b.gezahlt_ct - b.verbraucht_ct;
    t.saldo =
        i18n.trf(t.im_plus ? "year.ahead" : "year.behind", {betrag(saldo < 0 ? -saldo : saldo)});
    t.prognose = i18n.trf("year.bill", {betrag(b.jahr_ct)}) + kPunkt +
                 (b.differenz_ct > 0 ? i18n.trf("year.backpay", {betrag(b.differenz_ct)})
                                     : i18n.trf("year.refund", {betrag(-b.differenz_ct)})) +
                 kPunkt + i18n.trf("year.payment", {betrag(b.abschlag_neu * 100)});
    if (b.herkunft == Herkunft::gewichte)
        t.hinweis =
            i18n.trp("year.estimate", b.geschichte_tage, {std::to_string(b.geschichte_tage)});
    return t;
}
