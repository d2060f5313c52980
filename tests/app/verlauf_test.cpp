// The saved-periods card as a user sees it: year sections, rows, thumbs, filter, add, remove.
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/ansicht.h"
#include "app/jahrzeile.h"
#include "verlauf_hilfen.h"
#include "warten.h"

namespace {

using namespace verlauf_test;

// Picks a year in the filter with the arrow keys, as a user would.
void jahr_waehlen(GasApp& a, int jahr) {
    // The keys below first climb to entry 0, "All years", so the search downwards starts from the
    // same place whatever was chosen before.
    a._cbJahr->setFocus();
    while (a._cbJahr->currentIndex() > 0) QTest::keyClick(a._cbJahr, Qt::Key_Up);
    // Bounded by the number of entries: a year that is not offered runs out of steps and fails the
    // check below instead of looping forever. Year 0 stands for "All years".
    for (int i = 0; i < a._cbJahr->count() && a._cbJahr->currentData().toInt() != jahr; ++i)
        QTest::keyClick(a._cbJahr, Qt::Key_Down);
    ASSERT_EQ(a._cbJahr->currentData().toInt(), jahr);
}

// Waits up to five seconds for a visible message box under the main window and returns null if
// none appears. The window keeps ownership.
QMessageBox* frage(const GasApp& a) {
    QMessageBox* box = nullptr;
    const auto offen_da = [&] {
        // Hidden boxes are skipped, since one already answered may still be a child of the window
        // when the next question is asked.
        for (QMessageBox* b : a._win->findChildren<QMessageBox*>())
            if (b->isVisible()) box = b;
        return box != nullptr;
    };
    return QTest::qWaitFor(offen_da, 5000) ? box : nullptr;
}

// Reduces the stored history to its start and end dates, in stored order, so tests can compare
// which periods are left without their amounts.
std::vector<std::pair<int, int>> daten(const GasApp& a) {
    std::vector<std::pair<int, int>> d;
    for (const Eintrag& e : a.daten()._verlauf) d.emplace_back(e.von, e.bis);
    return d;
}

// With no periods the filter holds the single entry "All years" and is disabled, and there is
// nothing to select for removal.
TEST(Verlaufsliste, AnEmptyHistoryOffersNothingToFilterOrRemove) {
    TestFenster f;
    GasApp& a = f.app;
    EXPECT_TRUE(koepfe(a).empty());
    EXPECT_EQ(a._cbJahr->count(), 1);
    EXPECT_EQ(a._cbJahr->currentText(), QStringLiteral("All years"));
    EXPECT_FALSE(a._cbJahr->isEnabled());
    EXPECT_EQ(a._lSumme->text(), QStringLiteral("Nothing saved yet"));
    EXPECT_FALSE(a._bEntfernen->isEnabled());
    EXPECT_EQ(a._bHinzu->text(), QStringLiteral("Add"));
    EXPECT_EQ(a._bEntfernen->text(), QStringLiteral("Remove"));
}

// Sections follow the end date. In the case "none this year" the newest year is 2023, where two
// periods end, so that section opens with 2 rows and 2021/22 stays closed under 2022.
TEST(Verlaufsliste, TheCurrentYearOrElseTheNewestYearIsOpenAtFirst) {
    struct Fall {
        const char* name;
        std::vector<Eintrag> verlauf;
        std::vector<bool> offen; // per section, newest year first
        std::size_t zeilen;      // rows that exist at all
    } faelle[] = {
        {"periods this year",
         {periode(tag(2023, 2, 1), tag(2024, 2, 1)), periode(tag(2022, 2, 1), tag(2023, 2, 1)),
          periode(tag(2021, 2, 1), tag(2022, 2, 1))},
         {true, false, false},
         1},
        {"none this year",
         {periode(tag(2022, 2, 1), tag(2023, 2, 1)), periode(tag(2022, 1, 1), tag(2023, 1, 10)),
          periode(tag(2021, 2, 1), tag(2022, 2, 1))},
         {true, false},
         2},
        // Grouping goes by the end date, so the new year owns a period begun in December.
        {"a period across New Year",
         {periode(tag(2023, 12, 31), tag(2024, 1, 15)), periode(tag(2022, 2, 1), tag(2023, 2, 1))},
         {true, false},
         1},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        TestFenster f; // today is 15 March 2024
        verlauf_setzen(f, c.verlauf);
        const auto k = koepfe(f.app);
        ASSERT_EQ(k.size(), c.offen.size());
        // Checked section by section, so a second open year fails even if the row count happened
        // to match.
        for (std::size_t i = 0; i < k.size(); ++i) EXPECT_EQ(offen(f.app, k[i]), c.offen[i]) << i;
        EXPECT_EQ(sichtbar(f.app).size(), c.zeilen);
        // Closed years lay out no rows: the tree holds their headers only.
        EXPECT_EQ(gezeigt(f.app).size(), c.offen.size() + c.zeilen);
    }
}

// The sum is rounded once, at the end: 100.004 + 50.002 = 150.006 shows as €150.01, while rounding
// each amount first would give €150.00. The period begun in December 2023 counts towards 2024
// because it ends on 1 January.
TEST(Verlaufsliste, YearHeadersCountAndSumTheirPeriods) {
    TestFenster f;
    verlauf_setzen(f, {periode(tag(2024, 1, 1), tag(2024, 2, 1), 100.004),
                       periode(tag(2023, 12, 1), tag(2024, 1, 1), 50.002),
                       periode(tag(2022, 12, 1), tag(2023, 1, 1), 7.5)});
    const auto k = koepfe(f.app);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(text(k[0]), QStringLiteral("2024"));
    EXPECT_EQ(text(k[0], GasVerlaufModell::KurzRolle), QStringLiteral("2\u00a0periods · €150.01"));
    EXPECT_EQ(text(k[1]), QStringLiteral("2023"));
    EXPECT_EQ(text(k[1], GasVerlaufModell::KurzRolle), QStringLiteral("1\u00a0period · €7.50"));
}

TEST(Verlaufsliste, OpeningAndClosingAYearSurvivesRebuildsButNotAnAddToIt) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(f, {periode(tag(2024, 1, 1), tag(2024, 2, 1)),
                       periode(tag(2023, 1, 1), tag(2023, 2, 1)),
                       periode(tag(2022, 1, 1), tag(2022, 2, 1))});
    // A click on the strip closes the open year; the triangle opens another one.
    klick_kopf(a, koepfe(a)[0]);
    klick_kopf(a, koepfe(a)[1], true);
    // Indexes are fetched again after every step that may rebuild the model, because a QModelIndex
    // is not valid beyond a reset.
    auto k = koepfe(a);
    EXPECT_FALSE(offen(a, k[0]));
    EXPECT_TRUE(offen(a, k[1]));
    ASSERT_EQ(sichtbar(a).size(), 1u);
    // The row maps to position 1 in the history, the 2023 period, not to its row number within the
    // section, which is 0.
    EXPECT_EQ(idx(a, sichtbar(a)[0]), 1);

