// Typing into the meter card and the free-text fields, and carrying a reading over.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/datumfeld.h"
#include "app/markierung.h"
#include "fenster_hilfen.h"

namespace {

// Drives the input widgets with simulated edits and compares what the fields show with what the
// model holds in daten() and with the number of undo steps in sitzung(). The input goes through
// the TestFenster helpers: tippe sends single keys, einfuegen pastes, datum runs a command. Time
// moves only when a helper or a test advances jetzt, 0.2 seconds for each typed key or paste, so a
// test decides which edits fall into one undo step. Today is pinned to 15 March 2024.
TEST(Eingabe, ABurstOfKeystrokesIsOneUndoStep) {
    TestFenster f;
    GasApp& a = f.app;
    // Six keys 0.2 seconds apart span one second from first to last and still count as a single
    // step.
    f.tippe(a._eNeuStand, QStringLiteral("1234,5"));
    EXPECT_EQ(a.daten()._neu_stand.text, "1234,5"); // kept exactly as typed
    EXPECT_EQ(a.sitzung().undo_schritte(), 1u);
    f.jetzt += 2; // a pause starts a new step
    // Sent straight to the field, because tippe would select the text first and replace it; here
    // the 6 is appended and gives 1234,56.
    QTest::keyClicks(a._eNeuStand, QStringLiteral("6"));
    EXPECT_EQ(a.sitzung().undo_schritte(), 2u);
    a.appUndo();
    EXPECT_EQ(a.daten()._neu_stand.text, "1234,5");
    EXPECT_EQ(a._eNeuStand->text(), QStringLiteral("1234,5"));
    a.appUndo();
    EXPECT_EQ(a.daten()._neu_stand.text, "");
}

TEST(Eingabe, TheMonthlyPaymentIsStoredOnlyWhenValid) {
    // Empty and blank text count as a payment of 0, 100000 is still accepted while 100000.01 is
    // not, and -0 compares equal to 0.
    struct Fall {
        const char* text;
        bool gueltig;
        double abschlag;
    } faelle[] = {
        {"", true, 0},           {"   ", true, 0}, {"45.5", true, 45.5}, {"100000", true, 1e5},
        {"100000.01", false, 0}, {"-1", false, 0}, {"abc", false, 0},    {"-0", true, 0},
    };
    TestFenster f;
    GasApp& a = f.app;
    ASSERT_NE(a._eAbschlag, nullptr) << "the tariff card holds the payment field";
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.text);
        // Each case starts from 7, a value that no valid case yields, so a rejected entry shows by
        // the 7 still standing in the model.
        f.einfuegen(a._eAbschlag, QStringLiteral("7"));
        ASSERT_EQ(a.daten()._abschlag, 7);
        f.einfuegen(a._eAbschlag, QString::fromUtf8(c.text));
        // A rejected text stays in the field and is marked; only the model ignores it.
        EXPECT_EQ(a._eAbschlag->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(ist_markiert(a._eAbschlag), !c.gueltig);
        EXPECT_EQ(a.daten()._abschlag, c.gueltig ? c.abschlag : 7);
    }
}

TEST(Eingabe, NamesAreCutToWholeCharactersWithinTheByteLimit) {
    TestFenster f;
    GasApp& a = f.app;
    ASSERT_NE(a._eAnbieter, nullptr);
    a._eAnbieter->setText(QString(130, QLatin1Char('a')));
    // setText does not emit textEdited, the signal of a user's edit, so the test calls the handler
    // itself.
    a.textGeaendert(a._eAnbieter);
    EXPECT_EQ(a.daten()._anbieter, std::string(120, 'a'));
    a._eAnbieter->setText(QString(70, QChar(0x00E4))); // two bytes each
    a.textGeaendert(a._eAnbieter);
    // 70 characters of two bytes make 140 bytes; the limit of 120 leaves 60 of them.
    EXPECT_EQ(a.daten()._anbieter.size(), 120u);
    EXPECT_EQ(QString::fromStdString(a.daten()._anbieter), QString(60, QChar(0x00E4)));
    EXPECT_EQ(a._eAnbieter->text().size(), 70) << "the field keeps what was typed";
}

