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
#include "settings/grenzen.h"

namespace {

const char* const kStrich = "—";

// A reading is a finite number from 0 to 99 999 999; minus zero counts as zero.
bool stand_lesen(const std::string& text, double& wert) {
    double v = 0;
    if (!zahl_lesen(text, v) || !std::isfinite(v) || v < kStand.min || v > kStand.max) return false;
    wert = v == 0 ? 0 : v;
    return true;
}

} // namespace

std::string zeitraum_text(int von, int bis) {
    const long tage = static_cast<long>(bis) - von;
    return zeitraum_kurz(von, bis) + " " +
           I18n::instance().trp("period.days", tage, {std::to_string(tage)});
}

void GasApp::aktualisieren() {
    const I18n& t = I18n::instance();
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const bool mit_untereinheit = *w.untereinheit != '\0';

    std::string kopf = _anbieter.empty() ? t.tr("head.default") : _anbieter;
    if (!_tarifname.empty()) kopf += " · " + _tarifname;
    _lKopf->setText(
        _lKopf->fontMetrics().elidedText(q(kopf), Qt::ElideRight, _lKopf->maximumWidth()));

    const double preis = gas::preis_anzeige(w, gas::arbeitspreis_brutto_ct(_tarif));
    const std::string preiszeile =
        t.trf("r.price_line", {zahl(preis, mit_untereinheit ? 2 : 4),
                               zahl(_tarif.brennwert * _tarif.zustandszahl, 4)});
    _rPreis->setText(q(gas::geld_einsetzen(preiszeile, w)));

    double alt = 0, neu = 0;
    const bool alt_ok = stand_lesen(_alt_stand, alt);
    const bool neu_ok = stand_lesen(_neu_stand, neu);
    fehler_markieren(_eAltStand, !_alt_stand.empty() && !alt_ok);
    fehler_markieren(_eNeuStand, !_neu_stand.empty() && !neu_ok);
    _bWeiter->setEnabled(neu_ok && _neu_tag > 0);
    _rechnung_gueltig = false;
    if (_bHinzu != nullptr) _bHinzu->setEnabled(false);

    if (!alt_ok || !neu_ok) {
        for (QLabel* l : {_rM3, _rAp, _rGp, _rNetto, _rUst, _lBetrag}) l->setText(q(kStrich));
        _lBetragSub->setText(q(t.tr(alt_ok ? "hint.enter_current" : "hint.enter_previous")));
        return;
    }

    const bool daten_da = _alt_tag > 0 && _neu_tag > 0;
    const bool in_ordnung = daten_da && _neu_tag >= _alt_tag;
    const int tage = in_ordnung ? _neu_tag - _alt_tag : 0;
    const gas::Posten p = gas::posten(neu - alt, _tarif.brennwert, tage, _tarif);
    _rechnung_gueltig = in_ordnung && tage != 0 && p.m3 >= 0;

    _rechnung = Eintrag{_alt_tag, _neu_tag, alt,    neu,       p.kwh,      p.netto,
                        p.brutto, true,     _tarif, _anbieter, _tarifname, _abschlag};
    if (_bHinzu != nullptr) _bHinzu->setEnabled(_rechnung_gueltig);

    _rM3->setText(q(zahl(p.m3, 3) + " m³ = " + zahl(p.kwh, _tarif.kwh_runden ? 0 : 1) + " kWh"));
    _rAp->setText(q(euro(p.arbeit)));
    _rGp->setText(q(in_ordnung ? euro(p.grund) : std::string(kStrich)));
    _rNetto->setText(q(euro(p.netto)));
    _rUst->setText(q(euro(gas::cent(p.brutto - p.netto))));
    _lBetrag->setText(q(euro(p.brutto)));

    std::string sub;
    if (in_ordnung)
        sub = t.trf("sub.gross_period", {zeitraum_text(_alt_tag, _neu_tag)});
    else
        sub = t.tr(daten_da ? "sub.no_base_order" : "sub.no_base_date");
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
    const std::pair<const char*, QLabel**> zeilen[] = {
        {"r.consumption", &_rM3}, {"r.energy_net", &_rAp}, {"r.base_net", &_rGp},
        {"r.net", &_rNetto},      {"r.vat", &_rUst},
    };
    int zeile = 0;
    for (const auto& [schluessel, wert] : zeilen) {
        QLabel* name = label(t.tr(schluessel));
        *wert = label(kStrich);
        (*wert)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    stapel->addSpacing(10 - 2);
    stapel->addLayout(gitter);
    stapel->addSpacing(8 - 2);
    stapel->addWidget(_rPreis, 0, Qt::AlignLeft);
    return karte(t.tr("card.costs"), huelle(stapel));
}
