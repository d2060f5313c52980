// The saved-periods card: the history by year, filter and total, adding and removing periods.
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ansicht.h"
#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/verlauf_ansichten.h"
#include "core/kalender.h"
#include "core/tarif.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/rechnung.h"

namespace {

constexpr int kZeilenRand = 6; // between a section's rows and the list's sides

// Catalogue button texts may mark a mnemonic with "_"; it is dropped, and a literal "&"
// must not become a Qt mnemonic either.
QString knopf_text(const char* schluessel) {
    std::string t = I18n::instance().tr(schluessel);
    t.erase(std::remove(t.begin(), t.end(), '_'), t.end());
    return q(t).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The list never sets the card's height: it asks for its minimum and takes whatever
// the left column leaves. It is as wide as its rows, and at least as wide as a row and a
// year header of the widest texts, so adding or removing a period keeps the width.
class GasListe : public QScrollArea {
  public:
    int muster = 0; // the width of the widest sample row or header

    QSize sizeHint() const override {
        const int rand = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
        const int breite = widget() != nullptr ? widget()->sizeHint().width() : 0;
        return {std::max(breite, muster) + rand, minimumHeight()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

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

// Gross prices of a tariff as the row and its tooltip show them.
struct Preise {
    double arbeit = 0; // display unit per kWh (minor units when the currency has them)
    double grund = 0;  // per month or per year, as the tariff counts it
};

Preise brutto_preise(const gas::Tarif& t, const gas::Waehrung& w) {
    Preise p;
    p.arbeit = gas::preis_anzeige(w, gas::arbeitspreis_brutto_ct(t));
    p.grund = gas::grundpreis_brutto_jahr(t) / (t.grundpreis_monat ? 12 : 1);
    return p;
}

std::string tarif_zeile(const Eintrag& e) {
    const I18n& i18n = I18n::instance();
    if (!e.mit_tarif) return i18n.tr("entry.no_tariff");
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const Preise p = brutto_preise(e.tarif, w);
    const std::string text = i18n.trf(
        "entry.tariff_short",
        {zahl(p.arbeit, *w.untereinheit != '\0' ? 2 : 4), i18n.tr("kind.gross"), zahl(p.grund, 2),
         i18n.tr(e.tarif.grundpreis_monat ? "unit.eur_month" : "unit.eur_year")});
    return gas::geld_einsetzen(text, w);
}

std::string tarif_tipp(const Eintrag& e) {
    const I18n& i18n = I18n::instance();
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    const Preise p = brutto_preise(e.tarif, w);
    const std::string brutto = i18n.tr("kind.gross");
    std::string tipp;
    if (!e.anbieter.empty() || !e.tarifname.empty()) {
        tipp = e.anbieter;
        if (!e.anbieter.empty() && !e.tarifname.empty()) tipp += " · ";
        tipp += e.tarifname + "\n";
    }
    // The row always shows gross prices, whatever the stored switch says.
    const std::string einheit = gas::geld_einsetzen(
        i18n.trf(e.tarif.grundpreis_monat ? "unit.eur_month_kind" : "unit.eur_year_kind", {brutto}),
        w);
    tipp += gas::geld_einsetzen(
        i18n.trf("tip.energy", {zahl(p.arbeit, *w.untereinheit != '\0' ? 4 : 6), brutto}), w);
    tipp += "\n" + i18n.trf("tip.base", {zahl(p.grund, 2), einheit});
    tipp += "\n" + i18n.trf("tip.vat", {zahl(e.tarif.ust_prozent, 1)});
    tipp += "\n" +
            i18n.trf("tip.calorific", {zahl(e.tarif.brennwert, 3), zahl(e.tarif.zustandszahl, 4)});
    return tipp;
}

// One year section: the header and, once opened, the rows. The rows are built the first
// time the year opens, so a long history of closed years costs only its headers. Header
// and rows sit straight in the list's stack; the header carries the section's insets.
struct Abschnitt {
    QPointer<GasApp> app;
    QVBoxLayout* stapel = nullptr;
    GasJahrKopf* kopf = nullptr;
    QWidget* zeilen = nullptr;
    std::size_t anfang = 0; // [anfang, ende) in _verlauf
    std::size_t ende = 0;

    void umschalten(bool offen) {
        if (!app) return;
        const bool drin = zeilen != nullptr && !zeilen->isHidden();
        if (offen && !drin) {
            if (zeilen == nullptr) zeilen_bauen();
            zeilen->show();
        } else if (!offen && drin) {
            zeilen->hide();
        }
        kopf->setOffen(offen);
        app->_jahr_offen[kopf->jahr()] = offen;
        if (app->_svVerlauf) app->_svVerlauf->updateGeometry(); // the rows may be wider
    }

    void zeilen_bauen() {
        zeilen = new QWidget;
        auto* liste = new QVBoxLayout(zeilen);
        liste->setContentsMargins(kZeilenRand, 0, kZeilenRand, 0);
        liste->setSpacing(0);
        const std::size_t bis = std::min(ende, app->daten()._verlauf.size());
        for (std::size_t i = anfang; i < bis; ++i)
            liste->addWidget(app->verlaufZeile(app->daten()._verlauf[i], static_cast<int>(i)));
        stapel->insertWidget(stapel->indexOf(kopf) + 1, zeilen);
    }
};

// A row and a year header of the widest texts of the active language and currency:
// four-digit amounts and readings for a period, five digits for a year.
int muster_breite() {
    const I18n& i18n = I18n::instance();
    const int von = gas::tag_aus(2088, 8, 28);
    Eintrag e;
    e.stand_bis = 9999.999;
    e.kwh = 99999;
    e.brutto = 9999.99;
    e.mit_tarif = true;
    e.tarif.arbeitspreis_ct = 99.99;
    e.tarif.grundpreis_jahr = 999.99 * 12;
    e.tarif.preise_brutto = true;
    int breite = 0;
    for (const bool monat : {false, true}) {
        e.tarif.grundpreis_monat = monat;
        for (const long tage : alle_pluralformen()) {
            e.von = von;
            e.bis = von + static_cast<int>(tage);
            GasZeile zeile(q(zeitraum_text(e.von, e.bis)), q(euro(e.brutto)),
                           q(i18n.trf("entry.detail", {zahl(e.stand_bis, 3), zahl(e.kwh, 0)})),
                           q(tarif_zeile(e)));
            zeile.setDaumen(true, {}); // a payment may be typed at any time
            breite = std::max(breite, zeile.sizeHint().width() + 2 * kZeilenRand);
        }
    }
    for (const long n : alle_pluralformen()) {
        if (n > 99) continue;
        const GasJahrKopf kopf(
            2088, q(i18n.trp("periods.year_head", n, {std::to_string(n), euro(99999.99)})));
        breite = std::max(breite, kopf.sizeHint().width());
    }
    return breite;
}

void abschnitt_bauen(GasApp& app, int jahr, std::size_t anfang, std::size_t ende, bool offen) {
    double summe = 0;
    for (std::size_t i = anfang; i < ende; ++i) summe += app.daten()._verlauf[i].brutto;
    const long n = static_cast<long>(ende - anfang);
    auto* kopf =
        new GasJahrKopf(jahr, q(I18n::instance().trp("periods.year_head", n,
                                                     {std::to_string(n), euro(gas::cent(summe))})));
    app._boxVerlauf->addWidget(kopf);

    auto a = std::make_shared<Abschnitt>();
    a->app = &app;
    a->stapel = app._boxVerlauf;
    a->kopf = kopf;
    a->anfang = anfang;
    a->ende = ende;
    kopf->klick = [a] { a->umschalten(!a->kopf->offen()); };
    kopf->setOffen(offen);
    if (offen) a->zeilen_bauen();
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

    auto* liste = new GasListe;
    liste->setWidgetResizable(true);
    liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste->setFrameShape(QFrame::StyledPanel);
    liste->setFrameShadow(QFrame::Sunken);
    liste->setMinimumHeight(120);
    liste->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    liste->viewport()->setAutoFillBackground(false);
    liste->setAccessibleName(q(i18n.tr("card.periods"))); // the list takes the focus
    liste->muster = muster_breite();
    auto* dokument = new QWidget;
    auto* dok_stapel = new QVBoxLayout(dokument);
    dok_stapel->setContentsMargins(0, 0, 0, 0);
    dok_stapel->setSpacing(0);
    dok_stapel->addStretch(1); // the sections start at the top; verlaufAnzeigen fills in
    liste->setWidget(dokument);
    dokument->setAutoFillBackground(false); // setWidget turned it on
    _svVerlauf = liste;
    _listeVerlauf = nullptr;
    _boxVerlauf = nullptr;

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
    _lJahr = umbruch("", 0);
    _lJahr->setTextFormat(Qt::RichText);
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
    _zeilen.clear();
    _ausgewaehlt = -1;
    if (!_svVerlauf) return;

    const Verlauf& verlauf = daten()._verlauf;
    const int jahr_heute = jahr_von(heute ? heute() : 0);
    int offen_standard = jahr_heute;
    if (!verlauf.empty() && std::none_of(verlauf.begin(), verlauf.end(), [&](const Eintrag& e) {
            return jahr_von(e.bis) == jahr_heute;
        }))
        offen_standard = jahr_von(verlauf[0].bis);

    auto* neu = new QWidget;
    _boxVerlauf = new QVBoxLayout(neu);
    _boxVerlauf->setContentsMargins(0, 0, 0, 6);
    _boxVerlauf->setSpacing(2);
    const std::size_t n = verlauf.size();
    for (std::size_t anfang = 0; anfang < n;) {
        const int jahr = jahr_von(verlauf[anfang].bis);
        std::size_t ende = anfang + 1;
        while (ende < n && jahr_von(verlauf[ende].bis) == jahr) ++ende;
        const auto gemerkt = _jahr_offen.find(jahr);
        const bool offen = gemerkt != _jahr_offen.end() ? gemerkt->second : jahr == offen_standard;
        abschnitt_bauen(*this, jahr, anfang, ende, offen);
        anfang = ende;
    }

    // The old sections go at once, so the rows they held never outlive _zeilen.
    delete _listeVerlauf.data();
    auto* dok_stapel = static_cast<QVBoxLayout*>(_svVerlauf->widget()->layout());
    dok_stapel->insertWidget(0, neu);
    neu->show();
    _listeVerlauf = neu;
    _svVerlauf->updateGeometry();

    jahreFuellen();
    summeAktualisieren();
    _bEntfernen->setEnabled(false);
    monateAktualisieren();
    vergleichAktualisieren();
}

GasZeile* GasApp::verlaufZeile(const Eintrag& e, int idx) {
    const I18n& i18n = I18n::instance();
    auto* z = new GasZeile(
        q(zeitraum_text(e.von, e.bis)), q(euro(e.brutto)),
        q(i18n.trf("entry.detail", {zahl(e.stand_bis - e.stand_von, 3), zahl(e.kwh, 0)})),
        q(tarif_zeile(e)));
    z->idx = idx;
    z->setGewaehlt(idx == _ausgewaehlt); // a year opened after a click shows the choice
    const Abschlagspruefung p = abschlag_pruefen(e, daten()._abschlag);
    if (p.geprueft)
        z->setDaumen(p.deckt, q(i18n.trf(p.deckt ? "tip.advance_ok" : "tip.advance_low",
                                         {euro(p.zahlung), euro(gas::cent(p.monat))})));
    if (e.mit_tarif) z->setToolTip(q(tarif_tipp(e)));
    z->klick = [app = QPointer<GasApp>(this)](int k) {
        if (app) app->auswaehlen(k);
    };
    _zeilen.push_back(z);
    return z;
}

void GasApp::auswaehlen(int k) {
    _ausgewaehlt = k;
    for (GasZeile* z : _zeilen) z->setGewaehlt(z->idx == k);
    if (_bEntfernen != nullptr) _bEntfernen->setEnabled(k >= 0);
}

void GasApp::jahreFuellen() {
    if (_cbJahr == nullptr) return;
    std::vector<int> jahre;
    for (const Eintrag& e : daten()._verlauf) {
        const int j = jahr_von(e.bis);
        if (jahre.empty() || jahre.back() != j) jahre.push_back(j);
    }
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
    if (_lSumme == nullptr) return;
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
