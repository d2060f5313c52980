// The window: building its content card by card, placing it, remembering where it was.
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ansicht.h"
#include "app/datumfeld.h"
#include "app/fenster.h"
#include "app/gasapp.h"

void GasApp::inhaltBauen() {
    const bool laedt_vorher = _laedt;
    _baut = true;
    _laedt = true;
    kalenderSchliessen();
    _felder.clear();
    const bool sichtbar = _win->isVisible();
    const QPoint oben_links = _win->pos();

    _lKopf = label("");
    _lKopf->setFont(fett(17));
    _lKopf->setMaximumWidth(480);
    _lKopf->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _lStatus = umbruch("", 420);
    _lStatus->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(10);
    kopf->addWidget(_lKopf, 0, Qt::AlignBaseline);
    kopf->addStretch(1);
    kopf->addWidget(_lStatus, 0, Qt::AlignBaseline);

    QWidget* zaehlerkarte = zaehler();
    QWidget* kostenkarte = ergebnisKarte();
    // Equal widths: the wider card's sets both, and any further width is shared equally.
    const int breite = std::max(zaehlerkarte->sizeHint().width(), kostenkarte->minimumWidth());
    for (QWidget* karte : {zaehlerkarte, kostenkarte}) karte->setMinimumWidth(breite);
    auto* oben = new QHBoxLayout;
    oben->setSpacing(10);
    oben->addWidget(zaehlerkarte, 1);
    oben->addWidget(kostenkarte, 1);
    auto* links = new QVBoxLayout;
    links->setSpacing(10);
    links->addLayout(oben);
    links->addWidget(tarifKarte());
    auto* rumpf = new QHBoxLayout;
    rumpf->setSpacing(10);
    rumpf->addLayout(links);
    rumpf->addWidget(verlaufKarte());

    auto* aussen = new QVBoxLayout;
    aussen->setSpacing(10);
    aussen->setContentsMargins(12, 12, 12, 12);
    aussen->addLayout(kopf);
    aussen->addLayout(rumpf);
    auto* inhalt = new QWidget;
    inhalt->setLayout(aussen);
    _win->setCentralWidget(inhalt); // drops the previous content and all its views

    verlaufAnzeigen();
    aktualisieren();
    menueBauen();

    jahrAktualisieren();
    _win->layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (sichtbar) inhalt->show(); // a new content shows and is laid out at once
    _win->layout()->activate();
    _win->adjustSize();
    if (sichtbar) _win->move(oben_links); // a new height keeps the title bar in place
    fokusAufStand();
    _laedt = laedt_vorher;
    _baut = false;
}

void GasApp::fensterPlatzieren() {
    const QSize groesse = _win->frameGeometry().size();
    if (daten()._geo_da && positionen_moeglich()) {
        const double x0 = daten()._oben_links.x, y0 = daten()._oben_links.y;
        for (const QScreen* schirm : QGuiApplication::screens()) {
            const QRect v = schirm->availableGeometry();
            // At least 100 points around the left edge on the screen; the top edge at most
            // 20 points above the visible area and more than 100 points above its bottom.
            if (x0 + 100 > v.x() && x0 < v.x() + v.width() - 100 && y0 >= v.y() - 20 &&
                y0 < v.y() + v.height() - 100) {
                _win->move(static_cast<int>(x0), static_cast<int>(y0));
                return;
            }
        }
    }
    const QScreen* schirm = QGuiApplication::primaryScreen();
    if (schirm == nullptr) return;
    const QRect v = schirm->availableGeometry();
    _win->move(v.x() + (v.width() - groesse.width()) / 2,
               v.y() + (v.height() - groesse.height()) / 2);
}

void GasApp::geometrieMerken() {
    if (_win == nullptr || !positionen_moeglich()) return;
    const QPoint p = _win->frameGeometry().topLeft();
    _sitzung.position_merken({static_cast<double>(p.x()), static_cast<double>(p.y())});
}

void GasApp::windowDidMove() {
    if (_laedt) return;
    geometrieMerken();
    speichernBald();
}

void GasApp::fokusAufStand() {
    if (_eNeuStand == nullptr) return;
    _eNeuStand->setFocus(Qt::OtherFocusReason);
    _eNeuStand->deselect();
    _eNeuStand->end(false);
}

namespace {

// The view that shows what differs between two documents. A switch goes before the
// numbers, since turning the standing charge to per month also rewrites its amount; a
// change of the history alone has no field of its own, nor has a change of the offers,
// which the comparison window shows.
QWidget* zeigt_unterschied(const GasApp& app, const Stand& a, const Stand& b) {
    if (a.angebote != b.angebote) return nullptr;
    const auto gewaehlt = [](QRadioButton* x, QRadioButton* y) { return x->isChecked() ? x : y; };
    if (a.neu_stand != b.neu_stand) return app._eNeuStand;
    if (a.alt_stand != b.alt_stand) return app._eAltStand;
    if (a.neu_tag != b.neu_tag) return app._eNeuDatum;
    if (a.alt_tag != b.alt_tag) return app._eAltDatum;
    if (a.anbieter != b.anbieter) return app._eAnbieter;
    if (a.tarifname != b.tarifname) return app._eTarif;
    if (a.tarif.preise_brutto != b.tarif.preise_brutto)
        return gewaehlt(app._rbNetto, app._rbBrutto);
    if (a.tarif.grundpreis_monat != b.tarif.grundpreis_monat)
        return gewaehlt(app._rbJahr, app._rbMonat);
    if (a.tarif.kwh_runden != b.tarif.kwh_runden) return app._cbRunden;
    for (const Feld& f : app._felder)
        if (tarifwert(a.tarif, f.art) != tarifwert(b.tarif, f.art)) return f.feld;
    if (a.abschlag != b.abschlag) return app._eAbschlag;
    return app._eNeuStand;
}

} // namespace

Stand GasApp::stand() const {
    const Daten& d = daten();
    return {d._tarif,   d._abschlag, d._anbieter, d._tarifname, d._alt_stand,  d._neu_stand,
            d._alt_tag, d._neu_tag,  d._angebote, d._jahr_tag,  d._jahr_monat, d._zahlungen};
}

void GasApp::fokusAufAenderung(const Stand& vorher) {
    QWidget* ziel = zeigt_unterschied(*this, vorher, stand());
    if (ziel == nullptr) return;
    ziel->setFocus(Qt::OtherFocusReason);
    if (auto* feld = qobject_cast<QLineEdit*>(ziel)) {
        feld->deselect();
        feld->end(false);
    }
}

void GasApp::status(const std::string& text) {
    if (_lStatus != nullptr) _lStatus->setText(q(text));
}
