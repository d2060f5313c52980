// The saved-periods model: the years' table kept in step with the session's reports, and the
// texts of years and periods in the active language and currency.
#include "app/verlaufmodell.h"

#include <algorithm>
#include <string>

#include "app/utf8.h"
#include "core/tarif.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/rechnung.h"

namespace {

// Gross prices of a tariff as the row and its tooltip show them.
struct Preise {
    double arbeit = 0; // display unit per kWh (minor units when the currency has them)
    double grund = 0;  // per month or per year, as the tariff counts it
};

// The base price starts as a yearly figure and is divided by 12 when the tariff counts by the
// month: 144 a year shows as 12 a month.
Preise brutto_preise(const gas::Tarif& t, const gas::Waehrung& w) {
    Preise p;
    p.arbeit = gas::preis_anzeige(w, gas::arbeitspreis_brutto_ct(t));
    p.grund = gas::grundpreis_brutto_jahr(t) / (t.grundpreis_monat ? 12 : 1);
    return p;
}

std::string tarif_zeile(const Eintrag& e) {
    const I18n& i18n = I18n::instance();
    if (!e.mit_tarif) return i18n.tr("entry.no_tariff");
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const Preise p = brutto_preise(e.tarif, w);
    // The energy price gets two decimals when the currency has a minor unit and four otherwise,
    // because the same price in the major unit is a much smaller number.
    const std::string text = i18n.trf(
        "entry.tariff_short",
        {zahl(p.arbeit, *w.untereinheit != '\0' ? 2 : 4), i18n.tr("kind.gross"), zahl(p.grund, 2),
         i18n.tr(e.tarif.grundpreis_monat ? "unit.eur_month" : "unit.eur_year")});
    // The currency goes in last, over the composed sentence, so the unit text inserted as a value
    // is covered too.
    return gas::geld_einsetzen(text, w);
}

// Unlike tarif_zeile this does not look at mit_tarif; periodeDaten asks for it only when the
// period has a tariff.
std::string tarif_tipp(const Eintrag& e) {
    const I18n& i18n = I18n::instance();
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const Preise p = brutto_preise(e.tarif, w);
    const std::string brutto = i18n.tr("kind.gross");
    std::string tipp;
    if (!e.anbieter.empty() || !e.tarifname.empty()) {
        tipp = e.anbieter;
        if (!e.anbieter.empty() && !e.tarifname.empty()) tipp += " · ";
        tipp += e.tarifname + "\n";
    }
    // The row always shows gross prices, whatever the stored switch says.
    const std::string einheit = gas::geld_einsetzen(
        i18n.trf(e.tarif.grundpreis_monat ? "unit.eur_month_kind" : "unit.eur_year_kind", {brutto}),
        w);
    // Two decimals more than the row shows: 4 instead of 2 with a minor unit, 6 instead of 4
    // without.
    tipp += gas::geld_einsetzen(
        i18n.trf("tip.energy", {zahl(p.arbeit, *w.untereinheit != '\0' ? 4 : 6), brutto}), w);
    tipp += "\n" + i18n.trf("tip.base", {zahl(p.grund, 2), einheit});
    tipp += "\n" + i18n.trf("tip.vat", {zahl(e.tarif.ust_prozent, 1)});
    tipp += "\n" +
            i18n.trf("tip.calorific", {zahl(e.tarif.brennwert, 3), zahl(e.tarif.zustandszahl, 4)});
    return tipp;
}

// Stands for everything outside the periods that shapes their texts. Widths measured under one
// value of this key are void under another.
std::string texte_jetzt() {
    return I18n::instance().code + " " + g_waehrung;
}

} // namespace

// Copies what the row's texts are made from, so a period can still be compared and summed after
// the history itself has changed. Provider and tariff name are left out because they appear only
// in the tooltip. The width keeps its default until the list measures it.
GasVerlaufModell::Gemessen::Gemessen(const Eintrag& e)
    : von(e.von), bis(e.bis), brutto(e.brutto), stand_von(e.stand_von), stand_bis(e.stand_bis),
      kwh(e.kwh), mit_tarif(e.mit_tarif), tarif(e.tarif) {}

