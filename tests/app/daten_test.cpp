// Data in and out through the windows: the import preview with two bad lines and corrected
// guesses, the CSV export in both flavours, and the year report as PDF read back with the
// poppler tools.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ausfuhrdialog.h"
#include "app/berichtdruck.h"
#include "app/einfuhrdialog.h"
#include "app/monatsfenster.h"
#include "fenster_hilfen.h"
#include "session/jahresbericht.h"
#include "warten.h"

namespace {

int tag(int jahr, int monat, int t) {
    return gas::tag_aus(jahr, monat, t);
}

// Binary mode keeps the byte order mark and the \r\n line ends that the export tests look for. A
// file that cannot be opened gives an empty string.
std::string lesen(const QString& pfad) {
    std::ifstream ein(pfad.toStdString(), std::ios::binary);
    std::stringstream s;
    s << ein.rdbuf();
    return s.str();
}

// The output of a command, or nullopt when it could not run.
std::optional<std::string> ausgabe(const std::string& befehl) {
    FILE* rohr = ::popen(befehl.c_str(), "r");
    if (rohr == nullptr) return std::nullopt;
    std::string text;
    char puffer[4096];
    while (std::size_t n = std::fread(puffer, 1, sizeof puffer, rohr)) text.append(puffer, n);
    // A nonzero exit status discards the output as well, so a missing tool and a failed conversion
    // both reach the caller as nullopt.
    if (::pclose(rohr) != 0) return std::nullopt;
    return text;
}

// pdftotext gives the typographic ligatures as the font draws them.
std::string ohne_ligaturen(std::string text) {
    for (const auto& [ligatur, buchstaben] : {std::pair{"\uFB00", "ff"},
                                              {"\uFB01", "fi"},
                                              {"\uFB02", "fl"},
                                              {"\uFB03", "ffi"},
                                              {"\uFB04", "ffl"}}) {
        const std::string l = ligatur;
        // The search goes on at pos without stepping over the inserted letters; they are plain
        // ASCII and cannot match a ligature again.
        for (auto pos = text.find(l); pos != std::string::npos; pos = text.find(l, pos))
            text.replace(pos, l.size(), buchstaben);
    }
    return text;
}

// A file of readings with two lines that cannot be read: a date in another form (line 3) and
// a reading going backwards (line 5).
const char* const kLesungen = "Datum;Zählerstand\n"
                              "01.01.2024;1000,5\n"
                              "2024-02-01;1080\n"
                              "01.03.2024;1150,25\n"
                              "01.04.2024;1100\n"
                              "01.05.2024;1200\n";

// Follows one import through the preview: the guesses are checked, each is corrected wrongly and
// set back, the backwards line is tried as a new meter, and only then is the import confirmed,
// saved and undone.
TEST(ImportVorschau, TwoBadLinesCorrectedGuessesAndOneUndoStep) {
    TestFenster f("de");
    GasApp& a = f.app;
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("ablesungen.csv"));
    std::ofstream(pfad.toStdString()) << kLesungen;
    // Takes the place of the file dialog, which would otherwise wait for a user. An import has to
    // ask for a file to open, hence the check that speichern is false.
    a.dateiFragen = [&](bool speichern, const QString&, const QString&) {
        EXPECT_FALSE(speichern);
        return pfad;
    };
    WARTE_BIS(a._gespeichert > 0); // the launch's own save
    // Both baselines are taken after the launch's save has run; otherwise that save would raise
    // the counter later and look like one made by the preview.
    const int gespeichert = a._gespeichert;
    const std::size_t schritte = a.sitzung().undo_schritte();

