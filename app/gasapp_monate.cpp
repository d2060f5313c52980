// The controller's part of the window "Consumption by month": opening it on the document and
// keeping it current.
#include <QScreen>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/monatsfenster.h"
#include "session/monate.h"

void GasApp::monateOeffnen() {
    if (_win == nullptr) return;
    if (!_monate) {
        const QPointer<GasApp> app(this);
        _monate = new GasMonatsFenster(
            [app] {
                return app ? monats_perioden(app->daten()._verlauf) : std::vector<gas::Periode>{};
            },
            daten()._aufteilung, _win);
        _monate->setAttribute(Qt::WA_DeleteOnClose);
        _monate->jahrQuelle = [app] {
            return app ? jahresbilanz(app->daten(), app->_sitzung.heute()) : Jahresbilanz{};
        };
        _monate->aktualisieren();
        _monate->aufteilungGewaehlt = [app](gas::Aufteilung a) {
            if (app) app->zeigen(app->_sitzung.aufteilungGewaehlt(a));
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
