// The window "Compare tariffs".
#include "app/vergleichsfenster.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/utf8.h"
#include "core/kalender.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/jahr.h"

namespace {

// The order is that of the header labels in aktualisieren; kSpalten comes last, so it is the
// number of columns and the bound of the loops that fill a row with dashes.
enum Spalte { kName, kJahr, kDifferenz, kMonat, kWeniger, kMehr, kSchwelle, kSpalten };

QString tr_q(const char* schluessel) {
    return q(I18n::instance().tr(schluessel));
}

// A difference with its sign, so that "cheaper" reads as a minus in every language.
QString differenz(double x) {
    // Only a positive amount gets its sign here; zero stays without one, and a negative amount is
    // left as euro writes it.
    return q((x > 0 ? "+" : "") + euro(x));
}

// The price kind goes into the unit text first, then geld_einsetzen adapts the result to the
// active currency.
std::string ct_einheit(bool brutto) {
    const I18n& t = I18n::instance();
    return gas::geld_einsetzen(
        t.trf("unit.ct_kwh_kind", {t.tr(brutto ? "kind.gross" : "kind.net")}),
        gas::waehrung(g_waehrung));
}

// A blank field is valid and means 0, so the bonus may be left out; other text must pass
// zahl_lesen.
bool zahl_oder_null(const QString& text, double& wert) {
    if (text.trimmed().isEmpty()) {
        wert = 0;
        return true;
    }
    return zahl_lesen(str(text), wert);
}

} // namespace

