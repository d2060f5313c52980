// When the settings file is written: shortly after the last change, and at once on request.
#include <QTimer>

#include "app/gasapp.h"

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
    // A failure, a held-back save, a version kept beside the file, or "saved again" after
    // one of those; an ordinary save leaves the status line alone.
    const Speicherbericht bericht = _sitzung.speichern();
    if (!bericht.meldung.empty()) status(bericht.meldung);
}