// Whether the period's texts are those measured, so that its width is too.
bool GasVerlaufModell::Gemessen::gleich(const Eintrag& e) const {
    // The numbers are compared exactly: a difference too small to show costs one more measurement,
    // never a wrong width.
    return von == e.von && bis == e.bis && brutto == e.brutto && stand_von == e.stand_von &&
           stand_bis == e.stand_bis && kwh == e.kwh && mit_tarif == e.mit_tarif && tarif == e.tarif;
}

GasVerlaufModell::GasVerlaufModell(QObject* eltern) : QAbstractItemModel(eltern) {}

// Builds the same four texts as periodeDaten does for its display, amount, detail and tariff
// roles. A change to one belongs in the other, or widths measured from these texts no longer fit
// the row.
GasVerlaufModell::Texte GasVerlaufModell::texte(const Eintrag& e) {
    return {q(zeitraum_text(e.von, e.bis)), q(euro(e.brutto)),
            q(I18n::instance().trf("entry.detail",
                                   {zahl(e.stand_bis - e.stand_von, 3), zahl(e.kwh, 0)})),
            q(tarif_zeile(e))};
}

// The count goes in twice: as a number to choose the plural form, and as text to be shown.
QString GasVerlaufModell::kurz(long anzahl, double summe) {
    return q(I18n::instance().trp("periods.year_head", anzahl,
                                  {std::to_string(anzahl), euro(gas::cent(summe))}));
}

// Rebuilds everything from the history, which must be sorted newest first, by end date and then by
// start date. Only a pointer to it is kept, so the history has to outlive its use here.
void GasVerlaufModell::setzen(const Verlauf& verlauf, double abschlag) {
    beginResetModel();
    setzt_ = true;
    // The widths of periods whose texts stay. Both lists run in history order, so one walk
    // side by side pairs every period with its old self.
    std::vector<Gemessen> gemessen;
    gemessen.reserve(verlauf.size());
    // After a change of language or currency no old width fits, so the loop below only copies the
    // periods.
    const bool gleiche_sprache = breiten_texte_ == texte_jetzt();
    std::size_t k = 0;
    for (const Eintrag& e : verlauf) {
        gemessen.emplace_back(e);
        if (!gleiche_sprache) continue;
        // Skips old periods that are newer than e and so have no partner any more. With old ends
        // in 2024, 2023 and 2022 and new ones in 2024 and 2022, the step for 2022 passes over 2023
        // and then meets its match.
        while (k < gemessen_.size() &&
               (gemessen_[k].bis != e.bis ? gemessen_[k].bis > e.bis : gemessen_[k].von > e.von))
            ++k;
        // A partner is used up once matched, so two identical periods take one width each. If the
        // dates match but a text's source differs, the period stays unmeasured.
        if (k < gemessen_.size() && gemessen_[k].gleich(e))
            gemessen.back().breite = gemessen_[k++].breite;
    }
    breiten_texte_ = texte_jetzt();
    gemessen_ = std::move(gemessen);
    verlauf_ = &verlauf;
    abschlag_ = abschlag;
    jahre_.clear();
    const std::size_t n = verlauf.size();
    // Gathers neighbouring periods that end in the same year. Ends in 2024, 2024 and 2023 give
    // 2024 with start 0 and count 2, then 2023 with start 2 and count 1. The sort order is what
    // keeps a year from appearing twice. The -1 marks a strip not yet measured.
    for (std::size_t i = 0; i < n; ++i) {
        const int j = jahr_von(verlauf[i].bis);
        if (jahre_.empty() || jahre_.back().jahr != j)
            jahre_.push_back({j, i, 1, -1, {}});
        else
            ++jahre_.back().anzahl;
    }
    // Cleared before the reset ends, because views may ask for data as soon as they are told, and
    // imDokument answers nothing while it is set.
    setzt_ = false;
    endResetModel();
}

