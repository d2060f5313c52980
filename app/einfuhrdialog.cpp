// The import preview: guesses that can be corrected, the lines that cannot be read, and the
// periods the readings give, all read again whenever a choice changes.
#include "app/einfuhrdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/utf8.h"
#include "core/kalender.h"
#include "core/tarif.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "settings/grenzen.h"

namespace {

// Shows how a CSV file was understood and lets the user correct it before importing. The
// constructor takes a first reading already made and fills the widgets from it; after that,
// changing the separator, decimal sign or date form, or ticking a new meter, reads the file text
// again, while another tariff only recomputes the periods. Each path ends in anzeigen(), which
// rebuilds the labels and the list of bad lines from e_, the last completed reading. art_ and
// neue_ hold the choices for reading, and baut_ is set while the widgets are being filled.
QString knopf(const char* schluessel) {
    std::string t = I18n::instance().tr(schluessel);
    t.erase(std::remove(t.begin(), t.end(), '_'), t.end());
    return q(t).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString tr_q(const char* schluessel) {
    return q(I18n::instance().tr(schluessel));
}

QString zahl_q(std::size_t n) {
    return q(zahl(static_cast<double>(n), 0));
}

// There is no default case, so the compiler can warn when a new Grund lacks a key; the last return
// only serves values outside the enumeration.
const char* grund_schluessel(Grund g) {
    switch (g) {
    case Grund::datum:
        return "import.why.date";
    case Grund::zahl:
        return "import.why.number";
    case Grund::rueckwaerts:
        return "import.why.backwards";
    case Grund::gleicher_tag:
        return "import.why.same_day";
    case Grund::reihenfolge:
        return "import.why.order";
    case Grund::felder:
        return "import.why.fields";
    case Grund::zu_lang:
        return "import.why.long";
    }
    return "import.why.date";
}

// An entry per choice; the guess says so.
void fuellen(QComboBox* box, const std::vector<std::pair<QString, int>>& eintraege, int erkannt) {
    // clear() and the first addItem() change the current index; without the blocker a connected
    // box would report them as a choice by the user.
    const QSignalBlocker still(box);
    box->clear();
    for (const auto& [text, wert] : eintraege) {
        const QString t =
            wert == erkannt ? q(I18n::instance().trf("import.detected", {str(text)})) : text;
        box->addItem(t, wert);
    }
}

// Selects by stored value, not by position, and without a signal. findData() gives -1 for an
// unknown value, which becomes the first entry.
void waehlen(QComboBox* box, int wert) {
    const QSignalBlocker still(box);
    box->setCurrentIndex(std::max(0, box->findData(wert)));
}

// Joins supplier, tariff name and gross price with dots, leaving out whichever name is empty, so
// that no stray separator appears.
QString tarif_text(const Tarifwahl& w) {
    const I18n& t = I18n::instance();
    std::string namen = w.anbieter;
    if (!w.anbieter.empty() && !w.tarifname.empty()) namen += " · ";
    namen += w.tarifname;
    const gas::Waehrung& wa = gas::waehrung(g_waehrung);
    const double preis = gas::preis_anzeige(wa, gas::arbeitspreis_brutto_ct(w.tarif));
    const std::string einheit =
        gas::geld_einsetzen(t.trf("unit.ct_kwh_kind", {t.tr("kind.gross")}), wa);
    // A currency with a subunit shows two decimals; one without shows four, because the price per
    // kWh is then a small fraction of the main unit. The non-breaking space keeps number and unit
    // together.
    const std::string text = zahl(preis, *wa.untereinheit != '\0' ? 2 : 4) + "\u00a0" + einheit;
    return q(namen.empty() ? text : namen + " · " + text);
}

} // namespace

// Runs the reading in the calling thread and keeps the window alive from its progress callback.
// The call returns only when the reading has ended or was cancelled, and a cancelled one is
// recognised by its fehler.
Einlesung einlesen_mit_fortschritt(QWidget* eltern, std::string_view datei, const Leseart& art,
                                   const std::set<std::size_t>& neue_zaehler) {
    QProgressDialog fortschritt(tr_q("import.progress"), knopf("btn.cancel"), 0, 1000, eltern);
    fortschritt.setWindowModality(Qt::WindowModal);
    // Quick readings finish without the dialog ever appearing.
    fortschritt.setMinimumDuration(400);
    fortschritt.setAutoClose(false);
    fortschritt.setAutoReset(false);
    fortschritt.setValue(0);
    Einlesung e = einlesen(datei, art, neue_zaehler, [&](std::size_t erledigt, std::size_t gesamt) {
        // Progress in thousandths: 3000 of 12000 gives 250, and a total of zero gives 0 instead of
        // a division by zero. The cap of 999 below keeps the bar short of its maximum until the
        // reading has returned.
        const int wert = gesamt > 0 ? static_cast<int>(erledigt * 1000 / gesamt) : 0;
        // A modal progress dialog takes the events while it is set, so the window keeps
        // painting and the cancel button works.
        fortschritt.setValue(std::min(wert, 999));
        QApplication::processEvents();
        // Returning false tells einlesen() to stop.
        return !fortschritt.wasCanceled();
    });
    return e;
}

// Expects erste to be the reading made with erkannt, since nothing is read here. wahlen must not
// be empty, and its first entry is presented as the current tariff.
GasEinfuhrDialog::GasEinfuhrDialog(std::string datei, Leseart erkannt, Einlesung erste,
                                   std::vector<Tarifwahl> wahlen, Verlauf verlauf,
                                   std::size_t rohzeilen, QWidget* eltern)
    : QDialog(eltern), datei_(std::move(datei)), erkannt_(erkannt), art_(erkannt),
      e_(std::move(erste)), wahlen_(std::move(wahlen)), verlauf_(std::move(verlauf)),
      rohzeilen_(rohzeilen) {
    baut_ = true;
    setWindowTitle(tr_q("import.title"));

    _vorschau = new QPlainTextEdit;
    _vorschau->setReadOnly(true);
    _vorschau->setLineWrapMode(QPlainTextEdit::NoWrap);
    _vorschau->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    _vorschau->setAccessibleName(tr_q("import.lines"));
    const int zeilenhoehe = _vorschau->fontMetrics().lineSpacing();
    _vorschau->setFixedHeight(zeilenhoehe * 7 + 12);
    QString text;
    for (std::size_t i = 0; i < e_.vorschau.size(); ++i) {
        // Line numbers start at 1 and are padded to four places, so the text lines up in the
        // fixed-width font.
        text += QString::number(i + 1).rightJustified(4) + QStringLiteral("  ") +
                q(e_.vorschau[i]) + QLatin1Char('\n');
    }
    _vorschau->setPlainText(text);
    auto* lVorschau = new QLabel(tr_q("import.lines"));
    lVorschau->setBuddy(_vorschau);

    _cbTrenner = new QComboBox;
    // The entries carry the character itself as a number; gewaehlt() casts it back to char.
    fuellen(_cbTrenner,
            {{tr_q("sep.semicolon") + QStringLiteral(" (;)"), ';'},
             {tr_q("sep.comma") + QStringLiteral(" (,)"), ','},
             {tr_q("sep.tab"), '\t'}},
            erkannt.trenner);
    _cbDezimal = new QComboBox;
    fuellen(_cbDezimal, {{QStringLiteral("1234,5"), ','}, {QStringLiteral("1234.5"), '.'}},
            erkannt.dezimal);
    _cbDatum = new QComboBox;
    {
        std::vector<std::pair<QString, int>> formen;
        // Each form is shown by an example instead of a name. The 31st cannot be taken for a
        // month, so day and month are distinguishable in every form.
        for (const Datumsform f : kDatumsformen)
            formen.emplace_back(q(datum_in_form(gas::tag_aus(2024, 12, 31), f)),
                                static_cast<int>(f));
        fuellen(_cbDatum, formen, static_cast<int>(erkannt.datum));
    }
    _cbTarif = new QComboBox;
    // The stored value is the index into wahlen_, which tarifwahl() uses to find the entry again.
    for (std::size_t i = 0; i < wahlen_.size(); ++i)
        _cbTarif->addItem(i == 0 ? tr_q("import.tariff_current") + QStringLiteral(" · ") +
                                       tarif_text(wahlen_[i])
                                 : tarif_text(wahlen_[i]),
                          static_cast<int>(i));
    waehlen(_cbTrenner, art_.trenner);
    waehlen(_cbDezimal, art_.dezimal);
    waehlen(_cbDatum, static_cast<int>(art_.datum));

    auto* form = new QFormLayout;
    const auto zeile = [&](const char* schluessel, QComboBox* box) {
        auto* l = new QLabel(tr_q(schluessel));
        l->setBuddy(box);
        box->setAccessibleName(l->text());
        form->addRow(l, box);
    };
    zeile("import.separator", _cbTrenner);
    zeile("import.decimal", _cbDezimal);
    zeile("import.date", _cbDatum);
    zeile("import.tariff", _cbTarif);
    for (QComboBox* box : {_cbTrenner, _cbDezimal, _cbDatum})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { gewaehlt(); });
    // The tariff does not affect how the file is read, so only the periods and the display are
    // renewed.
    connect(_cbTarif, &QComboBox::currentIndexChanged, this, [this] { anzeigen(); });

