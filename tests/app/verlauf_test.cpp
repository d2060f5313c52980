// The saved-periods card as a user sees it: year sections, rows, thumbs, filter, add, remove.
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/ansicht.h"
#include "app/verlauf_ansichten.h"
#include "fenster_hilfen.h"
#include "warten.h"

namespace {

int tag(int jahr, int monat, int t) {
    return gas::tag_aus(jahr, monat, t);
}

gas::Tarif brutto_tarif() {
    gas::Tarif t;
    t.arbeitspreis_ct = 13.9;
    t.grundpreis_jahr = 8.78;
    t.ust_prozent = 19;
    t.brennwert = 11.55;
    t.zustandszahl = 0.9622;
    t.preise_brutto = true;
    t.grundpreis_monat = true;
    return t;
}

Eintrag periode(int von, int bis, double brutto = 100) {
    Eintrag e;
    e.von = von;
    e.bis = bis;
    e.stand_von = 1000;
    e.stand_bis = 1100.5;
    e.kwh = 1100;
    e.netto = brutto / 1.19;
    e.brutto = brutto;
    e.tarif = brutto_tarif();
    e.anbieter = "Stadtwerk";
    e.tarifname = "Grund";
    return e;
}

// The history as a later launch finds it in the file: sorted, shown, the baseline of undo.
void verlauf_setzen(TestFenster& f, std::vector<Eintrag> liste) {
    f.neu_starten([&liste](Daten& d) { d._verlauf = Verlauf(std::move(liste)); });
}

std::vector<GasJahrKopf*> koepfe(const GasApp& a) {
    const auto k = a._listeVerlauf->findChildren<GasJahrKopf*>();
    return {k.begin(), k.end()};
}

bool offen(const GasJahrKopf* k) {
    return k->offen();
}

// The rows a user can see, top to bottom.
std::vector<GasZeile*> sichtbar(const GasApp& a) {
    std::vector<GasZeile*> z;
    for (GasZeile* r : a._listeVerlauf->findChildren<GasZeile*>())
        if (r->isVisible()) z.push_back(r);
    std::sort(z.begin(), z.end(), [](GasZeile* x, GasZeile* y) {
        return x->mapToGlobal(QPoint()).y() < y->mapToGlobal(QPoint()).y();
    });
    return z;
}

void klick(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
}

// A year header toggles wherever its strip is clicked, the triangle included.
void klick_kopf(GasJahrKopf* k, bool aufs_dreieck = false) {
    const QRect streifen = k->contentsRect();
    const QPoint wo =
        aufs_dreieck ? QPoint(streifen.left() + 4, streifen.center().y()) : streifen.center();
    QTest::mouseClick(k, Qt::LeftButton, {}, wo);
}

// Picks a year in the filter with the arrow keys, as a user would.
void jahr_waehlen(GasApp& a, int jahr) {
    a._cbJahr->setFocus();
    while (a._cbJahr->currentIndex() > 0) QTest::keyClick(a._cbJahr, Qt::Key_Up);
    for (int i = 0; i < a._cbJahr->count() && a._cbJahr->currentData().toInt() != jahr; ++i)
        QTest::keyClick(a._cbJahr, Qt::Key_Down);
    ASSERT_EQ(a._cbJahr->currentData().toInt(), jahr);
}

// Readings and dates that the costs card turns into a period that may be saved.
void periode_tippen(TestFenster& f, int von, int bis, const char* alt, const char* neu) {
    f.datum(Seite::alt, von);
    f.datum(Seite::neu, bis);
    f.tippe(f.app._eAltStand, QString::fromLatin1(alt));
    f.tippe(f.app._eNeuStand, QString::fromLatin1(neu));
    ASSERT_TRUE(f.app._bHinzu->isEnabled());
}

QMessageBox* frage(const GasApp& a) {
    QMessageBox* box = nullptr;
    const auto offen_da = [&] {
        for (QMessageBox* b : a._win->findChildren<QMessageBox*>())
            if (b->isVisible()) box = b;
        return box != nullptr;
    };
    return QTest::qWaitFor(offen_da, 5000) ? box : nullptr;
}

std::vector<std::pair<int, int>> daten(const GasApp& a) {
    std::vector<std::pair<int, int>> d;
    for (const Eintrag& e : a.daten()._verlauf) d.emplace_back(e.von, e.bis);
    return d;
}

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
        for (std::size_t i = 0; i < k.size(); ++i) EXPECT_EQ(offen(k[i]), c.offen[i]) << i;
        EXPECT_EQ(sichtbar(f.app).size(), c.zeilen);
        // Closed years have no rows yet: they are built when the year opens.
        EXPECT_EQ(f.app._zeilen.size(), c.zeilen);
    }
}

