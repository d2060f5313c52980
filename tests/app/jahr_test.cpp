// The billing year's line in the saved-periods card and its fields in the tariff card.
#include <QComboBox>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QTimer>

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

#include "app/jahrbalken.h"
#include "app/jahrzeile.h"
#include "app/monatsfenster.h"
#include "tests/app/fenster_hilfen.h"

namespace {

// Today is 15 March 2024. January and February are saved: 300 m³ at 1.00 and two payments
// of 100, so the year is 100 behind. Their heating weights are 960 of 3000, so March to
// December are estimated at 300 · 2040 / 960 = 637.50; with ten payments of 100 to come the
// year ends 262.50 in credit, and (937.50 - 200) / 10 = 73.75 a month would cover it.
void vorbereiten(TestFenster& f) {
    f.neu_starten([](Daten& d) {
        gas::Tarif t;
        t.arbeitspreis_ct = 10;
        t.grundpreis_jahr = 0;
        t.ust_prozent = 0;
        t.brennwert = 10;
        t.zustandszahl = 1;
        d._tarif = t;
        d._abschlag = 100;
        Eintrag e;
        e.von = gas::tag_aus(2023, 12, 31);
        e.bis = gas::tag_aus(2024, 2, 29);
        e.stand_von = 1000;
        e.stand_bis = 1300;
        e.kwh = 3000;
        e.netto = e.brutto = 300;
        e.tarif = t;
        e.abschlag = 100;
        d._verlauf = Verlauf({e});
        d._alt_stand = d._neu_stand = Zaehlerstand{};
    });
}

// The line once the update that follows an edit shortly after has run.
std::string zeile(const GasApp& a) {
    EXPECT_TRUE(QTest::qWaitFor([&a] { return a._jahr == nullptr || !a._jahr->isActive(); }))
        << "the billing year was never updated";
    return a._lJahr->text().toStdString();
}

TEST(Abrechnungsjahr, TheCardLineInEnglishAndGerman) {
    struct Fall {
        const char* sprache;
        const char *verbraucht, *gezahlt, *minus, *jahr, *guthaben, *abschlag, *schaetzung;
    } faelle[] = {
        {"en", "used ", "paid ", "behind by ", "expected annual bill ", "expected refund ",
         "monthly payment to break even ", "only 60\u00a0days of readings so far"},
        {"de", "verbraucht ", "gezahlt ", "im Minus: ", "voraussichtliche Jahresrechnung ",
         "voraussichtliches Guthaben ", "kostendeckender Abschlag ",
         "bisher erst 60\u00a0Tage mit Zählerständen"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.sprache);
        TestFenster f(c.sprache);
        vorbereiten(f);
        const std::string text = zeile(f.app);
        for (const std::string& teil :
             {c.verbraucht + euro(300), c.gezahlt + euro(200), c.minus + euro(100),
              c.jahr + euro(937.5), c.guthaben + euro(262.5), c.abschlag + euro(74),
              std::string(c.schaetzung)})
            EXPECT_NE(text.find(teil), std::string::npos) << teil << "\nin: " << text;
        // Behind is said in red as well as in words.
        const auto& teile = f.app._lJahr->teile();
        const auto saldo = std::find_if(teile.begin(), teile.end(), [&c](const auto& t) {
            return t.text.startsWith(QString::fromUtf8(c.minus));
        });
        ASSERT_NE(saldo, teile.end());
        EXPECT_EQ(saldo->farbe, QColor(0xc0, 0x39, 0x2b));
        EXPECT_TRUE(saldo->fett);
    }
}

// The layout asks for the line's height at the card's width: a bold run is wider than its
// plain text, so the height is that of the runs as drawn, which may wrap a line sooner.
TEST(Abrechnungsjahr, TheLinesHeightIsThatOfItsRunsAtTheWidth) {
    GasJahrZeile z;
    z.setContentsMargins(2, 3, 2, 3);
    const QString worte = QStringLiteral("in the red: 100.00 behind on the payments");
    GasJahrZeile::Teil fett;
    fett.text = worte;
    fett.fett = true;
    z.setzen({fett});
    const int zeile = QFontMetrics(z.font()).height();
    // Wide enough for the plain text in one line, not for the bold one.
    const int breite = QFontMetrics(z.font()).horizontalAdvance(worte) + 1 + 4;
    QFont f = z.font();
    f.setBold(true);
    ASSERT_GT(QFontMetrics(f).horizontalAdvance(worte), breite - 4);
    ASSERT_TRUE(z.hasHeightForWidth());
    EXPECT_GE(z.heightForWidth(breite), 2 * zeile + 6);
    EXPECT_LT(z.heightForWidth(10000), 2 * zeile + 6);
}

TEST(Abrechnungsjahr, TheTariffCardsFieldsChangeTheYearOneStepEach) {
    TestFenster f;
    vorbereiten(f);
    GasApp& a = f.app;
    ASSERT_NE(a._cbZahlungen, nullptr);
    EXPECT_EQ(a._cbZahlungen->currentData().toInt(), 12);
    EXPECT_FALSE(a._cbZahlungen->accessibleName().isEmpty());
    const std::size_t schritte = a.sitzung().undo_schritte();

    // Eleven payments: nine to come, (937.50 - 200) / 9 = 81.94.
    a._cbZahlungen->setCurrentIndex(1);
    emit a._cbZahlungen->activated(1);
    EXPECT_EQ(a.daten()._zahlungen, 11);
    EXPECT_NE(zeile(a).find("break even " + euro(82)), std::string::npos) << zeile(a);

    // From 1 October the year began in 2023: October to December have no readings, so their
    // payments count for the year but not against what was used; of the eleven, six are to
    // come: (937.50 - 500) / 6 = 72.92, and 1100 paid in the year leaves 162.50.
    a._cbJahrMonat->setCurrentIndex(9);
    emit a._cbJahrMonat->activated(9);
    EXPECT_EQ(a.daten()._jahr_monat, 10);
    EXPECT_NE(zeile(a).find("paid " + euro(200)), std::string::npos) << zeile(a);
    EXPECT_NE(zeile(a).find("break even " + euro(73)), std::string::npos) << zeile(a);
    EXPECT_NE(zeile(a).find("refund " + euro(162.5)), std::string::npos) << zeile(a);
    // From 1 March nothing of the year has readings yet: no forecast, and what to enter.
    a._cbJahrMonat->setCurrentIndex(2);
    emit a._cbJahrMonat->activated(2);
    EXPECT_NE(zeile(a).find("No forecast yet"), std::string::npos) << zeile(a);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 3);
    a.speichernJetzt();
    EXPECT_NE(f.datei().find("jahr_monat=3"), std::string::npos);

