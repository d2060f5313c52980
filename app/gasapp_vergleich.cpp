// The controller's part of the window "Compare tariffs": opening it on the document, sending
// its edits to the session and keeping it current.
#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/vergleichsfenster.h"

void GasApp::vergleichOeffnen() {
    if (_win == nullptr) return;
    if (!_vergleich) {
        const QPointer<GasApp> app(this);
        _vergleich = new GasVergleichsFenster(
            [app]() -> const Daten* { return app ? &app->daten() : nullptr; },
            [app](std::size_t i, const Angebot& a) {
                if (!app) return false;
                const Bericht b = app->_sitzung.angebotSetzen(i, a);
                app->zeigen(b);
                return b.angenommen;
            },
            [app](std::size_t i) {
                if (app) app->zeigen(app->_sitzung.angebotEntfernen(i));
            },
            [app] { return app ? app->_sitzung.heute() : 0; }, _win);
        _vergleich->setAttribute(Qt::WA_DeleteOnClose);
    }
    _vergleich->show();
    _vergleich->raise();
    _vergleich->activateWindow();
}

void GasApp::vergleichAktualisieren() {
    if (_vergleich) _vergleich->aktualisieren();
}