// Pasting keeps tabs and line breaks in a field, but loading drops them: the model holds
// only what comes back from the file.
TEST(Eingabe, PastedControlCharactersDoNotReachTheModel) {
    TestFenster f;
    GasApp& a = f.app;
    // Tab, line feed and carriage return vanish without a space in their place.
    f.einfuegen(a._eAnbieter, QStringLiteral("Stadt\twerke\nNord\r"));
    EXPECT_EQ(a.daten()._anbieter, "StadtwerkeNord");
    // The backslash and the s are two ordinary characters and stay; only the control character
    // 0x01 goes, and the space after it remains.
    f.einfuegen(a._eTarif, QStringLiteral("\\sGas\x01 Plus"));
    EXPECT_EQ(a.daten()._tarifname, "\\sGas Plus");
    f.einfuegen(a._eNeuStand, QStringLiteral("12\n5"));
    EXPECT_EQ(a.daten()._neu_stand.text, "125");
}

// A language switch rewrites the readings in the new format, with every digit.
TEST(Eingabe, ALanguageSwitchKeepsEveryDigitOfTheReadings) {
    TestFenster f;
    GasApp& a = f.app;
    f.tippe(a._eAltStand, QStringLiteral("0.00001"));
    // Eleven significant digits: printing a double with the stream default of six would give
    // 1.23457e+07.
    f.tippe(a._eNeuStand, QStringLiteral("12345678.125"));
    a.spracheGewaehlt("de");
    EXPECT_EQ(a.daten()._alt_stand.text, "0,00001");
    EXPECT_EQ(a.daten()._neu_stand.text, "12345678,125");
    // Switching back must give the typed text again, so neither conversion may round or add
    // thousands separators.
    a.spracheGewaehlt("en");
    EXPECT_EQ(a.daten()._neu_stand.text, "12345678.125");
}

TEST(Eingabe, CarryOverMakesTheCurrentReadingThePreviousOne) {
    TestFenster f;
    GasApp& a = f.app;
    const int rechnungstag = gas::tag_aus(2024, 2, 1);
    f.datum(Seite::alt, gas::tag_aus(2024, 1, 1));
    // Replaces today, which a fresh window enters as the current date, so that the carried date
    // and the new one differ.
    f.datum(Seite::neu, rechnungstag);
    f.tippe(a._eAltStand, QStringLiteral("100"));
    f.tippe(a._eNeuStand, QStringLiteral("250.50"));
    ASSERT_TRUE(a._bWeiter->isEnabled());
    // Taken after the set-up, so the difference checked below counts the click alone.
    const auto schritte = a.sitzung().undo_schritte();

    QTest::mouseClick(a._bWeiter, Qt::LeftButton);
    EXPECT_EQ(a.daten()._alt_tag, rechnungstag);
    EXPECT_EQ(a.daten()._neu_tag, TestFenster::kHeute);
    EXPECT_EQ(a.daten()._alt_stand.text, "250.50") << "carried exactly as typed";
    EXPECT_EQ(a._eAltStand->text(), QStringLiteral("250.50"));
    EXPECT_TRUE(a._eNeuStand->text().isEmpty());
    EXPECT_EQ(a._eAltDatum->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(a._eNeuDatum->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(a._lStatus->text(),
              QStringLiteral("Reading of 01/02/2024 is now the previous reading."));
    EXPECT_EQ(a._lBetragSub->text(), QStringLiteral("Enter the current meter reading"));
    EXPECT_FALSE(a._bWeiter->isEnabled());
    EXPECT_EQ(a._win->focusWidget(), a._eNeuStand);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);

    // The click was one step over both dates and both readings, so a single undo must bring back
    // all four.
    a.appUndo();
    EXPECT_EQ(a.daten()._alt_stand.text, "100");
    EXPECT_EQ(a.daten()._neu_stand.text, "250.50");
    EXPECT_EQ(a.daten()._alt_tag, gas::tag_aus(2024, 1, 1));
    EXPECT_EQ(a.daten()._neu_tag, rechnungstag);
    EXPECT_EQ(a._eAltStand->text(), QStringLiteral("100"));
    EXPECT_TRUE(a._lStatus->text().isEmpty()) << "a rebuild leaves an empty status line";
}

TEST(Eingabe, AnEmptyDateShowsThePlaceholder) {
    TestFenster f;
    // The settings file holds no dates: the previous one stays empty, while the current one starts
    // as today.
    EXPECT_TRUE(f.app._eAltDatum->text().isEmpty());
    EXPECT_EQ(f.app._eAltDatum->placeholderText(), QStringLiteral("Choose date"));
    EXPECT_EQ(f.app._eNeuDatum->text(), QStringLiteral("15/03/2024"));
}

} // namespace