    a.csvImportieren();
    WARTE_BIS(a._einfuhr != nullptr && a._einfuhr->isVisible());
    GasEinfuhrDialog* d = a._einfuhr;
    EXPECT_NE(d->_vorschau->toPlainText().indexOf(QStringLiteral("01.04.2024;1100")), -1);
    EXPECT_NE(d->_cbTrenner->currentText().indexOf(QStringLiteral("(erkannt)")), -1);
    EXPECT_EQ(d->_cbDatum->currentData().toInt(), static_cast<int>(Datumsform::tmj_punkt));
    EXPECT_EQ(d->_cbDezimal->currentData().toInt(), ',');
    EXPECT_EQ(d->_lAblesungen->text(), QStringLiteral("Gelesene Zählerstände: 3"));
    EXPECT_EQ(d->_lPerioden->text(), QStringLiteral("Hinzuzufügende Zeiträume: 2"));
    EXPECT_EQ(d->_lFehler->text(), QStringLiteral("Nicht gelesene Zeilen: 2"));
    ASSERT_EQ(d->_fehler->topLevelItemCount(), 2);
    EXPECT_EQ(d->_fehler->topLevelItem(0)->text(1),
              QStringLiteral("Zeile 3: kein Datum im gewählten Format"));
    EXPECT_EQ(d->_fehler->topLevelItem(1)->text(1),
              QStringLiteral("Zeile 5: Stand niedriger als der vorherige"));
    EXPECT_EQ(d->_fehler->topLevelItem(1)->text(2), QStringLiteral("01.04.2024;1100"));
    // Only the backwards reading offers a tick box, since a new meter can explain it. A date that
    // cannot be read leaves nothing to choose.
    EXPECT_TRUE(d->_fehler->topLevelItem(1)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(d->_fehler->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);

    // A wrong correction reads nothing and leaves nothing to import; the right one is back.
    d->_cbDatum->setCurrentIndex(d->_cbDatum->findData(static_cast<int>(Datumsform::iso)));
    EXPECT_EQ(d->_lAblesungen->text(), QStringLiteral("Gelesene Zählerstände: 1"));
    EXPECT_FALSE(d->_bImport->isEnabled());
    d->_cbDatum->setCurrentIndex(d->_cbDatum->findData(static_cast<int>(Datumsform::tmj_punkt)));
    EXPECT_TRUE(d->_bImport->isEnabled());
    // With a decimal point, 1000,5 is ten thousand and five: the readings go backwards.
    d->_cbDezimal->setCurrentIndex(d->_cbDezimal->findData('.'));
    // 1150,25 likewise becomes 115025. The 1100 and 1200 that follow are both lower, so only the
    // period from January to March is left.
    EXPECT_EQ(d->_lPerioden->text(), QStringLiteral("Hinzuzufügende Zeiträume: 1"));
    d->_cbDezimal->setCurrentIndex(d->_cbDezimal->findData(','));
    // The backwards line as a new meter: the period from March to May becomes one from April,
    // and the line stays listed so the choice can be taken back.
    d->_fehler->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // The test waits for the error count because the number of periods cannot show that the tick
    // took effect: it is 2 before and after, first January to March and March to May, then January
    // to March and April to May.
    WARTE_BIS(d->_lFehler->text() == QStringLiteral("Nicht gelesene Zeilen: 1"));
    EXPECT_EQ(d->_lPerioden->text(), QStringLiteral("Hinzuzufügende Zeiträume: 2"));
    ASSERT_EQ(d->_fehler->topLevelItemCount(), 2);
    EXPECT_EQ(d->_fehler->topLevelItem(1)->checkState(0), Qt::Checked);
    d->_fehler->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    WARTE_BIS(d->_lFehler->text() == QStringLiteral("Nicht gelesene Zeilen: 2"));

    // Nothing is added or written before the confirmation.
    QTest::qWait(2 * GasApp::kSpeichernMs);
    EXPECT_TRUE(a.daten()._verlauf.empty());
    EXPECT_EQ(a._gespeichert, gespeichert);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte);