// To be called before any stored width is read, as the list does. While font, language and
// currency stay the same it costs two comparisons; otherwise every width is dropped and measured
// again on demand.
void GasVerlaufModell::breitenFuer(const QFont& schrift) {
    if (schrift == breiten_schrift_ && breiten_texte_ == texte_jetzt()) return;
    breiten_schrift_ = schrift;
    breiten_texte_ = texte_jetzt();
    for (Gemessen& g : gemessen_) g.breite = Breite{};
    for (Jahr& j : jahre_) {
        j.breite = -1;
        j.zeilen = Breite{};
    }
}

// Expects the history to have changed already: the steps below compare its new size with the old
// one still held here. A step that finds its report does not fit returns false before touching
// anything, and the whole model is rebuilt instead.
void GasVerlaufModell::folgen(const Verlaufsaenderung& a, const Verlauf& verlauf, double abschlag) {
    using Art = Verlaufsaenderung::Art;
    // Positions in a report mean nothing for a different history object, so that case is handled
    // as a full change.
    bool passt = &verlauf == verlauf_;
    switch (passt ? a.art : Art::alles) {
    case Art::nichts:
        return;
    case Art::abschlag:
        abschlagSetzen(abschlag);
        return;
    case Art::eingefuegt:
        passt = einfuegen(a.index, verlauf);
        break;
    case Art::entfernt:
        passt = entfernen(a.index, verlauf);
        break;
    case Art::ersetzt:
        passt = ersetzen(a.index, a.anzahl, verlauf);
        break;
    case Art::alles:
        passt = false;
        break;
    }
    // Also reached after a successful step: if the payment changed along with the periods, the
    // rebuild brings the thumbs up to date.
    if (!passt || abschlag != abschlag_) setzen(verlauf, abschlag);
}

// Years run downwards, hence the reversed comparison. For a year not present this is the row where
// it would go: with 2024 and 2022, asking for 2023 gives 1. Callers that need the year itself must
// compare it.
std::size_t GasVerlaufModell::jahrZeile(int j) const {
    const auto es = std::lower_bound(jahre_.begin(), jahre_.end(), j,
                                     [](const Jahr& a, int jahr) { return a.jahr > jahr; });
    return static_cast<std::size_t>(es - jahre_.begin());
}

// Finds the last year starting at or before i. With starts 0, 2 and 5, period 4 gives row 1. It
// needs a period that is held here: with no years at all the subtraction would wrap around.
std::size_t GasVerlaufModell::zeileVon(std::size_t i) const {
    const auto es = std::upper_bound(jahre_.begin(), jahre_.end(), i,
                                     [](std::size_t k, const Jahr& a) { return k < a.anfang; });
    return static_cast<std::size_t>(es - jahre_.begin()) - 1;
}

void GasVerlaufModell::verschieben(std::size_t ab_zeile, std::ptrdiff_t um) {
    for (std::size_t r = ab_zeile; r < jahre_.size(); ++r)
        jahre_[r].anfang =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(jahre_[r].anfang) + um);
}

// The strip's count and sum have changed, and perhaps the widest period too; the single periods
// keep their own widths. KurzRolle among the roles keeps the list from taking this for a mere
// change of thumbs.
void GasVerlaufModell::kopfGeaendert(std::size_t zeile) {
    jahre_[zeile].breite = -1;
    jahre_[zeile].zeilen = Breite{};
    const QModelIndex kopf = index(static_cast<int>(zeile), 0);
    emit dataChanged(kopf, kopf, {KurzRolle, Qt::AccessibleTextRole});
}