TEST(Verlaufsliste, YearHeadersCountAndSumTheirPeriods) {
    TestFenster f;
    verlauf_setzen(f, {periode(tag(2024, 1, 1), tag(2024, 2, 1), 100.004),
                       periode(tag(2023, 12, 1), tag(2024, 1, 1), 50.002),
                       periode(tag(2022, 12, 1), tag(2023, 1, 1), 7.5)});
    const auto k = koepfe(f.app);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0]->jahrText(), QStringLiteral("2024"));
    EXPECT_EQ(k[0]->kurz(), QStringLiteral("2\u00a0periods · €150.01"));
    EXPECT_EQ(k[1]->jahrText(), QStringLiteral("2023"));
    EXPECT_EQ(k[1]->kurz(), QStringLiteral("1\u00a0period · €7.50"));
}

TEST(Verlaufsliste, OpeningAndClosingAYearSurvivesRebuildsButNotAnAddToIt) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(f, {periode(tag(2024, 1, 1), tag(2024, 2, 1)),
                       periode(tag(2023, 1, 1), tag(2023, 2, 1)),
                       periode(tag(2022, 1, 1), tag(2022, 2, 1))});
    // A click on the strip closes the open year; the triangle opens another one.
    klick_kopf(koepfe(a)[0]);
    klick_kopf(koepfe(a)[1], true);
    auto k = koepfe(a);
    EXPECT_FALSE(offen(k[0]));
    EXPECT_TRUE(offen(k[1]));
    ASSERT_EQ(sichtbar(a).size(), 1u);
    EXPECT_EQ(sichtbar(a)[0]->idx, 1);

    // A payment typed rebuilds the list; the choices stay.
    f.tippe(a._eAbschlag, QStringLiteral("80"));
    k = koepfe(a);
    EXPECT_FALSE(offen(k[0]));
    EXPECT_TRUE(offen(k[1]));
    EXPECT_FALSE(offen(k[2]));

    // So does a language switch, which builds the whole window anew.
    a.spracheGewaehlt("de");
    k = koepfe(a);
    EXPECT_FALSE(offen(k[0]));
    EXPECT_TRUE(offen(k[1]));
    EXPECT_EQ(k[1]->kurz(), QStringLiteral("1\u00a0Zeitraum · 100,00\u00a0€"));
    a.spracheGewaehlt("en");

    // Adding a period to the closed year opens it again.
    periode_tippen(f, tag(2024, 2, 1), tag(2024, 3, 1), "1000", "1100");
    klick(a._bHinzu);
    k = koepfe(a);
    EXPECT_TRUE(offen(k[0]));
    EXPECT_EQ(k[0]->kurz().left(9), QStringLiteral("2\u00a0periods"));
    EXPECT_TRUE(a._jahr_offen.at(2024));
}

TEST(Verlaufsliste, RowsShowDatesAmountConsumptionAndTheTariffInGross) {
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
        EXPECT_EQ(z[0]->zeitraum(), QStringLiteral("01/01/2024 – 01/02/2024 (31\u00a0days)"));
        EXPECT_EQ(z[0]->detail(), QStringLiteral("100.500 m³ · 1,100 kWh"));
        EXPECT_EQ(z[0]->tarif(), QString::fromUtf8(c.tarifzeile));
        EXPECT_EQ(z[0]->toolTip(), QString::fromUtf8(c.tipp));
        if (std::string(c.waehrung) == "EUR") {
            EXPECT_EQ(z[0]->betrag(), QStringLiteral("€1,650.07"));
        }
    }
}

TEST(Verlaufsliste, ARowWithoutTariffSaysSoAndHasNoTooltip) {
    TestFenster f;
    Eintrag e = periode(tag(2024, 1, 1), tag(2024, 2, 1));
    e.mit_tarif = false;
    e.anbieter.clear();
    e.tarifname.clear();
    verlauf_setzen(f, {e});
    const auto z = sichtbar(f.app);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0]->tarif(), QStringLiteral("Tariff not saved"));
    EXPECT_TRUE(z[0]->toolTip().isEmpty());
}

TEST(Verlaufsliste, RowsInGermanUseGermanDatesAndMoney) {
    TestFenster f("de", "EUR");
    verlauf_setzen(f, {periode(tag(2024, 1, 1), tag(2024, 2, 1), 1650.07)});
    const auto z = sichtbar(f.app);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0]->betrag(), QStringLiteral("1.650,07\u00a0€"));
    EXPECT_EQ(z[0]->detail(), QStringLiteral("100,500 m³ · 1.100 kWh"));
    EXPECT_TRUE(z[0]->zeitraum().startsWith(QStringLiteral("01.01.2024 – 01.02.2024")))
        << z[0]->zeitraum().toStdString();
}

