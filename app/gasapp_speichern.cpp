// When the settings file is written: shortly after the last change, and at once on request.
#include <QTimer>

#include "app/gasapp.h"
#include "i18n/i18n.h"

void GasApp::speichernBald() {
    if (_laedt) return; // dropped, not deferred: the launch saves once it is done
    if (_speichern == nullptr) {
        _speichern = new QTimer(this);
        _speichern->setSingleShot(true);
        connect(_speichern, &QTimer::timeout, this, [this] { speichernJetzt(); });
    }
    _speichern->start(kSpeichernMs);
}

void GasApp::speichernJetzt() {
    ++_gespeichert;
    std::string fehler;
    if (!_sitzung.speichern(fehler)) status(I18n::instance().trf("status.save_failed", {fehler}));
}