bool GasVerlaufModell::einfuegen(std::size_t i, const Verlauf& verlauf) {
    if (verlauf.size() != gemessen_.size() + 1 || i >= verlauf.size()) return false;
    const int j = jahr_von(verlauf[i].bis);
    const std::size_t r = jahrZeile(j);
    const bool eigenes_jahr = r >= jahre_.size() || jahre_[r].jahr != j;
    // The place just past the year's last period is allowed as well: a year with start 2 and count
    // 3 accepts 2 to 5.
    if (!eigenes_jahr && (i < jahre_[r].anfang || i > jahre_[r].anfang + jahre_[r].anzahl))
        return false;
    // A year of its own goes between its neighbours.
    if (eigenes_jahr && i != (r < jahre_.size() ? jahre_[r].anfang : gemessen_.size()))
        return false;
    // The history already holds the new period but the rows do not yet. Until they agree,
    // imDokument reads rows from i onwards one place further on: for i = 3, old row 3 is found at
    // 4.
    fenster_ab_ = i;
    fenster_um_ = 1;
    if (eigenes_jahr)
        beginInsertRows({}, static_cast<int>(r), static_cast<int>(r));
    else
        beginInsertRows(index(static_cast<int>(r), 0), static_cast<int>(i - jahre_[r].anfang),
                        static_cast<int>(i - jahre_[r].anfang));
    gemessen_.insert(gemessen_.begin() + static_cast<std::ptrdiff_t>(i), Gemessen(verlauf[i]));
    if (eigenes_jahr)
        jahre_.insert(jahre_.begin() + static_cast<std::ptrdiff_t>(r), Jahr{j, i, 1, -1, {}});
    else
        ++jahre_[r].anzahl;
    // Only later years move. A new year at r already has its right start.
    verschieben(r + 1, 1);
    // Rows and history agree again from here, and this must be settled before views hear that the
    // insertion ended.
    fenster_ab_ = kOhneFenster;
    endInsertRows();
    if (!eigenes_jahr) kopfGeaendert(r);
    return true;
}

bool GasVerlaufModell::entfernen(std::size_t i, const Verlauf& verlauf) {
    if (verlauf.size() + 1 != gemessen_.size() || i >= gemessen_.size()) return false;
    // The index counts in the old numbering, which the year table still follows at this point.
    const std::size_t r = zeileVon(i);
    const bool letzte = jahre_[r].anzahl == 1;
    // The history has already lost the period: for i = 3, row 3 has no data until the removal ends
    // and row 4 is read at 3.
    fenster_ab_ = i;
    fenster_um_ = -1;
    if (letzte)
        beginRemoveRows({}, static_cast<int>(r), static_cast<int>(r));
    else
        beginRemoveRows(index(static_cast<int>(r), 0), static_cast<int>(i - jahre_[r].anfang),
                        static_cast<int>(i - jahre_[r].anfang));
    gemessen_.erase(gemessen_.begin() + static_cast<std::ptrdiff_t>(i));
    // A year goes together with its last period, so no year is ever empty; index and count
    // arithmetic elsewhere relies on that.
    if (letzte) {
        jahre_.erase(jahre_.begin() + static_cast<std::ptrdiff_t>(r));
        // After the erase, row r is the next older year, so the shift starts there and not at r +
        // 1.
        verschieben(r, -1);
    } else {
        --jahre_[r].anzahl;
        verschieben(r + 1, -1);
    }
    fenster_ab_ = kOhneFenster;
    endRemoveRows();
    if (!letzte) kopfGeaendert(r);
    return true;
}

bool GasVerlaufModell::ersetzen(std::size_t i, std::size_t anzahl, const Verlauf& verlauf) {
    if (verlauf.size() != gemessen_.size() || anzahl == 0 || i + anzahl > verlauf.size())
        return false;
    // The dates stay, so every period keeps its year and its place.
    for (std::size_t k = i; k < i + anzahl; ++k)
        if (verlauf[k].von != gemessen_[k].von || verlauf[k].bis != gemessen_[k].bis) return false;
    // Fresh copies carry no width, so the replaced periods are measured again.
    for (std::size_t k = i; k < i + anzahl; ++k) gemessen_[k] = Gemessen(verlauf[k]);
    // A change signal may only span rows under one parent, so the range is cut at year borders.
    // Periods 1 to 3, with years covering 0–1 and 2–4, are reported as 1 to 1 and then 2 to 3.
    for (std::size_t k = i; k < i + anzahl;) {
        const std::size_t r = zeileVon(k);
        const std::size_t bis = std::min(i + anzahl, jahre_[r].anfang + jahre_[r].anzahl);
        emit dataChanged(periode(k), periode(bis - 1));
        kopfGeaendert(r);
        k = bis;
    }
    return true;
}

