// The tariff card driven like a user: its layout, the registered fields and the switches.
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "app/markierung.h"
#include "fenster_hilfen.h"
#include "warten.h"

namespace {

// Prices net, standing charge per year, whole kWh: a tariff every test states in full.
std::string tarif(const std::string& grundpreis = "120", bool monat = false,
                  const std::string& weitere = "") {
    // The extra lines go last and so still belong to the [tarif] section, for example
    // "abschlag=50". Each caller ends up with 13.9 ct/kWh, 19 % VAT and 365 days unless those
    // lines say otherwise.
    return "[tarif]\narbeitspreis_ct=13.9\ngrundpreis_jahr=" + grundpreis +
           "\nust_prozent=19\nbrennwert=11.55\nzustandszahl=0.9622\ntage_jahr=365\n"
           "preise_brutto=false\nkwh_runden=true\ngrundpreis_monat=" +
           (monat ? "true" : "false") + "\n" + weitere;
}

// Finds a field by its kind instead of its position. The result is a reference into a._felder, so
// it must not be kept across anything that rebuilds the card, such as an undo.
const Feld& feld_von(const GasApp& a, TarifFeld art) {
    const auto it = std::find_if(a._felder.begin(), a._felder.end(),
                                 [&](const Feld& f) { return f.art == art; });
    EXPECT_NE(it, a._felder.end());
    return *it;
}

// Looks the widget up anew on each call, so a test can use it before and after an undo without
// holding a pointer to a replaced field.
QLineEdit* grundpreis_feld(const GasApp& a) {
    return feld_von(a, TarifFeld::grundpreis).feld;
}

// The label showing a text inside the card; each one is unique there.
QLabel* beschriftung(const GasApp& a, const char* key) {
    // The key is translated first, so the search works in whatever language the window was opened
    // with. It compares the whole text, not a part of it.
    const QString text = q(I18n::instance().tr(key));
    for (QLabel* l : a._eAnbieter->parentWidget()->findChildren<QLabel*>())
        if (l->text() == text) return l;
    ADD_FAILURE() << "no label " << key;
    return nullptr;
}

// Left and right edges in the coordinates of the grid's widget.
int links(const QWidget* w) {
    return w->geometry().left();
}
// One past the last pixel, unlike QRect::right(), which is one less. With left 10 and width 20
// this gives 30, so links() of the next widget minus rechts() of this one is exactly the gap.
int rechts(const QWidget* w) {
    return w->geometry().left() + w->width();
}
int mitte_y(const QWidget* w) {
    return w->geometry().center().y();
}

// The cell where the widget starts. The spans are fetched because the call demands them, but they
// are not used: for a widget across two columns this is the left cell only. The widget must sit
// directly in this grid, not in a nested layout.
QRect zelle(QGridLayout* gitter, QWidget* w) {
    int r = 0, c = 0, rs = 0, cs = 0;
    gitter->getItemPosition(gitter->indexOf(w), &r, &c, &rs, &cs);
    return gitter->cellRect(r, c);
}

// Pastes a whole text as one edit, the way a user replaces a field's content.
void einfuegen(QLineEdit* feld, const QString& text) {
    feld->setFocus();
    // With everything selected, the paste or the Backspace below replaces the old content instead
    // of adding to it.
    feld->selectAll();
    // Empty text is a deletion of the selection and leaves the clipboard alone.
    if (text.isEmpty()) {
        QTest::keyClick(feld, Qt::Key_Backspace);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
    // Makes sure the field took the text unchanged; otherwise a later check of the stored value
    // would be testing some other input.
    EXPECT_EQ(feld->text(), text);
}

TEST(Tarifkarte, SixColumnsWithTheExtraSpaceBetweenTheHalves) {
    TestFenster f("en", "EUR", tarif());
    const GasApp& a = f.app;
    ASSERT_EQ(a._felder.size(), 6u);
    // The positions below are meaningful only once the layout has run, which happens when the
    // window is shown.
    WARTE_BIS(a._win->isVisible());
    auto* gitter = qobject_cast<QGridLayout*>(a._eAnbieter->parentWidget()->layout());
    ASSERT_NE(gitter, nullptr);

    // Registration order is row by row, two fields a row: label, field, unit, twice.
    const char* schluessel[] = {"f.energy_price", "f.base_price", "f.calorific",
                                "f.zfactor",      "f.vat",        "f.base_days"};
    std::vector<QWidget*> spalten[6];
    // Lies above every real row, so the first comparison passes.
    int zeile_y = -1;
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(schluessel[i]);
        QLabel* l = beschriftung(a, schluessel[i]);
        ASSERT_NE(l, nullptr);
        QLineEdit* feld = a._felder[i].feld;
        EXPECT_LE(std::abs(mitte_y(l) - mitte_y(feld)), 3) << "label and field share a row";
        // Fields 0, 2 and 4 start a new row; the odd ones share the row of the field before them.
        if (i % 2 == 0) {
            EXPECT_GT(mitte_y(feld), zeile_y) << "rows run top to bottom";
            zeile_y = mitte_y(feld);
        }
        // Even fields use columns 0 and 1, odd ones 3 and 4. Field 3, for example, gives 1 × 3 =
        // 3: its label goes to column 3 and the field to column 4.
        const std::size_t basis = (i % 2) * 3;
        spalten[basis].push_back(l);
        spalten[basis + 1].push_back(feld);
    }
    // The first entry of each column must be the widget in the unit-rate row, because the cells
    // measured further down are taken from it. Further widgets are therefore appended behind it.
    spalten[2] = {a._lApEinheit};
    spalten[5] = {a._lGpEinheit, beschriftung(a, "f.base_days.unit")};
    spalten[0].push_back(beschriftung(a, "f.provider"));
    spalten[0].push_back(beschriftung(a, "f.prices_are"));
    spalten[0].push_back(beschriftung(a, "f.advance"));
    spalten[1].push_back(a._eAbschlag);
    spalten[3].push_back(beschriftung(a, "f.tariff"));
    spalten[3].push_back(beschriftung(a, "f.base_per"));
    for (int c = 0; c < 6; ++c)
        for (QWidget* w : spalten[c]) EXPECT_EQ(links(w), links(spalten[c][0])) << "column " << c;

    // The cells of the unit-rate row: column spacing 8, and 10 more after column 2.
    QRect zellen[6];
    for (int c = 0; c < 6; ++c) zellen[c] = zelle(gitter, spalten[c][0]);
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(zellen[c].left() - (zellen[c - 1].left() + zellen[c - 1].width()),
                  c == 3 ? 18 : 8)
            << "before column " << c;
    // Field 2 is the first one of the second row, so its cell and the one above it show the
    // vertical gap.
    EXPECT_EQ(zelle(gitter, a._felder[2].feld).top() - (zellen[1].top() + zellen[1].height()), 8)
        << "row spacing";

    // The merged cells are filled; the rounding box starts the last row.
    EXPECT_EQ(links(a._eAnbieter), zellen[1].left());
    EXPECT_EQ(rechts(a._eAnbieter), zellen[2].left() + zellen[2].width());
    EXPECT_EQ(links(a._eTarif), zellen[4].left());
    EXPECT_EQ(rechts(a._eTarif), zellen[5].left() + zellen[5].width());
    EXPECT_EQ(links(a._cbRunden), zellen[0].left());
    EXPECT_GT(a._cbRunden->geometry().top(), a._eAbschlag->geometry().bottom());
    // geometry() is relative to the direct parent. mapTo() gives the position in the card itself,
    // so it can be compared with the cells even if the buttons have a container of their own.
    EXPECT_EQ(a._rbNetto->mapTo(a._eAnbieter->parentWidget(), QPoint()).x(), zellen[1].left());
    EXPECT_EQ(a._rbJahr->mapTo(a._eAnbieter->parentWidget(), QPoint()).x(), zellen[4].left());
    EXPECT_EQ(links(a._rbMonat) - rechts(a._rbJahr), 12) << "the pair's spacing";
}

TEST(Tarifkarte, RegisteredFieldsShowTheModelWithTheirRangesAndHints) {
    // One field as it is shown. The number is its place in registration order, and the factor is
    // what a shown value is multiplied by to get the model's value. For HUF the model's 13.9 is
    // shown as 13.9 / 100 = 0.1390, and the upper limit of 1,000 becomes 10.
    struct Fall {
        const char* waehrung;
        std::size_t nr;
        const char* text;
        const char* tooltip;
        double faktor;
    } faelle[] = {
        {"EUR", 0, "13.9000", "Allowed: 0 to 1,000", 1},
        {"HUF", 0, "0.1390", "Allowed: 0 to 10", 100},
        {"EUR", 1, "120.00", "Allowed: 0 to 100,000", 1},
        {"EUR", 2, "11.550",
         "Calorific value and correction factor are printed on the bill next to the "
         "consumption.",
         1},
        {"EUR", 3, "0.9622",
         "Calorific value and correction factor are printed on the bill next to the "
         "consumption.",
         1},
        {"EUR", 4, "19.0", "Allowed: 0 to 100", 1},
        {"EUR", 5, "365", "Allowed: 1 to 366", 1},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(std::string(c.waehrung) + " field " + std::to_string(c.nr));
        // Each row opens its own window, since the currency is chosen when the window is made.
        TestFenster f("en", c.waehrung, tarif());
        const Feld& feld = f.app._felder.at(c.nr);
        EXPECT_EQ(feld.feld->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(feld.feld->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(f.app.sitzung().faktor(feld.art), c.faktor);
    }

    TestFenster f("en", "HUF", tarif());
    EXPECT_EQ(f.app._lApEinheit->text(), QStringLiteral("Ft/kWh excl. VAT"));
    EXPECT_EQ(f.app._lGpEinheit->text(), QStringLiteral("Ft/year excl. VAT"));
}

TEST(Tarifkarte, TheMonthlyPaymentFieldShowsTwoDecimalsOrNothing) {
    // An amount of 0 appears as an empty field, not as "0,00". The last case has more decimals
    // than the field shows, so 12.345 appears as 12,35.
    struct Fall {
        const char* abschlag;
        const char* text;
    } faelle[] = {{"0", ""}, {"50", "50,00"}, {"12.345", "12,35"}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.abschlag);
        TestFenster f("de", "EUR", tarif("120", false, std::string("abschlag=") + c.abschlag));
        EXPECT_EQ(f.app._eAbschlag->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(f.app._eAbschlag->toolTip(), q(I18n::instance().tr("f.advance.tip")));
    }
}

TEST(Tarifkarte, EnteredValuesAreStoredOnlyInsideTheirRange) {
    // One entry and what becomes of it. The stored value is in the model's unit, so a HUF rate of
    // 0.1 is stored as 10; for invalid entries it is not looked at. The range applies to the
    // number as entered, before rounding: 365.5 is accepted and becomes 366, but 366.4 is refused
    // although it would round to 366, and 0.6 although it would round to 1.
    struct Fall {
        const char* waehrung;
        std::size_t nr; // registration order: rate, charge, calorific, factor, VAT, days
        const char* text;
        bool gueltig;
        double gespeichert;
    } faelle[] = {
        {"EUR", 4, "100", true, 100},   {"EUR", 4, "100.1", false, 0},
        {"EUR", 4, "", false, 0},       {"EUR", 2, "0.001", true, 0.001},
        {"EUR", 2, "0.0009", false, 0}, {"EUR", 2, "0", false, 0},
        {"EUR", 3, "10", true, 10},     {"EUR", 3, "10.0001", false, 0},
        {"EUR", 5, "365.4", true, 365}, {"EUR", 5, "365.5", true, 366},
        {"EUR", 5, "366.4", false, 0},  {"EUR", 5, "0.6", false, 0},
        {"EUR", 0, "1000", true, 1000}, {"EUR", 0, "1000.01", false, 0},
        {"HUF", 0, "0.1", true, 10},    {"HUF", 0, "10", true, 1000},
        {"HUF", 0, "10.01", false, 0},  {"EUR", 1, "100000", true, 100000},
        {"EUR", 1, "-1", false, 0},     {"EUR", 1, "abc", false, 0},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(std::string(c.waehrung) + " field " + std::to_string(c.nr) + " \"" + c.text +
                     "\"");
        TestFenster f("en", c.waehrung, tarif());
        GasApp& a = f.app;
        const Feld feld = a._felder.at(c.nr);
        // A copy of the whole tariff, so a refused entry is shown to leave every compared value
        // alone and not just its own.
        const gas::Tarif vorher = a.daten()._tarif;
        // Pasting makes the entry a single edit. Typed key by key, "100.1" would pass through
        // valid values such as 100 on the way, and these would be stored.
        einfuegen(feld.feld, QString::fromUtf8(c.text));
        EXPECT_EQ(ist_markiert(feld.feld), !c.gueltig);
        if (c.gueltig) {
            EXPECT_DOUBLE_EQ(a.sitzung().wert(feld.art), c.gespeichert);
            EXPECT_EQ(a.sitzung().undo_schritte(), 1u);
        } else {
            EXPECT_EQ(a.daten()._tarif, vorher);
            EXPECT_TRUE(!a.sitzung().undo_moeglich());
        }
    }
}

TEST(Tarifkarte, TypingDaysPerYearRoundsToTheNearestDay) {
    TestFenster f("en", "EUR", tarif());
    GasApp& a = f.app;
    f.tippe(a._felder.at(5).feld, QStringLiteral("365.5"));
    EXPECT_EQ(a.daten()._tarif.tage_jahr, 366);
    EXPECT_EQ(a._felder.at(5).feld->text(), QStringLiteral("365.5")) << "no reformatting";
    EXPECT_EQ(a.sitzung().undo_schritte(), 1u) << "the keystrokes form one step";
    a.appUndo();
    EXPECT_EQ(a.daten()._tarif.tage_jahr, 365);
    // The undo restores the model's 365 and the field is filled from it. Until then the field
    // keeps the typed text, although the model already holds 366.
    EXPECT_EQ(a._felder.at(5).feld->text(), QStringLiteral("365"));
}

TEST(Tarifkarte, AnInvalidFieldKeepsTheLastValidValueUntilFixed) {
    TestFenster f("en", "EUR", tarif());
    GasApp& a = f.app;
    QLineEdit* ust = a._felder.at(4).feld;
    // Both dates and both readings are needed before there is a bill whose costs can be compared.
    f.datum(Seite::alt, gas::tag_aus(2024, 1, 1));
    f.datum(Seite::neu, gas::tag_aus(2024, 2, 1));
    f.tippe(a._eAltStand, QStringLiteral("0"));
    f.tippe(a._eNeuStand, QStringLiteral("100"));
    const double brutto = rechnung(a.daten()).eintrag.brutto;
    // The dates and readings have already recorded steps, so the counts below are relative to this
    // one.
    const auto schritte = a.sitzung().undo_schritte();

    f.jetzt += 2;
    // An empty field is invalid: it is marked, while the model, the costs and the undo history
    // stay as they were.
    f.tippe(ust, QString());
    EXPECT_TRUE(ist_markiert(ust));
    EXPECT_EQ(a.daten()._tarif.ust_prozent, 19);
    EXPECT_EQ(rechnung(a.daten()).eintrag.brutto, brutto) << "the costs keep the last valid VAT";
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte);

    f.tippe(ust, QStringLiteral("7"));
    EXPECT_FALSE(ist_markiert(ust));
    EXPECT_EQ(a.daten()._tarif.ust_prozent, 7);
    // The prices are net, so a lower VAT gives a lower gross amount.
    EXPECT_LT(rechnung(a.daten()).eintrag.brutto, brutto);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);

    a.appUndo(); // a rebuild: new fields from the model, unmarked
    EXPECT_EQ(a.daten()._tarif.ust_prozent, 19);
    // The field is looked up again because the pointer taken at the start belongs to the card
    // before the rebuild.
    EXPECT_EQ(a._felder.at(4).feld->text(), QStringLiteral("19.0"));
    EXPECT_FALSE(ist_markiert(a._felder.at(4).feld));
}

TEST(Tarifkarte, YearAndMonthConvertTheStandingChargeWithOneUndoStepEach) {
    TestFenster f("de", "EUR", tarif("120", false));
    GasApp& a = f.app;
    ASSERT_TRUE(a._rbJahr->isChecked());
    EXPECT_EQ(grundpreis_feld(a)->text(), QStringLiteral("120,00"));
    EXPECT_EQ(a._lGpEinheit->text(), QStringLiteral("€/Jahr netto"));

    QTest::mouseClick(a._rbMonat, Qt::LeftButton);
    EXPECT_TRUE(a.daten()._tarif.grundpreis_monat);
    // Despite its name, the value is the charge for the chosen period: with the monthly switch on,
    // 120 a year is held as 120 / 12 = 10. Reading it without grundpreis_monat gives a wrong
    // amount.
    EXPECT_DOUBLE_EQ(a.daten()._tarif.grundpreis_jahr, 10);
    EXPECT_EQ(grundpreis_feld(a)->text(), QStringLiteral("10,00"));
    EXPECT_EQ(a._lGpEinheit->text(), QStringLiteral("€/Monat netto"));
    EXPECT_FALSE(a._rbJahr->isChecked()) << "the pair is exclusive";
    EXPECT_EQ(a.sitzung().undo_schritte(), 1u);

    a.appUndo();
    EXPECT_FALSE(a.daten()._tarif.grundpreis_monat);
    EXPECT_DOUBLE_EQ(a.daten()._tarif.grundpreis_jahr, 120);
    EXPECT_TRUE(a._rbJahr->isChecked());
    EXPECT_EQ(grundpreis_feld(a)->text(), QStringLiteral("120,00"));
    EXPECT_EQ(a._lGpEinheit->text(), QStringLiteral("€/Jahr netto"));

    // Brings back the monthly state, so that the opposite conversion, 10 × 12 = 120, starts from a
    // rebuilt card.
    a.appRedo();
    ASSERT_TRUE(a._rbMonat->isChecked());
    WARTE_BIS(a._rbJahr->isVisible()); // a rebuild shows its new widgets from the event loop
    QTest::mouseClick(a._rbJahr, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(a.daten()._tarif.grundpreis_jahr, 120);
    EXPECT_EQ(grundpreis_feld(a)->text(), QStringLiteral("120,00"));
    a.appUndo();
    EXPECT_TRUE(a.daten()._tarif.grundpreis_monat);
    EXPECT_DOUBLE_EQ(a.daten()._tarif.grundpreis_jahr, 10);
    WARTE_BIS(a._rbMonat->isVisible());

    // Clicking the button that is already on changes nothing and records nothing.
    const auto schritte = a.sitzung().undo_schritte();
    QTest::mouseClick(a._rbMonat, Qt::LeftButton);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte);
}

TEST(Tarifkarte, AConvertedChargeMayLeaveTheRangeButTypingIsCheckedAgain) {
    // 9,000 a month is within the limit of 100,000, but as a yearly charge it becomes 9,000 × 12 =
    // 108,000, which is above it. The conversion is still carried out in full and not cut to the
    // limit.
    TestFenster f("en", "EUR", tarif("9000", true));
    GasApp& a = f.app;
    QTest::mouseClick(a._rbJahr, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(a.daten()._tarif.grundpreis_jahr, 108000);
    EXPECT_EQ(grundpreis_feld(a)->text(), QStringLiteral("108000.00"));
    EXPECT_FALSE(ist_markiert(grundpreis_feld(a))) << "setting the text is not typing";
    const auto schritte = a.sitzung().undo_schritte();

    // The same number as in the model, but now entered by hand, so the range applies and the field
    // is marked. No step is recorded.
    einfuegen(grundpreis_feld(a), QStringLiteral("108000"));
    EXPECT_TRUE(ist_markiert(grundpreis_feld(a)));
    EXPECT_DOUBLE_EQ(a.daten()._tarif.grundpreis_jahr, 108000) << "kept, though out of range";
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte);
    einfuegen(grundpreis_feld(a), QStringLiteral("500"));
    EXPECT_FALSE(ist_markiert(grundpreis_feld(a)));
    EXPECT_DOUBLE_EQ(a.daten()._tarif.grundpreis_jahr, 500);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);
}