    _lAblesungen = new QLabel;
    _lPerioden = new QLabel;
    _lErsetzt = new QLabel;
    _lFehler = new QLabel;
    _lPerioden->setWordWrap(true);
    _fehler = new QTreeWidget;
    _fehler->setColumnCount(3);
    _fehler->setHeaderHidden(true);
    _fehler->setRootIsDecorated(false);
    _fehler->setUniformRowHeights(true);
    _fehler->setAccessibleName(tr_q("import.title"));
    _fehler->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _lFehler->setBuddy(_fehler);
    // Queued: reading again rebuilds the list, which must not happen inside the item's own
    // change.
    connect(
        _fehler, &QTreeWidget::itemChanged, this,
        [this] {
            if (!baut_) zaehlerGeaendert();
        },
        Qt::QueuedConnection);

    auto* knoepfe = new QDialogButtonBox;
    _bImport = knoepfe->addButton(knopf("import.ok"), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(knopf("btn.cancel"), QDialogButtonBox::RejectRole);
    _bImport->setDefault(true);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* stapel = new QVBoxLayout(this);
    stapel->addWidget(lVorschau);
    stapel->addWidget(_vorschau);
    stapel->addLayout(form);
    stapel->addWidget(_lAblesungen);
    stapel->addWidget(_lPerioden);
    stapel->addWidget(_lErsetzt);
    stapel->addWidget(_lFehler);
    stapel->addWidget(_fehler, 1);
    stapel->addWidget(knoepfe);
    resize(640, 560);
    baut_ = false;
    // Needs all the widgets above to exist; it sets and clears baut_ itself.
    anzeigen();
}

// An empty selection yields 0 and so the first tariff. The clamp relies on wahlen_ having at least
// one entry, as its upper bound would otherwise lie below the lower one.
const Tarifwahl& GasEinfuhrDialog::tarifwahl() const {
    const int i = _cbTarif->currentData().toInt();
    return wahlen_[static_cast<std::size_t>(std::clamp<int>(i, 0, int(wahlen_.size()) - 1))];
}

// Starts from a copy of art_, so that whatever the three boxes do not cover is carried along, then
// has the columns found again and the file read with the result.
void GasEinfuhrDialog::gewaehlt() {
    if (baut_) return;
    Leseart art = art_;
    art.trenner = static_cast<char>(_cbTrenner->currentData().toInt());
    art.dezimal = static_cast<char>(_cbDezimal->currentData().toInt());
    art.datum = static_cast<Datumsform>(_cbDatum->currentData().toInt());
    // Another separator or date form may put the readings in other columns.
    const Leseart vorher = art_;
    // Back at the detected choices, the detected columns are taken again as they were, without
    // another search.
    art_ = art == erkannt_ ? erkannt_ : spalten_erkennen(datei_, art);
    // The decimal sign chosen in the box stands, whatever the search for columns returned.
    art_.dezimal = art.dezimal;
    if (art_.trenner != vorher.trenner || art_.zeitraeume != vorher.zeitraeume) neue_.clear();
    neuLesen();
    // neuLesen() replaces e_ only after a completed reading, so an e_.art still different from
    // art_ means that it was cancelled.
    if (e_.art != art_) {
        // Cancelled: the choices go back to what the list shows.
        art_ = vorher;
        waehlen(_cbTrenner, art_.trenner);
        waehlen(_cbDezimal, art_.dezimal);
        waehlen(_cbDatum, static_cast<int>(art_.datum));
    }
}

// The result goes into a local first: after a cancel, e_ and everything shown from it stay as they
// were. Any other outcome, even one without readings, is taken over and displayed.
void GasEinfuhrDialog::neuLesen() {
    Einlesung neu = einlesen_mit_fortschritt(this, datei_, art_, neue_);
    if (neu.fehler == Dateifehler::abgebrochen) return;
    e_ = std::move(neu);
    anzeigen();
}

// Collects the ticked lines from the whole list rather than from the changed item, because the set
// passed to the reading must name every new meter, not just the latest.
void GasEinfuhrDialog::zaehlerGeaendert() {
    std::set<std::size_t> neue;
    for (int i = 0; i < _fehler->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = _fehler->topLevelItem(i);
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(0) == Qt::Checked)
            neue.insert(item->data(0, Qt::UserRole).toULongLong());
    }
    // Change notices are queued and may arrive when their state has already been applied, for
    // example after ticking and quickly unticking a line. An equal set needs no new reading.
    if (neue == neue_) return;
    neue_ = std::move(neue);
    neuLesen();
}

