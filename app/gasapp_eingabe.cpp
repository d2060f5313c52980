// Input fields: the one field factory, registered numeric fields, and what every keystroke does.
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstdint>

#include "app/ansicht.h"
#include "app/gasapp.h"
#include "app/markierung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/grenzen.h"
#include "settings/werte.h"

namespace {

double ziffer_breite(const QFont& schrift) {
    return QFontMetricsF(schrift).horizontalAdvance(QLatin1Char('0'));
}

bool nur_leerraum(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

QLineEdit* GasApp::eingabe(const std::string& text, int breite, bool rechts,
                           const char* platzhalter) {
    auto* feld = new QLineEdit(q(text));
    if (rechts) feld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    double w = breite * ziffer_breite(feld->font()) + 14;
    if (platzhalter != nullptr) {
        feld->setPlaceholderText(q(platzhalter));
        w = std::max(w, QFontMetricsF(feld->font()).horizontalAdvance(q(platzhalter)) + 16);
    }
    feld->setFixedWidth(static_cast<int>(std::ceil(w)));
    // textEdited reports the user's edits only, never text the program sets.
    connect(feld, &QLineEdit::textEdited, this, [this, feld] { textGeaendert(feld); });
    return feld;
}

void GasApp::zahlfeldIn(std::vector<QWidget*>& zeile, const std::string& name, double* ziel,
                        int* zielInt, Bereich bereich, int stellen, const std::string& einheit,
                        QLabel** einheitLabel, double faktor) {
    zeile.push_back(label(name));
    const double v = ziel != nullptr ? *ziel : static_cast<double>(*zielInt);
    QLineEdit* feld = eingabe(zahl_feld(v / faktor, stellen), 8, true, nullptr);
    const double unten = bereich.min / faktor;
    const int d = (unten > 0 && unten < 1) ? (faktor > 1 ? 5 : 3) : 0;
    feld->setToolTip(
        q(I18n::instance().trf("f.range.tip", {zahl(unten, d), zahl(bereich.max / faktor, 0)})));
    zeile.push_back(feld);
    QLabel* einheit_label = klein(einheit);
    zeile.push_back(einheit_label);
    if (einheitLabel != nullptr) *einheitLabel = einheit_label;
    _felder.push_back(Feld{feld, ziel, zielInt, bereich, stellen, faktor});
}

void GasApp::textGeaendert(QLineEdit* feld) {
    if (feld == _eAltStand || feld == _eNeuStand) {
        // A pasted tab or line break would be dropped by the next load: the model drops it now.
        _alt_stand = ohne_steuerzeichen(str(_eAltStand->text()));
        _neu_stand = ohne_steuerzeichen(str(_eNeuStand->text()));
        aktualisieren();
        geaendert(feld == _eAltStand ? "stand.alt" : "stand.neu", true);
        speichernBald();
        return;
    }
    if (feld == _eAnbieter || feld == _eTarif) {
        _anbieter = name_aus_eingabe(str(_eAnbieter->text()));
        _tarifname = name_aus_eingabe(str(_eTarif->text()));
        aktualisieren();
        geaendert("namen", true);
        speichernBald();
        return;
    }
    if (feld == _eAbschlag) {
        const std::string text = str(feld->text());
        double v = 0;
        const bool gueltig = nur_leerraum(text) || (zahl_lesen(text, v) && std::isfinite(v) &&
                                                    v >= kAbschlag.min && v <= kAbschlag.max);
        fehler_markieren(feld, !gueltig);
        if (!gueltig) return;
        _abschlag = nur_leerraum(text) || v == 0 ? 0 : v;
        verlaufAnzeigen();
        geaendert("abschlag", true);
        speichernBald();
        return;
    }
    for (const Feld& f : _felder) {
        if (f.feld != feld) continue;
        double gelesen = 0;
        const bool lesbar = zahl_lesen(str(feld->text()), gelesen);
        const double v = gelesen * f.faktor;
        const bool gueltig = lesbar && std::isfinite(v) && f.bereich.min <= v && v <= f.bereich.max;
        fehler_markieren(feld, !gueltig);
        if (!gueltig) return;
        if (f.ziel != nullptr) *f.ziel = v;
        if (f.zielInt != nullptr) *f.zielInt = static_cast<int>(std::lround(v));
        aktualisieren();
        geaendert("feld." + std::to_string(reinterpret_cast<std::uintptr_t>(feld)), true);
        speichernBald();
        return;
    }
    speichernBald();
}