    // A payment typed changes the thumbs; the choices stay.
    f.tippe(a._eAbschlag, QStringLiteral("80"));
    k = koepfe(a);
    EXPECT_FALSE(offen(a, k[0]));
    EXPECT_TRUE(offen(a, k[1]));
    EXPECT_FALSE(offen(a, k[2]));

    // So does a language switch, which builds the whole window anew.
    a.spracheGewaehlt("de");
    k = koepfe(a);
    EXPECT_FALSE(offen(a, k[0]));
    EXPECT_TRUE(offen(a, k[1]));
    EXPECT_EQ(text(k[1], GasVerlaufModell::KurzRolle),
              QStringLiteral("1\u00a0Zeitraum · 100,00\u00a0€"));
    a.spracheGewaehlt("en");

    // Adding a period to the closed year opens it again.
    periode_tippen(f, tag(2024, 2, 1), tag(2024, 3, 1), "1000", "1100");
    klick(a._bHinzu);
    k = koepfe(a);
    EXPECT_TRUE(offen(a, k[0]));
    // The first nine characters are "2", the no-break space and "periods"; the amount depends on
    // the typed readings and is left out.
    EXPECT_EQ(text(k[0], GasVerlaufModell::KurzRolle).left(9), QStringLiteral("2\u00a0periods"));
    // at() throws if the year has no entry, so this also checks that the add recorded the year as
    // open and did not merely show it so.
    EXPECT_TRUE(a._jahr_offen.at(2024));
}

