// The window "Compare tariffs" on a prepared history with two offers, in English and German:
// the rows cheapest first, the form adding an offer as one undo step, the menu entry.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/vergleichsfenster.h"
#include "fenster_hilfen.h"

namespace {

// 2023 in two periods under two tariffs, the session's table test's figures: 784.81 and 643.19
// as billed. The first offer saves on the unit rate, the second pays a bonus of 100.
const std::string kVerlauf =
    "[verlauf]\nanzahl=2\n"
    "z0=2023-06-30;2023-12-31;600;1000;4000;540.49;643.19;14.28;11.9;19;10;1;365;1;1;1;0\n"
    "z1=2022-12-31;2023-06-30;0;600;6000;659.51;784.81;10;120;19;10;1;365;0;1;0;0\n"
    "[angebote]\nanzahl=2\n"
    "a0=10;120;19;0;0;100;2025-09-30\na0_name=Bonus Gas\n"
    "a1=9;120;19;0;0;0;\na1_name=Cheap Rate\n";

// The billing year starts on 1 July: the running one since 2023 and 2022/23 before it.
const std::string kAbJuli = "[tarif]\njahr_tag=1\njahr_monat=7\n";

std::vector<QString> zeile(const GasVergleichsFenster& w, int nr) {
    std::vector<QString> z;
    for (int s = 0; s < w._tabelle->columnCount(); ++s)
        z.push_back(w._tabelle->item(nr, s)->text());
    return z;
}

std::vector<QString> eintraege(const QComboBox& c) {
    std::vector<QString> z;
    for (int i = 0; i < c.count(); ++i) z.push_back(c.itemText(i));
    return z;
}

GasVergleichsFenster& oeffnen(GasApp& a) {
    a.vergleichOeffnen();
    EXPECT_TRUE(a._vergleich);
    return *a._vergleich;
}

using V = std::vector<QString>;
QString s(const char* t) {
    return QString::fromUtf8(t);
}

TEST(Vergleichsfenster, TwoOffersCheapestFirstInEnglishAndGerman) {
    // The billing year from 1 July: 2022/23 holds the first period of 2023 only (181 days,
    // 6000 kWh, 784.81 billed), scaled to 365 days 1582.63. Cheap Rate prices it at
    // 642.60 + 70.81, scaled 1438.64; Bonus Gas prices it as billed and gives back 100, so it
    // stays cheaper while 6000 kWh cost at most 763.59 gross: 10.6946 ct net.
    struct Fall {
        const char* sprache;
        const char* titel;
        const char* spanne;
        V aktuell, erstes, zweites;
        const char* garantie;
        const char* wahl; // the span choice's label and accessible name
        V spannen;
        const char* jahr_spanne;
        V jahr_aktuell, jahr_erstes, jahr_zweites;
    } faelle[] = {
        {"en", "Compare tariffs",
         "Last 12 months (periods ending 01/01/2023 to 31/12/2023): 10,000 kWh, €1,428.00 as "
         "billed.",
         V{s("Current tariff"), s("€1,428.00"), s("—"), s("—"), s("—"), s("—"), s("—")},
         V{s("Cheap Rate"), s("€1,213.80"), s("-€214.20"), s("-€17.85"), s("-€192.78"),
           s("-€235.62"), s("10.800 ct/kWh excl. VAT")},
         V{s("Bonus Gas"), s("€1,232.80"), s("-€195.20"), s("-€16.27"), s("-€185.68"),
           s("-€204.72"), s("11.640 ct/kWh excl. VAT")},
         "Price guarantee until 30/09/2025", "Compare over",
         V{s("Last 12 months"), s("Billing year 01/07/2023 – 15/03/2024 (so far)"),
           s("Billing year 01/07/2022 – 30/06/2023")},
         "Billing year (periods ending 01/07/2022 to 30/06/2023): 6,000 kWh, €784.81 as billed.",
         V{s("Current tariff"), s("€1,582.63"), s("—"), s("—"), s("—"), s("—"), s("—")},
         V{s("Cheap Rate"), s("€1,438.64"), s("-€143.99"), s("-€12.00"), s("-€129.58"),
           s("-€158.38"), s("10.000 ct/kWh excl. VAT")},
         V{s("Bonus Gas"), s("€1,482.63"), s("-€100.00"), s("-€8.33"), s("-€100.00"), s("-€100.00"),
           s("10.695 ct/kWh excl. VAT")}},
        {"de", "Tarife vergleichen",
         "Letzte 12 Monate (Zeiträume mit Ende 01.01.2023 bis 31.12.2023): 10.000 kWh, "
         "1.428,00\u00a0€ laut Abrechnung.",
         V{s("Aktueller Tarif"), s("1.428,00\u00a0€"), s("—"), s("—"), s("—"), s("—"), s("—")},
         V{s("Cheap Rate"), s("1.213,80\u00a0€"), s("-214,20\u00a0€"), s("-17,85\u00a0€"),
           s("-192,78\u00a0€"), s("-235,62\u00a0€"), s("10,800 ct/kWh netto")},
         V{s("Bonus Gas"), s("1.232,80\u00a0€"), s("-195,20\u00a0€"), s("-16,27\u00a0€"),
           s("-185,68\u00a0€"), s("-204,72\u00a0€"), s("11,640 ct/kWh netto")},
         "Preisgarantie bis 30.09.2025", "Vergleichszeitraum",
         V{s("Letzte 12 Monate"), s("Abrechnungsjahr 01.07.2023 – 15.03.2024 (bisher)"),
           s("Abrechnungsjahr 01.07.2022 – 30.06.2023")},
         "Abrechnungsjahr (Zeiträume mit Ende 01.07.2022 bis 30.06.2023): 6.000 kWh, "
         "784,81\u00a0€ laut Abrechnung.",
         V{s("Aktueller Tarif"), s("1.582,63\u00a0€"), s("—"), s("—"), s("—"), s("—"), s("—")},
         V{s("Cheap Rate"), s("1.438,64\u00a0€"), s("-143,99\u00a0€"), s("-12,00\u00a0€"),
           s("-129,58\u00a0€"), s("-158,38\u00a0€"), s("10,000 ct/kWh netto")},
         V{s("Bonus Gas"), s("1.482,63\u00a0€"), s("-100,00\u00a0€"), s("-8,33\u00a0€"),
           s("-100,00\u00a0€"), s("-100,00\u00a0€"), s("10,695 ct/kWh netto")}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sprache);
        TestFenster t(f.sprache, "EUR", kVerlauf + kAbJuli);
        GasVergleichsFenster& w = oeffnen(t.app);
        EXPECT_EQ(w.windowTitle(), s(f.titel));
        EXPECT_EQ(w._lSpanne->text(), s(f.spanne));
        ASSERT_EQ(w._tabelle->rowCount(), 3);
        EXPECT_EQ(zeile(w, 0), f.aktuell);
        EXPECT_EQ(zeile(w, 1), f.erstes);
        EXPECT_EQ(zeile(w, 2), f.zweites);
        EXPECT_EQ(w._tabelle->item(2, 0)->toolTip(), s(f.garantie));
        EXPECT_TRUE(w._tabelle->item(1, 0)->toolTip().isEmpty());

        // The earlier billing year picked from the keyboard; the table follows at once.
        EXPECT_EQ(eintraege(*w._cbSpanne), f.spannen);
        EXPECT_EQ(w._cbSpanne->accessibleName(), s(f.wahl));
        w._cbSpanne->setFocus();
        QTest::keyClick(w._cbSpanne, Qt::Key_Down);
        QTest::keyClick(w._cbSpanne, Qt::Key_Down);
        EXPECT_EQ(w._lSpanne->text(), s(f.jahr_spanne));
        ASSERT_EQ(w._tabelle->rowCount(), 3);
        EXPECT_EQ(zeile(w, 0), f.jahr_aktuell);
        EXPECT_EQ(zeile(w, 1), f.jahr_erstes);
        EXPECT_EQ(zeile(w, 2), f.jahr_zweites);
    }
}

TEST(Vergleichsfenster, TheChosenSpanStaysUntilTheHistoryLosesIt) {
    TestFenster t("en", "EUR", kVerlauf + kAbJuli);
    GasVergleichsFenster& w = oeffnen(t.app);
    QLabel* beschriftung = nullptr;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->buddy() == w._cbSpanne) beschriftung = l;
    ASSERT_NE(beschriftung, nullptr);
    EXPECT_EQ(beschriftung->text(), QStringLiteral("Compare over"));
    w._cbSpanne->setCurrentIndex(1);
    EXPECT_EQ(w._tabelle->item(0, 1)->text(), QStringLiteral("€1,275.89"));