void GasEinfuhrDialog::anzeigen() {
    const I18n& t = I18n::instance();
    baut_ = true;
    // Computed afresh on each call, since the periods depend on both the reading and the selected
    // tariff.
    const std::vector<Eintrag> perioden = einfuhr_perioden(e_, tarifwahl());
    _lAblesungen->setText(q(t.trf("import.readings", {str(zahl_q(e_.ablesungen))})));
    if (perioden.empty()) {
        _lPerioden->setText(tr_q("import.none"));
        _lErsetzt->clear();
    } else {
        _lPerioden->setText(q(t.trf("import.periods", {str(zahl_q(perioden.size()))})));
        _lErsetzt->setText(
            q(t.trf("import.replaces", {str(zahl_q(einfuhr_ersetzt(verlauf_, perioden)))})));
    }
    _lFehler->setText(q(t.trf("import.bad", {str(zahl_q(e_.fehlzeilen.size()))})));
    _fehler->clear();
    // Each bad line with what happens to it; a reading going backwards can be a new meter,
    // which then starts a run and is listed as such, so the choice can be taken back.
    struct Reihe {
        std::size_t zeile;
        Grund grund;
        bool neuer_zaehler;
    };
    std::vector<Reihe> reihen;
    // Only the list is limited; the label above counts all bad lines.
    const std::size_t n = std::min<std::size_t>(kMaxGelistet, e_.fehlzeilen.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Fehlzeile& f = e_.fehlzeilen[i];
        reihen.push_back({f.zeile, f.grund, false});
        // A line ticked as a new meter comes back as the start of a run, not as a bad line, so its
        // text is remembered here for the list. The text from a backwards reading replaces an
        // earlier one; other reasons only fill a gap.
        if (f.grund == Grund::rueckwaerts)
            texte_[f.zeile] = f.text;
        else
            texte_.try_emplace(f.zeile, f.text);
    }
    // The first run needs no new meter, so the search starts at the second. Only runs that begin
    // on a ticked line are listed, and none when the file holds periods instead of readings.
    for (std::size_t k = 1; k < e_.strecken.size() && !e_.art.zeitraeume; ++k)
        if (neue_.count(e_.strecken[k].front().zeile))
            reihen.push_back({e_.strecken[k].front().zeile, Grund::rueckwaerts, true});
    std::stable_sort(reihen.begin(), reihen.end(),
                     [](const Reihe& a, const Reihe& b) { return a.zeile < b.zeile; });
    for (const Reihe& r : reihen) {
        auto* item = new QTreeWidgetItem;
        if (r.grund == Grund::rueckwaerts && !e_.art.zeitraeume) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, r.neuer_zaehler ? Qt::Checked : Qt::Unchecked);
            item->setText(0, tr_q("import.new_meter"));
        } else {
            // Tree items are checkable by default, so the flag has to be removed;
            // zaehlerGeaendert() goes by it.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setText(0, tr_q("import.skip"));
        }
        // The line number by which zaehlerGeaendert() identifies a ticked item.
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(r.zeile));
        item->setText(
            1, q(t.trf("import.line", {std::to_string(r.zeile), t.tr(grund_schluessel(r.grund))})));
        item->setText(2, q(texte_[r.zeile]));
        // Added only once it is complete: an item outside the tree emits no itemChanged while it
        // is being filled.
        _fehler->addTopLevelItem(item);
    }
    _fehler->setVisible(!reihen.empty());
    // More periods than loading reads back would be lost at the next start.
    const bool zu_viele = !perioden.empty() && einfuhr_zu_viele(verlauf_, rohzeilen_, perioden);
    if (zu_viele) {
        const auto grenze = static_cast<long>(kMaxPerioden);
        // Takes the place of the count of replaced periods, which is of no use while the import is
        // blocked.
        _lErsetzt->setText(
            q(t.trp("status.history_full", grenze, {zahl(static_cast<double>(grenze), 0)})));
    }
    _bImport->setEnabled(!perioden.empty() && !zu_viele);
    baut_ = false;
}