TEST(Verlaufsliste, RowsShowDatesAmountConsumptionAndTheTariffInGross) {
    // Net prices per year, to be shown gross: 10 ct × 1.19 = 11.90 ct and 120 × 1.19 = 142.80 a
    // year. With SEK the same rate appears in the main unit, 0.1190 kr.
    gas::Tarif netto_jahr;
    netto_jahr.arbeitspreis_ct = 10;
    netto_jahr.grundpreis_jahr = 120;
    netto_jahr.ust_prozent = 19;
    netto_jahr.brennwert = 11;
    netto_jahr.zustandszahl = 0.95;
    netto_jahr.preise_brutto = false;
    netto_jahr.grundpreis_monat = false;
    struct Fall {
        const char* name;
        const char* waehrung;
        gas::Tarif tarif;
        const char* anbieter;
        const char* tarifname;
        const char* tarifzeile;
        const char* tipp;
    } faelle[] = {
        {"gross, per month", "EUR", brutto_tarif(), "Stadtwerk", "Grund",
         "13.90 ct/kWh incl. VAT · 8.78 €/month",
         "Stadtwerk · Grund\nUnit rate 13.9000 ct/kWh incl. VAT\nStanding charge 8.78 €/month "
         "incl. VAT\nVAT 19.0 %\nCalorific value 11.550 kWh/m³ · correction factor 0.9622"},
        {"net, per year, shown gross", "EUR", netto_jahr, "", "Basis",
         "11.90 ct/kWh incl. VAT · 142.80 €/year",
         "Basis\nUnit rate 11.9000 ct/kWh incl. VAT\nStanding charge 142.80 €/year incl. "
         "VAT\nVAT 19.0 %\nCalorific value 11.000 kWh/m³ · correction factor 0.9500"},
        {"no minor unit, no names", "SEK", netto_jahr, "", "",
         "0.1190 kr/kWh incl. VAT · 142.80 kr/year",
         "Unit rate 0.119000 kr/kWh incl. VAT\nStanding charge 142.80 kr/year incl. VAT\nVAT "
         "19.0 %\nCalorific value 11.000 kWh/m³ · correction factor 0.9500"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        TestFenster f("en", c.waehrung);
        Eintrag e = periode(tag(2024, 1, 1), tag(2024, 2, 1), 1650.07);
        e.tarif = c.tarif;
        e.anbieter = c.anbieter;
        e.tarifname = c.tarifname;
        verlauf_setzen(f, {e});
        const auto z = sichtbar(f.app);
        ASSERT_EQ(z.size(), 1u);
        EXPECT_EQ(text(z[0]), QStringLiteral("01/01/2024 – 01/02/2024 (31\u00a0days)"));
        // The volume is the difference of the readings set by periode(), 1100.5 − 1000 = 100.5 m³.
        EXPECT_EQ(text(z[0], GasVerlaufModell::DetailRolle),
                  QStringLiteral("100.500 m³ · 1,100 kWh"));
        EXPECT_EQ(text(z[0], GasVerlaufModell::TarifRolle), QString::fromUtf8(c.tarifzeile));
        EXPECT_EQ(text(z[0], Qt::ToolTipRole), QString::fromUtf8(c.tipp));
        // The amount is compared for euros only; the expected text carries the euro sign, and the
        // SEK case is there for its tariff line and tooltip.
        if (std::string(c.waehrung) == "EUR") {
            EXPECT_EQ(text(z[0], GasVerlaufModell::BetragRolle), QStringLiteral("€1,650.07"));
        }
        // Hovering the row, away from any thumb, shows the tariff in detail.
        const QRect zeile = liste(f.app).delegat()->zeilenFeld(rechteck(f.app, z[0]), z[0]);
        // Near the row's bottom-left, while the thumb sits at the right end of the top line and
        // has a tooltip of its own.
        const QPoint wo = zeile.topLeft() + QPoint(20, zeile.height() - 6);
        // Sent straight to the viewport, the event asks for the tooltip at once, without a real
        // pointer or the hover delay.
        QHelpEvent frage(QEvent::ToolTip, wo, liste(f.app).viewport()->mapToGlobal(wo));
        QApplication::sendEvent(liste(f.app).viewport(), &frage);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.tipp));
        // Hidden before the next case, so that a tip left over from this one cannot satisfy its
        // visibility check.
        QToolTip::hideText();
    }
}

TEST(Verlaufsliste, ARowWithoutTariffSaysSoAndHasNoTooltip) {
    TestFenster f;
    Eintrag e = periode(tag(2024, 1, 1), tag(2024, 2, 1));
    // The prices from periode() stay in the entry; only this flag says that they do not count, and
    // the row must go by it.
    e.mit_tarif = false;
    e.anbieter.clear();
    e.tarifname.clear();
    verlauf_setzen(f, {e});
    const auto z = sichtbar(f.app);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(text(z[0], GasVerlaufModell::TarifRolle), QStringLiteral("Tariff not saved"));
    EXPECT_TRUE(text(z[0], Qt::ToolTipRole).isEmpty());
}

TEST(Verlaufsliste, RowsInGermanUseGermanDatesAndMoney) {
    TestFenster f("de", "EUR");
    verlauf_setzen(f, {periode(tag(2024, 1, 1), tag(2024, 2, 1), 1650.07)});
    const auto z = sichtbar(f.app);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(text(z[0], GasVerlaufModell::BetragRolle), QStringLiteral("1.650,07\u00a0€"));
    EXPECT_EQ(text(z[0], GasVerlaufModell::DetailRolle), QStringLiteral("100,500 m³ · 1.100 kWh"));
    // Only the dates are compared, not the day count that follows them.
    EXPECT_TRUE(text(z[0]).startsWith(QStringLiteral("01.01.2024 – 01.02.2024")))
        << text(z[0]).toStdString();
}

