// The billing year's line in the saved-periods card.
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ansicht.h"
#include "app/gasapp.h"
#include "app/jahrzeile.h"
#include "app/monatsfenster.h"
#include "i18n/i18n.h"
#include "session/jahr.h"

namespace {

constexpr int kFett = 1, kKursiv = 2, kNeueZeile = 4;
const QColor kImPlus(0x2e, 0x8b, 0x3e);
const QColor kImMinus(0xc0, 0x39, 0x2b);

// A run of the line. Blanks in a row show as one, as they always have in this line.
GasJahrZeile::Teil teil(const std::string& text, int art = 0, const QColor& farbe = {}) {
    GasJahrZeile::Teil t;
    for (const QChar c : q(text))
        if (c != u' ' || !t.text.endsWith(u' ')) t.text += c;
    t.fett = (art & kFett) != 0;
    t.kursiv = (art & kKursiv) != 0;
    t.neue_zeile = (art & kNeueZeile) != 0;
    t.farbe = farbe;
    return t;
}

} // namespace

void GasApp::jahrFelderBauen(QGridLayout* gitter, int zeile, int spalten) {
    const I18n& t = I18n::instance();
    // A list rather than a spin box: each choice is one step, typed digits pick a day.
    _sbJahrTag = new QComboBox;
    for (int tag = 1; tag <= 31; ++tag) _sbJahrTag->addItem(QString::number(tag), tag);
    _cbJahrMonat = new QComboBox;
    for (int m = 1; m <= 12; ++m)
        _cbJahrMonat->addItem(q(t.tr(("month." + std::to_string(m)).c_str())), m);
    _cbZahlungen = new QComboBox;
    for (const int n : {12, 11}) _cbZahlungen->addItem(QString::number(n), n);
    // Sized by their lists when first shown, never by the text chosen, so the card keeps its
    // width, also when a shorter month drops days from the list. (Sizing them on every change
    // of the list would also build each one's popup before the first frame.)
    auto* lBeginn = label(t.tr("year.start"));
    auto* lZahlungen = label(t.tr("year.payments"));
    lBeginn->setBuddy(_sbJahrTag);
    lZahlungen->setBuddy(_cbZahlungen);
    _sbJahrTag->setAccessibleName(q(t.tr("year.start")));
    _cbJahrMonat->setAccessibleName(q(t.tr("year.start")));
    _cbZahlungen->setAccessibleName(q(t.tr("year.payments")));
    // One row of its own across the grid, so it never moves the grid's columns.
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(6);
    reihe->addWidget(lBeginn);
    reihe->addWidget(_sbJahrTag);
    reihe->addWidget(_cbJahrMonat);
    reihe->addSpacing(16);
    reihe->addWidget(lZahlungen);
    reihe->addWidget(_cbZahlungen);
    reihe->addStretch(1);
    gitter->addLayout(reihe, zeile, 0, 1, spalten);
    connect(_sbJahrTag, &QComboBox::activated, this, [this] { jahresbeginnGewaehlt(); });
    connect(_cbJahrMonat, &QComboBox::activated, this, [this] { jahresbeginnGewaehlt(); });
    connect(_cbZahlungen, &QComboBox::activated, this,
            [this] { zeigen(_sitzung.zahlungenGesetzt(_cbZahlungen->currentData().toInt())); });
}

void GasApp::jahresbeginnGewaehlt() {
    const int monat = _cbJahrMonat->currentData().toInt();
    // A day the month lacks becomes its last day in the same step.
    constexpr int kTage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int tag = std::min(_sbJahrTag->currentData().toInt(), kTage[monat - 1]);
    zeigen(_sitzung.jahresbeginnGesetzt(tag, monat));
}

void GasApp::jahrBald() {
    if (_jahr == nullptr) {
        _jahr = new QTimer(this);
        _jahr->setSingleShot(true);
        connect(_jahr, &QTimer::timeout, this, [this] { jahrAktualisieren(); });
    }
    _jahr->start(kJahrMs);
}

void GasApp::jahrAktualisieren() {
    if (_jahr != nullptr) _jahr->stop();
    if (_sbJahrTag != nullptr) {
        const QSignalBlocker a(_sbJahrTag), b(_cbJahrMonat), c(_cbZahlungen);
        constexpr int kTage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The days the month has, so none that would fall back can be chosen.
        const int tage = kTage[daten()._jahr_monat - 1];
        while (_sbJahrTag->count() > tage) _sbJahrTag->removeItem(_sbJahrTag->count() - 1);
        while (_sbJahrTag->count() < tage)
            _sbJahrTag->addItem(QString::number(_sbJahrTag->count() + 1), _sbJahrTag->count() + 1);
        _sbJahrTag->setCurrentIndex(daten()._jahr_tag - 1);
        _cbJahrMonat->setCurrentIndex(daten()._jahr_monat - 1);
        _cbZahlungen->setCurrentIndex(daten()._zahlungen == 11 ? 1 : 0);
    }
    if (_monate) _monate->jahrZeigen();
    if (_lJahr == nullptr) return;
    const Jahrestexte t = jahres_texte(jahresbilanz(daten(), _sitzung.heute()));
    std::vector<GasJahrZeile::Teil> teile;
    teile.push_back(teil(t.kopf, kFett));
    if (!t.stand.empty()) {
        teile.push_back(teil(": " + t.stand + " · "));
        // Colour and words both say it: green ahead, red behind.
        teile.push_back(teil(t.saldo, kFett, t.im_plus ? kImPlus : kImMinus));
    }
    if (!t.prognose.empty()) teile.push_back(teil(t.prognose, kNeueZeile));
    if (!t.hinweis.empty()) teile.push_back(teil(t.hinweis, kNeueZeile | kKursiv));
    _lJahr->setzen(std::move(teile));
    _lJahr->setAccessibleName(QString::fromStdString(t.kopf + ": " + t.stand + "  ·  " + t.saldo +
                                                     ". " + t.prognose + " " + t.hinweis));
}
