// The window "Consumption by month": choices, totals, the chart, the table and the export.
#include "app/monatsfenster.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/ansicht.h"
#include "app/ausfuhrdialog.h"
#include "app/jahrbalken.h"
#include "app/monatsdiagramm.h"
#include "app/utf8.h"
#include "core/kalender.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/datei.h"

namespace {

// Shows a year of consumption as totals, chart and table, and writes the chart as a picture or the
// months as CSV. aktualisieren fetches the periods from quelle_, computes bilanz_ and refills the
// choices; anzeigen then fills the widgets from bilanz_ for the chosen year and quantity. A new
// year or quantity needs only anzeigen, while a new split goes through aktualisieren because the
// breakdown itself changes. The flag baut_ silences the choice handlers during refilling. Chart
// and table mark the same month through two connections that rely on table rows 0 to 11 being the
// months.
const char* const kStrich = "—";

// The table's columns. Prefixed, as the window's own names for the quantities are the same words.
enum Spalte { sMonat, sTage, sM3, sKwh, sArbeit, sGrund, sNetto, sUst, sBrutto, sProTag, kSpalten };

QString text(const char* schluessel) {
    return q(I18n::instance().tr(schluessel));
}

// Button texts may mark a mnemonic with "_"; buttons here show none.
QString knopf(const char* schluessel) {
    // The underscore goes first, then each & is doubled, because Qt reads a single & in a button
    // text as a mnemonic mark and would not show it.
    return text(schluessel).remove(u'_').replace(u'&', QStringLiteral("&&"));
}

bool hat_werte(const gas::Monatswerte& m) {
    // Any non-zero amount counts, also a negative one, so a month in which the meter went back
    // still has a value. The year list, the bars, the comparison and the dashes in the table all
    // use this test.
    return m.tage > 0 || m.wh != 0 || m.liter != 0 || m.brutto_ct() != 0;
}

double menge(const gas::Monatswerte& m, int groesse) {
    // The cases must match those in menge_text, or a number would appear with the wrong unit. Both
    // treat any other value as kWh.
    switch (groesse) {
    case GasMonatsFenster::m3:
        return m.m3();
    case GasMonatsFenster::brutto:
        return m.brutto();
    default:
        return m.kwh();
    }
}

std::string menge_text(double x, int groesse) {
    switch (groesse) {
    case GasMonatsFenster::m3:
        return zahl(x, 1) + " m³";
    case GasMonatsFenster::brutto:
        return euro(x);
    default:
        return zahl(x, 0) + " kWh";
    }
}

std::string monat_jahr(int monat, int jahr) {
    const I18n& i18n = I18n::instance();
    // Months count from 1 here, as in the text keys: month 3 reads "month.3". Arrays in this
    // window count from 0, so callers must convert.
    const std::string name = i18n.tr(("month." + std::to_string(monat)).c_str());
    return i18n.trf("cal.month_year", {name, std::to_string(jahr)});
}

std::string abgedeckt(const gas::Monatswerte& m) {
    return I18n::instance().trp("monthly.covered", m.kalendertage,
                                {std::to_string(m.tage), std::to_string(m.kalendertage)});
}

// The twelve months of a year from the breakdown; a month outside it has no values.
std::array<gas::Monatswerte, 12> jahr_monate(const gas::Monatsbilanz& b, int jahr) {
    // Value-initialised, so a month that is not filled from the breakdown has zero amounts and
    // hat_werte is false for it.
    std::array<gas::Monatswerte, 12> a{};
    for (int i = 0; i < 12; ++i) {
        if (const gas::Monatswerte* m = b.monat(jahr, i + 1)) {
            a[static_cast<std::size_t>(i)] = *m;
        } else {
            // An absent month still needs its year and number for the "no data" text and its
            // calendar days for the coverage note.
            a[static_cast<std::size_t>(i)].jahr = jahr;
            a[static_cast<std::size_t>(i)].monat = i + 1;
            a[static_cast<std::size_t>(i)].kalendertage = gas::tage_im_monat(jahr, i + 1);
        }
    }
    return a;
}

} // namespace