    // An offer added keeps the running year chosen.
    Angebot a;
    a.name = "Fixed 24";
    a.arbeitspreis_ct = 8;
    a.grundpreis = 240;
    t.app.befehl([&](Sitzung& s) { return s.angebotSetzen(2, a); });
    ASSERT_EQ(w._tabelle->rowCount(), 4);
    EXPECT_EQ(w._cbSpanne->currentIndex(), 1);
    EXPECT_EQ(w._tabelle->item(0, 1)->text(), QStringLiteral("€1,275.89"));

    // From 1 January the history has 2023 alone: the running year of July is gone, and the
    // choice falls back to the last 12 months.
    t.app.befehl([](Sitzung& s) { return s.jahresbeginnGesetzt(1, 1); });
    EXPECT_EQ(eintraege(*w._cbSpanne), (V{QStringLiteral("Last 12 months"),
                                          QStringLiteral("Billing year 01/01/2023 – 31/12/2023")}));
    EXPECT_EQ(w._cbSpanne->currentIndex(), 0);
    EXPECT_EQ(w._tabelle->item(0, 1)->text(), QStringLiteral("€1,428.00"));
    // Nothing of the choice is written to the file.
    t.app.speichernJetzt();
    EXPECT_EQ(t.datei().find("spanne"), std::string::npos);
}