// Builds the widgets without texts and connects them; aktualisieren at the end fills in texts,
// spans and rows, so it needs every widget to exist by then. The offers are fetched through
// quelle_ at each use and not kept, and a null answer is handled there.
GasVergleichsFenster::GasVergleichsFenster(Quelle quelle, Setzen setzen, Entfernen entfernen,
                                           Heute heute, QWidget* eltern)
    : QDialog(eltern), quelle_(std::move(quelle)), setzen_(std::move(setzen)),
      entfernen_(std::move(entfernen)), heute_(std::move(heute)) {
    auto* haupt = new QVBoxLayout(this);
    auto* wahl = new QHBoxLayout;
    lSpannenwahl_ = new QLabel;
    _cbSpanne = new QComboBox;
    _cbSpanne->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lSpannenwahl_->setBuddy(_cbSpanne);
    wahl->addWidget(lSpannenwahl_);
    wahl->addWidget(_cbSpanne);
    wahl->addStretch(1);
    haupt->addLayout(wahl);
    _lSpanne = new QLabel;
    _lSpanne->setWordWrap(true);
    haupt->addWidget(_lSpanne);

    _tabelle = new QTableWidget(0, kSpalten);
    _tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    _tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    _tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tabelle->verticalHeader()->hide();
    _tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections, which would otherwise set this column back to fitting
    // its contents.
    _tabelle->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    haupt->addWidget(_tabelle, 1);

    auto* form = new QFormLayout;
    // The labels are collected in the order of these calls, and aktualisieren gives them their
    // texts by position: a new row here needs its key at the same place there.
    auto zeile = [&](QWidget* feld) {
        auto* l = new QLabel;
        l->setBuddy(feld);
        beschriftungen_.push_back(l);
        form->addRow(l, feld);
    };
    _eName = new QLineEdit;
    _eArbeitspreis = new QLineEdit;
    _eGrundpreis = new QLineEdit;
    _cbGrundJe = new QComboBox;
    // Empty entries hold the places until aktualisieren names them. formLesen and formFuellen rely
    // on index 1 meaning a base price per month, and in the next combo gross prices.
    _cbGrundJe->addItems({QString(), QString()});
    _cbArt = new QComboBox;
    _cbArt->addItems({QString(), QString()});
    _eUst = new QLineEdit;
    _eBonus = new QLineEdit;
    _eGarantie = new QLineEdit;
    auto* grund = new QWidget;
    auto* grund_zeile = new QHBoxLayout(grund);
    grund_zeile->setContentsMargins(0, 0, 0, 0);
    grund_zeile->addWidget(_eGrundpreis, 1);
    grund_zeile->addWidget(_cbGrundJe);
    zeile(_eName);
    zeile(_eArbeitspreis);
    zeile(grund);
    // The row's field is only a container; the label's mnemonic and the accessible name set
    // through the buddy have to reach the edit inside it.
    beschriftungen_.back()->setBuddy(_eGrundpreis);
    zeile(_cbArt);
    zeile(_eUst);
    zeile(_eBonus);
    zeile(_eGarantie);
    haupt->addLayout(form);

    _lMeldung = new QLabel;
    haupt->addWidget(_lMeldung);
    auto* knoepfe = new QHBoxLayout;
    _bNeu = new QPushButton;
    _bUebernehmen = new QPushButton;
    _bEntfernen = new QPushButton;
    bSchliessen_ = new QPushButton;
    knoepfe->addWidget(_bNeu);
    knoepfe->addWidget(_bUebernehmen);
    knoepfe->addWidget(_bEntfernen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(bSchliessen_);
    haupt->addLayout(knoepfe);

    // Entry 0 is the last twelve months, entry i the year jahre_[i - 1], so entry 2 stores the
    // start of jahre_[1]. The start day is kept instead of the index because spannenFuellen
    // rebuilds the list and must find the same year again.
    connect(_cbSpanne, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i > 0 && static_cast<std::size_t>(i) <= jahre_.size())
            jahr_von_ = jahre_[static_cast<std::size_t>(i) - 1].von;
        else
            jahr_von_.reset();
        rechnen();
    });
    connect(_tabelle, &QTableWidget::itemSelectionChanged, this, [this] { zeileGewaehlt(); });
    // Shared by both buttons. An unreadable form never reaches setzen_, and a refusal by either
    // gives the same message while the fields keep what was typed.
    const auto senden = [this](std::size_t i) {
        Angebot a;
        if (!formLesen(a) || !setzen_(i, a)) {
            _lMeldung->setText(tr_q("compare.refused"));
            return;
        }
        _lMeldung->clear();
    };
    connect(_bNeu, &QPushButton::clicked, this, [this, senden] {
        const Daten* d = quelle_();
        // The index one past the last offer stands for a new one: with three offers, 3 is passed.
        if (d != nullptr) senden(d->_angebote.size());
    });
    connect(_bUebernehmen, &QPushButton::clicked, this, [this, senden] {
        const Daten* d = quelle_();
        if (d != nullptr && gewaehlt() < d->_angebote.size()) senden(gewaehlt());
    });
    connect(_bEntfernen, &QPushButton::clicked, this, [this] {
        const Daten* d = quelle_();
        if (d != nullptr && gewaehlt() < d->_angebote.size()) entfernen_(gewaehlt());
    });
    connect(bSchliessen_, &QPushButton::clicked, this, &QDialog::close);
    // An empty form starts with gross prices and 19 percent VAT; naming the combo's entries later
    // does not change the chosen index.
    _cbArt->setCurrentIndex(1);
    _eUst->setText(q(zahl(19, 0)));
    aktualisieren();
    // The size hint is asked after the texts are set, since labels, buttons and columns depend on
    // them.
    resize(sizeHint().expandedTo(QSize(900, 560)));
}

// Gives the index into _angebote, not the table row. Row 0 is the current tariff, so row 2 reads
// zeilen_[1]. Without a chosen offer the result is the number of offers, and 0 without data.
// zeilen_ dates from the last rechnen and the list may have shrunk since, which is why callers
// compare the result with the list's size.
std::size_t GasVergleichsFenster::gewaehlt() const {
    const int r = _tabelle->currentRow() - 1;
    const Daten* d = quelle_();
    const std::size_t n = d != nullptr ? d->_angebote.size() : 0;
    if (r < 0 || static_cast<std::size_t>(r) >= zeilen_.size()) return n;
    return zeilen_[static_cast<std::size_t>(r)];
}

