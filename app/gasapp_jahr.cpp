// The billing year's line in the saved-periods card.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <string>

#include "app/ansicht.h"
#include "app/gasapp.h"
#include "app/monatsfenster.h"
#include "i18n/i18n.h"
#include "session/jahr.h"

namespace {

QString html(const std::string& s) {
    return QString::fromStdString(s).toHtmlEscaped();
}

} // namespace

void GasApp::jahrFelderBauen(QGridLayout* gitter, int zeile, int s0, int s1, int s3, int s4) {
    const I18n& t = I18n::instance();
    _sbJahrTag = new QSpinBox;
    _sbJahrTag->setRange(1, 31);
    // Arrows send at once, typed digits when the field is left: one step per change.
    _sbJahrTag->setKeyboardTracking(false);
    _cbJahrMonat = new QComboBox;
    for (int m = 1; m <= 12; ++m)
        _cbJahrMonat->addItem(q(t.tr(("month." + std::to_string(m)).c_str())), m);
    _cbZahlungen = new QComboBox;
    for (const int n : {12, 11}) _cbZahlungen->addItem(QString::number(n), n);
    auto* lBeginn = label(t.tr("year.start"));
    auto* lZahlungen = label(t.tr("year.payments"));
    lBeginn->setBuddy(_sbJahrTag);
    lZahlungen->setBuddy(_cbZahlungen);
    _sbJahrTag->setAccessibleName(q(t.tr("year.start")));
    _cbJahrMonat->setAccessibleName(q(t.tr("year.start")));
    _cbZahlungen->setAccessibleName(q(t.tr("year.payments")));
    auto* beginn = new QHBoxLayout;
    beginn->setSpacing(6);
    beginn->addWidget(_sbJahrTag);
    beginn->addWidget(_cbJahrMonat);
    const auto zelle = Qt::AlignLeft | Qt::AlignBaseline;
    gitter->addWidget(lBeginn, zeile, s0, zelle);
    gitter->addLayout(beginn, zeile, s1, 1, 2, zelle);
    gitter->addWidget(lZahlungen, zeile, s3, zelle);
    gitter->addWidget(_cbZahlungen, zeile, s4, zelle);
    connect(_sbJahrTag, &QSpinBox::valueChanged, this, [this] { jahresbeginnGewaehlt(); });
    connect(_cbJahrMonat, &QComboBox::activated, this, [this] { jahresbeginnGewaehlt(); });
    connect(_cbZahlungen, &QComboBox::activated, this,
            [this] { zeigen(_sitzung.zahlungenGesetzt(_cbZahlungen->currentData().toInt())); });
}

void GasApp::jahresbeginnGewaehlt() {
    const int monat = _cbJahrMonat->currentData().toInt();
    // A day the month lacks becomes its last day in the same step.
    constexpr int kTage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int tag = std::min(_sbJahrTag->value(), kTage[monat - 1]);
    zeigen(_sitzung.jahresbeginnGesetzt(tag, monat));
}

void GasApp::jahrAktualisieren() {
    if (_sbJahrTag != nullptr) {
        const QSignalBlocker a(_sbJahrTag), b(_cbJahrMonat), c(_cbZahlungen);
        constexpr int kTage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        _sbJahrTag->setMaximum(kTage[daten()._jahr_monat - 1]);
        _sbJahrTag->setValue(daten()._jahr_tag);
        _cbJahrMonat->setCurrentIndex(daten()._jahr_monat - 1);
        _cbZahlungen->setCurrentIndex(daten()._zahlungen == 11 ? 1 : 0);
    }
    if (_monate) _monate->jahrZeigen();
    if (_lJahr == nullptr) return;
    const Jahrestexte t = jahres_texte(jahresbilanz(daten(), _sitzung.heute()));
    QString text = QStringLiteral("<b>%1</b>").arg(html(t.kopf));
    if (!t.stand.empty()) {
        // Colour and words both say it: green ahead, red behind.
        const QString farbe = t.im_plus ? QStringLiteral("#2e8b3e") : QStringLiteral("#c0392b");
        text += QStringLiteral(": %1  ·  <span style=\"color:%2\"><b>%3</b></span>")
                    .arg(html(t.stand), farbe, html(t.saldo));
    }
    if (!t.prognose.empty()) text += QStringLiteral("<br>") + html(t.prognose);
    if (!t.hinweis.empty()) text += QStringLiteral("<br><i>%1</i>").arg(html(t.hinweis));
    _lJahr->setText(text);
    _lJahr->setAccessibleName(QString::fromStdString(t.kopf + ": " + t.stand + "  ·  " + t.saldo +
                                                     ". " + t.prognose + " " + t.hinweis));
}