TEST(Verlaufsliste, ThumbsTellWhetherThePaymentCoversTheMonthlyAverage) {
    // Over 365 days the monthly average is the gross amount over twelve.
    const int bis = tag(2024, 1, 1);
    struct Fall {
        const char* name;
        const char* zahlung; // typed into the payment field
        double brutto;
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
        Eintrag e = periode(bis - c.tage, bis, c.brutto);
        e.abschlag = c.eigene;
        e.tarif.tage_jahr = 360; // the check counts 365 days a year, whatever the tariff says
        verlauf_setzen(f, {e});
        f.tippe(a._eAbschlag, QString::fromLatin1(c.zahlung));
        const auto z = sichtbar(a);
        ASSERT_EQ(z.size(), 1u);
        if (c.daumen == 0) {
            EXPECT_FALSE(z[0]->hatDaumen());
            continue;
        }
        ASSERT_TRUE(z[0]->hatDaumen());
        EXPECT_EQ(z[0]->daumenHoch(), c.daumen > 0);
        // The thumb is a square at the end of the top line, with a tooltip of its own.
        const QRect feld = z[0]->daumenFeld();
        EXPECT_EQ(feld.width(), feld.height());
        EXPECT_GE(feld.width(), 14);
        EXPECT_EQ(feld.right(), z[0]->width() - 8 - 1);
        QHelpEvent frage(QEvent::ToolTip, feld.center(), z[0]->mapToGlobal(feld.center()));
        QApplication::sendEvent(z[0], &frage);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.tipp));
        QToolTip::hideText();
    }
}

TEST(Verlaufsliste, AClickSelectsARowForRemovalAndARebuildForgetsIt) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(
        f, {periode(tag(2024, 1, 1), tag(2024, 2, 1)), periode(tag(2024, 2, 1), tag(2024, 3, 1))});
    auto z = sichtbar(a);
    ASSERT_EQ(z.size(), 2u);
    klick(z[1]);
    EXPECT_TRUE(z[1]->gewaehlt());
    EXPECT_FALSE(z[0]->gewaehlt());
    EXPECT_EQ(a._ausgewaehlt, 1);
    EXPECT_TRUE(a._bEntfernen->isEnabled());
    klick(z[0]);
    klick(z[0]); // a second click keeps the choice
    EXPECT_TRUE(z[0]->gewaehlt());
    EXPECT_FALSE(z[1]->gewaehlt());
    EXPECT_EQ(a._ausgewaehlt, 0);

    f.tippe(a._eAbschlag, QStringLiteral("75"));
    EXPECT_EQ(a._ausgewaehlt, -1);
    EXPECT_FALSE(a._bEntfernen->isEnabled());
    for (GasZeile* r : sichtbar(a)) EXPECT_FALSE(r->gewaehlt());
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
    EXPECT_EQ(a._lSumme->text(), QStringLiteral("Total: €120.50  ·  2\u00a0periods"));
    jahr_waehlen(a, 2022);
    EXPECT_EQ(a._lSumme->text(), QStringLiteral("Total: €1.00  ·  1\u00a0period"));
    jahr_waehlen(a, 0);
    EXPECT_EQ(a._lSumme->text(), QStringLiteral("Total: €121.50  ·  3\u00a0periods"));
    // The choice survives a rebuild, and the list keeps showing every year.
    f.tippe(a._eAbschlag, QStringLiteral("10"));
    EXPECT_EQ(a._cbJahr->currentData().toInt(), 0);
    EXPECT_EQ(koepfe(a).size(), 2u);
}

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
        GasJahrKopf* k2022 = nullptr;
        for (GasJahrKopf* k : koepfe(a))
            if (k->jahrText() == QStringLiteral("2022")) k2022 = k;
        ASSERT_NE(k2022, nullptr);
        if (!offen(k2022)) klick_kopf(k2022);
        GasZeile* ziel = nullptr;
        for (GasZeile* z : sichtbar(a))
            if (a.daten()._verlauf[static_cast<std::size_t>(z->idx)].bis == tag(2022, 2, 1))
                ziel = z;
        ASSERT_NE(ziel, nullptr);
        klick(ziel);
        klick(a._bEntfernen);
        QMessageBox* ja_frage = frage(a);
        ASSERT_NE(ja_frage, nullptr);
        QTest::keyClick(ja_frage, Qt::Key_Return);
        WARTE_BIS(a.daten()._verlauf.size() == v.size() - 1);
        EXPECT_EQ(a._cbJahr->currentData().toInt(), c.danach);
        EXPECT_EQ(a._cbJahr->findData(2022), -1);
    }
}

