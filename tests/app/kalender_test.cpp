// The date fields and their calendar popup, driven with clicks and keys.
#include <QAccessible>
#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/datumfeld.h"
#include "fenster_hilfen.h"
#include "warten.h"

namespace {

// Day numbers count from 1 January 1970, which is day 0, and earlier days are negative: -1 gives
// 31 December 1969. The parts come back through the three reference arguments.
QDate als_qdate(int tag) {
    int j = 0, m = 0, t = 0;
    gas::datum_aus(tag, j, m, t);
    return QDate(j, m, t);
}

// The calendar draws its days in a table view of its own, so tests reach the cells through that
// child. Its model also supplies the weekday header row.
QTableView* tage(QCalendarWidget* k) {
    return k->findChild<QTableView*>();
}

// Finds one of the navigation bar's buttons by the object name Qt gives it. The result is null if
// no child has that name, so the language test checks the arrows before using them.
QToolButton* knopf(QCalendarWidget* k, const char* name) {
    return k->findChild<QToolButton*>(QLatin1String(name));
}

// The calendar's own navigation buttons are tool buttons, which this search does not match, so it
// finds the Today button. The popup must exist, because its pointer is followed unchecked.
QPushButton* heute_knopf(const GasApp& a) {
    return a._pop->findChild<QPushButton*>();
}

// The cell showing a day, found from what the grid shows: the month's days follow the
// first cell reading "1", greyed days of the neighbouring months lie before and after.
QModelIndex zelle(QCalendarWidget* k, QDate tag) {
    // Cells are numbered row by row, seven to a row, so i / 7 is the row and i % 7 the column. In
    // March 2024 with Monday first, the 1st is a Friday in cell 11; 26 February lies four days
    // earlier in cell 7, and 2 April 32 days later in cell 43.
    QAbstractItemModel* m = tage(k)->model();
    const QDate erster(k->yearShown(), k->monthShown(), 1);
    int start = -1;
    // Row 0 holds the weekday names, so a match counts only from cell 7 on. The search stops at
    // the first "1", as the greyed start of the next month shows a second one further down.
    for (int i = 0; i < 7 * m->rowCount() && start < 0; ++i)
        if (m->index(i / 7, i % 7).data().toString() == QStringLiteral("1") && i >= 7) start = i;
    const int i = start + static_cast<int>(erster.daysTo(tag));
    const QModelIndex z = m->index(i / 7, i % 7);
    EXPECT_EQ(z.data().toString(), QString::number(tag.day())) << "cell of " << i;
    return z;
}

// Item views take mouse events on their viewport, and visualRect gives the cell in the viewport's
// coordinates, so the click must go there and not to the view itself.
void klicke_tag(QCalendarWidget* k, QDate tag) {
    QTableView* v = tage(k);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(zelle(k, tag)).center());
}

// The popup opens and closes synchronously, so no waiting is needed for either.
bool offen(const GasApp& a) {
    return a._pop && a._pop->isVisible();
}

void oeffne(GasDatumFeld* feld) {
    QTest::mouseClick(feld, Qt::LeftButton);
}