// The average is the gross amount / days × 365 / 12, and a shortfall under half a cent still
// counts as covered. 1200.054 gives 100.0045, thumb up; 1200.066 gives 100.0055, thumb down. For
// 30 days, 98.64 / 30 × 365 / 12 = 100.01, just above 100.
TEST(Verlaufsliste, ThumbsTellWhetherThePaymentCoversTheMonthlyAverage) {
    // Over 365 days the monthly average is the gross amount over twelve.
    const int bis = tag(2024, 1, 1);
    struct Fall {
        const char* name;
        const char* zahlung; // typed into the payment field
        double brutto;
        // Zero means the entry has none, and the typed payment is used. A positive one replaces
        // the typed amount, but only while the field holds a payment: with the field empty or 0,
        // even 90 here yields no thumb.
        double eigene; // the entry's own payment
        int tage;      // the entry's span
        int daumen;    // 1 up, -1 down, 0 none
        const char* tipp;
    } faelle[] = {
        {"exactly covered", "100", 1200, 0, 365, 1,
         "Monthly payment €100.00 is enough: on average €100.00 per month"},
        {"short by less than half a cent", "100", 1200.054, 0, 365, 1,
         "Monthly payment €100.00 is enough: on average €100.00 per month"},
        {"short by more than half a cent", "100", 1200.066, 0, 365, -1,
         "Monthly payment €100.00 is not enough: on average €100.01 per month"},
        {"the entry's own payment decides", "100", 1200, 90, 365, -1,
         "Monthly payment €90.00 is not enough: on average €100.00 per month"},
        {"the entry's own payment is enough", "40", 600, 60, 365, 1,
         "Monthly payment €60.00 is enough: on average €50.00 per month"},
        {"no payment entered", "", 1200, 90, 365, 0, nullptr},
        {"payment of zero", "0", 1200, 90, 365, 0, nullptr},
        {"a month, average just above", "100", 98.64, 0, 30, -1,
         "Monthly payment €100.00 is not enough: on average €100.01 per month"},
        {"a period of zero days", "100", 50, 0, 0, 0, nullptr},
    };
    TestFenster f;
    GasApp& a = f.app;
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        // All cases end on the same day and differ in their start, so the period stays in one year
        // section. A span of 0 gives equal dates, for which no average exists and no thumb is
        // shown.
        Eintrag e = periode(bis - c.tage, bis, c.brutto);
        e.abschlag = c.eigene;
        e.tarif.tage_jahr = 360; // the check counts 365 days a year, whatever the tariff says
        verlauf_setzen(f, {e});
        f.tippe(a._eAbschlag, QString::fromLatin1(c.zahlung));
        const auto z = sichtbar(a);
        ASSERT_EQ(z.size(), 1u);
        const int daumen = z[0].data(GasVerlaufModell::DaumenRolle).toInt();
        if (c.daumen == 0) {
            EXPECT_EQ(daumen, 0);
            // Without a thumb there is no square to measure and no tooltip to ask for.
            continue;
        }
        ASSERT_NE(daumen, 0);
        EXPECT_EQ(daumen > 0, c.daumen > 0);
        // The thumb is a square at the end of the top line, with a tooltip of its own.
        const QRect feld = daumen_feld(a, z[0]);
        const QRect zeile = liste(a).delegat()->zeilenFeld(rechteck(a, z[0]), z[0]);
        EXPECT_EQ(feld.width(), feld.height());
        EXPECT_GE(feld.width(), 14);
        // The square keeps 8 pixels from the row's right edge.
        EXPECT_EQ(feld.right(), zeile.right() - 8);
        QWidget* flaeche = liste(a).viewport();
        QHelpEvent frage(QEvent::ToolTip, feld.center(), flaeche->mapToGlobal(feld.center()));
        QApplication::sendEvent(flaeche, &frage);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.tipp));
        QToolTip::hideText();
    }
}