    QTest::mouseClick(d->_bImport, Qt::LeftButton);
    WARTE_BIS(a._einfuhr == nullptr);
    ASSERT_EQ(a.daten()._verlauf.size(), 2u);
    EXPECT_EQ(a.daten()._verlauf[0].von, tag(2024, 3, 1));
    EXPECT_EQ(a.daten()._verlauf[0].bis, tag(2024, 5, 1));
    // An exact comparison works here and for 1000.5 below, because both values have an exact
    // binary form.
    EXPECT_EQ(a.daten()._verlauf[0].stand_von, 1150.25);
    EXPECT_EQ(a.daten()._verlauf[1].von, tag(2024, 1, 1));
    EXPECT_EQ(a.daten()._verlauf[1].stand_von, 1000.5);
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Importierte Zeiträume: 2"));
    // Both periods count as one step, which is why the single appUndo below empties the history.
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);
    // Saving happens some time after the import, so the file is searched only once the counter has
    // gone up.
    WARTE_BIS(a._gespeichert > gespeichert);
    EXPECT_NE(f.datei().find("anzahl=2"), std::string::npos);

    a.appUndo();
    EXPECT_TRUE(a.daten()._verlauf.empty());
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte);
}

TEST(ImportVorschau, CancelAddsNothingAndAFileWithoutTextGetsAMessage) {
    TestFenster f("en");
    GasApp& a = f.app;
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("daten.csv"));
    std::ofstream(pfad.toStdString()) << kLesungen;
    a.dateiFragen = [&](bool, const QString&, const QString&) { return pfad; };
    a.csvImportieren();
    WARTE_BIS(a._einfuhr != nullptr && a._einfuhr->isVisible());
    a._einfuhr->reject();
    WARTE_BIS(a._einfuhr == nullptr);
    EXPECT_TRUE(a.daten()._verlauf.empty());

    // The length is given because the text holds NUL bytes, at which a plain C string would end.
    // The bytes are the start of a ZIP archive, the container that spreadsheet files use.
    std::ofstream(pfad.toStdString(), std::ios::binary) << std::string("PK\3\4\0\0\0\0", 8);
    a.csvImportieren();
    // Checked without waiting: a refused file must leave no preview behind when csvImportieren
    // returns, only the message in the status line.
    EXPECT_EQ(a._einfuhr, nullptr);
    EXPECT_EQ(a._lStatus->text(),
              QStringLiteral("This is not a text file. Choose a CSV file saved as text (UTF-8)."));
    // Opening with trunc and writing nothing empties the file. The temporary stream is closed at
    // the end of the statement, so the import below already sees zero bytes.
    std::ofstream(pfad.toStdString(), std::ios::trunc);
    a.csvImportieren();
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("The file is empty."));
    a.dateiFragen = [&](bool, const QString&, const QString&) {
        return ordner.filePath(QStringLiteral("fehlt"));
    };
    a.csvImportieren();
    // Only the beginning is compared, which leaves the reason that follows it open.
    EXPECT_TRUE(a._lStatus->text().startsWith(QStringLiteral("The file could not be read: ")));
}

// Two years of periods: ten in December 2023, ninety in 2024, which need more than a page.
std::vector<Eintrag> zwei_jahre() {
    std::vector<Eintrag> liste;
    gas::Tarif t;
    t.arbeitspreis_ct = 12.5;
    t.grundpreis_jahr = 150;
    for (int i = 0; i < 100; ++i) {
        Eintrag e;
        // Periods of three days without a gap. The first ten end by 31 December 2023; the eleventh
        // runs from 31 December to 3 January and crosses the year; the last ends on 26 September
        // 2024.
        e.von = tag(2023, 12, 1) + 3 * i;
        e.bis = e.von + 3;
        // 30.5 and its multiples are exact doubles, so each closing reading equals the next
        // opening one bit for bit: 5030.5 ends the first period and starts the second.
        e.stand_von = 5000 + 30.5 * i;
        e.stand_bis = e.stand_von + 30.5;
        // The amounts come from the program's own calculation, so that they fit the tariff stored
        // with the entry.
        const gas::Posten p = gas::posten(30.5, t.brennwert, 3, t);
        e.kwh = p.kwh;
        e.netto = p.netto;
        e.brutto = p.brutto;
        e.tarif = t;
        // The comma, the quotation marks and the umlaut are there for the CSV export, which has to
        // quote such a name. The first period's other supplier gives the report a second name to
        // show.
        e.anbieter = i == 0 ? "Stadtwerke Nord" : "Nordgas, \"Öko\" AG";
        e.tarifname = "Komfort";
        liste.push_back(e);
    }
    return liste;
}