// Reads into a local offer and hands it over only when every field was accepted, so a is unchanged
// on false.
bool GasVergleichsFenster::formLesen(Angebot& a) const {
    Angebot r;
    r.name = str(_eName->text().trimmed());
    if (!zahl_lesen(str(_eArbeitspreis->text()), r.arbeitspreis_ct)) return false;
    // The price is typed in the currency's display unit and stored in another form; formFuellen
    // converts back with preis_anzeige, and the two must stay a pair.
    r.arbeitspreis_ct = gas::preis_speicher(gas::waehrung(g_waehrung), r.arbeitspreis_ct);
    if (!zahl_lesen(str(_eGrundpreis->text()), r.grundpreis)) return false;
    r.grundpreis_monat = _cbGrundJe->currentIndex() == 1;
    r.preise_brutto = _cbArt->currentIndex() == 1;
    if (!zahl_lesen(str(_eUst->text()), r.ust_prozent)) return false;
    if (!zahl_oder_null(_eBonus->text(), r.bonus)) return false;
    const QString garantie = _eGarantie->text().trimmed();
    // A blank date is accepted and leaves the value an Angebot starts with; only other text can
    // fail.
    if (!garantie.isEmpty() && !gas::datum_lesen(str(garantie), r.garantie_bis)) return false;
    a = std::move(r);
    return true;
}

// The reverse of formLesen: a bonus or guarantee date of 0 is shown as a blank field.
void GasVergleichsFenster::formFuellen(const Angebot& a) {
    _eName->setText(q(a.name));
    _eArbeitspreis->setText(
        q(zahl_feld(gas::preis_anzeige(gas::waehrung(g_waehrung), a.arbeitspreis_ct), 3)));
    _eGrundpreis->setText(q(zahl_feld(a.grundpreis, 2)));
    _cbGrundJe->setCurrentIndex(a.grundpreis_monat ? 1 : 0);
    _cbArt->setCurrentIndex(a.preise_brutto ? 1 : 0);
    _eUst->setText(q(zahl_feld(a.ust_prozent, 2)));
    _eBonus->setText(a.bonus != 0 ? q(zahl_feld(a.bonus, 2)) : QString());
    _eGarantie->setText(a.garantie_bis != 0 ? q(datum(a.garantie_bis)) : QString());
}

// Choosing the current tariff or no row leaves the form as it is and only disables saving and
// removing.
void GasVergleichsFenster::zeileGewaehlt() {
    const Daten* d = quelle_();
    const std::size_t i = gewaehlt();
    const bool angebot = d != nullptr && i < d->_angebote.size();
    if (angebot) formFuellen(d->_angebote[i]);
    _bUebernehmen->setEnabled(angebot);
    _bEntfernen->setEnabled(angebot);
}

