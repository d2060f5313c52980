// The controller's part of the window "Consumption by month": the saved periods handed to the
// monthly breakdown, opening the window and keeping it current.
#include <QScreen>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/monatsfenster.h"
#include "core/tarif.h"

std::vector<gas::Periode> monats_perioden(const Verlauf& verlauf) {
    std::vector<gas::Periode> liste;
    liste.reserve(verlauf.size());
    for (const Eintrag& e : verlauf) {
        const double m3 = e.stand_bis - e.stand_von;
        if (e.mit_tarif) {
            liste.push_back(gas::periode(e.von, e.bis, m3, e.tarif));
            continue;
        }
        // A line of an older file keeps no tariff: its costs cannot be told apart, so they
        // count as energy charge and follow the consumption.
        gas::Periode p;
        p.von = e.von + 1;
        p.bis = e.bis;
        p.m3 = m3;
        p.kwh = e.kwh;
        p.arbeit = gas::cent(e.netto);
        p.arbeit_ust = gas::cent(gas::cent(e.brutto) - p.arbeit);
        liste.push_back(p);
    }
    return liste;
}

void GasApp::monateOeffnen() {
    if (_win == nullptr) return;
    if (!_monate) {
        const QPointer<GasApp> app(this);
        _monate = new GasMonatsFenster(
            [app] { return app ? monats_perioden(app->_verlauf) : std::vector<gas::Periode>{}; },
            _aufteilung, _win);
        _monate->setAttribute(Qt::WA_DeleteOnClose);
        // The split is a way of looking, not an edit: it is saved, but not undone.
        _monate->aufteilungGewaehlt = [app](gas::Aufteilung a) {
            if (!app) return;
            app->_aufteilung = a;
            app->speichernBald();
        };
        // A dialog's own first size stays within two thirds of the screen, too little for the
        // chart above a table of thirteen rows.
        if (const QScreen* schirm = _win->screen()) {
            const QSize frei = schirm->availableGeometry().size() * 0.9;
            _monate->resize(_monate->sizeHint().boundedTo(frei));
        }
    }
    _monate->show();
    _monate->raise();
    _monate->activateWindow();
}

void GasApp::monateAktualisieren() {
    if (_monate) _monate->aktualisieren();
}