TEST(Verlaufsliste, TheListTakesTheCardsSpareHeight) {
    TestFenster f;
    GasApp& a = f.app;
    QScrollArea* s = a._svVerlauf;
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->height(), 120);
    EXPECT_EQ(s->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The card is as high as the left column; the list fills it down to the buttons.
    QWidget* karte = s->parentWidget();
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
    const std::size_t schritte = a.sitzung().undo_schritte();
    klick(a._bHinzu);
    ASSERT_EQ(a.daten()._verlauf.size(), 1u);
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Saved: 01/01/2024 – 01/02/2024"));
    EXPECT_EQ(a.daten()._verlauf[0], rechnung(a.daten()).eintrag);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);

    f.tippe(a._eNeuStand, QStringLiteral("1200"));
    klick(a._bHinzu);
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
    for (int i = 0; i < 5000; ++i) liste.push_back(periode(erster + 2 * i, erster + 2 * i + 1));
    verlauf_setzen(f, liste);

    periode_tippen(f, tag(2024, 1, 1), tag(2024, 2, 1), "1000", "1100");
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
    EXPECT_EQ(a.daten()._verlauf_roh.size(), 1u);
}

TEST(Perioden, RemovingAsksFirstAndEscapeKeepsTheEntry) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(
        f, {periode(tag(2024, 1, 1), tag(2024, 2, 1)), periode(tag(2024, 2, 1), tag(2024, 3, 1))});
    klick(sichtbar(a)[1]);
    klick(a._bEntfernen);
    QMessageBox* box = frage(a);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), QStringLiteral("Remove period 01/01/2024 – 01/02/2024?"));
    QStringList knoepfe;
    for (QAbstractButton* b : box->buttons()) knoepfe << b->text();
    knoepfe.sort();
    EXPECT_EQ(knoepfe, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Remove")}));
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Remove"));

    const std::size_t schritte = a.sitzung().undo_schritte();
    QTest::keyClick(box, Qt::Key_Escape);
    WARTE_BIS(!box->isVisible());
    EXPECT_EQ(a.daten()._verlauf.size(), 2u);
    EXPECT_TRUE(a._lStatus->text().isEmpty());
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte);

    // Asked again, Return removes the selected period and reports it.
    klick(sichtbar(a)[1]);
    klick(a._bEntfernen);
    QMessageBox* ja_frage = frage(a);
    ASSERT_NE(ja_frage, nullptr);
    QTest::keyClick(ja_frage, Qt::Key_Return);
    WARTE_BIS(a.daten()._verlauf.size() == 1u);
    EXPECT_EQ(a.daten()._verlauf[0].von, tag(2024, 2, 1));
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Removed: 01/01/2024 – 01/02/2024"));
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);
    EXPECT_EQ(a._ausgewaehlt, -1);
    EXPECT_FALSE(a._bEntfernen->isEnabled());
    a.appUndo();
    EXPECT_EQ(a.daten()._verlauf.size(), 2u);
}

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
        ASSERT_EQ(daten(a).front(), std::make_pair(neu.von, neu.bis));
        klick(sichtbar(a)[0]);
        klick(a._bEntfernen);
        QMessageBox* box = frage(a);
        ASSERT_NE(box, nullptr);
        a.appUndo(); // the add goes; the old period now stands where the new one was
        ASSERT_EQ(daten(a), (std::vector<std::pair<int, int>>{{alt.von, alt.bis}}));
        QTest::keyClick(box, Qt::Key_Return);
        WARTE_BIS(!box->isVisible());
        EXPECT_EQ(daten(a), (std::vector<std::pair<int, int>>{{alt.von, alt.bis}}));
    }
    {
        SCOPED_TRACE("undo put a period in front of the confirmed one");
        TestFenster f;
        GasApp& a = f.app;
        verlauf_setzen(f, {neu, alt});
        klick(sichtbar(a)[0]);
        klick(a._bEntfernen);
        QMessageBox* ja_frage = frage(a);
        ASSERT_NE(ja_frage, nullptr);
        QTest::keyClick(ja_frage, Qt::Key_Return);
        WARTE_BIS(a.daten()._verlauf.size() == 1u);
        klick(sichtbar(a)[0]); // the old period, now at the top
        klick(a._bEntfernen);
        QMessageBox* box = frage(a);
        ASSERT_NE(box, nullptr);
        a.appUndo(); // the first removal is undone: index 0 is the new period again
        QTest::keyClick(box, Qt::Key_Return);
        WARTE_BIS(a.daten()._verlauf.size() == 1u);
        EXPECT_EQ(daten(a), (std::vector<std::pair<int, int>>{{neu.von, neu.bis}}));
        EXPECT_EQ(a._lStatus->text(), QStringLiteral("Removed: 01/01/2024 – 01/02/2024"));
    }
}

} // namespace