void GasVerlaufModell::abschlagSetzen(double abschlag) {
    if (abschlag == abschlag_) return;
    abschlag_ = abschlag;
    // Only the check follows the payment: the thumbs and what a reader hears of them.
    const QList<int> rollen = {DaumenRolle, DaumenTippRolle, Qt::AccessibleTextRole};
    // One signal for each year, as rows of different parents cannot share one. With just these
    // roles the list repaints thumbs without laying anything out.
    for (std::size_t r = 0; r < jahre_.size(); ++r) {
        const QModelIndex jahr = index(static_cast<int>(r), 0);
        emit dataChanged(index(0, 0, jahr), index(static_cast<int>(jahre_[r].anzahl) - 1, 0, jahr),
                         rollen);
    }
}

// Translates a row's position into the history's while the two differ by one period, between the
// begin and end of an insertion or removal. Null means there is nothing to read at the moment, and
// data then returns an empty value.
const Eintrag* GasVerlaufModell::imDokument(std::size_t i) const {
    if (setzt_ || verlauf_ == nullptr) return nullptr;
    std::size_t k = i;
    if (i >= fenster_ab_) {
        if (fenster_um_ < 0 && i < fenster_ab_ + static_cast<std::size_t>(-fenster_um_))
            return nullptr;
        k = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + fenster_um_);
    }
    return k < verlauf_->size() ? &(*verlauf_)[k] : nullptr;
}

// The position in the whole history: row 2 of a year starting at 5 is period 7. Years and invalid
// indexes give -1.
int GasVerlaufModell::eintrag(const QModelIndex& i) const {
    if (!i.isValid() || i.internalId() == 0) return -1;
    const std::size_t r = jahrZeile(static_cast<int>(i.internalId()));
    if (r >= jahre_.size()) return -1;
    return static_cast<int>(jahre_[r].anfang) + i.row();
}

// The way back from eintrag: position 7 in a year starting at 5 becomes row 2 under that year.
QModelIndex GasVerlaufModell::periode(std::size_t i) const {
    if (i >= gemessen_.size()) return {};
    const std::size_t r = zeileVon(i);
    return createIndex(static_cast<int>(i - jahre_[r].anfang), 0,
                       static_cast<quintptr>(jahre_[r].jahr));
}

int GasVerlaufModell::jahr(const QModelIndex& i) const {
    if (!i.isValid()) return 0;
    if (i.internalId() != 0) return static_cast<int>(i.internalId());
    return jahre_[static_cast<std::size_t>(i.row())].jahr;
}

// The row is looked up anew from the year, so the result is right even after other years have come
// or gone.
QModelIndex GasVerlaufModell::jahrIndex(int j) const {
    const std::size_t r = jahrZeile(j);
    if (r >= jahre_.size() || jahre_[r].jahr != j) return {};
    return createIndex(static_cast<int>(r), 0, quintptr(0));
}

// A year's item has internal id 0; a period's holds its year, which stays the same while
// years come and go around it (a row number would not).
QModelIndex GasVerlaufModell::index(int zeile, int spalte, const QModelIndex& eltern) const {
    if (spalte != 0 || zeile < 0) return {};
    if (!eltern.isValid()) {
        if (static_cast<std::size_t>(zeile) >= jahre_.size()) return {};
        return createIndex(zeile, 0, quintptr(0));
    }
    // Only a year can be a parent; a period, with its nonzero id, has no children.
    if (eltern.internalId() != 0 || static_cast<std::size_t>(eltern.row()) >= jahre_.size())
        return {};
    const Jahr& j = jahre_[static_cast<std::size_t>(eltern.row())];
    if (static_cast<std::size_t>(zeile) >= j.anzahl) return {};
    return createIndex(zeile, 0, static_cast<quintptr>(j.jahr));
}

QModelIndex GasVerlaufModell::parent(const QModelIndex& kind) const {
    if (!kind.isValid() || kind.internalId() == 0) return {};
    return jahrIndex(static_cast<int>(kind.internalId()));
}

int GasVerlaufModell::rowCount(const QModelIndex& eltern) const {
    if (!eltern.isValid()) return static_cast<int>(jahre_.size());
    if (eltern.internalId() != 0 || eltern.column() != 0) return 0;
    return static_cast<int>(jahre_[static_cast<std::size_t>(eltern.row())].anzahl);
}