// The periods are handed over oldest first and shown newest first, so row 1 is the January one.
// _ausgewaehlt holds the position in the history, with -1 for no choice.
TEST(Verlaufsliste, AClickSelectsARowForRemovalAndARebuildForgetsIt) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(
        f, {periode(tag(2024, 1, 1), tag(2024, 2, 1)), periode(tag(2024, 2, 1), tag(2024, 3, 1))});
    auto z = sichtbar(a);
    ASSERT_EQ(z.size(), 2u);
    klick(a, z[1]);
    EXPECT_TRUE(gewaehlt(a, z[1]));
    EXPECT_FALSE(gewaehlt(a, z[0]));
    EXPECT_EQ(a._ausgewaehlt, 1);
    EXPECT_TRUE(a._bEntfernen->isEnabled());
    klick(a, z[0]);
    klick(a, z[0]); // a second click keeps the choice
    EXPECT_TRUE(gewaehlt(a, z[0]));
    EXPECT_FALSE(gewaehlt(a, z[1]));
    EXPECT_EQ(a._ausgewaehlt, 0);
    // Neither a right click nor Ctrl with a click takes the choice away or moves it.
    const QRect feld = liste(a).delegat()->zeilenFeld(rechteck(a, z[1]), z[1]);
    QTest::mouseClick(liste(a).viewport(), Qt::RightButton, {}, feld.center());
    // Ctrl with a click would normally toggle a selected item off in a Qt list, so the selected
    // row itself is the one to try it on.
    QTest::mouseClick(liste(a).viewport(), Qt::LeftButton, Qt::ControlModifier,
                      liste(a).delegat()->zeilenFeld(rechteck(a, z[0]), z[0]).center());
    EXPECT_TRUE(gewaehlt(a, z[0]));
    EXPECT_FALSE(gewaehlt(a, z[1]));
    EXPECT_EQ(a._ausgewaehlt, 0);

    f.tippe(a._eAbschlag, QStringLiteral("75"));
    // A typed payment rebuilds the list, and a position kept from before could then point at
    // another period; the choice is dropped and Remove is disabled with it.
    EXPECT_EQ(a._ausgewaehlt, -1);
    EXPECT_FALSE(a._bEntfernen->isEnabled());
    for (const QModelIndex& r : sichtbar(a)) EXPECT_FALSE(gewaehlt(a, r));
}

TEST(Verlaufsliste, TheFilterTotalsOneYearOrAll) {
    // Started from a file, so the launch settles the filter on a history it already has.
    TestFenster f("en", "EUR",
                  "[verlauf]\nanzahl=3\n"
                  "z0=2024-01-01;2024-02-01;1000;1100;1100;84.03;100\n"
                  "z1=2024-02-01;2024-03-01;1100;1120;220;17.23;20.5\n"
                  "z2=2022-01-01;2022-02-01;900;901;11;0.84;1\n");
    GasApp& a = f.app;
    ASSERT_EQ(a._cbJahr->count(), 3);
    EXPECT_EQ(a._cbJahr->itemText(0), QStringLiteral("All years"));
    EXPECT_EQ(a._cbJahr->itemData(1).toInt(), 2024);
    EXPECT_EQ(a._cbJahr->itemData(2).toInt(), 2022);
    EXPECT_TRUE(a._cbJahr->isEnabled());
    // At launch the current year is chosen, as it has periods.
    EXPECT_EQ(a._cbJahr->currentData().toInt(), 2024);
    // Covers the two periods ending in 2024: 100 + 20.5 = 120.50. The third, ending in 2022, adds
    // 1 and makes the 121.50 of all years.
    EXPECT_EQ(a._lSumme->text(), QStringLiteral("Total: €120.50  ·  2\u00a0periods"));
    jahr_waehlen(a, 2022);
    EXPECT_EQ(a._lSumme->text(), QStringLiteral("Total: €1.00  ·  1\u00a0period"));
    jahr_waehlen(a, 0);
    EXPECT_EQ(a._lSumme->text(), QStringLiteral("Total: €121.50  ·  3\u00a0periods"));
    // The choice survives a rebuild, and the list keeps showing every year.
    f.tippe(a._eAbschlag, QStringLiteral("10"));
    EXPECT_EQ(a._cbJahr->currentData().toInt(), 0);
    // The filter changes the total alone; both year sections remain in the list whatever it is set
    // to.
    EXPECT_EQ(koepfe(a).size(), 2u);
}

