// The window "Consumption by month" on a prepared history: the table's numbers, the totals,
// the chart's mark by mouse and keys, the split saved, empty and thin histories, the export.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/monatsdiagramm.h"
#include "app/monatsfenster.h"
#include "fenster_hilfen.h"
#include "warten.h"

namespace {

// Net prices the core's tests price by hand as well: 10 ct/kWh, 120 a year, 19 % VAT, 10 kWh
// to the m³. The same 16 January to 10 March in 2023 (500 m³) and in 2024 (550 m³).
const std::string kVerlauf =
    "[verlauf]\nanzahl=2\n"
    "z0=2024-01-15;2024-03-10;1500;2050;5500;568.08;676.02;10;120;19;10;1;365;0;1;0;0\n"
    "z1=2023-01-15;2023-03-10;1000;1500;5000;516.44;614.56;10;120;19;10;1;365;0;1;0;0\n";

// Returns the text as displayed, already formatted for language and currency. Rows 0 to 11 are the
// months and row 12 the total; the columns are month, days, m³, kWh, energy cost, standing charge,
// net, VAT, gross and gross per day.
QString zelle(const GasMonatsFenster& w, int zeile, int spalte) {
    return w._tabelle->model()->index(zeile, spalte).data().toString();
}

std::vector<QString> zeile(const GasMonatsFenster& w, int nr) {
    std::vector<QString> z;
    for (int s = 0; s < w._tabelle->model()->columnCount(); ++s) z.push_back(zelle(w, nr, s));
    return z;
}

// The reference holds only while the window is open, because a._monate becomes empty after
// closing.
GasMonatsFenster& oeffnen(GasApp& a) {
    a.monateOeffnen();
    EXPECT_TRUE(a._monate);
    return *a._monate;
}

// Searches one level below the menu bar for the exact English label, including the mnemonic and
// the ellipsis. It returns nullptr in any other language.
QAction* menuepunkt(GasApp& a) {
    for (QAction* titel : a._win->menuBar()->actions())
        if (titel->menu() != nullptr)
            for (QAction* e : titel->menu()->actions())
                if (e->text() == QStringLiteral("&Consumption by month…")) return e;
    return nullptr;
}

TEST(Monatsfenster, ZeigtDieMonateEinesJahresMitIhrenTeilen) {
    TestFenster f("en", "EUR", kVerlauf);
    GasMonatsFenster& w = oeffnen(f.app);
    // Page 0 of the stack holds the table and chart, page 1 the message for a history that is too
    // thin.
    ASSERT_EQ(w._stapel->currentIndex(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consumption by month"));
    EXPECT_EQ(w._cbJahr->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(w._cbJahr->count(), 2);

    // Hand-computed: 16, 29 and 10 of 55 days; the standing charge 18.08 (gross 21.52) and
    // the VAT on 550.00 are spread in whole cents.
    using V = std::vector<QString>;
    // The literals contain € and —, so they are decoded as UTF-8.
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    // The day of the first reading is not counted, so 15 January leaves the 16th to the 31st, 16
    // days. 5500 kWh × 16/55 is 1,600 kWh, at 10 ct €160.00; 18.08 × 16/55 is 5.26, 19 % of 165.26
    // is 31.40, and 196.66 over 16 days is 12.29.
    EXPECT_EQ(zeile(w, 0), (V{s("January"), s("16"), s("160.0"), s("1,600"), s("€160.00"),
                              s("€5.26"), s("€165.26"), s("€31.40"), s("€196.66"), s("€12.29")}));
    EXPECT_EQ(zeile(w, 1), (V{s("February"), s("29"), s("290.0"), s("2,900"), s("€290.00"),
                              s("€9.53"), s("€299.53"), s("€56.91"), s("€356.44"), s("€12.29")}));
    // The rounded shares add up exactly: 5.26 + 9.53 + 3.29 is 18.08, and 31.40 + 56.91 + 19.63 is
    // 107.94.
    EXPECT_EQ(zeile(w, 2), (V{s("March"), s("10"), s("100.0"), s("1,000"), s("€100.00"), s("€3.29"),
                              s("€103.29"), s("€19.63"), s("€122.92"), s("€12.29")}));
    // A month without any covered day shows dashes rather than zeros, so it cannot be mistaken for
    // a month without consumption.
    EXPECT_EQ(zeile(w, 3), (V{s("April"), s("0"), s("—"), s("—"), s("—"), s("—"), s("—"), s("—"),
                              s("—"), s("—")}));
    // The year's total is the period's own bill: 676.02.
    EXPECT_EQ(zeile(w, 12),
              (V{s("Total"), s("55"), s("550.0"), s("5,500"), s("€550.00"), s("€18.08"),
                 s("€568.08"), s("€107.94"), s("€676.02"), s("€12.29")}));
    EXPECT_EQ(w._tabelle->model()->index(0, 1).data(Qt::ToolTipRole).toString(),
              QStringLiteral("16 of 31\u00a0days covered"));

    EXPECT_EQ(w._lSumme->text(), QStringLiteral("Total 2024: 5,500 kWh"));
    // 2023 has the same three months with 5000 kWh.
    EXPECT_EQ(w._lVergleich->text(), QStringLiteral("+10.0% against the same months of 2023"));

    // The chosen quantity drives the total's label and the chart's values, while the table has a
    // column for each quantity.
    w._cbGroesse->setCurrentIndex(GasMonatsFenster::brutto);
    EXPECT_EQ(w._lSumme->text(), QStringLiteral("Total 2024: €676.02"));
    const GasDiagrammDaten& d = w._diagramm->daten();
    EXPECT_DOUBLE_EQ(d.werte[1].wert, 356.44);
    EXPECT_TRUE(d.werte[1].da);
    // February has all its 29 days covered; January has 16 of 31 and is marked as partial. April
    // has no value at all, which is a separate flag.
    EXPECT_FALSE(d.werte[1].teilweise);
    EXPECT_TRUE(d.werte[0].teilweise);
    EXPECT_FALSE(d.werte[3].da);
    EXPECT_TRUE(d.vorjahr_werte[0].da);

    // The year before: 16, 28 and 10 of 54 days.
    w._cbJahr->setCurrentIndex(w._cbJahr->findData(2023));
    w._cbGroesse->setCurrentIndex(GasMonatsFenster::kwh);
    // 5000 kWh × 16/54 is 1,481.5 and × 28/54 is 2,592.6; the unrounded values lie just below and
    // above the half.
    EXPECT_EQ(zelle(w, 0, 3), QStringLiteral("1,481"));
    EXPECT_EQ(zelle(w, 1, 1), QStringLiteral("28"));
    EXPECT_EQ(zelle(w, 1, 3), QStringLiteral("2,593"));
    EXPECT_EQ(w._lVergleich->text(), QStringLiteral("No months of 2022 to compare with"));
}

TEST(Monatsfenster, DieAufteilungNachHeizbedarfWirdGespeichert) {
    TestFenster f("en", "EUR", kVerlauf);
    GasApp& a = f.app;
    a._laedt = false; // saves are scheduled as after launch
    GasMonatsFenster& w = oeffnen(a);
    EXPECT_EQ(w._cbAufteilung->currentIndex(), 0);
    // Taken before the split changes, to show below that the choice adds no undo step.
    const std::size_t schritte = a.sitzung().undo_schritte();

    w._cbAufteilung->setFocus();
    // A key press on the focused box takes the same path as a user's choice, including the handler
    // that stores the split.
    QTest::keyClick(w._cbAufteilung, Qt::Key_Down);
    EXPECT_EQ(a.daten()._aufteilung, gas::Aufteilung::heizbedarf);
    // January weighs 16 × 170/31, February 150, March 10 × 130/31: 2720, 4650 and 1300 to 8670.
    EXPECT_EQ(zelle(w, 0, 3), QStringLiteral("1,725"));
    EXPECT_EQ(zelle(w, 1, 3), QStringLiteral("2,950"));
    EXPECT_EQ(zelle(w, 2, 3), QStringLiteral("825"));
    // The standing charge stays by days.
    EXPECT_EQ(zelle(w, 0, 5), QStringLiteral("€5.26"));
    // The split shifts amounts between months but must leave the year's bill as it was.
    EXPECT_EQ(zelle(w, 12, 8), QStringLiteral("€676.02"));
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte) << "a way of looking, not an edit";

    a.speichernJetzt();
    EXPECT_NE(f.datei().find("monatsaufteilung=heizbedarf\n"), std::string::npos);

    // A new window starts with the saved split.
    w.close();
    // Waits until the closed window is really gone; otherwise the next call could find the old
    // one, and the test would not show that the split was read back.
    WARTE_BIS(!a._monate);
    EXPECT_EQ(oeffnen(a)._cbAufteilung->currentIndex(), 1);
}

TEST(Monatsfenster, MausUndPfeiltastenZeigenDieWerteEinesMonats) {
    TestFenster f("en", "EUR", kVerlauf);
    GasMonatsFenster& w = oeffnen(f.app);
    GasMonatsDiagramm* d = w._diagramm;
    // The search for February below needs the chart's final width, so the window must be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // -1 stands for no marked month; the months themselves count from 0.
    EXPECT_EQ(d->markiert(), -1);
    EXPECT_EQ(d->wertzeile(),
              QStringLiteral("Point at a month or use the arrow keys to see its values."));

    // The pointer over February's group.
    int februar = -1;
    // Walks from the left edge, pixel by pixel, and stops at the first x that belongs to month 1,
    // so the test needs no knowledge of the chart's margins.
    for (int x = 0; x < d->width() && februar < 0; ++x)
        if (d->monatBei(QPointF(x, d->height() / 2.0)) == 1) februar = x;
    ASSERT_GE(februar, 0);
    // Ten pixels in from the group's edge, so rounding cannot put the pointer on January.
    const QPointF wo(februar + 10, d->height() / 2.0);
    // The event goes straight to the widget without a pressed button: hovering is enough, and the
    // real pointer plays no part.
    QMouseEvent bewegung(QEvent::MouseMove, wo, d->mapToGlobal(wo), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(d, &bewegung);
    EXPECT_EQ(d->markiert(), 1);
    // February is fully covered in both years, so the line has no note on covered days, unlike
    // March below.
    EXPECT_EQ(d->wertzeile(), QStringLiteral("February 2024: 2,900 kWh   ·   February 2023: "
                                             "2,593 kWh"));
    EXPECT_EQ(d->accessibleDescription(), d->wertzeile());

    // Reached with the keyboard, the chart marks the last month with a bar; the arrows move
    // the mark, and the table's row follows.
    d->setMarkiert(-1);
    // The mark was cleared just before, so the one that appears now comes from the focus alone.
    d->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d->markiert(), 2);
    EXPECT_EQ(d->wertzeile(),
              QStringLiteral("March 2024: 1,000 kWh (10 of 31\u00a0days covered)   ·   "
                             "March 2023: 926 kWh (10 of 31\u00a0days covered)"));
    QTest::keyClick(d, Qt::Key_Right);
    // The arrows also stop at months without a bar, so the keyboard user hears that April has no
    // period.
    EXPECT_EQ(d->markiert(), 3);
    EXPECT_EQ(d->wertzeile(), QStringLiteral("April 2024: no saved period   ·   April 2023: no "
                                             "saved period"));
    EXPECT_EQ(w._tabelle->currentIndex().row(), 3);
    QTest::keyClick(d, Qt::Key_Home);
    EXPECT_EQ(d->markiert(), 0);
    // At January the key has no effect; the mark neither wraps to December nor goes back to -1.
    QTest::keyClick(d, Qt::Key_Left);
    EXPECT_EQ(d->markiert(), 0);
    QTest::keyClick(d, Qt::Key_End);
    // End goes to December although the last bar is in March, so it differs from the mark set on
    // focus.
    EXPECT_EQ(d->markiert(), 11);
    // And a row chosen in the table marks its month.
    w._tabelle->setCurrentIndex(w._tabelle->model()->index(1, 0));
    EXPECT_EQ(d->markiert(), 1);
}

TEST(Monatsfenster, MenueUndKnopfOeffnenEinUndDasselbeFenster) {
    TestFenster f("en", "EUR", kVerlauf);
    GasApp& a = f.app;
    QAction* punkt = menuepunkt(a);
    ASSERT_NE(punkt, nullptr);
    punkt->trigger();
    ASSERT_TRUE(a._monate);
    GasMonatsFenster* erstes = a._monate;
    EXPECT_TRUE(erstes->isVisible());

    QPushButton* knopf = nullptr;
    // The button is found by its English label, so this has to happen before the language switch.
    for (QPushButton* b : a._win->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("By month…")) knopf = b;
    ASSERT_NE(knopf, nullptr);
    EXPECT_FALSE(knopf->toolTip().isEmpty());
    knopf->click();
    // The pointer is unchanged: a second request reuses the open window instead of building
    // another.
    EXPECT_EQ(a._monate, erstes);

    // A language switch rebuilds the main window; the open months window follows.
    a.spracheGewaehlt("de");
    // punkt and knopf belong to the main window from before the rebuild, so they must not be used
    // from here on.
    ASSERT_EQ(a._monate, erstes);
    EXPECT_EQ(erstes->windowTitle(), QStringLiteral("Verbrauch nach Monaten"));
    EXPECT_EQ(zelle(*erstes, 0, 0), QStringLiteral("Januar"));
    // German puts a comma in the number and the symbol after it, joined by a no-break space.
    EXPECT_EQ(zelle(*erstes, 0, 8), QStringLiteral("196,66\u00a0€"));
    EXPECT_EQ(erstes->_tabelle->model()->headerData(5, Qt::Horizontal).toString(),
              QStringLiteral("Grundpreis"));
    EXPECT_EQ(erstes->_lVergleich->text(),
              QStringLiteral("+10,0\u00a0% gegenüber denselben Monaten des Jahres 2023"));
    // So does a currency switch.
    a.waehrungGewaehlt("CHF");
    // The amount stays 196,66: a currency switch changes the symbol and converts nothing.
    EXPECT_EQ(zelle(*erstes, 0, 8), QStringLiteral("196,66\u00a0CHF"));
}

TEST(Monatsfenster, NeueZeitraeumeErscheinenImOffenenFenster) {
    // One saved period is too few: the window says what to do instead of an empty frame.
    TestFenster f(
        "en", "EUR",
        "[verlauf]\nanzahl=1\n"
        "z0=2024-01-15;2024-03-10;1500;2050;5500;568.08;676.02;10;120;19;10;1;365;0;1;0;0\n");
    GasApp& a = f.app;
    GasMonatsFenster& w = oeffnen(a);
    EXPECT_EQ(w._stapel->currentIndex(), 1);
    EXPECT_EQ(w._lLeer->text(), QStringLiteral("Save two or more periods to see your months."));
    EXPECT_EQ(w._lLeerWie->text(),
              QStringLiteral("Enter two meter readings with their dates and press “Add”. For the "
                             "next period, press “Use current as previous” and enter the new "
                             "reading."));
    // Without a chart there is nothing to export.
    EXPECT_FALSE(w._bExport->isEnabled());

    // Adding a period as the user does reaches the open window.
    f.datum(Seite::alt, gas::tag_aus(2024, 3, 10));
    // The new period runs from the saved one's last day and its reading 2050, so the two adjoin
    // without overlapping.
    f.datum(Seite::neu, gas::tag_aus(2024, 4, 10));
    f.tippe(a._eAltStand, QStringLiteral("2050"));
    f.tippe(a._eNeuStand, QStringLiteral("2100"));
    // A click on a disabled button does nothing, so this stops the test here with the true cause.
    ASSERT_TRUE(a._bHinzu->isEnabled());
    a._bHinzu->click();
    EXPECT_EQ(w._stapel->currentIndex(), 0);
    EXPECT_TRUE(w._bExport->isEnabled());
    // The period ends on 10 April, which gives April ten days; its other 21 days fall in March.
    EXPECT_EQ(zelle(w, 3, 1), QStringLiteral("10"));
    // Undo takes it back out.
    a._aUndo->trigger();
    // One period is left, so the message page returns.
    EXPECT_EQ(w._stapel->currentIndex(), 1);
}

TEST(Monatsfenster, UeberschneidungenWerdenGenannt) {
    std::string verlauf = kVerlauf;
    // The 8 is the length of "anzahl=2". The count has to match the number of z lines once z2 is
    // added.
    verlauf.replace(verlauf.find("anzahl=2"), 8, "anzahl=3");
    // z2 lies wholly inside z0, which runs from 15 January to 10 March 2024.
    TestFenster f("en", "EUR", verlauf + "z2=2024-01-31;2024-02-29;1700;1900;2000;0;0\n");
    GasMonatsFenster& w = oeffnen(f.app);
    // Asks whether the label would show whenever the window does, so the result does not depend on
    // the window being on screen.
    EXPECT_TRUE(w._lHinweis->isVisibleTo(&w));
    EXPECT_EQ(w._lHinweis->text(), QStringLiteral("1\u00a0saved period overlaps others and is "
                                                  "left out, so that no day counts twice."));
    // With z2 counted as well, the total would be 7,500.
    EXPECT_EQ(zelle(w, 12, 3), QStringLiteral("5,500")) << "the period inside is not counted";
}

TEST(Monatsfenster, ExportiertAlsPngUndSvg) {
    TestFenster f("en", "EUR", kVerlauf);
    GasMonatsFenster& w = oeffnen(f.app);
    const QString png = f.ordner.filePath(QStringLiteral("monate.png"));
    const QString svg = f.ordner.filePath(QStringLiteral("monate.svg"));
    std::vector<QString> gefragt;
    QString antwort = png;
    // Takes the place of the file dialog: it notes the suggested name and returns antwort. Both
    // are captured by reference, so assigning antwort steers the next click.
    w.dateiFragen = [&](const QString& vorschlag) {
        gefragt.push_back(vorschlag);
        return antwort;
    };
    w._bExport->click();
    ASSERT_EQ(gefragt.size(), 1u);
    // The suggestion carries the selected year. Just the end is compared, because a folder may
    // stand in front.
    EXPECT_TRUE(gefragt[0].endsWith(QStringLiteral("ventrolo-2024.png")));
    QImage bild(png);
    ASSERT_FALSE(bild.isNull());
    // Twice the chart's pixels, sharp on a HiDPI screen.
    EXPECT_EQ(bild.size(), w._diagramm->size() * 2);
    EXPECT_EQ(w._lMeldung->text(), QStringLiteral("Chart saved as ") + png);

    antwort = svg;
    // The same button writes SVG now; the file name's ending is all that has changed.
    w._bExport->click();
    QFile datei(svg);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray text = datei.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("Consumption by month"));
    // The month names are in the file as text, not as drawn outlines.
    EXPECT_TRUE(text.contains(">Jan<"));

    // A folder that is not there: nothing written, and the window says so.
    const QString fehlt = f.ordner.filePath(QStringLiteral("fehlt/monate.png"));
    antwort = fehlt;
    w._bExport->click();
    EXPECT_FALSE(QFile::exists(fehlt));
    EXPECT_EQ(w._lMeldung->text(), QStringLiteral("The chart could not be saved as ") + fehlt);

    // Cancelled: nothing happens.
    antwort.clear();
    w._bExport->click();
    // The fourth click did ask for a name, but the empty answer ends the export before anything is
    // written, and the message from the failed attempt stays.
    EXPECT_EQ(gefragt.size(), 4u);
    EXPECT_EQ(w._lMeldung->text(), QStringLiteral("The chart could not be saved as ") + fehlt);
}

TEST(Monatsfenster, DieTabelleIstBenanntUndMitDerTastaturErreichbar) {
    TestFenster f("en", "EUR", kVerlauf);
    GasMonatsFenster& w = oeffnen(f.app);
    EXPECT_EQ(w._tabelle->accessibleName(), QStringLiteral("Table of the months"));
    EXPECT_EQ(w._diagramm->accessibleName(), QStringLiteral("Bar chart of the months"));
    EXPECT_EQ(w._cbAufteilung->accessibleName(), QStringLiteral("Split periods"));
    // The focus policy is a set of bits, so the test masks the Tab bit; a widget that also takes
    // focus by click passes too.
    for (QWidget* z : std::vector<QWidget*>{w._cbJahr, w._cbGroesse, w._cbAufteilung, w._bExport,
                                            w._diagramm, w._tabelle})
        EXPECT_NE(z->focusPolicy() & Qt::TabFocus, 0) << z->metaObject()->className();
    EXPECT_EQ(w._tabelle->model()->headerData(9, Qt::Horizontal).toString(),
              QStringLiteral("Per day"));
}

} // namespace