namespace {

TEST(Eingabe, TabIntoADateFieldSelectsNothing) {
    TestFenster f;
    GasApp& a = f.app;
    // QApplication::focusWidget() answers only for the active window; otherwise the assertions
    // below would see null.
    QApplication::setActiveWindow(a._win);
    a._eAltStand->setFocus();
    QTest::keyClick(a._eAltStand, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), a._eAltDatum);
    a._eAltDatum->setText(QStringLiteral("01/02/2024"));
    a._eNeuStand->setFocus();
    QTest::keyClick(a._eNeuStand, Qt::Key_Backtab); // to the current date
    ASSERT_EQ(QApplication::focusWidget(), a._eNeuDatum);
    // An empty field can have no selection, so the next check needs a text to mean anything.
    // QLineEdit by itself selects its whole text when the focus arrives by Tab or Backtab.
    EXPECT_FALSE(a._eNeuDatum->text().isEmpty());
    EXPECT_TRUE(a._eNeuDatum->selectedText().isEmpty());
}

// A name longer than its field shows its start whenever the field is not being edited.
TEST(Eingabe, LongNamesShowTheirStartWhenNotBeingEdited) {
    const std::string anbieter = "Stadtwerke Musterstadt-Süd Energievertrieb GmbH & Co. KG";
    const std::string tarif = "Erdgas Komfort Plus mit zwölf Monaten Preisgarantie";
    TestFenster f("en", "EUR", "[tarif]\nanbieter=" + anbieter + "\ntarif=" + tarif + "\n");
    GasApp& a = f.app;
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    a._laedt = false;
    // Reads the field pointers from a at each call, so it also works if a step has replaced the
    // fields.
    const auto anfang = [&a] {
        for (QLineEdit* feld : {a._eAnbieter, a._eTarif}) {
            // In a field wide enough for its text the start would show wherever the cursor stands,
            // and the check below would prove nothing.
            EXPECT_GT(feld->fontMetrics().horizontalAdvance(feld->text()), feld->width())
                << "the text is longer than its field";
            if (!feld->hasFocus()) {
                // QLineEdit scrolls to keep its cursor in view, so position 0 means that the start
                // shows.
                EXPECT_EQ(feld->cursorPosition(), 0) << str(feld->text());
            }
        }
    };
    // The steps run in this order on one window, each on the state the one before it left.
    struct Schritt {
        const char* name;
        std::function<void()> tun;
    } schritte[] = {
        {"after the start", [] {}},
        {"after typing at its end and leaving with Tab",
         [&] {
             a._eAnbieter->setFocus();
             a._eAnbieter->end(false);
             QTest::keyClicks(a._eAnbieter, QStringLiteral(" Nord"));
             QTest::keyClick(a._eAnbieter, Qt::Key_Tab);
             ASSERT_FALSE(a._eAnbieter->hasFocus());
         }},
        {"after leaving with a click elsewhere",
         [&] {
             a._eTarif->setFocus();
             a._eTarif->end(false);
             QTest::mouseClick(a._eNeuStand, Qt::LeftButton);
             ASSERT_TRUE(a._eNeuStand->hasFocus());
         }},
        {"after a language switch", [&] { a.spracheGewaehlt("de"); }},
        {"after undo, with the focus elsewhere",
         [&] {
             a._aUndo->trigger();
             // The focus goes to a reading, so that both names are checked and neither is skipped
             // as being edited.
             a._eNeuStand->setFocus();
         }},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        // A failed ASSERT inside a step leaves only that lambda; the field check and the later
        // steps still run.
        s.tun();
        anfang();
    }
}

} // namespace