int GasVerlaufModell::columnCount(const QModelIndex&) const {
    return 1;
}

// Needs no count, since a year is held only as long as it has a period.
bool GasVerlaufModell::hasChildren(const QModelIndex& eltern) const {
    if (!eltern.isValid()) return !jahre_.empty();
    return eltern.internalId() == 0 && eltern.column() == 0;
}

Qt::ItemFlags GasVerlaufModell::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    // A year opens and closes; only a period can be chosen, to be removed.
    if (i.internalId() == 0) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant GasVerlaufModell::data(const QModelIndex& i, int rolle) const {
    if (!i.isValid()) return {};
    // Years are answered from the model's own copies, periods from the history, which may be
    // briefly out of step.
    if (i.internalId() == 0) return jahrDaten(jahre_[static_cast<std::size_t>(i.row())], rolle);
    const int k = eintrag(i);
    const Eintrag* e = k >= 0 ? imDokument(static_cast<std::size_t>(k)) : nullptr;
    if (e == nullptr) return {};
    return periodeDaten(*e, rolle);
}

QVariant GasVerlaufModell::periodeDaten(const Eintrag& e, int rolle) const {
    const I18n& i18n = I18n::instance();
    switch (rolle) {
    case Qt::DisplayRole:
        return q(zeitraum_text(e.von, e.bis));
    case BetragRolle:
        return q(euro(e.brutto));
    case DetailRolle:
        return q(i18n.trf("entry.detail", {zahl(e.stand_bis - e.stand_von, 3), zahl(e.kwh, 0)}));
    case TarifRolle:
    case Qt::AccessibleDescriptionRole:
        return q(tarif_zeile(e));
    case Qt::ToolTipRole:
        return e.mit_tarif ? QVariant(q(tarif_tipp(e))) : QVariant();
    // 1 for a payment that covers the period, -1 for one that does not, 0 when there is nothing to
    // check and no thumb.
    case DaumenRolle: {
        const Abschlagspruefung p = abschlag_pruefen(e, abschlag_);
        return p.geprueft ? (p.deckt ? 1 : -1) : 0;
    }
    case PruefbarRolle:
        // Tried with a payment of 1 instead of the current one, so the answer depends on the
        // period alone and its width does not change with the payment.
        return abschlag_pruefen(e, 1).geprueft;
    case DaumenTippRolle: {
        const Abschlagspruefung p = abschlag_pruefen(e, abschlag_);
        if (!p.geprueft) return {};
        return q(i18n.trf(p.deckt ? "tip.advance_ok" : "tip.advance_low",
                          {euro(p.zahlung), euro(gas::cent(p.monat))}));
    }
    case Qt::AccessibleTextRole: {
        const Abschlagspruefung p = abschlag_pruefen(e, abschlag_);
        const char* schluessel = !p.geprueft ? "acc.period"
                                 : p.deckt   ? "acc.period_ok"
                                             : "acc.period_low";
        return q(i18n.trf(schluessel, {zeitraum_text(e.von, e.bis), euro(e.brutto),
                                       zahl(e.stand_bis - e.stand_von, 3), zahl(e.kwh, 0)}));
    }
    default:
        return {};
    }
}

QVariant GasVerlaufModell::jahrDaten(const Jahr& j, int rolle) const {
    switch (rolle) {
    case Qt::DisplayRole:
        return QString::number(j.jahr);
    case JahrRolle:
        return j.jahr;
    case KurzRolle:
    case Qt::AccessibleTextRole: {
        double summe = 0;
        // Summed from the copies in gemessen_, whose positions match the year table even while the
        // history is a step ahead. The sum is formed anew at each request.
        for (std::size_t i = j.anfang; i < j.anfang + j.anzahl; ++i) summe += gemessen_[i].brutto;
        const long n = static_cast<long>(j.anzahl);
        if (rolle == KurzRolle) return kurz(n, summe);
        return q(I18n::instance().trp(
            "acc.year", n, {std::to_string(j.jahr), std::to_string(n), euro(gas::cent(summe))}));
    }
    default:
        return {};
    }
}