TEST(ExportMenue, FileMenuExportsBothFlavours) {
    TestFenster f("de");
    GasApp& a = f.app;
    f.neu_starten([](Daten& d) { d._verlauf = Verlauf(zwei_jahre()); });
    QTemporaryDir ordner;
    QString vorgeschlagen;
    const QString pfad = ordner.filePath(QStringLiteral("aus.csv"));
    a.dateiFragen = [&](bool speichern, const QString& vorschlag, const QString&) {
        EXPECT_TRUE(speichern);
        vorgeschlagen = vorschlag;
        return pfad;
    };
    // Through the File menu, as a user would.
    QAction* eintrag = nullptr;
    // The entry is found by its German text including the & of its keyboard shortcut, so the
    // window has to run in "de". If the text changes, the assertion below ends the test before a
    // null pointer is used.
    for (QAction* m : a._win->menuBar()->actions())
        if (m->menu() != nullptr)
            for (QAction* x : m->menu()->actions())
                if (x->text() == QStringLiteral("Zeiträume als &CSV exportieren…")) eintrag = x;
    ASSERT_NE(eintrag, nullptr);
    for (const bool schlicht : {false, true}) {
        eintrag->trigger();
        WARTE_BIS(a._ausfuhr != nullptr && a._ausfuhr->isVisible());
        EXPECT_TRUE(a._ausfuhr->_rbRegional->isChecked());
        if (schlicht) a._ausfuhr->_rbSchlicht->setChecked(true);
        a._ausfuhr->accept();
        WARTE_BIS(a._ausfuhr == nullptr);
        // The suggested name carries the first and the last year of the history.
        EXPECT_TRUE(vorgeschlagen.endsWith(QStringLiteral("ventrolo-2023-2024.csv")));
        const std::string text = lesen(pfad);
        if (schlicht) {
            // rfind with position 0 can match only at the very start, so this also proves that the
            // plain flavour has no byte order mark before its header.
            EXPECT_EQ(text.rfind("Von,Bis,Tage,", 0), 0u) << text.substr(0, 40);
            EXPECT_NE(text.find("2023-12-01,2023-12-04,3,5000,5030.5,"), std::string::npos);
        } else {
            EXPECT_EQ(text.rfind("\xEF\xBB\xBFVon;Bis;Tage;", 0), 0u) << text.substr(0, 40);
            EXPECT_NE(text.find("01.12.2023;04.12.2023;3;5000;5030,5;"), std::string::npos);
        }
        // Expected in both flavours: the whole name in quotation marks and each one inside it
        // doubled.
        EXPECT_NE(text.find("\"Nordgas, \"\"Öko\"\" AG\""), std::string::npos);
        EXPECT_EQ(a._lStatus->text(), QStringLiteral("Exportiert: aus.csv"));
    }
}