// The table: one row per month of the chosen year and the year's total below. The texts are
// written when the window shows a year, so the view and a screen reader read the same.
class GasMonatsModell : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Zeile {
        std::array<QString, kSpalten> texte;
        QString tage_tipp;
        bool summe = false;
    };

    void setZeilen(std::vector<Zeile> zeilen) {
        // A reset makes the view drop its current row, which is why anzeigen remembers the row
        // before calling this and sets it again afterwards.
        beginResetModel();
        zeilen_ = std::move(zeilen);
        endResetModel();
    }
    void setKoepfe(std::array<QString, kSpalten> koepfe) {
        koepfe_ = std::move(koepfe);
        emit headerDataChanged(Qt::Horizontal, 0, kSpalten - 1);
    }

    int rowCount(const QModelIndex& eltern = {}) const override {
        // A valid parent means a cell, and cells of a flat table have no children.
        return eltern.isValid() ? 0 : static_cast<int>(zeilen_.size());
    }
    int columnCount(const QModelIndex& eltern = {}) const override {
        return eltern.isValid() ? 0 : kSpalten;
    }

    QVariant data(const QModelIndex& i, int rolle) const override {
        if (!i.isValid() || i.row() >= rowCount()) return {};
        const Zeile& z = zeilen_[static_cast<std::size_t>(i.row())];
        switch (rolle) {
        case Qt::DisplayRole:
            return z.texte[static_cast<std::size_t>(i.column())];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(i.column() == sMonat ? Qt::AlignLeft | Qt::AlignVCenter
                                                            : Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            // The coverage text belongs to the days column alone; other columns return an empty
            // variant and so show no tooltip.
            return i.column() == sTage ? QVariant(z.tage_tipp) : QVariant();
        case Qt::FontRole:
            if (z.summe) return fett();
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int nr, Qt::Orientation richtung, int rolle) const override {
        if (richtung != Qt::Horizontal || nr < 0 || nr >= kSpalten) return {};
        if (rolle == Qt::DisplayRole) return koepfe_[static_cast<std::size_t>(nr)];
        if (rolle == Qt::TextAlignmentRole)
            return QVariant::fromValue(nr == sMonat ? Qt::AlignLeft | Qt::AlignVCenter
                                                    : Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

  private:
    std::vector<Zeile> zeilen_;
    std::array<QString, kSpalten> koepfe_;
};

GasMonatsFenster::GasMonatsFenster(Quelle quelle, gas::Aufteilung aufteilung, QWidget* eltern)
    : QDialog(eltern), quelle_(std::move(quelle)), aufteilung_(aufteilung) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    // The widgets are created without a parent. Adding them to layouts that end up in this window
    // makes it, or a page inside it, their owner.
    _cbJahr = new QComboBox;
    _cbGroesse = new QComboBox;
    _cbAufteilung = new QComboBox;
    _bExport = new QPushButton;
    lJahr_ = new QLabel;
    lGroesse_ = new QLabel;
    lAufteilung_ = new QLabel;
    // Each label names its choice for a screen reader; the texts are set in aktualisieren.
    lJahr_->setBuddy(_cbJahr);
    lGroesse_->setBuddy(_cbGroesse);
    lAufteilung_->setBuddy(_cbAufteilung);

    auto* wahl = new QHBoxLayout;
    wahl->setSpacing(6);
    for (auto [l, c] : {std::pair{lJahr_, _cbJahr}, std::pair{lGroesse_, _cbGroesse},
                        std::pair{lAufteilung_, _cbAufteilung}}) {
        wahl->addWidget(l);
        wahl->addWidget(c);
        wahl->addSpacing(10);
    }
    wahl->addStretch(1);
    wahl->addWidget(_bExport);
    _bCsv = new QPushButton;
    wahl->addWidget(_bCsv);

    _lSumme = label("");
    _lSumme->setFont(fett(15));
    _lVergleich = klein("");
    _lHinweis = umbruch("", 0);

    _diagramm = new GasMonatsDiagramm;
    modell_ = new GasMonatsModell(this);
    _tabelle = new QTableView;
    _tabelle->setModel(modell_);
    _tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    _tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    _tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tabelle->setTabKeyNavigation(false); // Tab leaves the table, the arrows move in it
    _tabelle->verticalHeader()->hide();
    _tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A window wider than the numbers gives the room to the month names.
    _tabelle->horizontalHeader()->setSectionResizeMode(sMonat, QHeaderView::Stretch);
    _tabelle->horizontalHeader()->setStretchLastSection(false);
    _tabelle->setWordWrap(false);
    _tabelle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The table's row follows the month chosen with the keys or a click in the chart, not the
    // pointer passing over it; a row chosen in the table marks its month.
    connect(_diagramm, &GasMonatsDiagramm::markiertGeaendert, this, [this](int monat) {
        // A cleared mark leaves the table's row as it is. The focus test filters out hovering, and
        // the row test stops the exchange once both sides agree.
        if (monat < 0 || !_diagramm->hasFocus() || _tabelle->currentIndex().row() == monat) return;
        _tabelle->setCurrentIndex(modell_->index(monat, 0));
    });
    connect(_tabelle->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& jetzt) {
                // Row 12 is the year's total and has no month in the chart, so choosing it leaves
                // the mark unchanged. When the chart already marks this month, setMarkiert returns
                // at once.
                if (jetzt.isValid() && jetzt.row() < 12) _diagramm->setMarkiert(jetzt.row());
            });

    auto* ansicht = new QWidget;
    auto* ansicht_stapel = new QVBoxLayout(ansicht);
    ansicht_stapel->setContentsMargins(0, 0, 0, 0);
    ansicht_stapel->setSpacing(8);
    // Spare height is shared 3 to 2 between chart and table.
    ansicht_stapel->addWidget(_diagramm, 3);
    ansicht_stapel->addWidget(_tabelle, 2);

    _lLeer = label("");
    _lLeer->setFont(fett(15));
    _lLeer->setAlignment(Qt::AlignCenter);
    _lLeer->setWordWrap(true);
    _lLeerWie = umbruch("", 0);
    _lLeerWie->setAlignment(Qt::AlignCenter);
    auto* leer = new QWidget;
    auto* leer_stapel = new QVBoxLayout(leer);
    leer_stapel->addStretch(1);
    leer_stapel->addWidget(_lLeer);
    leer_stapel->addWidget(_lLeerWie);
    leer_stapel->addStretch(1);

    _stapel = new QStackedWidget;
    // The order fixes the page numbers used by anzeigen: 0 is chart and table, 1 the explanation
    // for too little data.
    _stapel->addWidget(ansicht);
    _stapel->addWidget(leer);

    _lMeldung = umbruch("", 0);
    bSchliessen_ = new QPushButton;
    connect(bSchliessen_, &QPushButton::clicked, this, &QDialog::close);
    auto* unten = new QHBoxLayout;
    unten->addWidget(_lMeldung, 1);
    unten->addWidget(bSchliessen_);

    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(16, 14, 16, 12);
    stapel->setSpacing(8);
    stapel->addLayout(wahl);
    stapel->addWidget(_lSumme);
    stapel->addWidget(_lVergleich);
    stapel->addWidget(_lHinweis);
    stapel->addWidget(_stapel, 1);
    _lJahrTitel = label("");
    _lJahrTitel->setFont(fett(13));
    _lJahrText = umbruch("", 0);
    _jahrBalken = new GasJahrBalken;
    stapel->addWidget(_lJahrTitel);
    stapel->addWidget(_lJahrText);
    stapel->addWidget(_jahrBalken);
    stapel->addLayout(unten);

    // Refilling a combo box changes its current index and emits the signal. Without the flag,
    // anzeigen would run in the middle of aktualisieren with half-filled choices.
    const auto gewaehlt = [this] {
        if (!baut_) anzeigen();
    };
    connect(_cbJahr, &QComboBox::currentIndexChanged, this, gewaehlt);
    connect(_cbGroesse, &QComboBox::currentIndexChanged, this, gewaehlt);
    connect(_cbAufteilung, &QComboBox::currentIndexChanged, this, [this] {
        if (baut_) return;
        // The new split must be stored before aktualisieren runs, as that computes the breakdown
        // with it and sets the combo box from it.
        aufteilung_ = static_cast<gas::Aufteilung>(_cbAufteilung->currentData().toInt());
        if (aufteilungGewaehlt) aufteilungGewaehlt(aufteilung_);
        aktualisieren();
    });
    connect(_bExport, &QPushButton::clicked, this, [this] { exportFragen(); });
    connect(_bCsv, &QPushButton::clicked, this, [this] { tabelleExportieren(); });

    // Comes last because it sets texts on the widgets and fills the choices, so all of them have
    // to exist by now.
    aktualisieren();
}

GasMonatsFenster::~GasMonatsFenster() = default;

void GasMonatsFenster::jahrZeigen() {
    // Without a source for the yearly balance, its title, text and bar are hidden and nothing is
    // computed.
    const bool da = static_cast<bool>(jahrQuelle);
    for (QWidget* w : std::initializer_list<QWidget*>{_lJahrTitel, _lJahrText, _jahrBalken})
        w->setVisible(da);
    if (!da) return;
    const Jahresbilanz b = jahrQuelle();
    const Jahrestexte t = jahres_texte(b);
    _lJahrTitel->setText(text("year.title"));
    // Colour and words both say it, as in the saved-periods card; used and paid in the
    // bars' colours, so the text is the chart's legend.
    const auto html = [](const std::string& x) {
        // The texts are placed in rich text, so characters such as < and & must be escaped or they
        // would be read as markup.
        return QString::fromStdString(x).toHtmlEscaped();
    };
    const auto farbig = [&](const std::string& x, const QColor& c) {
        // Passing both values to one arg call replaces them in a single pass, so a "%1" inside the
        // text itself is not replaced again.
        return QStringLiteral("<span style=\"color:%1\"><b>%2</b></span>").arg(c.name(), html(x));
    };
    QString zeilen = html(t.kopf);
    // The same statement without markup is built alongside, for the bar's accessible description.
    std::string klartext = t.kopf;
    // With no standing, the heading stands alone, without the colon and the coloured amounts.
    if (!t.stand.empty()) {
        zeilen += QStringLiteral(": ") + farbig(t.verbraucht, GasJahrBalken::farbeVerbraucht()) +
                  QStringLiteral("  ·  ") + farbig(t.gezahlt, GasJahrBalken::farbeGezahlt()) +
                  QStringLiteral("  ·  ") +
                  farbig(t.saldo, t.im_plus ? QColor(46, 139, 62) : QColor(192, 57, 43));
        klartext += ": " + t.stand + "  ·  " + t.saldo;
    }
    for (const std::string* z : {&t.prognose, &t.hinweis}) {
        // Forecast and note are optional; skipping empty ones avoids blank lines in both versions
        // of the text.
        if (z->empty()) continue;
        zeilen += QStringLiteral("<br>") + html(*z);
        klartext += "\n" + *z;
    }
    _lJahrText->setTextFormat(Qt::RichText);
    _lJahrText->setText(zeilen);
    _jahrBalken->setBilanz(b);
    _jahrBalken->setAccessibleName(text("year.title"));
    _jahrBalken->setAccessibleDescription(QString::fromStdString(klartext));
}

void GasMonatsFenster::aktualisieren() {
    const I18n& i18n = I18n::instance();
    // Without a source the list is empty, which leads anzeigen to the page for too little data.
    const std::vector<gas::Periode> perioden = quelle_ ? quelle_() : std::vector<gas::Periode>{};
    // Kept because anzeigen needs the number of saved periods, and it also runs on its own after a
    // choice.
    gespeichert_ = perioden.size();
    bilanz_ = gas::monatsbilanz(perioden, aufteilung_);

    jahrZeigen();
    // From here until the flag is reset, changes to the combo boxes come from the code and not
    // from the user.
    baut_ = true;
    setWindowTitle(text("monthly.title"));
    lJahr_->setText(text("monthly.year"));
    lGroesse_->setText(text("monthly.quantity"));
    lAufteilung_->setText(text("monthly.split"));
    bSchliessen_->setText(knopf("btn.close"));
    _bExport->setText(knopf("monthly.export"));
    _bCsv->setText(knopf("monthly.export_csv"));

    // The years with values, the latest first; the choice stays when the year is still there.
    const int jahr_vorher = _cbJahr->currentData().isValid() ? _cbJahr->currentData().toInt() : 0;
    _cbJahr->clear();
    for (auto j = bilanz_.jahre.rbegin(); j != bilanz_.jahre.rend(); ++j)
        if (hat_werte(*j)) _cbJahr->addItem(QString::number(j->jahr), j->jahr);
    // findData gives -1 for a year that is gone, and the maximum turns that into 0, the latest
    // year. With 2024, 2023 and 2022 listed and 2023 chosen before, the index is 1.
    _cbJahr->setCurrentIndex(std::max(0, _cbJahr->findData(jahr_vorher)));

    // The quantity is kept by its position in the box, so the three items must be added in the
    // same order on each refill.
    const int groesse = _cbGroesse->count() > 0 ? _cbGroesse->currentIndex() : kwh;
    _cbGroesse->clear();
    const gas::Waehrung& w = gas::waehrung(g_waehrung);
    _cbGroesse->addItem(text("monthly.qty.kwh"), kwh);
    _cbGroesse->addItem(text("monthly.qty.m3"), m3);
    // The text contains the currency, so this entry is built anew from the currency set at the
    // moment.
    _cbGroesse->addItem(q(gas::geld_einsetzen(i18n.tr("monthly.qty.gross"), w)), brutto);
    _cbGroesse->setCurrentIndex(groesse);

    _cbAufteilung->clear();
    _cbAufteilung->addItem(text("monthly.split.days"), static_cast<int>(gas::Aufteilung::tage));
    _cbAufteilung->addItem(text("monthly.split.heating"),
                           static_cast<int>(gas::Aufteilung::heizbedarf));
    // The index follows the order of the two items above: 0 is by days, 1 by heating demand.
    // Swapping the items means swapping the numbers.
    _cbAufteilung->setCurrentIndex(aufteilung_ == gas::Aufteilung::heizbedarf ? 1 : 0);
    _cbAufteilung->setToolTip(text("monthly.split.tip"));
    baut_ = false;

    _diagramm->setAccessibleName(text("monthly.chart"));
    _tabelle->setAccessibleName(text("monthly.table"));
    _cbJahr->setAccessibleName(text("monthly.year"));
    _cbGroesse->setAccessibleName(text("monthly.quantity"));
    _cbAufteilung->setAccessibleName(text("monthly.split"));

    std::string knopf_hinzu = i18n.tr("btn.add"), knopf_weiter = i18n.tr("btn.carry");
    // The explanation quotes the captions of two buttons, so their mnemonic marks are taken out
    // first.
    std::erase(knopf_hinzu, '_');
    std::erase(knopf_weiter, '_');
    _lLeer->setText(text("monthly.empty"));
    _lLeerWie->setText(q(i18n.trf("monthly.empty.how", {knopf_hinzu, knopf_weiter})));
    // Called once directly, as the handlers were silent during the refill; without it the window
    // would keep showing the former breakdown.
    anzeigen();
}

void GasMonatsFenster::anzeigen() {
    const I18n& i18n = I18n::instance();
    // At least two saved periods and one year with values are needed. Choices and exports are
    // disabled together with the display, so the code behind them finds a chosen year.
    const bool zu_wenig = gespeichert_ < 2 || _cbJahr->count() == 0;
    _stapel->setCurrentIndex(zu_wenig ? 1 : 0);
    _bExport->setEnabled(!zu_wenig);
    _bCsv->setEnabled(!zu_wenig);
    _cbJahr->setEnabled(!zu_wenig);
    _cbGroesse->setEnabled(!zu_wenig);
    _cbAufteilung->setEnabled(!zu_wenig);
    _lSumme->setVisible(!zu_wenig);
    _lVergleich->setVisible(!zu_wenig);
    // The overlap note is handled before the early return, so it can appear even when there is too
    // little to show.
    const long ueber = bilanz_.ueberlappend;
    _lHinweis->setText(ueber > 0 ? q(i18n.trp("monthly.overlap", ueber, {std::to_string(ueber)}))
                                 : QString());
    _lHinweis->setVisible(ueber > 0);
    // Chart and table keep their former content here; the other page of the stack covers them.
    if (zu_wenig) return;

    const int jahr = _cbJahr->currentData().toInt();
    const int groesse = _cbGroesse->currentData().toInt();
    const std::array<gas::Monatswerte, 12> dieses = jahr_monate(bilanz_, jahr);
    const std::array<gas::Monatswerte, 12> voriges = jahr_monate(bilanz_, jahr - 1);

    // The total of the year, and the change against the months of the year before that
    // both years have: a year that has only begun is not set against a whole one.
    const gas::Monatswerte summe = *bilanz_.jahr(jahr); // listed, so it is there
    // Both sums run over the same months. If only January to March have values in both years, with
    // 1500 now and 2000 then, the change is -25 percent however large the rest of the earlier year
    // was.
    double jetzt = 0, damals = 0;
    bool vergleichbar = false;
    for (std::size_t i = 0; i < 12; ++i) {
        const gas::Monatswerte& m = dieses[i];
        if (hat_werte(m) && hat_werte(voriges[i])) {
            jetzt += menge(m, groesse);
            damals += menge(voriges[i], groesse);
            vergleichbar = true;
        }
    }
    _lSumme->setText(q(i18n.trf(
        "monthly.sum", {std::to_string(jahr), menge_text(menge(summe, groesse), groesse)})));
    // Requiring a positive earlier sum avoids a division by zero and a percentage against a
    // negative amount, whose sign would mislead.
    if (vergleichbar && damals > 0) {
        const double prozent = (jetzt - damals) / damals * 100;
        // The plus sign appears only when one decimal shows a rise: 0.04 would round to 0.0 and
        // gets none, 0.06 shows as +0.1.
        const std::string zahl_text = (prozent > 0.05 ? "+" : "") + zahl(prozent, 1);
        _lVergleich->setText(q(i18n.trf("monthly.change", {i18n.trf("monthly.percent", {zahl_text}),
                                                           std::to_string(jahr - 1)})));
    } else {
        _lVergleich->setText(q(i18n.trf("monthly.change.none", {std::to_string(jahr - 1)})));
    }

    GasDiagrammDaten d;
    d.jahr = QString::number(jahr);
    d.vorjahr = QString::number(jahr - 1);
    d.teilweise = text("monthly.partial");
    d.hinweis = text("monthly.hint");
    const auto wert_text = [&](const gas::Monatswerte& m) {
        const std::string name = monat_jahr(m.monat, m.jahr);
        if (!hat_werte(m)) return i18n.trf("monthly.no_data", {name});
        std::string t = i18n.trf("monthly.value", {name, menge_text(menge(m, groesse), groesse)});
        // A partly covered month gets the number of covered days in brackets, so its lower amount
        // is not taken for a whole month's.
        if (m.tage < m.kalendertage) t += " (" + abgedeckt(m) + ")";
        return t;
    };
    for (std::size_t i = 0; i < 12; ++i) {
        d.monate[i] = text(("monthly.short." + std::to_string(i + 1)).c_str());
        // Order of the fields: has a bar, value, partly covered. A month without any days also
        // counts as partly covered, but the chart draws nothing for it.
        d.werte[i] = {hat_werte(dieses[i]), menge(dieses[i], groesse),
                      dieses[i].tage < dieses[i].kalendertage};
        d.vorjahr_werte[i] = {hat_werte(voriges[i]), menge(voriges[i], groesse),
                              voriges[i].tage < voriges[i].kalendertage};
        // Both years share one line, the chosen year first, because the chart has a single line
        // for the marked month.
        d.zeilen[i] = q(wert_text(dieses[i]) + "   ·   " + wert_text(voriges[i]));
    }
    // The chart stores this function and calls it at later paints, so it must not hold references
    // to locals of anzeigen; it captures nothing.
    d.achse = [](double wert, double schritt) {
        const int stellen = schritt >= 1 ? 0 : schritt >= 0.1 ? 1 : 2;
        return q(zahl(wert, stellen));
    };
    _diagramm->setDaten(std::move(d));

    // The table: the same numbers, all quantities, and the cost per covered day.
    const bool ganze_kwh = std::all_of(dieses.begin(), dieses.end(),
                                       [](const gas::Monatswerte& m) { return m.wh % 1000 == 0; });
    // Used for the months and for the total alike, so both follow the same rules for decimals and
    // dashes.
    const auto zeile = [&](const gas::Monatswerte& m, const std::string& name) {
        GasMonatsModell::Zeile z;
        z.texte[sMonat] = q(name);
        z.texte[sTage] = QString::number(m.tage);
        z.tage_tipp = q(abgedeckt(m));
        const bool da = hat_werte(m);
        // A month without values shows a dash, which sets it apart from a month whose amount
        // really is zero.
        const auto wert = [da](const std::string& s) { return q(da ? s : std::string(kStrich)); };
        z.texte[sM3] = wert(zahl(m.m3(), 1));
        // One month with a fraction of a kWh gives the whole column a decimal, so the numbers line
        // up: 123400 Wh in any month turns a 98 elsewhere into 98.0.
        z.texte[sKwh] = wert(zahl(m.kwh(), ganze_kwh ? 0 : 1));
        z.texte[sArbeit] = wert(euro(m.arbeit()));
        z.texte[sGrund] = wert(euro(m.grund()));
        z.texte[sNetto] = wert(euro(m.netto()));
        z.texte[sUst] = wert(euro(m.ust()));
        z.texte[sBrutto] = wert(euro(m.brutto()));
        // Checked separately from the other columns, since amounts may exist with no covered day
        // and a cost per day needs at least one.
        z.texte[sProTag] = q(m.tage > 0 ? euro(m.pro_tag()) : std::string(kStrich));
        return z;
    };
    std::vector<GasMonatsModell::Zeile> zeilen;
    for (std::size_t i = 0; i < 12; ++i)
        zeilen.push_back(zeile(dieses[i], i18n.tr(("month." + std::to_string(i + 1)).c_str())));
    // The total must follow the twelve months, as the connections between chart and table take the
    // row number as the month.
    zeilen.push_back(zeile(summe, i18n.tr("monthly.row.total")));
    zeilen.back().summe = true;
    // Taken before the rows are replaced, because the model reset clears it; it is -1 when no row
    // was chosen.
    const int reihe = _tabelle->currentIndex().row();
    modell_->setKoepfe({text("monthly.col.month"), text("monthly.col.days"), QStringLiteral("m³"),
                        QStringLiteral("kWh"), text("monthly.col.energy"), text("monthly.col.base"),
                        text("monthly.col.net"), text("monthly.col.vat"), text("monthly.col.gross"),
                        text("monthly.col.per_day")});
    modell_->setZeilen(std::move(zeilen));
    // Setting the row again also triggers the connection to the chart, so the chosen month is
    // marked there once more.
    if (reihe >= 0) _tabelle->setCurrentIndex(modell_->index(reihe, 0));

    // The table asks for room for all its rows and columns, so the window opens without
    // scroll bars where the screen allows it.
    const QHeaderView* kopf = _tabelle->horizontalHeader();
    const int rand = 2 * _tabelle->frameWidth();
    const QAbstractItemView* ansicht = _tabelle; // where the measure of a column is public
    int breite = rand;
    // A column needs the wider of its heading and its cells. This has to run after the rows are
    // set, as the cells are measured with their new texts.
    for (int s = 0; s < kSpalten; ++s)
        breite += std::max(ansicht->sizeHintForColumn(s), kopf->sectionSizeHint(s));
    _tabelle->setMinimumWidth(breite);
    // The length of the vertical header is the height of all rows together, the total included.
    _tabelle->setMinimumHeight(kopf->height() + _tabelle->verticalHeader()->length() + rand);
}

void GasMonatsFenster::exportFragen() {
    const int jahr = _cbJahr->currentData().toInt();
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home directory when the system names no place for pictures.
    if (ordner.isEmpty()) ordner = QDir::homePath();
    const QString vorschlag = QDir(ordner).filePath(QStringLiteral("ventrolo-%1.png").arg(jahr));
    QString pfad;
    // When set, this function supplies the path in place of the file dialog, and its answer is
    // used unchanged, without adding an ending.
    if (dateiFragen) {
        pfad = dateiFragen(vorschlag);
    } else {
        const QString png = text("monthly.filter.png"), svg = text("monthly.filter.svg");
        // Passed in as the preselected type and changed by the dialog to the one chosen. A name
        // "plot" with the SVG type becomes "plot.svg", and that ending later decides the format.
        QString filter = png;
        pfad = QFileDialog::getSaveFileName(this, text("monthly.export.title"), vorschlag,
                                            png + QStringLiteral(";;") + svg, &filter);
        // A name without an ending takes the one of the chosen type.
        if (!pfad.isEmpty() && QFileInfo(pfad).suffix().isEmpty())
            pfad += filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    // An empty path means the dialog was cancelled, so no message is shown.
    if (!pfad.isEmpty()) exportieren(pfad);
}

bool GasMonatsFenster::exportieren(const QString& pfad) {
    // The chart at its size on screen, or its preferred size while the window is hidden.
    const QSize groesse = _diagramm->isVisible() ? _diagramm->size() : _diagramm->sizeHint();
    const QRectF feld(QPointF(0, 0), QSizeF(groesse));
    const QPalette farben = _diagramm->palette();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing picture untouched.
    QSaveFile datei(pfad);
    bool gut = datei.open(QIODevice::WriteOnly);
    // The ending alone selects SVG, in upper or lower case; any other ending is written as PNG
    // data.
    if (gut && QFileInfo(pfad).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0) {
        // The SVG is built in memory first, so drawing errors are known before anything is written
        // to the file.
        QBuffer puffer;
        QSvgGenerator svg;
        svg.setOutputDevice(&puffer);
        svg.setSize(groesse);
        svg.setViewBox(feld);
        // Fonts are measured in points: the screen's resolution keeps the layout the same.
        svg.setResolution(_diagramm->logicalDpiY());
        svg.setTitle(windowTitle());
        svg.setDescription(_lSumme->text());
        QPainter p;
        gut = p.begin(&svg);
        if (gut) {
            p.fillRect(feld, farben.color(QPalette::Window));
            _diagramm->malen(p, feld, farben);
            // Ending the painter completes the SVG document; the buffer must not be read before
            // this.
            gut = p.end();
        }
        // A write that takes fewer bytes than the buffer holds counts as a failure.
        gut = gut && datei.write(puffer.data()) == puffer.data().size();
    } else if (gut) {
        // At least twice the pixels, so the picture stays sharp on a HiDPI screen.
        const qreal dichte = std::max<qreal>(2, _diagramm->devicePixelRatioF());
        // A chart of 660 by 300 at a density of 2 becomes an image of 1320 by 600 pixels.
        QImage bild(groesse * dichte, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the painter works in the chart's own units, so malen gets the same
        // area as on screen and the text keeps its proportions.
        bild.setDevicePixelRatio(dichte);
        bild.fill(farben.color(QPalette::Window));
        {
            // The inner block destroys the painter before the image is saved, so that painting has
            // finished by then.
            QPainter p(&bild);
            p.setRenderHint(QPainter::Antialiasing);
            _diagramm->malen(p, feld, farben);
        }
        gut = bild.save(&datei, "PNG");
    }
    // Commit runs only after all earlier steps succeeded; otherwise the temporary file is
    // discarded when datei goes out of scope.
    gut = gut && datei.commit();
    const std::string name = str(QDir::toNativeSeparators(pfad));
    _lMeldung->setText(
        q(I18n::instance().trf(gut ? "monthly.export.done" : "monthly.export.failed", {name})));
    return gut;
}

void GasMonatsFenster::tabelleExportieren() {
    // A dialog that is still open is not joined by a second one, and without a listed year there
    // is nothing to write.
    if (_ausfuhr || _cbJahr->count() == 0) return;
    _ausfuhr = new GasAusfuhrDialog(this);
    _ausfuhr->setAttribute(Qt::WA_DeleteOnClose);
    connect(_ausfuhr, &QDialog::accepted, this, [this, dialog = _ausfuhr] {
        // Read before the path is asked for: the dialog deletes itself after closing, and the file
        // dialog runs an event loop in which that can happen.
        const CsvArt art = dialog->art();
        const QString vorschlag =
            QDir(QDir::homePath())
                .filePath(
                    QStringLiteral("ventrolo-monate-%1.csv").arg(_cbJahr->currentData().toInt()));
        const QString pfad = dateiFragen
                                 ? dateiFragen(vorschlag)
                                 : QFileDialog::getSaveFileName(this, QString(), vorschlag,
                                                                QStringLiteral("CSV (*.csv)"));
        if (!pfad.isEmpty()) tabelleSchreiben(pfad, art);
    });
    // open returns at once; the rest of the export happens in the handler above when the dialog is
    // accepted, and cancelling it writes nothing.
    _ausfuhr->open();
}

bool GasMonatsFenster::tabelleSchreiben(const QString& pfad, CsvArt art) {
    std::string fehler;
    // The CSV comes from the breakdown for the chosen year and not from the table's texts, so the
    // quantity chosen for the chart has no influence on it.
    const bool gut =
        datei_ersetzen(str(pfad), monate_csv(bilanz_, _cbJahr->currentData().toInt(), art), fehler);
    // Success names the written path in the system's notation, failure the reason that
    // datei_ersetzen left in fehler.
    _lMeldung->setText(
        q(gut ? I18n::instance().trf("status.exported", {str(QDir::toNativeSeparators(pfad))})
              : I18n::instance().trf("status.export_failed", {fehler})));
    return gut;
}