TEST(Kalender, OpensOnTheStoredMonthOrOnTodaysBesideItsField) {
    TestFenster f; // today is 15 March 2024, the current date too
    GasApp& a = f.app;
    f.datum(Seite::neu, gas::tag_aus(2023, 11, 20));
    // Day 0 stands for a date not set, so this field's calendar has no stored month and must open
    // on today's, March 2024.
    ASSERT_EQ(a.daten()._alt_tag, 0);
    const auto schritte = a.sitzung().undo_schritte();
    // The window may be wider than the test's screen; its top-left corner is on it.
    a._win->move(a._win->screen()->availableGeometry().topLeft());

    oeffne(a._eAltDatum);
    ASSERT_TRUE(offen(a));
    EXPECT_TRUE(a._pop->windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(a._datumZiel, Seite::alt);
    EXPECT_EQ(a._picker->yearShown(), 2024);
    EXPECT_EQ(a._picker->monthShown(), 3);
    EXPECT_EQ(a._picker->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(a._picker->maximumDate(), QDate(2200, 12, 31));
    WARTE_BIS(tage(a._picker)->hasFocus()); // the calendar takes the keys
    // Beside the field: just above or below it, overlapping it horizontally.
    const QRect feld(a._eAltDatum->mapToGlobal(QPoint()), a._eAltDatum->size());
    const QRect pop = a._pop->frameGeometry();
    EXPECT_TRUE(pop.bottom() < feld.top() || pop.top() > feld.bottom());
    // The calendar may lie on either side, so only the smaller of the two distances is its gap to
    // the field, and that may be at most 8 pixels.
    EXPECT_LE(std::min(std::abs(pop.bottom() - feld.top()), std::abs(pop.top() - feld.bottom())),
              8);
    EXPECT_TRUE(pop.left() <= feld.right() && pop.right() >= feld.left());
    EXPECT_GE(heute_knopf(a)->width(), a._picker->width()) << "the button spans the calendar";

    // Opening the other date's calendar closes this one first.
    QPointer<QWidget> erster = a._pop;
    oeffne(a._eNeuDatum);
    EXPECT_TRUE(!erster || !erster->isVisible());
    ASSERT_TRUE(a._pop && a._pop->isVisible());
    EXPECT_NE(a._pop, erster);
    EXPECT_EQ(a._datumZiel, Seite::neu);
    EXPECT_EQ(a._datumFeld, a._eNeuDatum);
    // This field does hold a date, so the calendar opens on November 2023 with the 20th selected,
    // unlike the empty field above.
    EXPECT_EQ(a._picker->selectedDate(), QDate(2023, 11, 20));
    EXPECT_EQ(a._picker->monthShown(), 11);
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte) << "opening changes nothing";
}

TEST(Kalender, OpensBelowItsFieldUnlessThereIsNoRoomOnTheScreen) {
    TestFenster f;
    GasApp& a = f.app;
    const QRect schirm = a._win->screen()->availableGeometry();
    oeffne(a._eNeuDatum);
    ASSERT_TRUE(offen(a));
    // The popup's height depends on font and style, so it is measured from a first opening and the
    // cases are set relative to it. The 20 pixels either way exceed the 8 allowed as a gap, so
    // each case is clearly on one side of the limit.
    const int hoehe = a._pop->frameGeometry().height();
    a.kalenderSchliessen();
    struct Fall {
        const char* name;
        int luft_unten; // room between the field's bottom and the screen's, in pixels
        bool darunter;
    } faelle[] = {
        {"room below", hoehe + 20, true},
        {"just no room below", hoehe - 20, false},
        {"the field at the screen's bottom", 0, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The window is moved so that the current date field ends luft_unten pixels above
        // the screen's bottom.
        const int unten_im_fenster =
            a._eNeuDatum->mapTo(a._win, QPoint(0, a._eNeuDatum->height())).y() +
            a._win->geometry().top() - a._win->frameGeometry().top();
        // move() places the window's frame, while mapTo counts from inside it, so the offset
        // includes the frame's height above the contents. It points one pixel past the field's
        // last row, and the + 1 makes up for that: with no room below, the field's last row is the
        // screen's last row.
        a._win->move(schirm.left(), schirm.bottom() + 1 - fall.luft_unten - unten_im_fenster);
        const QRect feld(a._eNeuDatum->mapToGlobal(QPoint()), a._eNeuDatum->size());
        ASSERT_EQ(schirm.bottom() - feld.bottom(), fall.luft_unten);
        // The calendar can only be expected above the field if it fits there together with its
        // gap. A screen too low for that stops the test here instead of failing the placement
        // checks.
        ASSERT_GE(feld.top() - schirm.top(), hoehe + 8) << "room above the field";

        oeffne(a._eNeuDatum);
        ASSERT_TRUE(offen(a));
        const QRect pop = a._pop->frameGeometry();
        EXPECT_EQ(pop.top() > feld.bottom(), fall.darunter)
            << "field " << feld.top() << "-" << feld.bottom() << ", calendar " << pop.top() << "-"
            << pop.bottom();
        EXPECT_LE(pop.bottom(), schirm.bottom()) << "inside the screen";
        EXPECT_GE(pop.top(), schirm.top());
        a.kalenderSchliessen();
    }
}

// Turning pages must leave the stored date and the undo history alone; only a click on a day of
// the shown month stores a date, as a single undo step, and closes the popup.
TEST(Kalender, PagingPicksNothingAndAClickOnAShownDayPicksAndCloses) {
    TestFenster f;
    GasApp& a = f.app;
    oeffne(a._eNeuDatum);
    ASSERT_TRUE(offen(a));
    QCalendarWidget* k = a._picker;

    QTest::mouseClick(knopf(k, "qt_calendar_nextmonth"), Qt::LeftButton);
    EXPECT_EQ(k->monthShown(), 4);
    EXPECT_TRUE(a._pop->isVisible());
    EXPECT_EQ(a.daten()._neu_tag, TestFenster::kHeute);
    EXPECT_TRUE(!a.sitzung().undo_moeglich());

    klicke_tag(k, QDate(2024, 4, 10));
    EXPECT_FALSE(offen(a));
    EXPECT_EQ(a.daten()._neu_tag, gas::tag_aus(2024, 4, 10));
    EXPECT_EQ(a._eNeuDatum->text(), QStringLiteral("10/04/2024"));
    EXPECT_EQ(a.sitzung().undo_schritte(), 1u);
    EXPECT_EQ(a._datumZiel, std::nullopt) << "the close report ends the target";
    EXPECT_EQ(a._datumFeld, nullptr);

    // The pick took part in the recalculation and in undo like any change.
    f.jetzt += 5;
    a.appUndo();
    EXPECT_EQ(a.daten()._neu_tag, TestFenster::kHeute);
    EXPECT_EQ(a._eNeuDatum->text(), QStringLiteral("15/03/2024"));
}

TEST(Kalender, AGreyedDayOfTheNeighbouringMonthOnlyTurnsThePage) {
    // Both days are visible in the grid for March 2024, which runs beyond the month at either end,
    // so they can be clicked without paging first.
    struct Fall {
        const char* name;
        QDate tag;
    } faelle[] = {{"previous month", QDate(2024, 2, 26)}, {"next month", QDate(2024, 4, 2)}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        TestFenster f;
        GasApp& a = f.app;
        oeffne(a._eNeuDatum);
        ASSERT_TRUE(offen(a));
        QCalendarWidget* k = a._picker;
        ASSERT_EQ(k->monthShown(), 3);

        klicke_tag(k, c.tag);
        EXPECT_EQ(k->monthShown(), c.tag.month());
        EXPECT_TRUE(a._pop->isVisible());
        EXPECT_EQ(a.daten()._neu_tag, TestFenster::kHeute);
        EXPECT_TRUE(!a.sitzung().undo_moeglich());
        // Year times 12 plus month numbers the months without a gap across years: February 2024 is
        // 24290 and April 24292, December 2024 is 24300 and January 2025 is 24301.
        EXPECT_EQ(a._pickerMonat, 2024 * 12 + c.tag.month());

        // The same date now sits in another cell, so klicke_tag looks it up again in the turned
        // page.
        klicke_tag(k, c.tag); // now a day of the shown month
        EXPECT_FALSE(offen(a));
        EXPECT_EQ(a.daten()._neu_tag, gas::tag_aus(2024, c.tag.month(), c.tag.day()));
        EXPECT_EQ(a.sitzung().undo_schritte(), 1u);
    }
}

TEST(Kalender, PickingTheHeldDateOrTodayAgainClosesWithoutAStep) {
    struct Fall {
        const char* name;
        bool heute_knopf;
        // The 40 days before today lead to 4 February 2024, a date in another month, so the Today
        // button has to change both the stored date and the text.
        int gehalten; // the current date before
        int erwartet;
        std::size_t schritte;
    } faelle[] = {
        {"the held day clicked", false, TestFenster::kHeute, TestFenster::kHeute, 0},
        {"Today on a field holding today", true, TestFenster::kHeute, TestFenster::kHeute, 0},
        {"Today on another date", true, TestFenster::kHeute - 40, TestFenster::kHeute, 1},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        TestFenster f;
        GasApp& a = f.app;
        f.neu_starten([&c](Daten& d) {
            d._neu_tag = c.gehalten;
            d._neu_stand = Zaehlerstand::aus_wert(5); // a date without a reading is today
        });
        WARTE_BIS(a._eNeuDatum->isVisible());
        // Attached after the restart, so that it watches the field now in use and misses the text
        // set while starting. textChanged is sent only when the text differs, so its count must
        // equal the undo steps: one for a real change, none for picking the same date.
        QSignalSpy angezeigt(a._eNeuDatum, &QLineEdit::textChanged);
        oeffne(a._eNeuDatum);
        ASSERT_TRUE(offen(a));
        if (c.heute_knopf)
            QTest::mouseClick(heute_knopf(a), Qt::LeftButton);
        else
            klicke_tag(a._picker, als_qdate(c.gehalten));
        EXPECT_FALSE(offen(a));
        EXPECT_EQ(a.daten()._neu_tag, c.erwartet);
        EXPECT_EQ(a.sitzung().undo_schritte(), c.schritte);
        EXPECT_EQ(angezeigt.count(), static_cast<int>(c.schritte));
        EXPECT_EQ(a._eNeuDatum->text(), q(datum(c.erwartet)));
    }
}

TEST(Kalender, KeysOnADateField) {
    struct Fall {
        const char* name;
        Qt::Key taste;
        bool oeffnet;
    } faelle[] = {
        {"Return", Qt::Key_Return, true},  {"Enter", Qt::Key_Enter, true},
        {"Space", Qt::Key_Space, true},    {"a letter", Qt::Key_A, false},
        {"a digit", Qt::Key_5, false},     {"Backspace", Qt::Key_Backspace, false},
        {"Delete", Qt::Key_Delete, false},
    };
    // One window serves all the keys, so each round first closes the calendar the round before may
    // have left open; otherwise a key that opens nothing would seem to have opened it.
    TestFenster f;
    GasApp& a = f.app;
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        a.kalenderSchliessen();
        a._eNeuDatum->setFocus();
        QTest::keyClick(a._eNeuDatum, c.taste);
        EXPECT_EQ(a._pop && a._pop->isVisible(), c.oeffnet);
        EXPECT_EQ(a._eNeuDatum->text(), QStringLiteral("15/03/2024"));
        if (c.oeffnet) {
            EXPECT_EQ(a._datumZiel, Seite::neu);
        }
    }
    a.kalenderSchliessen();
    // A whole typed date is ignored too: the field's text comes from the stored day only, and a
    // new day is picked in the calendar.
    QTest::keyClicks(a._eNeuDatum, QStringLiteral("01.01.2020"));
    EXPECT_EQ(a._eNeuDatum->text(), QStringLiteral("15/03/2024")) << "never edited";
    EXPECT_EQ(a.daten()._neu_tag, TestFenster::kHeute);
    EXPECT_TRUE(!a.sitzung().undo_moeglich());
}

TEST(Kalender, TabMovesThroughTheDateFieldsLikeAnyField) {
    TestFenster f;
    GasApp& a = f.app;
    // A widget gets the keyboard focus only in the active window, and activation may arrive later,
    // so the test waits for it before the first Tab and then for each change of focus.
    WARTE_BIS(a._win->isActiveWindow());
    a._eAltDatum->setFocus(Qt::TabFocusReason);
    WARTE_BIS(a._eAltDatum->hasFocus());
    QTest::keyClick(a._eAltDatum, Qt::Key_Tab);
    WARTE_BIS(a._eAltStand->hasFocus());
    QTest::keyClick(a._eAltStand, Qt::Key_Tab);
    WARTE_BIS(a._eNeuDatum->hasFocus());
    QTest::keyClick(a._eNeuDatum, Qt::Key_Backtab);
    WARTE_BIS(a._eAltStand->hasFocus());
    EXPECT_FALSE(a._pop) << "moving the focus opens nothing";
}

TEST(Kalender, AnAccessiblePressOpensTheCalendar) {
    TestFenster f;
    GasApp& a = f.app;
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(a._eAltDatum);
    ASSERT_NE(zugang, nullptr);
    QAccessibleActionInterface* aktionen = zugang->actionInterface();
    ASSERT_NE(aktionen, nullptr);
    EXPECT_TRUE(aktionen->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Assistive tools are told that the text cannot be edited, while the press action remains as
    // their way to change the date.
    EXPECT_TRUE(zugang->state().readOnly);
    EXPECT_EQ(zugang->text(QAccessible::Name), QStringLiteral("Date of the previous reading"));
    EXPECT_EQ(zugang->text(QAccessible::Description), QStringLiteral("Choose date"));
    aktionen->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(offen(a));
    EXPECT_EQ(a._datumZiel, Seite::alt);
}

TEST(Kalender, ClosingEndsTheTargetButALateReportLeavesANewerCalendarAlone) {
    TestFenster f;
    GasApp& a = f.app;
    oeffne(a._eAltDatum);
    ASSERT_TRUE(offen(a));
    // Kept only to say which calendar the late report is about. By then the other date's calendar
    // is open, and its target and field must survive a report about an older popup.
    QWidget* alt = a._pop;
    oeffne(a._eNeuDatum);
    ASSERT_EQ(a._datumZiel, Seite::neu);
    a.popoverDidClose(alt); // the first calendar's report, arriving late
    EXPECT_EQ(a._datumZiel, Seite::neu);
    EXPECT_EQ(a._datumFeld, a._eNeuDatum);

    QTest::keyClick(a._picker, Qt::Key_Escape); // closed by the user
    EXPECT_FALSE(offen(a));
    EXPECT_EQ(a._datumZiel, std::nullopt);
    EXPECT_EQ(a._datumFeld, nullptr);

    oeffne(a._eNeuDatum);
    ASSERT_TRUE(offen(a));
    a.inhaltBauen(); // every rebuild closes it
    EXPECT_FALSE(offen(a));
    EXPECT_EQ(a._datumZiel, std::nullopt);
    // The rebuild has ended the target, so there is no side to store the day for: the date stays
    // as it was and no undo step appears.
    a.datumSetzen(gas::tag_aus(2020, 1, 1)); // a pick without a target is ignored
    EXPECT_EQ(a.daten()._neu_tag, TestFenster::kHeute);
    EXPECT_TRUE(!a.sitzung().undo_moeglich());
}

TEST(Kalender, ReturnPicksTheDayChosenWithTheArrowKeys) {
    TestFenster f;
    GasApp& a = f.app;
    oeffne(a._eNeuDatum);
    ASSERT_TRUE(offen(a));
    QTableView* v = tage(a._picker);
    // The keys are sent to the grid itself. Down adds 7 days and Right adds 1, so 15 March becomes
    // 23 March, today + 8. The arrows only move the selection; Return stores it, hence a single
    // undo step.
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Down); // a week later, still March
    QTest::keyClick(v, Qt::Key_Right);
    EXPECT_TRUE(a._pop->isVisible());
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_FALSE(offen(a));
    EXPECT_EQ(a.daten()._neu_tag, TestFenster::kHeute + 8);
    EXPECT_EQ(a.sitzung().undo_schritte(), 1u);
}

TEST(Kalender, DaysUpToTheEpochArePickedButDayZeroShowsAsNoDate) {
    TestFenster f;
    GasApp& a = f.app;
    f.tippe(a._eAltStand, QStringLiteral("0"));
    f.tippe(a._eNeuStand, QStringLiteral("100"));
    // Typing the two readings may have added steps of its own, so the picks below are counted from
    // here.
    const auto schritte = a.sitzung().undo_schritte();
    oeffne(a._eAltDatum);
    ASSERT_TRUE(offen(a));
    // This only turns the page and selects no day. The click that follows then meets a day of the
    // shown month, which picks it, and not a greyed one, which would only turn the page.
    a._picker->setCurrentPage(1969, 12); // as if paged there with the month menu
    klicke_tag(a._picker, QDate(1969, 12, 31));
    EXPECT_FALSE(offen(a));
    EXPECT_EQ(a.daten()._alt_tag, -1);
    EXPECT_EQ(a._eAltDatum->text(), QStringLiteral("31/12/1969"));
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);
    // Day -1 is stored and displayed, yet the bill stays invalid although both readings are there:
    // a day before 1970 does not count as a date for it.
    EXPECT_FALSE(rechnung(a.daten()).gueltig) << "no date for the calculation";

    oeffne(a._eAltDatum);
    ASSERT_TRUE(offen(a));
    EXPECT_EQ(a._picker->monthShown(), 12) << "a date before 1970 is a stored date";
    a._picker->setCurrentPage(1970, 1);
    klicke_tag(a._picker, QDate(1970, 1, 1));
    EXPECT_FALSE(offen(a));
    // 1 January 1970 has the same number as a date not set. The field still shows it right after
    // the pick, but once the rebuild fills the fields from the stored data it is empty.
    EXPECT_EQ(a.daten()._alt_tag, 0);
    EXPECT_EQ(a._eAltDatum->text(), QStringLiteral("01/01/1970"));
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 2);
    a.inhaltBauen();
    EXPECT_TRUE(a._eAltDatum->text().isEmpty());
}