// Once its last period is gone, the year is no longer offered, so the filter needs a new value:
// 2024 if that year has periods, otherwise 0 for all years.
TEST(Verlaufsliste, RemovingTheFilteredYearsLastPeriodFallsBack) {
    struct Fall {
        const char* name;
        bool dieses_jahr; // the current year has periods
        int danach;       // the filter afterwards
    } faelle[] = {
        {"to the current year", true, 2024},
        {"to all years", false, 0},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        TestFenster f;
        GasApp& a = f.app;
        std::vector<Eintrag> v = {periode(tag(2022, 1, 1), tag(2022, 2, 1)),
                                  periode(tag(2021, 1, 1), tag(2021, 2, 1))};
        if (c.dieses_jahr) v.push_back(periode(tag(2024, 1, 1), tag(2024, 2, 1)));
        verlauf_setzen(f, v);
        jahr_waehlen(a, 2022);
        // Open 2022 and pick its one period.
        QModelIndex k2022;
        for (const QModelIndex& k : koepfe(a))
            if (text(k) == QStringLiteral("2022")) k2022 = k;
        ASSERT_TRUE(k2022.isValid());
        // Without periods in 2024, the newest year is 2022 and already open; clicking its header
        // then would close it and hide the row to be picked.
        if (!offen(a, k2022)) klick_kopf(a, k2022);
        QModelIndex ziel;
        // Found by its end date, since its row depends on whether the 2024 period is there and its
        // section open.
        for (const QModelIndex& z : sichtbar(a))
            if (a.daten()._verlauf[static_cast<std::size_t>(idx(a, z))].bis == tag(2022, 2, 1))
                ziel = z;
        ASSERT_TRUE(ziel.isValid());
        klick(a, ziel);
        klick(a._bEntfernen);
        QMessageBox* ja_frage = frage(a);
        ASSERT_NE(ja_frage, nullptr);
        QTest::keyClick(ja_frage, Qt::Key_Return);
        // The removal follows from the answer to the box, so the test waits for the history to
        // shrink before looking at the filter.
        WARTE_BIS(a.daten()._verlauf.size() == v.size() - 1);
        EXPECT_EQ(a._cbJahr->currentData().toInt(), c.danach);
        EXPECT_EQ(a._cbJahr->findData(2022), -1);
    }
}

TEST(Verlaufsliste, TheListTakesTheCardsSpareHeight) {
    TestFenster f;
    GasApp& a = f.app;
    QAbstractScrollArea* s = a._lvVerlauf;
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->height(), 120);
    EXPECT_EQ(s->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The card is as high as the left column; the list fills it down to the buttons.
    QWidget* karte = s->parentWidget();
    // Climbs from the list to the card that encloses it, however many containers lie between.
    while (karte != nullptr && qobject_cast<GasKarte*>(karte) == nullptr)
        karte = karte->parentWidget();
    ASSERT_NE(karte, nullptr);
    // Below the buttons' row only the billing year's line.
    const int knoepfe = a._bEntfernen->mapTo(karte, QPoint(0, a._bEntfernen->height())).y();
    const int unten = a._lJahr->mapTo(karte, QPoint(0, a._lJahr->height())).y();
    EXPECT_LE(a._lJahr->mapTo(karte, QPoint(0, 0)).y(), knoepfe + 12);
    EXPECT_LE(karte->height() - unten, 12 + 4) << "the bottom row sits at the card's inset";
}

TEST(Perioden, AddingSavesThenUpdatesThePeriodWithTheSameDates) {
    TestFenster f;
    GasApp& a = f.app;
    const int von = tag(2024, 1, 1), bis = tag(2024, 2, 1);
    periode_tippen(f, von, bis, "1000", "1100");
    // Taken after typing, since the inputs may have made steps of their own; the difference then
    // belongs to the add alone.
    const std::size_t schritte = a.sitzung().undo_schritte();
    klick(a._bHinzu);
    ASSERT_EQ(a.daten()._verlauf.size(), 1u);
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Saved: 01/01/2024 – 01/02/2024"));
    // The saved entry is exactly what the costs card calculates from the current inputs.
    EXPECT_EQ(a.daten()._verlauf[0], rechnung(a.daten()).eintrag);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);

    f.tippe(a._eNeuStand, QStringLiteral("1200"));
    klick(a._bHinzu);
    // Equal start and end dates make it the same period, so the new reading 1200 replaces the
    // entry and the count stays at one.
    ASSERT_EQ(a.daten()._verlauf.size(), 1u);
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Period updated: 01/01/2024 – 01/02/2024"));
    EXPECT_EQ(a.daten()._verlauf[0].stand_bis, 1200);
    EXPECT_EQ(koepfe(a).size(), 1u);
    EXPECT_EQ(sichtbar(a).size(), 1u);
    // Each add is its own undo step: undoing the update brings the first values back.
    a.appUndo();
    ASSERT_EQ(a.daten()._verlauf.size(), 1u);
    EXPECT_EQ(a.daten()._verlauf[0].stand_bis, 1100);
}

