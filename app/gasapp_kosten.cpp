// The costs card and the one recomputation of everything the window derives from the inputs.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/ansicht.h"
#include "app/gasapp.h"
#include "app/markierung.h"
#include "core/tarif.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/rechnung.h"

namespace {

const char* const kStrich = "—";

} // namespace

// Reads everything afresh from daten() and writes straight into the labels, so ergebnisKarte must
// have created them first. The header and price line are set before the readings are checked,
// because they stay valid when the calculation stops early.
void GasApp::aktualisieren() {
    const I18n& t = I18n::instance();
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    // An empty subunit string marks a currency without one; the price line then gets four decimals
    // instead of two.
    const bool mit_untereinheit = *w.untereinheit != '\0';

    const Daten& d = daten();
    // Elided against the maximum width, not the current one, so the result does not depend on the
    // layout at this moment.
    _lKopf->setText(
        _lKopf->fontMetrics().elidedText(q(kopf_text(d)), Qt::ElideRight, _lKopf->maximumWidth()));

    const gas::Tarif& tarif = d._tarif;
    const double preis = gas::preis_anzeige(w, gas::arbeitspreis_brutto_ct(tarif));
    const std::string preiszeile =
        t.trf("r.price_line", {zahl(preis, mit_untereinheit ? 2 : 4),
                               zahl(tarif.brennwert * tarif.zustandszahl, 4)});
    _rPreis->setText(q(gas::geld_einsetzen(preiszeile, w)));

    const Rechnung r = rechnung(d);
    // An empty field counts as not yet filled in and stays unmarked, although its reading is not
    // ok either.
    fehler_markieren(_eAltStand, !d._alt_stand.text.empty() && !r.alt_ok);
    fehler_markieren(_eNeuStand, !d._neu_stand.text.empty() && !r.neu_ok);
    // Going on needs only a valid current reading and its date, where day 0 means no date; the
    // previous reading plays no part.
    _bWeiter->setEnabled(r.neu_ok && d._neu_tag > 0);
    if (_bHinzu != nullptr) _bHinzu->setEnabled(r.gueltig);

    // Without both readings no amount may stay from the last run, so all six labels fall back to
    // the dash. If both are missing, the hint asks for the previous reading first.
    if (!r.alt_ok || !r.neu_ok) {
        for (QLabel* l : {_rM3, _rAp, _rGp, _rNetto, _rUst, _lBetrag}) l->setText(q(kStrich));
        _lBetragSub->setText(q(t.tr(r.alt_ok ? "hint.enter_current" : "hint.enter_previous")));
        return;
    }

    const gas::Posten& p = r.posten;
    // When this is false the amounts are still shown; only the base price becomes a dash, and the
    // line under the total gives the reason.
    const bool in_ordnung = r.in_ordnung;
    _rM3->setText(q(zahl(p.m3, 3) + " m³ = " + zahl(p.kwh, tarif.kwh_runden ? 0 : 1) + " kWh"));
    _rAp->setText(q(euro(p.arbeit)));
    _rGp->setText(q(in_ordnung ? euro(p.grund) : std::string(kStrich)));
    _rNetto->setText(q(euro(p.netto)));
    // Derived from the two amounts beside it, not from a tax rate: gross 119.00 and net 100.00
    // show 19.00.
    _rUst->setText(q(euro(gas::cent(p.brutto - p.netto))));
    _lBetrag->setText(q(euro(p.brutto)));

    std::string sub;
    if (in_ordnung)
        sub = t.trf("sub.gross_period", {zeitraum_text(d._alt_tag, d._neu_tag)});
    else
        sub = t.tr(r.daten_da ? "sub.no_base_order" : "sub.no_base_date");
    // A negative consumption does not stop the calculation; the note is added on a line of its own
    // below the period or reason.
    if (p.m3 < 0) sub += std::string("\n") + t.tr("sub.meter_back");
    _lBetragSub->setText(q(sub));
}

