// The meter card: both readings with their dates, and carrying the current reading over.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>

#include "app/ansicht.h"
#include "app/datumfeld.h"
#include "app/gasapp.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"

namespace {

GasDatumFeld* datumsfeld(int tag) {
    auto* feld = new GasDatumFeld;
    const QString platzhalter = q(I18n::instance().tr("date.placeholder"));
    feld->setPlaceholderText(platzhalter);
    const QFontMetricsF m(feld->font());
    const double w = std::max(10 * m.horizontalAdvance(QLatin1Char('0')) + 14,
                              m.horizontalAdvance(platzhalter) + 16);
    feld->setFixedWidth(static_cast<int>(std::ceil(w)));
    if (tag != 0) feld->setText(q(datum(tag)));
    return feld;
}

} // namespace

QWidget* GasApp::zaehler() {
    const I18n& t = I18n::instance();
    const Daten& d = daten();
    _eAltDatum = datumsfeld(d._alt_tag);
    _eNeuDatum = datumsfeld(d._neu_tag);
    // The fields hold the controller weakly: a late click after it is gone does nothing.
    QPointer<GasApp> selbst(this);
    _eAltDatum->oeffnen = [selbst, f = QPointer<GasDatumFeld>(_eAltDatum)] {
        if (selbst && f) selbst->kalenderOeffnen(f, Seite::alt);
    };
    _eNeuDatum->oeffnen = [selbst, f = QPointer<GasDatumFeld>(_eNeuDatum)] {
        if (selbst && f) selbst->kalenderOeffnen(f, Seite::neu);
    };
    _eAltStand = eingabe(d._alt_stand.text, 10, true, "m³");
    _eNeuStand = eingabe(d._neu_stand.text, 10, true, "m³");

    _bWeiter = new QPushButton(q(t.tr("btn.carry")));
    _bWeiter->setToolTip(q(t.tr("btn.carry.tip")));
    connect(_bWeiter, &QPushButton::clicked, this, [this] { weiter(); });
    // The button spans the date and the reading column. Each field is as wide as its
    // column's heading at least, and where the button's text is wider than both columns
    // the fields grow by the difference, half each, so the button ends with the readings.
    constexpr int kSpaltenabstand = 8;
    QLabel* kopf_datum = klein(t.tr("col.date"));
    QLabel* kopf_stand = klein(t.tr("col.reading"));
    int datum_breite = std::max(_eAltDatum->minimumWidth(), kopf_datum->sizeHint().width());
    int stand_breite = std::max(_eAltStand->minimumWidth(), kopf_stand->sizeHint().width());
    const int fehlt =
        _bWeiter->sizeHint().width() - (datum_breite + kSpaltenabstand + stand_breite);
    if (fehlt > 0) {
        datum_breite += fehlt / 2;
        stand_breite += fehlt - fehlt / 2;
    }
    for (QWidget* feld : {_eAltDatum, _eNeuDatum}) feld->setFixedWidth(datum_breite);
    for (QWidget* feld : {_eAltStand, _eNeuStand}) feld->setFixedWidth(stand_breite);

    // A row's label names its reading; each field also gets a name of its own, since the
    // row and the column label together say what it holds.
    QLabel* vorher = label(t.tr("row.previous"));
    QLabel* aktuell = label(t.tr("row.current"));
    beschriften(vorher, _eAltStand);
    beschriften(aktuell, _eNeuStand);
    const std::string stand_bereich = t.trf("f.range.tip", {zahl(0, 0), zahl(99999999, 0)});
    const std::pair<QWidget*, const char*> namen[] = {
        {_eAltDatum, "acc.date_previous"},
        {_eAltStand, "acc.reading_previous"},
        {_eNeuDatum, "acc.date_current"},
        {_eNeuStand, "acc.reading_current"},
    };
    for (const auto& [feld, schluessel] : namen) {
        feld->setAccessibleName(q(t.tr(schluessel)));
        if (qobject_cast<GasDatumFeld*>(feld) != nullptr)
            feld->setAccessibleDescription(q(t.tr("date.placeholder")));
        else
            beschreiben(feld, "m³", stand_bereich);
    }

    auto* gitter = new QGridLayout;
    gitter->setVerticalSpacing(6);
    gitter->setHorizontalSpacing(kSpaltenabstand);
    const auto zelle = Qt::AlignLeft | Qt::AlignBaseline;
    gitter->addWidget(kopf_datum, 0, 1, zelle);
    gitter->addWidget(kopf_stand, 0, 2, zelle);
    gitter->addWidget(vorher, 1, 0, zelle);
    gitter->addWidget(_eAltDatum, 1, 1, zelle);
    gitter->addWidget(_eAltStand, 1, 2, zelle);
    gitter->addWidget(aktuell, 2, 0, zelle);
    gitter->addWidget(_eNeuDatum, 2, 1, zelle);
    gitter->addWidget(_eNeuStand, 2, 2, zelle);
    gitter->addWidget(_bWeiter, 3, 1, 1, 2);
    gitter->setColumnStretch(3, 1);
    return karte(t.tr("card.meter"), huelle(gitter));
}

void GasApp::zaehlerZeigen() {
    const Daten& d = daten();
    _eAltDatum->setText(d._alt_tag != 0 ? q(datum(d._alt_tag)) : QString());
    _eNeuDatum->setText(d._neu_tag != 0 ? q(datum(d._neu_tag)) : QString());
    // Only a text that differs is set: setting it moves the cursor of a field being typed in.
    if (_eAltStand->text() != q(d._alt_stand.text)) _eAltStand->setText(q(d._alt_stand.text));
    if (_eNeuStand->text() != q(d._neu_stand.text)) _eNeuStand->setText(q(d._neu_stand.text));
}

void GasApp::weiter() {
    const Bericht b = _sitzung.weiter();
    if (!b.angenommen) return;
    zeigen(b);
    fokusAufStand();
}