// The months window's table leaves the same way: flavour first, then the file.
TEST(MonateCsv, TheMonthsTableExportsInBothFlavours) {
    // The stored line adds up: 2050 - 1500 = 550, times 10 and 1 gives 5500 kWh; at 10 ct that is
    // 550.00, and 120 * 55 / 365 days adds 18.08, together 568.08 net and 676.02 with 19 percent
    // tax.
    TestFenster f(
        "de", "EUR",
        "[verlauf]\nanzahl=1\n"
        "z0=2024-01-15;2024-03-10;1500;2050;5500;568.08;676.02;10;120;19;10;1;365;0;1;0;0\n");
    GasApp& a = f.app;
    // Puts a second period in front that ends on the day and at the reading where the first one
    // starts. Together they cover 1 November 2023 to 10 March 2024 without a gap.
    f.neu_starten([](Daten& d) {
        Eintrag e = d._verlauf[0];
        e.von = tag(2023, 11, 1);
        e.bis = tag(2024, 1, 15);
        e.stand_von = 1000;
        e.stand_bis = 1500;
        d._verlauf = Verlauf({d._verlauf[0], e});
    });
    a.monateOeffnen();
    ASSERT_TRUE(a._monate);
    GasMonatsFenster& w = *a._monate;
    const QString pfad = f.ordner.filePath(QStringLiteral("monate.csv"));
    w.dateiFragen = [&](const QString& vorschlag) {
        EXPECT_TRUE(vorschlag.endsWith(QStringLiteral("ventrolo-monate-2024.csv")));
        return pfad;
    };
    const I18n& t = I18n::instance();
    for (const bool schlicht : {false, true}) {
        w._bCsv->click();
        WARTE_BIS(w._ausfuhr != nullptr && w._ausfuhr->isVisible());
        if (schlicht) w._ausfuhr->_rbSchlicht->setChecked(true);
        w._ausfuhr->accept();
        WARTE_BIS(w._ausfuhr == nullptr);
        const std::string text = lesen(pfad);
        const char trenner = schlicht ? ',' : ';';
        // The expected header is built from the translations, so a reworded column title does not
        // break the test, while a wrong separator or a misplaced byte order mark does.
        EXPECT_EQ(text.rfind(std::string(schlicht ? "" : "\xEF\xBB\xBF") +
                                 t.tr("monthly.col.month") + trenner + t.tr("monthly.col.days"),
                             0),
                  0u)
            << text.substr(0, 60);
        // Thirteen rows below the header: the months and the year's total.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
        // January has all its 31 days only when both periods are counted: 14 days up to the 15th
        // and 17 from there on. The leading \r\n ties the match to the start of a row.
        EXPECT_NE(text.find(std::string("\r\n") + t.tr("month.1") + trenner + "31" + trenner),
                  std::string::npos);
        // Two separators after the 0 mean that the next column is empty; a month without data must
        // not show a zero there.
        EXPECT_NE(
            text.find(std::string("\r\n") + t.tr("month.4") + trenner + "0" + trenner + trenner),
            std::string::npos); // April has no values
        EXPECT_NE(text.find(std::string("\r\n") + t.tr("monthly.row.total") + trenner),
                  std::string::npos);
        EXPECT_NE(text.find(schlicht ? "." : ","), std::string::npos);
        // This window reports the whole path, whereas the main window's status line names only the
        // file.
        EXPECT_EQ(w._lMeldung->text(), QStringLiteral("Exportiert: ") + pfad);
    }
}