// Month and weekday names come from the language's locale; the catalogue's own names are
// the independent record of what they should read.
TEST(Kalender, SpeaksEveryCatalogueLanguageAndStartsTheWeekAsItsRegionDoes) {
    TestFenster f;
    GasApp& a = f.app;
    for (const Sprache& s : I18n::available()) {
        SCOPED_TRACE(s.code);
        // The language is set before the calendar is opened, and the calendar is closed at the end
        // of each round, so every language gets its own opening.
        I18n::instance().set_language(s.code);
        const I18n& t = I18n::instance();
        oeffne(a._eAltDatum);
        ASSERT_TRUE(offen(a));
        QCalendarWidget* k = a._picker;
        // Of the catalogue's languages only these two are expected to start the week on Sunday;
        // the same flag later selects which weekday name the first column should show.
        const bool sonntag = s.code == "mt" || s.code == "pt";
        EXPECT_EQ(k->firstDayOfWeek(), sonntag ? Qt::Sunday : Qt::Monday);
        EXPECT_TRUE(k->calendar().isGregorian());

        QToolButton* zurueck = knopf(k, "qt_calendar_prevmonth");
        QToolButton* vor = knopf(k, "qt_calendar_nextmonth");
        ASSERT_NE(zurueck, nullptr);
        ASSERT_NE(vor, nullptr);
        EXPECT_EQ(zurueck->toolTip(), q(t.tr("cal.month_back")));
        EXPECT_EQ(vor->toolTip(), q(t.tr("cal.month_fwd")));
        EXPECT_EQ(heute_knopf(a)->text(), q(t.tr("cal.today")));

        k->setCurrentPage(2024, 1);
        // Starting from January, each month's name is checked before the arrow is clicked, so the
        // twelfth click leaves the page on January 2025. The header row checked afterwards is the
        // same on every page.
        for (int m = 1; m <= 12; ++m) {
            const std::string key = "month." + std::to_string(m);
            EXPECT_EQ(knopf(k, "qt_calendar_monthbutton")->text(), q(t.tr(key.c_str()))) << key;
            QTest::mouseClick(vor, Qt::LeftButton);
        }

        // The header row: the first column is the region's first weekday.
        QAbstractItemModel* m = tage(k)->model();
        const QString erste = m->index(0, 0).data().toString();
        const QString wd = q(t.tr(sonntag ? "wd.7" : "wd.1"));
        // Only for these languages is the header compared with the catalogue's weekday name. The
        // comparison ignores case and accepts a longer header that begins with that name.
        if (s.code == "ga" || s.code == "lb" || s.code == "mt" || s.code == "de") {
            EXPECT_TRUE(erste.startsWith(wd, Qt::CaseInsensitive)) << erste.toStdString();
        }
        // Without data for a language, Qt falls back to the C locale and its English names. In
        // English itself "Mon" is correct, so that language is left out.
        if (s.code != "en") {
            EXPECT_NE(erste, QString::fromLatin1(sonntag ? "Sun" : "Mon")) << "not the C locale's";
        }
        a.kalenderSchliessen();
    }
}

} // namespace
