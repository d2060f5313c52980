// The tariff card: the bill's prices and switches, and the unit texts that follow them.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <functional>

#include "app/ansicht.h"
#include "app/gasapp.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"

namespace {

// The grid has six columns; a seventh after column 2 holds the extra space between the
// two halves. The rounding box spans it, so it is spaced like any column: its own width
// is what the extra space exceeds the spacing by.
constexpr int kTrennspalte = 3;
constexpr int kAbstand = 8;
constexpr int kExtraAbstand = 10;

// Maps a logical column, 0 to 5, to its grid column, skipping the separator: 2 stays 2, 3 becomes
// 4 and 5 becomes 6. Placing a widget by its raw number would put the right half one column too
// far left.
int spalte(int c) {
    return c < kTrennspalte ? c : c + 1;
}

std::string art(const gas::Tarif& t) {
    return I18n::instance().tr(t.preise_brutto ? "kind.gross" : "kind.net");
}

// The gross or net word goes into the translated text first, then geld_einsetzen applies the
// active currency. The result depends on the language, g_waehrung and preise_brutto, but not on
// grundpreis_monat.
std::string ap_einheit(const gas::Tarif& t) {
    return gas::geld_einsetzen(I18n::instance().trf("unit.ct_kwh_kind", {art(t)}),
                               gas::waehrung(g_waehrung));
}

// A radio pair side by side; the group makes the two exclusive.
QWidget* paar(QRadioButton* a, QRadioButton* b, bool b_an, QObject* besitzer,
              const std::function<void()>& umgeschaltet) {
    (b_an ? b : a)->setChecked(true);
    // The starting button is already checked here, before the connection exists, so building a
    // pair reports nothing. besitzer owns the group and is the connection's context, so both end
    // with it.
    auto* gruppe = new QButtonGroup(besitzer);
    gruppe->addButton(a, 0);
    gruppe->addButton(b, 1);
    // One report per real change: the button that was turned on.
    QObject::connect(gruppe, &QButtonGroup::idToggled, besitzer, [umgeschaltet](int, bool an) {
        if (an) umgeschaltet();
    });
    auto* stapel = new QHBoxLayout;
    stapel->setSpacing(12);
    stapel->addWidget(a, 0, Qt::AlignBaseline);
    stapel->addWidget(b, 0, Qt::AlignBaseline);
    stapel->addStretch(1);
    return huelle(stapel);
}

} // namespace

// Two flags choose the text: grundpreis_monat picks the key, preise_brutto the word put into it.
// That makes four variants per language and currency.
std::string gp_einheit(const gas::Tarif& t) {
    const char* key = t.grundpreis_monat ? "unit.eur_month_kind" : "unit.eur_year_kind";
    return gas::geld_einsetzen(I18n::instance().trf(key, {art(t)}), gas::waehrung(g_waehrung));
}

