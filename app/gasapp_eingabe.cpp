// Input fields: the one field factory, registered numeric fields, and what every keystroke does.
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstdint>

#include "app/ansicht.h"
#include "app/feldmenue.h"
#include "app/gasapp.h"
#include "app/markierung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"

namespace {

double ziffer_breite(const QFont& schrift) {
    return QFontMetricsF(schrift).horizontalAdvance(QLatin1Char('0'));
}

// A line edit keeps its cursor where the last edit left it, so a long supplier name would
// show its tail. Leaving the field shows its start again; a context menu or another
// window taking the focus only interrupts the edit.
class AnfangZeigen : public QObject {
  public:
    explicit AnfangZeigen(QLineEdit* feld) : QObject(feld) { feld->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
        if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason)
            static_cast<QLineEdit*>(ziel)->setCursorPosition(0);
        return false;
    }
};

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
    feld->setCursorPosition(0); // the start of a long text, not its tail
    new AnfangZeigen(feld);
    // textEdited reports the user's edits only, never text the program sets.
    connect(feld, &QLineEdit::textEdited, this, [this, feld] { textGeaendert(feld); });
    feldmenue_einrichten(*this, feld);
    return feld;
}

void GasApp::zahlfeldIn(std::vector<QWidget*>& zeile, const std::string& name, TarifFeld art,
                        const std::string& einheit, QLabel** einheitLabel) {
    QLabel* name_label = label(name);
    zeile.push_back(name_label);
    QLineEdit* feld = eingabe(_sitzung.feldtext(art), 8, true, nullptr);
    feld->setToolTip(q(_sitzung.bereich_text(art)));
    beschriften(name_label, feld);
    beschreiben(feld, einheit, _sitzung.bereich_text(art));
    zeile.push_back(feld);
    QLabel* einheit_label = klein(einheit);
    zeile.push_back(einheit_label);
    if (einheitLabel != nullptr) *einheitLabel = einheit_label;
    _felder.push_back(Feld{feld, art});
}

void GasApp::textGeaendert(QLineEdit* feld) {
    if (_baut) return;
    const std::string text = str(feld->text());
    if (feld == _eAltStand || feld == _eNeuStand) {
        zeigen(_sitzung.standGetippt(feld == _eAltStand ? Seite::alt : Seite::neu, text));
        return;
    }
    if (feld == _eAnbieter || feld == _eTarif) {
        zeigen(_sitzung.namenGetippt(str(_eAnbieter->text()), str(_eTarif->text())));
        return;
    }
    if (feld == _eAbschlag) {
        const Bericht b = _sitzung.abschlagGetippt(text);
        fehler_markieren(feld, !b.angenommen);
        zeigen(b);
        return;
    }
    for (const Feld& f : _felder) {
        if (f.feld != feld) continue;
        const Bericht b = _sitzung.feldGetippt(f.art, text);
        fehler_markieren(feld, !b.angenommen);
        zeigen(b);
        return;
    }
}