TEST(Tarifkarte, GrossPricesKeepTheNumbersAndRecomputeTheCosts) {
    TestFenster f("en", "EUR", tarif());
    GasApp& a = f.app;
    // A period of 365 days, matching the tariff's days per year.
    f.datum(Seite::alt, gas::tag_aus(2023, 1, 1));
    f.datum(Seite::neu, gas::tag_aus(2024, 1, 1));
    f.tippe(a._eAltStand, QStringLiteral("0"));
    f.tippe(a._eNeuStand, QStringLiteral("1000"));
    ASSERT_TRUE(rechnung(a.daten()).gueltig);
    // The gross total while the prices count as net, despite the name.
    const double netto_preise = rechnung(a.daten()).eintrag.brutto;
    EXPECT_EQ(a._lApEinheit->text(), QStringLiteral("ct/kWh excl. VAT"));
    const auto schritte = a.sitzung().undo_schritte();

    QTest::mouseClick(a._rbBrutto, Qt::LeftButton);
    EXPECT_TRUE(a.daten()._tarif.preise_brutto);
    EXPECT_FALSE(a._rbNetto->isChecked());
    EXPECT_EQ(a._felder.at(0).feld->text(), QStringLiteral("13.9000"));
    EXPECT_EQ(a.daten()._tarif.arbeitspreis_ct, 13.9);
    EXPECT_EQ(a.daten()._tarif.grundpreis_jahr, 120);
    EXPECT_EQ(a._lApEinheit->text(), QStringLiteral("ct/kWh incl. VAT"));
    EXPECT_EQ(a._lGpEinheit->text(), QStringLiteral("€/year incl. VAT"));
    // The same numbers now already contain the 19 % VAT, so the total is the earlier one divided
    // by 1.19. The tolerance leaves room for amounts rounded to cents.
    EXPECT_NEAR(rechnung(a.daten()).eintrag.brutto, netto_preise / 1.19, 0.05);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);
}