// Builds the card from the current document and keeps its widgets in members, which schalter() and
// einheitenSetzen() use later. The order matters: the number fields come first, because the
// tooltips, the width measurement and the descriptions all need them.
QWidget* GasApp::tarifKarte() {
    const I18n& t = I18n::instance();
    const gas::Waehrung& w = gas::waehrung(g_waehrung);

    const Daten& d = daten();
    const gas::Tarif& tarif = d._tarif;
    _eAnbieter = eingabe(d._anbieter, 14, false, t.tr("f.provider.ph"));
    _eTarif = eingabe(d._tarifname, 14, false, t.tr("f.tariff.ph"));

    std::vector<QWidget*> zeilen[3];
    // The last argument receives the unit label when its text must follow the switches; units that
    // stay fixed pass nullptr. The order of calls within a row decides the columns.
    zahlfeldIn(zeilen[0], t.tr("f.energy_price"), TarifFeld::arbeitspreis, ap_einheit(tarif),
               &_lApEinheit);
    zahlfeldIn(zeilen[0], t.tr("f.base_price"), TarifFeld::grundpreis, gp_einheit(tarif),
               &_lGpEinheit);
    zahlfeldIn(zeilen[1], t.tr("f.calorific"), TarifFeld::brennwert, "kWh/m³", nullptr);
    zahlfeldIn(zeilen[1], t.tr("f.zfactor"), TarifFeld::zustandszahl, "", nullptr);
    zahlfeldIn(zeilen[2], t.tr("f.vat"), TarifFeld::ust, "%", nullptr);
    zahlfeldIn(zeilen[2], t.tr("f.base_days"), TarifFeld::tage_jahr, t.tr("f.base_days.unit"),
               nullptr);
    for (const Feld& f : _felder)
        if (f.art == TarifFeld::brennwert || f.art == TarifFeld::zustandszahl)
            f.feld->setToolTip(q(t.tr("f.calorific.tip")));
    // A unit label is as wide as its widest variant, so a switch keeps the window's width.
    gas::Tarif variante = tarif;
    // The energy price unit varies only with gross or net, so the outer loop measures its two
    // forms; the base price unit also varies with year or month, so the inner loop measures four.
    int ap = 0, gp = 0;
    for (const bool brutto : {false, true}) {
        variante.preise_brutto = brutto;
        ap = std::max(ap, _lApEinheit->fontMetrics().horizontalAdvance(q(ap_einheit(variante))));
        for (const bool monat : {false, true}) {
            variante.grundpreis_monat = monat;
            gp =
                std::max(gp, _lGpEinheit->fontMetrics().horizontalAdvance(q(gp_einheit(variante))));
        }
    }
    _lApEinheit->setMinimumWidth(ap);
    _lGpEinheit->setMinimumWidth(gp);

    // Created before the radio pairs because it owns their button groups.
    auto* inhalt = new QWidget;
    const auto umschalten = [this] { schalter(); };
    _rbNetto = new QRadioButton(q(t.tr("kind.net")));
    _rbBrutto = new QRadioButton(q(t.tr("kind.gross")));
    QWidget* netto_brutto = paar(_rbNetto, _rbBrutto, tarif.preise_brutto, inhalt, umschalten);
    _rbJahr = new QRadioButton(q(t.tr("per.year")));
    _rbMonat = new QRadioButton(q(t.tr("per.month")));
    QWidget* jahr_monat =
        paar(_rbJahr, _rbMonat, tarif.grundpreis_monat, inhalt, [this] { schalterGp(); });

    // An advance of 0 or less appears as an empty field, not as a zero.
    _eAbschlag = eingabe(d._abschlag > 0 ? zahl_feld(d._abschlag, 2) : "", 8, true, nullptr);
    _eAbschlag->setToolTip(q(t.tr("f.advance.tip")));

    _cbRunden = new QCheckBox(q(t.tr("f.round")));
    _cbRunden->setToolTip(q(t.tr("f.round.tip")));
    _cbRunden->setChecked(tarif.kwh_runden);
    // Connected after setChecked, so showing the stored value does not count as a change by the
    // user.
    connect(_cbRunden, &QCheckBox::toggled, this, umschalten);

    auto* gitter = new QGridLayout;
    gitter->setVerticalSpacing(kAbstand);
    gitter->setHorizontalSpacing(kAbstand);
    // The width is 10 - 8 = 2. With a spacing of 8 on either side, the halves stand 18 apart
    // instead of 8, which is kExtraAbstand more.
    gitter->setColumnMinimumWidth(kTrennspalte, kExtraAbstand - kAbstand);
    gitter->setColumnStretch(spalte(5) + 1, 1); // spare width stays right of the grid
    const auto zelle = Qt::AlignLeft | Qt::AlignBaseline;
    // The name fields fill their merged cells: their width is only a wish.
    for (QLineEdit* name : {_eAnbieter, _eTarif}) {
        name->setMinimumWidth(0);
        name->setMaximumWidth(QWIDGETSIZE_MAX);
        name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // A label with its field; a name field is described by its placeholder.
    const auto benannt = [](const std::string& text, QLineEdit* feld) {
        QLabel* name = label(text);
        beschriften(name, feld);
        return name;
    };
    for (QLineEdit* name : {_eAnbieter, _eTarif})
        name->setAccessibleDescription(name->placeholderText());
    gitter->addWidget(benannt(t.tr("f.provider"), _eAnbieter), 0, spalte(0), zelle);
    // Without a horizontal alignment flag the field fills both cells; with zelle it would keep to
    // its preferred width.
    gitter->addWidget(_eAnbieter, 0, spalte(1), 1, 2, Qt::AlignBaseline);
    gitter->addWidget(benannt(t.tr("f.tariff"), _eTarif), 0, spalte(3), zelle);
    gitter->addWidget(_eTarif, 0, spalte(4), 1, 2, Qt::AlignBaseline);
    // Row 0 holds the names, so the number rows start at 1: zeilen[1][3] lands in row 2, grid
    // column 4.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < static_cast<int>(zeilen[r].size()); ++c)
            gitter->addWidget(zeilen[r][static_cast<std::size_t>(c)], r + 1, spalte(c), zelle);
    gitter->addWidget(label(t.tr("f.prices_are")), 4, spalte(0), zelle);
    gitter->addWidget(netto_brutto, 4, spalte(1), 1, 2, Qt::AlignBaseline);
    gitter->addWidget(label(t.tr("f.base_per")), 4, spalte(3), zelle);
    gitter->addWidget(jahr_monat, 4, spalte(4), 1, 2, Qt::AlignBaseline);
    const std::string abschlag_einheit = gas::geld_einsetzen(t.tr("unit.eur_month"), w);
    beschreiben(_eAbschlag, abschlag_einheit, t.trf("f.range.tip", {zahl(0, 0), zahl(100000, 0)}));
    gitter->addWidget(benannt(t.tr("f.advance"), _eAbschlag), 5, spalte(0), zelle);
    gitter->addWidget(_eAbschlag, 5, spalte(1), zelle);
    gitter->addWidget(klein(abschlag_einheit), 5, spalte(2), zelle);
    // Spans seven grid columns, 0 to 6, and so crosses the separator, whose spacing relies on
    // that.
    gitter->addWidget(_cbRunden, 6, 0, 1, spalte(5) + 1, zelle);
    jahrFelderBauen(gitter, 7, spalte(5) + 1);
    // Makes inhalt the parent of the widgets in the grid, so they are deleted together with it.
    inhalt->setLayout(gitter);
    gitter->setContentsMargins(0, 0, 0, 0);

    // The unit labels already have their texts; this call is needed for the descriptions of the
    // two price fields, which include the permitted range.
    einheitenSetzen();
    return karte(t.tr("card.tariff"), inhalt);
}

// Sends the state of all three switches, whichever one changed. The session's report then decides
// through zeigen() what is redrawn, including the unit texts.
void GasApp::schalter() {
    // Toggles that arrive while _baut is set are dropped; otherwise they would reach the session
    // as edits.
    if (_baut) return;
    zeigen(
        _sitzung.schalter(_rbBrutto->isChecked(), _cbRunden->isChecked(), _rbMonat->isChecked()));
}

void GasApp::schalterGp() {
    schalter();
}

// Runs at the end of tarifKarte() and whenever a report carries kEinheiten. It reads the document,
// not the buttons, so the session must have taken the change first.
void GasApp::einheitenSetzen() {
    const gas::Tarif& tarif = daten()._tarif;
    if (_lApEinheit != nullptr) _lApEinheit->setText(q(ap_einheit(tarif)));
    if (_lGpEinheit != nullptr) _lGpEinheit->setText(q(gp_einheit(tarif)));
    // The descriptions of the two price fields contain the unit as well, so they must change
    // together with the labels. The other number fields have units that no switch alters.
    for (const Feld& f : _felder) {
        if (f.art == TarifFeld::arbeitspreis)
            beschreiben(f.feld, ap_einheit(tarif), _sitzung.bereich_text(f.art));
        if (f.art == TarifFeld::grundpreis)
            beschreiben(f.feld, gp_einheit(tarif), _sitzung.bereich_text(f.art));
    }
}