void GasVergleichsFenster::aktualisieren() {
    const I18n& t = I18n::instance();
    setWindowTitle(tr_q("compare.title"));
    // One key for each label, in the order the constructor added the rows; the loops run over the
    // labels, so this array must not be shorter.
    const char* beschriftung[] = {"f.tariff", "f.energy_price", "f.base_price",     "f.prices_are",
                                  "f.vat",    "compare.bonus",  "compare.guarantee"};
    for (std::size_t i = 0; i < beschriftungen_.size(); ++i)
        beschriftungen_[i]->setText(tr_q(beschriftung[i]));
    _cbGrundJe->setItemText(
        0, q(gas::geld_einsetzen(t.tr("unit.eur_year"), gas::waehrung(g_waehrung))));
    _cbGrundJe->setItemText(
        1, q(gas::geld_einsetzen(t.tr("unit.eur_month"), gas::waehrung(g_waehrung))));
    _cbArt->setItemText(0, tr_q("kind.net"));
    _cbArt->setItemText(1, tr_q("kind.gross"));
    _eGarantie->setPlaceholderText(tr_q("date.placeholder"));
    _bNeu->setText(tr_q("compare.new"));
    _bUebernehmen->setText(tr_q("compare.save"));
    _bEntfernen->setText(tr_q("btn.remove"));
    bSchliessen_->setText(tr_q("btn.close"));
    _tabelle->setHorizontalHeaderLabels({tr_q("f.tariff"), tr_q("compare.col.year"),
                                         tr_q("compare.col.diff"), tr_q("compare.col.diff_month"),
                                         tr_q("compare.col.less"), tr_q("compare.col.more"),
                                         tr_q("compare.col.break_even")});
    _tabelle->setAccessibleName(tr_q("compare.title"));
    for (std::size_t i = 0; i < beschriftungen_.size(); ++i)
        if (QWidget* feld = beschriftungen_[i]->buddy())
            feld->setAccessibleName(tr_q(beschriftung[i]));
    // This combo shares its row with the base price and has no label of its own to take a name
    // from.
    _cbGrundJe->setAccessibleName(tr_q("f.base_per"));
    lSpannenwahl_->setText(tr_q("compare.span_choice"));
    _cbSpanne->setAccessibleName(tr_q("compare.span_choice"));
    // The spans come first, since rechnen reads the combo's index and jahre_.
    spannenFuellen();
    rechnen();
}

void GasVergleichsFenster::spannenFuellen() {
    const Daten* d = quelle_();
    if (d == nullptr) return;
    const I18n& t = I18n::instance();
    const int heute = heute_();
    jahre_ = abrechnungsjahre(d->_verlauf, heute, d->_jahr_tag, d->_jahr_monat);
    const int laufend = jahresbeginn(heute, d->_jahr_tag, d->_jahr_monat);
    // Clearing and filling the combo changes its index; the connected handler would then reset
    // jahr_von_ and compute with a half-filled list.
    const QSignalBlocker still(_cbSpanne);
    _cbSpanne->clear();
    _cbSpanne->addItem(tr_q("compare.last_12"));
    int wahl = 0;
    for (std::size_t i = 0; i < jahre_.size(); ++i) {
        const Spanne& s = jahre_[i];
        _cbSpanne->addItem(
            q(t.trf(s.von == laufend ? "compare.billing_year_so_far" : "compare.billing_year",
                    {datum(s.von), datum(s.bis)})));
        // An empty jahr_von_ equals no start day, so the choice stays at entry 0.
        if (jahr_von_ == s.von) wahl = static_cast<int>(i) + 1;
    }
    // The remembered year is no longer offered: the choice falls back to the last twelve months.
    if (wahl == 0) jahr_von_.reset();
    _cbSpanne->setCurrentIndex(wahl);
}