TEST(Vergleichsfenster, TheFormAddsAnOfferAsOneUndoStep) {
    TestFenster t("en", "EUR", kVerlauf);
    GasVergleichsFenster& w = oeffnen(t.app);
    t.tippe(w._eName, QStringLiteral("Fixed 24"));
    t.tippe(w._eArbeitspreis, QStringLiteral("8"));
    t.tippe(w._eGrundpreis, QStringLiteral("240"));
    w._cbArt->setCurrentIndex(0); // excl. VAT
    t.tippe(w._eUst, QStringLiteral("19"));
    const std::size_t schritte = t.app.sitzung().undo_schritte();
    QTest::mouseClick(w._bNeu, Qt::LeftButton);
    ASSERT_EQ(t.app.daten()._angebote.size(), 3u);
    EXPECT_EQ(t.app.sitzung().undo_schritte(), schritte + 1);
    // 8 ct and 240 a year: 1237.60 over the year, dearer than both others.
    ASSERT_EQ(w._tabelle->rowCount(), 4);
    EXPECT_EQ(w._tabelle->item(3, 0)->text(), QStringLiteral("Fixed 24"));
    EXPECT_EQ(w._tabelle->item(3, 2)->text(), QStringLiteral("-€190.40"));
    t.app.speichernJetzt();
    EXPECT_NE(t.datei().find("a2_name=Fixed 24"), std::string::npos);

    // A row chosen fills the form; a unit rate out of range is refused and changes nothing.
    w._tabelle->selectRow(1);
    EXPECT_EQ(w._eName->text(), QStringLiteral("Cheap Rate"));
    t.tippe(w._eArbeitspreis, QStringLiteral("1001"));
    QTest::mouseClick(w._bUebernehmen, Qt::LeftButton);
    EXPECT_EQ(w._lMeldung->text(),
              QStringLiteral("Please check the offer: a value is missing or out of range."));
    EXPECT_EQ(t.app.daten()._angebote[1].arbeitspreis_ct, 9);

    t.app.appUndo();
    EXPECT_EQ(t.app.daten()._angebote.size(), 2u);
    EXPECT_EQ(w._tabelle->rowCount(), 3);
}

TEST(Vergleichsfenster, OpensFromTheViewMenu) {
    TestFenster t("en", "EUR", kVerlauf);
    QAction* punkt = nullptr;
    for (QAction* titel : t.app._win->menuBar()->actions())
        if (titel->menu() != nullptr)
            for (QAction* e : titel->menu()->actions())
                if (e->text() == QStringLiteral("Compare &tariffs…")) punkt = e;
    ASSERT_NE(punkt, nullptr);
    punkt->trigger();
    ASSERT_TRUE(t.app._vergleich);
    EXPECT_TRUE(t.app._vergleich->isVisible());
}

} // namespace