TEST(Perioden, AnAddOverwritesEveryEntryWithItsDatesAndSortsTheRest) {
    TestFenster f;
    GasApp& a = f.app;
    const int von = tag(2024, 1, 1), bis = tag(2024, 2, 1);
    // Two entries share the dates about to be added, one shares only the end, and one belongs to
    // another year; only the first two may be overwritten.
    verlauf_setzen(f,
                   {periode(von, bis, 1), periode(von, bis, 2), periode(tag(2024, 1, 15), bis, 3),
                    periode(tag(2023, 1, 1), tag(2023, 2, 1))});
    periode_tippen(f, von, bis, "1000", "1100");
    klick(a._bHinzu);
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Period updated: 01/01/2024 – 01/02/2024"));
    ASSERT_EQ(a.daten()._verlauf.size(), 4u);
    // The later start sorts first among equal ends; both twins carry the new values.
    EXPECT_EQ(a.daten()._verlauf[0].von, tag(2024, 1, 15));
    EXPECT_EQ(a.daten()._verlauf[1], rechnung(a.daten()).eintrag);
    EXPECT_EQ(a.daten()._verlauf[2], rechnung(a.daten()).eintrag);
    EXPECT_EQ(a.daten()._verlauf[3].bis, tag(2023, 2, 1));

    // Same end, a different start: a new entry.
    periode_tippen(f, tag(2023, 12, 1), bis, "900", "1100");
    klick(a._bHinzu);
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Saved: 01/12/2023 – 01/02/2024"));
    ASSERT_EQ(a.daten()._verlauf.size(), 5u);
    // The order is newest end first and, among equal ends, latest start first: 15 January, twice 1
    // January, then the new 1 December at position 3 and the 2023 period last.
    EXPECT_TRUE(
        std::is_sorted(a.daten()._verlauf.begin(), a.daten()._verlauf.end(), frueher_im_verlauf));
    EXPECT_EQ(a.daten()._verlauf[3].von, tag(2023, 12, 1));
    EXPECT_EQ(a._ausgewaehlt, -1);
    EXPECT_FALSE(a._bEntfernen->isEnabled());
}

// Loading reads at most 5000 history lines: a 5001st period would be dropped at the next start.
TEST(Perioden, AFullHistoryRefusesAnotherPeriodButStillUpdates) {
    TestFenster f;
    GasApp& a = f.app;
    const int erster = tag(2000, 1, 1);
    std::vector<Eintrag> liste;
    // One-day periods with a free day between them, so all dates differ and none matches the
    // 31-day period typed below.
    for (int i = 0; i < 5000; ++i) liste.push_back(periode(erster + 2 * i, erster + 2 * i + 1));
    verlauf_setzen(f, liste);

    periode_tippen(f, tag(2024, 1, 1), tag(2024, 2, 1), "1000", "1100");
    // Read just before the click, so that the comparison below shows the refused add leaving undo
    // untouched.
    const std::size_t schritte = a.sitzung().undo_schritte();
    klick(a._bHinzu);
    EXPECT_EQ(a.daten()._verlauf.size(), 5000u);
    EXPECT_EQ(
        a._lStatus->text(),
        QStringLiteral("At most 5,000\u00a0periods can be saved. Remove one to add another."));
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte) << "a refused add is no step";

    // A period already there is updated, not added.
    periode_tippen(f, erster, erster + 1, "1000", "1200");
    klick(a._bHinzu);
    EXPECT_EQ(a.daten()._verlauf.size(), 5000u);
    EXPECT_EQ(a._lStatus->text().left(15), QStringLiteral("Period updated:"));

    // Kept unreadable lines count too: they are written back as history lines.
    f.neu_starten([](Daten& d) {
        // One period goes and one unreadable line comes in: 4999 + 1 is again 5000, and the next
        // add must be refused although there are fewer periods than the limit.
        d._verlauf.aendern().pop_back();
        d._verlauf_roh.push_back(Rohzeile{"kaputt", "", "", false, false});
    });
    periode_tippen(f, tag(2024, 3, 1), tag(2024, 4, 1), "1000", "1100");
    klick(a._bHinzu);
    EXPECT_EQ(a.daten()._verlauf.size(), 4999u);
    EXPECT_TRUE(a._lStatus->text().startsWith(QStringLiteral("At most 5,000")));

    // What the window holds is what the next start reads.
    f.neu_starten([](Daten&) {});
    EXPECT_EQ(a.daten()._verlauf.size(), 4999u);
    // The unreadable line survives saving and loading too, so it still takes its place in the
    // limit after the next start.
    EXPECT_EQ(a.daten()._verlauf_roh.size(), 1u);
}