void GasVergleichsFenster::rechnen() {
    const Daten* d = quelle_();
    if (d == nullptr) return;
    const I18n& t = I18n::instance();
    // Has to be read before zeilen_ is cleared, to select the same offer index again below.
    const std::size_t vorher = gewaehlt();
    const int wahl = _cbSpanne->currentIndex();
    const bool jahr = wahl > 0 && static_cast<std::size_t>(wahl) <= jahre_.size();
    const Spanne spanne =
        jahr ? jahre_[static_cast<std::size_t>(wahl) - 1] : letzte_zwoelf_monate(d->_verlauf);
    const Vergleich v = vergleichen(d->_verlauf, d->_angebote, spanne, d->_tarif);
    _lSpanne->setText(v.perioden == 0 ? tr_q("compare.empty")
                                      : q(t.trf(jahr ? "compare.span.year" : "compare.span",
                                                {datum(v.spanne.von), datum(v.spanne.bis),
                                                 zahl(v.kwh, 0), euro(v.aktuell)})));

    // Rebuilding the rows and restoring the selection must not run zeileGewaehlt, which would
    // overwrite what the user is typing in the form. The buttons are therefore set by hand at the
    // end.
    const QSignalBlocker still(_tabelle);
    zeilen_.clear();
    _tabelle->setRowCount(static_cast<int>(d->_angebote.size()) + 1);
    // The table owns the items, and setItem deletes the one it replaces, so an old tooltip goes
    // with it.
    auto zelle = [&](int r, int c, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (c != kName) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        _tabelle->setItem(r, c, item);
    };
    const QString strich = QStringLiteral("—");
    zelle(0, kName, tr_q("compare.current"));
    zelle(0, kJahr, v.perioden != 0 ? q(euro(v.aktuell_jahr[1])) : strich);
    for (int c = kDifferenz; c < kSpalten; ++c) zelle(0, c, strich);
    int r = 1;
    // Adds one row and its zeilen_ entry together, which keeps table row r matched to zeilen_[r -
    // 1]. A null z means nothing was computed, and the figures become dashes.
    auto angebot_zeile = [&](std::size_t i, const Angebotsvergleich* z) {
        const Angebot& a = d->_angebote[i];
        zeilen_.push_back(i);
        // An offer without a name shows its place in the list, counted from 1: index 2 appears as
        // "3".
        zelle(r, kName, q(a.name.empty() ? std::to_string(i + 1) : a.name));
        if (a.garantie_bis != 0)
            _tabelle->item(r, kName)->setToolTip(tr_q("compare.guarantee") + QStringLiteral(" ") +
                                                 q(datum(a.garantie_bis)));
        if (z == nullptr) {
            for (int c = kJahr; c < kSpalten; ++c) zelle(r, c, strich);
        } else {
            // Element 1 is the case shown in the main columns, 0 and 2 fill those for less and
            // more. With 1200 now and a difference of -80, the year shows 1120.
            zelle(r, kJahr, q(euro(v.aktuell_jahr[1] + z->differenz_jahr[1])));
            zelle(r, kDifferenz, differenz(z->differenz_jahr[1]));
            zelle(r, kMonat, differenz(z->differenz_monat));
            zelle(r, kWeniger, differenz(z->differenz_jahr[0]));
            zelle(r, kMehr, differenz(z->differenz_jahr[2]));
            const gas::Waehrung& w = gas::waehrung(g_waehrung);
            // The break-even price is given in the display unit and labelled net or gross as the
            // offer's own prices are.
            zelle(r, kSchwelle,
                  z->schwelle_da ? q(zahl(gas::preis_anzeige(w, z->schwelle_ct), 3) + " " +
                                     ct_einheit(a.preise_brutto))
                                 : strich);
        }
        ++r;
    };
    // With periods, the rows follow the order of the comparison, whose entries carry their offer's
    // index; without, the order of the list.
    if (v.perioden != 0)
        for (const Angebotsvergleich& z : v.angebote) angebot_zeile(z.angebot, &z);
    else
        for (std::size_t i = 0; i < d->_angebote.size(); ++i) angebot_zeile(i, nullptr);

    // 0 means no offer to select, as that row is the current tariff.
    int zeile = 0;
    for (std::size_t k = 0; k < zeilen_.size(); ++k)
        if (zeilen_[k] == vorher) zeile = static_cast<int>(k) + 1;
    if (zeile > 0)
        _tabelle->selectRow(zeile);
    else
        _tabelle->clearSelection();
    // gewaehlt reads the current cell, not the selection, so clearing the selection alone would
    // leave an offer chosen; row -1 leaves no current cell.
    _tabelle->setCurrentCell(zeile > 0 ? zeile : -1, 0);
    // Both lists count towards the limit.
    _bNeu->setEnabled(d->_angebote.size() + d->_angebote_roh.size() < kMaxAngebote);
    const bool angebot = gewaehlt() < d->_angebote.size();
    _bUebernehmen->setEnabled(angebot);
    _bEntfernen->setEnabled(angebot);
}