TEST(Tarifkarte, TheRoundingBoxRecomputesTheKwhAndIsOneStep) {
    TestFenster f("en", "EUR", tarif());
    GasApp& a = f.app;
    f.datum(Seite::alt, gas::tag_aus(2024, 1, 1));
    f.datum(Seite::neu, gas::tag_aus(2024, 2, 1));
    f.tippe(a._eAltStand, QStringLiteral("0"));
    f.tippe(a._eNeuStand, QStringLiteral("100"));
    ASSERT_TRUE(a._cbRunden->isChecked());
    EXPECT_EQ(rechnung(a.daten()).eintrag.kwh, 1111); // 100 × 11.55 × 0.9622 = 1111.341
    const auto schritte = a.sitzung().undo_schritte();

    QTest::mouseClick(a._cbRunden, Qt::LeftButton);
    EXPECT_FALSE(a.daten()._tarif.kwh_runden);
    // Without rounding the full product remains, so only floating-point error is allowed for. The
    // text below still shows one decimal, 1,111.3.
    EXPECT_NEAR(rechnung(a.daten()).eintrag.kwh, 1111.341, 1e-9);
    EXPECT_EQ(a._rM3->text(), QStringLiteral("100.000 m³ = 1,111.3 kWh"));
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);
    a.appUndo();
    EXPECT_TRUE(a.daten()._tarif.kwh_runden);
    EXPECT_TRUE(a._cbRunden->isChecked());
}

TEST(Tarifkarte, ASwitchDuringTheBuildRecordsNothing) {
    TestFenster f("en", "EUR", tarif());
    GasApp& a = f.app;
    // Sets the flag by hand to stand for a card under construction. setChecked() emits the same
    // toggled signal as a click, and without the flag's protection filling the card from the model
    // would convert the charge from 120 to 10 and record an undo step.
    a._baut = true;
    a._rbMonat->setChecked(true);
    a._baut = false;
    EXPECT_FALSE(a.daten()._tarif.grundpreis_monat);
    EXPECT_EQ(a.daten()._tarif.grundpreis_jahr, 120);
    EXPECT_TRUE(!a.sitzung().undo_moeglich());
}

} // namespace