TEST(Jahresbericht, PdfOfTwoYearsReadsBackWithItsTextsOnA4AndLetter) {
    // When the lookup exits with an error, ausgabe gives nullopt and the test is reported as
    // skipped rather than failed.
    if (!ausgabe("command -v pdftotext pdftoppm pdfinfo >/dev/null && echo ja"))
        GTEST_SKIP() << "poppler-utils is missing: tools/setup installs it";
    TestFenster f("en");
    GasApp& a = f.app;
    f.neu_starten([](Daten& d) { d._verlauf = Verlauf(zwei_jahre()); });
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("bericht.pdf"));
    a.dateiFragen = [&](bool, const QString&, const QString&) { return pfad; };
    a.pdfExportieren();
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Exported: bericht.pdf"));

    // The File menu's PDF has each year's monthly chart after its totals.
    const auto mit_diagramm = ausgabe("pdftotext '" + pfad.toStdString() + "' -");
    ASSERT_TRUE(mit_diagramm.has_value());
    const std::size_t erstes = mit_diagramm->find("Consumption by month");
    EXPECT_NE(erstes, std::string::npos) << *mit_diagramm;
    // Searching on from just behind the first match shows that the heading occurs again, as each
    // of the two years has its own chart.
    EXPECT_NE(mit_diagramm->find("Consumption by month", erstes + 1), std::string::npos);
    EXPECT_EQ(mit_diagramm->find("Point at a month"), std::string::npos);
    // And the billing year's balance on a page after the years.
    const std::vector<std::string> bilanz = bericht_bilanz(a.daten(), TestFenster::kHeute);
    // An assertion rather than an expectation, because bilanz[0] is used below and must exist.
    ASSERT_GE(bilanz.size(), 3u);
    const std::string flach = ohne_ligaturen(*mit_diagramm);
    EXPECT_GT(flach.find(bilanz[0]), flach.rfind("Year total")) << bilanz[0] << "\n" << flach;

    const std::vector<Berichtsjahr> jahre = jahresbericht(a.daten());
    ASSERT_EQ(jahre.size(), 2u);
    for (const auto& [papier, groesse] : {std::pair{QPageSize::A4, std::string("(A4)")},
                                          std::pair{QPageSize::Letter, std::string("(letter)")}}) {
        SCOPED_TRACE(groesse);
        const std::string datei = ordner.filePath(QStringLiteral("papier.pdf")).toStdString();
        std::string fehler;
        // Calling bericht_pdf directly lets the test choose the paper. Both rounds write to the
        // same file, so each has to read its result before the next one replaces it.
        ASSERT_TRUE(bericht_pdf(datei, jahre, papier, fehler)) << fehler;
        const auto info = ausgabe("pdfinfo '" + datei + "'");
        ASSERT_TRUE(info.has_value());
        EXPECT_NE(info->find(groesse), std::string::npos) << *info;
        const std::size_t p = info->find("Pages:");
        ASSERT_NE(p, std::string::npos);
        // The 6 skips "Pages:"; stoi then passes over the blanks and stops at the end of the
        // number.
        const int seiten = std::stoi(info->substr(p + 6));
        EXPECT_GE(seiten, 3); // 2023 on one page, 2024 on more than one
        auto text = ausgabe("pdftotext -layout '" + datei + "' -");
        ASSERT_TRUE(text.has_value());
        text = ohne_ligaturen(*text);
        // Built from the page count that pdfinfo reports, so the numbering printed by the report
        // is compared with an independent source; four pages have to end with "Page 4 of 4".
        const std::string letzte =
            "Page " + std::to_string(seiten) + " of " + std::to_string(seiten);
        // The totals and the period are taken from jahresbericht as finished texts, so the PDF has
        // to print exactly what the report data holds.
        for (const std::string& erwartet :
             {std::string("Gas costs 2023"), std::string("Gas costs 2024"),
              std::string("Supplier and tariff"), std::string("Stadtwerke Nord · Komfort"),
              std::string("Nordgas, \"Öko\" AG · Komfort"), jahre[0].summe.brutto,
              jahre[1].summe.brutto, jahre[1].zeilen.back().zeitraum, std::string("Page 1 of "),
              letzte}) {
            EXPECT_NE(text->find(erwartet), std::string::npos) << erwartet << "\n" << *text;
        }
        // Each year's total once, after its last period.
        const std::size_t summe = text->rfind("Year total");
        // The first match differs from the last, so the total appears at least twice.
        EXPECT_NE(text->find("Year total"), summe);
        EXPECT_LT(text->find(jahre[1].zeilen.back().zeitraum), summe);
    }
    // The pages as pictures, as the README shows the first one.
    const std::string bild = ordner.filePath(QStringLiteral("seite")).toStdString();
    // Uses the PDF from the File menu, not the paper variants. pdftoppm adds the page number and
    // .png to the given prefix, hence the search by pattern below.
    ASSERT_TRUE(ausgabe("pdftoppm -png -r 40 '" + pfad.toStdString() + "' '" + bild + "'"));
    const QStringList seiten = QDir(ordner.path()).entryList({QStringLiteral("seite*.png")});
    EXPECT_GE(seiten.size(), 3);
    for (const QString& s : seiten) EXPECT_GT(QFileInfo(ordner.filePath(s)).size(), 1000);
    // VENTROLO_BERICHT_BILD=docs/bericht/seite1.png keeps the first page for the README.
    if (const char* ziel = std::getenv("VENTROLO_BERICHT_BILD")) {
        // With -singlefile pdftoppm adds only .png and no page number, so the ending is cut from
        // the target first: docs/bericht/seite1.png is passed as docs/bericht/seite1. The
        // variable's value therefore has to end in those four characters.
        EXPECT_TRUE(ausgabe("pdftoppm -png -r 80 -f 1 -l 1 -singlefile '" + pfad.toStdString() +
                            "' '" + std::string(ziel).substr(0, std::string(ziel).size() - 4) +
                            "'"));
    }
}

} // namespace