    a.befehl([](Sitzung& s) { return s.appUndo(); });
    EXPECT_EQ(a._cbJahrMonat->currentIndex(), 9) << "the field follows the undo";
    EXPECT_NE(zeile(a).find("break even"), std::string::npos);
}

// The months window's section: heading, the same balance, and the bars of used and paid.
// 300 m³ over 60 days by days: January 155.00, February 145.00, each paid 100.
TEST(Abrechnungsjahr, TheMonthsWindowsSectionInEnglishAndGerman) {
    for (const auto& [sprache, titel, minus] : {std::tuple{"en", "Billing year", "behind by "},
                                                {"de", "Abrechnungsjahr", "im Minus: "}}) {
        SCOPED_TRACE(sprache);
        TestFenster f(sprache);
        vorbereiten(f);
        f.app.monateOeffnen();
        GasMonatsFenster* w = f.app._monate;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->_lJahrTitel->text().toStdString(), titel);
        const std::string text =
            QTextDocumentFragment::fromHtml(w->_lJahrText->text()).toRawText().toStdString();
        EXPECT_NE(text.find(minus + euro(100)), std::string::npos) << text;
        const Jahresbilanz& b = w->_jahrBalken->bilanz();
        ASSERT_EQ(b.monate.size(), 12u);
        EXPECT_EQ(b.monate[0].verbraucht_ct, 15500);
        EXPECT_EQ(b.monate[1].verbraucht_ct, 14500);
        EXPECT_EQ(b.monate[0].gezahlt_ct, 10000);
        EXPECT_EQ(b.monate[2].gezahlt_ct, 0) << "March has no reading yet";
        EXPECT_FALSE(w->_jahrBalken->accessibleName().isEmpty());
        w->close();
    }
}

} // namespace