QWidget* GasApp::ergebnisKarte() {
    const I18n& t = I18n::instance();
    _lBetrag = label(kStrich);
    _lBetrag->setFont(fett(28));
    QPalette farbe = _lBetrag->palette();
    farbe.setColor(QPalette::WindowText, QColor(217, 115, 31));
    _lBetrag->setPalette(farbe);
    _lBetragSub = umbruch("", 230);

    auto* gitter = new QGridLayout;
    gitter->setVerticalSpacing(3);
    gitter->setHorizontalSpacing(16);
    // The table holds the addresses of the members, so the loop below both creates each value
    // label and stores it where aktualisieren finds it.
    const std::pair<const char*, QLabel**> zeilen[] = {
        {"r.consumption", &_rM3}, {"r.energy_net", &_rAp}, {"r.base_net", &_rGp},
        {"r.net", &_rNetto},      {"r.vat", &_rUst},
    };
    int zeile = 0;
    for (const auto& [schluessel, wert] : zeilen) {
        QLabel* name = label(t.tr(schluessel));
        *wert = label(kStrich);
        (*wert)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The member was assigned just above, so this comparison recognises the net row even when
        // the card is built again.
        if (*wert == _rNetto) {
            name->setFont(fett());
            _rNetto->setFont(fett());
        }
        gitter->addWidget(name, zeile, 0, Qt::AlignLeft);
        gitter->addWidget(*wert, zeile, 1, Qt::AlignRight);
        ++zeile;
    }
    gitter->setColumnStretch(1, 1);
    _rPreis = klein("");

    auto* stapel = new QVBoxLayout;
    stapel->setSpacing(2);
    stapel->addWidget(_lBetrag, 0, Qt::AlignLeft);
    stapel->addWidget(_lBetragSub);
    // The layout adds its own spacing of 2, which makes the gap 10.
    stapel->addSpacing(10 - 2);
    stapel->addLayout(gitter);
    stapel->addSpacing(8 - 2);
    stapel->addWidget(_rPreis, 0, Qt::AlignLeft);
    GasKarte* k = karte(t.tr("card.costs"), huelle(stapel));

    // The card is as wide as the widest texts it shows in this language and currency,
    // so neither typing nor a result changes the window's width: it is measured with
    // four-digit amounts and readings; aktualisieren writes the real texts afterwards.
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const std::string geld = euro(9999.99);
    _lBetrag->setText(q(geld));
    // The line under the amount keeps the height of its tallest text, so a text that wraps
    // once more does not make the window taller while the user types.
    const std::string unterzeilen[] = {t.trf("sub.gross_period", {zeitraum_text(0, 366)}),
                                       t.tr("sub.no_base_order"), t.tr("sub.no_base_date"),
                                       t.tr("hint.enter_current"), t.tr("hint.enter_previous")};
    int hoehe = 0;
    for (const std::string& text : unterzeilen) {
        _lBetragSub->setText(q(text));
        hoehe = std::max(hoehe, _lBetragSub->sizeHint().height());
    }
    _lBetragSub->setMinimumHeight(hoehe);
    // Shorter texts stay directly under the amount instead of being centred in the reserved
    // height.
    _lBetragSub->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _rM3->setText(q(zahl(9999.999, 3) + " m³ = " + zahl(99999.9, 1) + " kWh"));
    for (QLabel* l : {_rAp, _rGp, _rNetto, _rUst}) l->setText(q(geld));
    // The decimals follow the same subunit rule as in aktualisieren; if one changes, the other
    // must too, or the measured width no longer fits.
    _rPreis->setText(
        q(gas::geld_einsetzen(t.trf("r.price_line", {zahl(*w.untereinheit != '\0' ? 99.99 : 9.9999,
                                                          *w.untereinheit != '\0' ? 2 : 4),
                                                     zahl(99.9999, 4)}),
                              w)));
    // Must come after all sample texts are set, since the size hint reflects what the labels hold
    // now. It is a minimum, so longer amounts can still widen the card.
    k->setMinimumWidth(k->sizeHint().width());
    return k;
}