TEST(Perioden, RemovingAsksFirstAndEscapeKeepsTheEntry) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(
        f, {periode(tag(2024, 1, 1), tag(2024, 2, 1)), periode(tag(2024, 2, 1), tag(2024, 3, 1))});
    klick(a, sichtbar(a)[1]);
    klick(a._bEntfernen);
    QMessageBox* box = frage(a);
    ASSERT_NE(box, nullptr);
    // The box blocks only its own window and does not hold up the test, which can look at it and
    // press keys while it is open.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), QStringLiteral("Remove period 01/01/2024 – 01/02/2024?"));
    QStringList knoepfe;
    for (QAbstractButton* b : box->buttons()) knoepfe << b->text();
    // Sorted because the order of the buttons in a message box depends on the platform's style.
    knoepfe.sort();
    EXPECT_EQ(knoepfe, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Remove")}));
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Remove"));

    const std::size_t schritte = a.sitzung().undo_schritte();
    QTest::keyClick(box, Qt::Key_Escape);
    WARTE_BIS(!box->isVisible());
    EXPECT_EQ(a.daten()._verlauf.size(), 2u);
    // A cancelled question leaves no trace: no message, no undo step, and both periods still
    // there.
    EXPECT_TRUE(a._lStatus->text().isEmpty());
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte);

    // Asked again, Return removes the selected period and reports it.
    klick(a, sichtbar(a)[1]);
    klick(a._bEntfernen);
    QMessageBox* ja_frage = frage(a);
    ASSERT_NE(ja_frage, nullptr);
    QTest::keyClick(ja_frage, Qt::Key_Return);
    WARTE_BIS(a.daten()._verlauf.size() == 1u);
    EXPECT_EQ(a.daten()._verlauf[0].von, tag(2024, 2, 1));
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Removed: 01/01/2024 – 01/02/2024"));
    // Still counted from before the cancelled attempt, so exactly one step covers both questions.
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);
    EXPECT_EQ(a._ausgewaehlt, -1);
    EXPECT_FALSE(a._bEntfernen->isEnabled());
    a.appUndo();
    EXPECT_EQ(a.daten()._verlauf.size(), 2u);
}

// The history can change while the question is open. The answer has to go by the period that was
// asked about, not by the position it had when the box opened.
TEST(Perioden, AnAnswerAfterUndoRemovesOnlyTheConfirmedPeriod) {
    const Eintrag neu = periode(tag(2024, 2, 1), tag(2024, 3, 1));
    const Eintrag alt = periode(tag(2024, 1, 1), tag(2024, 2, 1));
    {
        SCOPED_TRACE("undo took the confirmed period away");
        TestFenster f;
        GasApp& a = f.app;
        verlauf_setzen(f, {alt});
        periode_tippen(f, neu.von, neu.bis, "1000", "1100");
        klick(a._bHinzu);
        // Makes sure the new period stands first, so that the row selected next is the one undo
        // will take away.
        ASSERT_EQ(daten(a).front(), std::make_pair(neu.von, neu.bis));
        klick(a, sichtbar(a)[0]);
        klick(a._bEntfernen);
        QMessageBox* box = frage(a);
        ASSERT_NE(box, nullptr);
        a.appUndo(); // the add goes; the old period now stands where the new one was
        ASSERT_EQ(daten(a), (std::vector<std::pair<int, int>>{{alt.von, alt.bis}}));
        QTest::keyClick(box, Qt::Key_Return);
        WARTE_BIS(!box->isVisible());
        // The confirmed period no longer exists, so nothing is removed; going by position 0 would
        // have deleted the old period in its place.
        EXPECT_EQ(daten(a), (std::vector<std::pair<int, int>>{{alt.von, alt.bis}}));
    }
    {
        SCOPED_TRACE("undo put a period in front of the confirmed one");
        TestFenster f;
        GasApp& a = f.app;
        verlauf_setzen(f, {neu, alt});
        klick(a, sichtbar(a)[0]);
        klick(a._bEntfernen);
        QMessageBox* ja_frage = frage(a);
        ASSERT_NE(ja_frage, nullptr);
        QTest::keyClick(ja_frage, Qt::Key_Return);
        WARTE_BIS(a.daten()._verlauf.size() == 1u);
        klick(a, sichtbar(a)[0]); // the old period, now at the top
        klick(a._bEntfernen);
        QMessageBox* box = frage(a);
        ASSERT_NE(box, nullptr);
        a.appUndo(); // the first removal is undone: index 0 is the new period again
        QTest::keyClick(box, Qt::Key_Return);
        // Undo brought the history back to two periods, so a size of one means that the answer has
        // taken effect.
        WARTE_BIS(a.daten()._verlauf.size() == 1u);
        // The old period was confirmed at position 0 and moved to 1 through undo. It is the one
        // removed, and the new period, now at 0, stays.
        EXPECT_EQ(daten(a), (std::vector<std::pair<int, int>>{{neu.von, neu.bis}}));
        EXPECT_EQ(a._lStatus->text(), QStringLiteral("Removed: 01/01/2024 – 01/02/2024"));
    }
}

} // namespace
