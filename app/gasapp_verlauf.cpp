// The saved-periods card: the history by year, filter and total, adding and removing periods.
#include <QBoxLayout>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ansicht.h"
#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/jahrzeile.h"
#include "app/verlaufdelegat.h"
#include "app/verlaufliste.h"
#include "app/verlaufmodell.h"
#include "core/kalender.h"
#include "core/tarif.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/rechnung.h"

namespace {

// Catalogue button texts may mark a mnemonic with "_"; it is dropped, and a literal "&"
// must not become a Qt mnemonic either.
QString knopf_text(const char* schluessel) {
    std::string t = I18n::instance().tr(schluessel);
    t.erase(std::remove(t.begin(), t.end(), '_'), t.end());
    return q(t).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The counts that give every plural form of every catalogue language, with up to three
// digits.
std::vector<long> alle_pluralformen() {
    std::vector<long> n;
    for (long i = 1; i <= 25; ++i) n.push_back(i);
    for (long i = 100; i <= 111; ++i) n.push_back(i);
    return n;
}

// The widest of the texts in the label's font.
int breitester(const QLabel* l, const std::vector<std::string>& texte) {
    const QFontMetrics m(l->font());
    int breite = 0;
    for (const std::string& t : texte) breite = std::max(breite, m.horizontalAdvance(q(t)));
    return breite;
}

// The widest of the texts in the list's font or its bold, as the list measures them.
QString breitester_text(const GasVerlaufListe& liste, bool fett,
                        const std::vector<QString>& texte) {
    const GasVerlaufDelegat& d = *liste.delegat();
    QString breitester;
    int breite = -1;
    for (const QString& t : texte)
        if (const int b = d.textBreite(liste.font(), fett, t); b > breite)
            breitester = t, breite = b;
    return breitester;
}

// A row and a year header of the widest texts of the active language and currency:
// four-digit amounts and readings for a period, five digits for a year. The list is never
// narrower, so adding or removing a period keeps the width. The sample rows pair every length
// with either standing-charge unit, and a row's width grows with each of its lines, so the row
// of the widest line of each kind is the widest sample row: measured so, the start shapes each
// sample text once instead of every line of every row.
int muster_breite(const GasVerlaufListe& liste) {
    const GasVerlaufDelegat& d = *liste.delegat();
    const QFont& schrift = liste.font();
    const int von = gas::tag_aus(2088, 8, 28);
    Eintrag e;
    e.stand_bis = 9999.999;
    e.kwh = 99999;
    e.brutto = 9999.99;
    e.mit_tarif = true;
    e.tarif.arbeitspreis_ct = 99.99;
    e.tarif.grundpreis_jahr = 999.99 * 12;
    e.tarif.preise_brutto = true;
    std::vector<QString> zeitraum, betrag, detail, tarif;
    for (const bool monat : {false, true}) {
        e.tarif.grundpreis_monat = monat;
        for (const long tage : alle_pluralformen()) {
            e.von = von;
            e.bis = von + static_cast<int>(tage);
            GasVerlaufModell::Texte t = GasVerlaufModell::texte(e);
            zeitraum.push_back(std::move(t.zeitraum));
            betrag.push_back(std::move(t.betrag));
            detail.push_back(std::move(t.detail));
            tarif.push_back(std::move(t.tarif));
        }
    }
    // A payment may be typed at any time: the thumb counts.
    const GasVerlaufModell::Texte breiteste = {
        breitester_text(liste, false, zeitraum), breitester_text(liste, true, betrag),
        breitester_text(liste, false, detail), breitester_text(liste, false, tarif)};
    int breite = d.zeilenBreite(schrift, breiteste, true).mit;
    std::vector<QString> kurz;
    for (const long n : alle_pluralformen())
        if (n <= 99) kurz.push_back(GasVerlaufModell::kurz(n, 99999.99));
    return std::max(
        breite, d.kopfBreite(schrift, QStringLiteral("2088"), breitester_text(liste, false, kurz)));
}

} // namespace

QWidget* GasApp::verlaufKarte() {
    const I18n& i18n = I18n::instance();
    _bHinzu = new QPushButton(knopf_text("btn.add"));
    _bHinzu->setToolTip(q(i18n.tr("btn.add.tip")));
    connect(_bHinzu, &QPushButton::clicked, this, [this] { hinzufuegen(); });
    auto* monate = new QPushButton(knopf_text("monthly.button"));
    monate->setToolTip(q(i18n.tr("monthly.button.tip")));
    connect(monate, &QPushButton::clicked, this, [this] { monateOeffnen(); });

    // One model for the controller's life; each content build shows it in a new list.
    if (_mVerlauf == nullptr) _mVerlauf = new GasVerlaufModell(this);
    auto* liste = new GasVerlaufListe;
    liste->setAccessibleName(q(i18n.tr("card.periods")));
    liste->setModel(_mVerlauf);
    liste->setMindestBreite(muster_breite(*liste));
    connect(liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { auswahlGeaendert(); });
    connect(liste, &GasVerlaufListe::umgeschaltet, this,
            [this](int jahr, bool offen) { _jahr_offen[jahr] = offen; });
    connect(liste, &GasVerlaufListe::entfernenGewuenscht, this, [this] { entfernen(); });
    _lvVerlauf = liste;

    _cbJahr = new QComboBox;
    // On Linux a combo box is read by its current item and labels point to it; the
    // description says what the choice is for there.
    _cbJahr->setAccessibleName(q(i18n.tr("acc.total_year")));
    _cbJahr->setAccessibleDescription(q(i18n.tr("acc.total_year")));
    connect(_cbJahr, &QComboBox::activated, this, [this] { jahrGewaehlt(); });
    // The total is one line as wide as its longest text in this language: nothing saved,
    // or five-digit amounts with every plural form of the count.
    _lSumme = klein("");
    std::vector<std::string> summen = {i18n.tr("periods.empty")};
    for (const long n : alle_pluralformen())
        summen.push_back(i18n.trp("periods.total", n, {euro(99999.99), std::to_string(n)}));
    _lSumme->setMinimumWidth(breitester(_lSumme, summen));
    _bEntfernen = new QPushButton(knopf_text("btn.remove"));
    _bEntfernen->setEnabled(false);
    connect(_bEntfernen, &QPushButton::clicked, this, [this] { entfernen(); });

    auto* unten = new QHBoxLayout;
    unten->setSpacing(8);
    unten->addWidget(_cbJahr, 0, Qt::AlignVCenter);
    unten->addWidget(_lSumme, 1, Qt::AlignVCenter);
    unten->addWidget(_bEntfernen, 0, Qt::AlignVCenter);

    auto* stapel = new QVBoxLayout;
    stapel->setSpacing(8);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(8);
    knoepfe->addWidget(_bHinzu, 1);
    knoepfe->addWidget(monate);
    stapel->addLayout(knoepfe);
    stapel->addWidget(liste, 1);
    stapel->addLayout(unten);
    _lJahr = new GasJahrZeile;
    sekundaer(_lJahr);
    // Its text changes with every edit; the card's width must not.
    _lJahr->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Room for its longest form, so a changing text moves nothing else in the window.
    _lJahr->setMinimumHeight(_lJahr->fontMetrics().lineSpacing() * 5);
    _lJahr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stapel->addWidget(_lJahr);
    QWidget* inhalt = huelle(stapel);
    inhalt->setMinimumWidth(312);

    GasKarte* k = karte(i18n.tr("card.periods"), inhalt);
    // The card's frame ends in a spacer for cards shorter than their frame; this card's
    // content reaches down to the lower inset instead, the list taking the spare height.
    if (auto* rahmen = qobject_cast<QBoxLayout*>(k->layout())) {
        for (int i = rahmen->count() - 1; i >= 0; --i) {
            if (rahmen->itemAt(i)->spacerItem() != nullptr) {
                delete rahmen->takeAt(i);
                break;
            }
        }
        rahmen->setStretchFactor(inhalt, 1);
    }
    return k;
}

void GasApp::verlaufAnzeigen() {
    if (_mVerlauf == nullptr) return;
    _mVerlauf->setzen(daten()._verlauf, daten()._abschlag);
    verlaufGezeigt(true);
}

void GasApp::verlaufFolgen(const Verlaufsaenderung& aenderung) {
    if (_mVerlauf == nullptr) return;
    _mVerlauf->folgen(aenderung, daten()._verlauf, daten()._abschlag);
    // A payment changes only the thumbs: years, filter and total stay as they are.
    verlaufGezeigt(aenderung.art != Verlaufsaenderung::Art::abschlag);
}

void GasApp::verlaufGezeigt(bool jahre_und_summe) {
    jahreAufklappen();
    if (jahre_und_summe) {
        jahreFuellen();
        summeAktualisieren();
        monateAktualisieren();
        vergleichAktualisieren();
    }
    auswaehlen(-1); // every change forgets the choice
}

void GasApp::jahreAufklappen() {
    if (!_lvVerlauf || _mVerlauf == nullptr) return;
    // Open at first: the current year when it has periods, else the newest period's year.
    const Verlauf& verlauf = daten()._verlauf;
    const int jahr_heute = jahr_von(heute ? heute() : 0);
    int offen_standard = jahr_heute;
    if (!verlauf.empty() && !_mVerlauf->jahrIndex(jahr_heute).isValid())
        offen_standard = jahr_von(verlauf[0].bis);
    for (int r = 0; r < _mVerlauf->rowCount(); ++r) {
        const QModelIndex jahr = _mVerlauf->index(r, 0);
        const int j = _mVerlauf->jahr(jahr);
        const auto gemerkt = _jahr_offen.find(j);
        _lvVerlauf->jahrSetzen(jahr, gemerkt != _jahr_offen.end() ? gemerkt->second
                                                                  : j == offen_standard);
    }
    _lvVerlauf->breitePruefen();
}

void GasApp::auswaehlen(int k) {
    const QModelIndex periode = k >= 0 && _mVerlauf != nullptr
                                    ? _mVerlauf->periode(static_cast<std::size_t>(k))
                                    : QModelIndex();
    if (_lvVerlauf && _lvVerlauf->selectionModel() != nullptr) {
        QItemSelectionModel* auswahl = _lvVerlauf->selectionModel();
        if (!periode.isValid()) {
            auswahl->clearSelection();
        } else {
            auswahl->select(periode,
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // The focus follows only to a row the user can see.
            if (_lvVerlauf->isExpanded(periode.parent()))
                auswahl->setCurrentIndex(periode, QItemSelectionModel::NoUpdate);
        }
    }
    _ausgewaehlt = periode.isValid() ? k : -1;
    if (_bEntfernen != nullptr) _bEntfernen->setEnabled(_ausgewaehlt >= 0);
}

void GasApp::auswahlGeaendert() {
    int k = -1;
    if (_lvVerlauf && _mVerlauf != nullptr)
        for (const QModelIndex& i : _lvVerlauf->selectionModel()->selectedRows())
            k = _mVerlauf->eintrag(i);
    _ausgewaehlt = k;
    if (_bEntfernen != nullptr) _bEntfernen->setEnabled(k >= 0);
}

void GasApp::jahreFuellen() {
    if (_cbJahr == nullptr || _mVerlauf == nullptr) return;
    // The model groups the periods by end year already.
    std::vector<int> jahre;
    for (int r = 0; r < _mVerlauf->rowCount(); ++r)
        jahre.push_back(_mVerlauf->jahr(_mVerlauf->index(r, 0)));
    std::sort(jahre.begin(), jahre.end(), std::greater<>());
    jahre.erase(std::unique(jahre.begin(), jahre.end()), jahre.end());

    const auto da = [&](int j) {
        return std::binary_search(jahre.begin(), jahre.end(), j, std::greater<>());
    };
    if (_summe_jahr < 0 || (_summe_jahr > 0 && !da(_summe_jahr))) {
        const int jahr_heute = jahr_von(heute ? heute() : 0);
        _summe_jahr = da(jahr_heute) ? jahr_heute : 0;
    }

    const QSignalBlocker still(_cbJahr);
    // Refilled only when the years changed: with a century of history the items cost
    // more than the rest of a keystroke's rebuild.
    bool gleich = _cbJahr->count() == static_cast<int>(jahre.size()) + 1;
    for (std::size_t i = 0; gleich && i < jahre.size(); ++i)
        gleich = _cbJahr->itemData(static_cast<int>(i) + 1).toInt() == jahre[i];
    if (!gleich) {
        _cbJahr->clear();
        _cbJahr->addItem(q(I18n::instance().tr("periods.all")), 0);
        for (const int j : jahre) _cbJahr->addItem(QString::number(j), j);
    }
    _cbJahr->setCurrentIndex(std::max(0, _cbJahr->findData(_summe_jahr)));
    _cbJahr->setEnabled(!jahre.empty());
}

void GasApp::jahrGewaehlt() {
    _summe_jahr = _cbJahr->currentData().toInt();
    summeAktualisieren();
}

void GasApp::summeAktualisieren() {
    if (_lSumme == nullptr || _mVerlauf == nullptr) return;
    const I18n& i18n = I18n::instance();
    if (daten()._verlauf.empty()) {
        _lSumme->setText(q(i18n.tr("periods.empty")));
        return;
    }
    const Summe s = summe(daten()._verlauf, _summe_jahr);
    _lSumme->setText(q(i18n.trp("periods.total", s.anzahl,
                                {euro(gas::cent(s.brutto)), std::to_string(s.anzahl)})));
}

void GasApp::hinzufuegen() {
    zeigen(_sitzung.hinzufuegen());
}

void GasApp::entfernen() {
    const int i = _ausgewaehlt;
    const Verlauf& verlauf = daten()._verlauf;
    if (i < 0 || i >= static_cast<int>(verlauf.size())) return;
    const int von = verlauf[i].von;
    const int bis = verlauf[i].bis;
    const std::string text = zeitraum_kurz(von, bis);

    auto* frage = new QMessageBox(_win);
    frage->setIcon(QMessageBox::Warning);
    frage->setTextFormat(Qt::PlainText);
    frage->setText(q(I18n::instance().trf("dlg.remove_q", {text})));
    QPushButton* ja = frage->addButton(knopf_text("btn.remove_m"), QMessageBox::AcceptRole);
    QPushButton* nein = frage->addButton(knopf_text("btn.cancel"), QMessageBox::RejectRole);
    frage->setDefaultButton(ja);
    frage->setEscapeButton(nein);
    frage->setWindowModality(Qt::WindowModal);
    // The event loop keeps running while the question is open, so undo or redo may
    // change the history meanwhile. The answer therefore removes the period by its dates,
    // and nothing when it is gone, rather than whatever now stands at i.
    connect(frage, &QMessageBox::finished, this, [this, frage, ja, von, bis] {
        const bool bestaetigt = frage->clickedButton() == ja;
        frage->deleteLater();
        if (bestaetigt) zeigen(_sitzung.entfernen(von, bis));
    });
    frage->open();
}
