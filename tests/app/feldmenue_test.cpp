// The text fields' context menu (catalogue texts, the model's Undo and Redo, the field's
// own actions) and the toolkit's own translation following the catalogue language.
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QWindow>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/datumfeld.h"
#include "app/feldmenue.h"
#include "fenster_hilfen.h"
#include "warten.h"

namespace {

// Opens the fields' context menu by a right click in the window, picks entries by position with
// the mouse or the keys, and checks the effect in the model as well as in the field. rechtsklick
// returns the open menu, klick chooses an entry, and texte, an and taste read the entries out for
// comparison; one test builds the menu with feldmenue without showing it. Language, currency,
// clipboard and an open popup are shared by the whole process, so the fixture resets them after
// each test.
class FeldmenueTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave its menu open, and an open popup would
        // take the next test's clicks.
        if (QWidget* offen = QApplication::activePopupWidget()) offen->close();
        QGuiApplication::clipboard()->clear();
        I18n::instance().set_language("en");
        g_waehrung = "EUR";
    }
};

// A right click in the window over the widget, as the platform delivers it; the menu it
// opened, if any.
QMenu* rechtsklick(GasApp& a, QWidget* ziel) {
    // The click goes to the QWindow, so the point must be in window coordinates. From there Qt
    // derives the context menu event itself; a QTest click on the widget would deliver the mouse
    // events alone.
    const QPoint p = ziel->mapTo(a._win, ziel->rect().center());
    QTest::mouseClick(a._win->windowHandle(), Qt::RightButton, Qt::NoModifier, p);
    // Null both when nothing opened and when the popup is not a QMenu, so null alone does not rule
    // out another kind of popup.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void klick(QMenu* menu, int nr) {
    // nr counts separators too, as the k constants do. The menu must be showing, since it has no
    // window handle to click before that.
    QAction* a = menu->actions().at(nr);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(a).center());
}

// The entries' texts without the key shown after the tab; "---" for a separator.
std::vector<std::string> texte(const QMenu* menu) {
    std::vector<std::string> liste;
    for (const QAction* a : menu->actions())
        liste.push_back(a->isSeparator() ? "---" : str(a->text().section(u'\t', 0, 0)));
    return liste;
}

// Separators are left out, so the positions differ from the k constants: Paste is entry 5 of the
// menu but element 4 here. The order is Undo, Redo, Cut, Copy, Paste, Delete, Select All.
std::vector<bool> an(const QMenu* menu) {
    std::vector<bool> liste;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) liste.push_back(a->isEnabled());
    return liste;
}

// An entry without a tab has no second section and gives an empty string.
std::string taste(const QMenu* menu, int nr) {
    return str(menu->actions().at(nr)->text().section(u'\t', 1));
}

// Positions in the menu, separators counted.
enum { kUndo = 0, kRedo = 1, kAusschneiden = 3, kEinfuegen = 5, kLoeschen = 6, kAlles = 8 };

struct Sprachfall {
    const char* code;
    // In menu order, with the mnemonic ampersands and with "---" for each separator.
    std::vector<std::string> texte;
    const char* undo_taste; // in the toolkit's own translation
    bool mit_tastatur;      // Undo chosen with the keys instead of the mouse
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Sprachfall; without it a failure would print the raw bytes of the struct.
void PrintTo(const Sprachfall& fall, std::ostream* aus) {
    *aus << fall.code;
}

// Deriving from FeldmenueTest runs its TearDown after each language too.
class FeldmenueSprache : public FeldmenueTest, public ::testing::WithParamInterface<Sprachfall> {};

TEST_P(FeldmenueSprache, ShowsOnlyCatalogueTextsAndItsUndoUndoesTheModelsLastStep) {
    const Sprachfall& fall = GetParam();
    TestFenster f(fall.code);
    GasApp& a = f.app;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a._win));
    const std::string neu_vorher = a.daten()._neu_stand.text;
    f.tippe(a._eAltStand, QStringLiteral("100"));
    // Without the pause the test would rest on how edits in two different fields are grouped; it
    // needs the 150 as the last step alone.
    f.jetzt += 5; // a step of its own
    f.tippe(a._eNeuStand, QStringLiteral("150"));
    // Paste is enabled only while the clipboard holds text.
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    const std::size_t schritte = a.sitzung().undo_schritte();

    QMenu* menu = rechtsklick(a, a._eNeuStand);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texte(menu), fall.texte);
    EXPECT_EQ(taste(menu, kUndo), fall.undo_taste);
    EXPECT_EQ(taste(menu, kLoeschen), "") << "as in the toolkit's menu, Delete shows no key";
    // Nothing is selected after typing; the clipboard holds text.
    EXPECT_EQ(an(menu), (std::vector<bool>{true, false, false, false, true, false, true}));

    if (fall.mit_tastatur) {
        // In a menu just opened no entry is active, so the first Down lands on Undo, the top one.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        klick(menu, kUndo);
    }
    WARTE_BIS(a.daten()._neu_stand.text == neu_vorher);
    // An undo inside the QLineEdit would change the text but take no step off the session's count.
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte - 1)
        << "the model's step, not the field's own undo";
    EXPECT_TRUE(a.sitzung().redo_moeglich());
    EXPECT_EQ(a.daten()._alt_stand.text, "100") << "only the last step is undone";
    EXPECT_EQ(str(a._eNeuStand->text()), neu_vorher);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The menu is opened afresh because its entries reflect the state at opening: Redo was
    // disabled in the first one and must be enabled now.
    menu = rechtsklick(a, a._eNeuStand);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().at(kRedo)->isEnabled());
    klick(menu, kRedo);
    WARTE_BIS(a.daten()._neu_stand.text == "150");
    EXPECT_EQ(str(a._eNeuStand->text()), "150");
}

INSTANTIATE_TEST_SUITE_P(
    DeutschUndPolnisch, FeldmenueSprache,
    ::testing::Values(Sprachfall{"de",
                                 {"&Rückgängig", "&Wiederholen", "---", "Ausschneiden", "Kopieren",
                                  "Einfügen", "Löschen", "---", "Alles auswählen"},
                                 "Strg+Z",
                                 false},
                      Sprachfall{"pl",
                                 {"&Cofnij", "&Ponów", "---", "Wytnij", "Kopiuj", "Wklej", "Usuń",
                                  "---", "Zaznacz wszystko"},
                                 "Ctrl+Z",
                                 true}),
    [](const auto& info) { return std::string(info.param.code); });

// Enabled as the toolkit enables its own menu's entries, for the field's state.
TEST_F(FeldmenueTest, EnablesTheTextActionsAsTheToolkitsOwnMenu) {
    TestFenster f("en");
    // Copy and Select All survive read-only, whereas Cut, Paste and Delete need a field that can
    // change. A password field offers neither Cut nor Copy, and Select All is off when the text is
    // empty or wholly selected.
    struct Fall {
        const char* name;
        QString text;
        int auswahl_von, auswahl_laenge; // -1: nothing selected
        QString ablage;
        bool nur_lesen, passwort;
        // Cut, Copy, Paste, Delete, Select All
        std::vector<bool> erwartet;
    } faelle[] = {
        {"empty, empty clipboard", {}, -1, 0, {}, false, false, {0, 0, 0, 0, 0}},
        {"text, nothing selected",
         QStringLiteral("1234"),
         -1,
         0,
         QStringLiteral("7"),
         false,
         false,
         {0, 0, 1, 0, 1}},
        {"part selected",
         QStringLiteral("1234"),
         1,
         2,
         QStringLiteral("7"),
         false,
         false,
         {1, 1, 1, 1, 1}},
        {"all selected", QStringLiteral("1234"), 0, 4, {}, false, false, {1, 1, 0, 1, 0}},
        {"read-only, part selected",
         QStringLiteral("1234"),
         1,
         2,
         QStringLiteral("7"),
         true,
         false,
         {0, 1, 0, 0, 1}},
        {"password, part selected",
         QStringLiteral("1234"),
         1,
         2,
         QStringLiteral("7"),
         false,
         true,
         {0, 0, 1, 1, 1}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QLineEdit feld(fall.text);
        feld.setReadOnly(fall.nur_lesen);
        if (fall.passwort) feld.setEchoMode(QLineEdit::Password);
        // Start 1 and length 2 select "23" of "1234".
        if (fall.auswahl_von >= 0) feld.setSelection(fall.auswahl_von, fall.auswahl_laenge);
        // The clipboard carries over from case to case: without the clearing, "all selected" would
        // still find the 7 of the case before it and Paste would be enabled.
        if (fall.ablage.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(fall.ablage);
        QMenu* menu = feldmenue(f.app, &feld);
        const std::vector<bool> alle = an(menu);
        // Skips Undo and Redo, which follow the model's history and not the state of this field.
        EXPECT_EQ(std::vector<bool>(alle.begin() + 2, alle.end()), fall.erwartet);
        // Deleted in each round while feld, the field it was built for, still exists.
        delete menu;
    }
}

// Delete and Paste change the field as an edit does, so the model takes them as one step.
TEST_F(FeldmenueTest, ItsTextActionsReachTheModelAsEdits) {
    TestFenster f("de");
    GasApp& a = f.app;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a._win));
    f.tippe(a._eAnbieter, QStringLiteral("Stadtwerke"));
    const std::size_t schritte = a.sitzung().undo_schritte();
    // Keeps the deletion from joining the typing in one undo step; the same pause separates the
    // paste from the deletion further down.
    f.jetzt += 5;

    a._eAnbieter->setFocus();
    // The selection gives Delete something to remove and is also what turns Select All off.
    a._eAnbieter->selectAll();
    QMenu* menu = rechtsklick(a, a._eAnbieter);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().at(kAusschneiden)->isEnabled());
    EXPECT_FALSE(menu->actions().at(kAlles)->isEnabled()) << "all is selected already";
    klick(menu, kLoeschen);
    WARTE_BIS(a.daten()._anbieter.empty());
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 1);

    f.jetzt += 5;
    QGuiApplication::clipboard()->setText(QStringLiteral("Gaswerk Nord"));
    menu = rechtsklick(a, a._eAnbieter);
    ASSERT_NE(menu, nullptr);
    klick(menu, kEinfuegen);
    WARTE_BIS(a.daten()._anbieter == "Gaswerk Nord");
    EXPECT_EQ(a.sitzung().undo_schritte(), schritte + 2);
}

// A date field opens the calendar with the left button and offers no menu at all.
TEST_F(FeldmenueTest, TheDateFieldsKeepNoContextMenu) {
    TestFenster f("de");
    GasApp& a = f.app;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a._win));
    // A calendar popup would give null here as well, as it is no QMenu, hence the separate look at
    // _pop.
    EXPECT_EQ(rechtsklick(a, a._eAltDatum), nullptr);
    EXPECT_TRUE(a._pop.isNull()) << "the right button does not open the calendar";
}

// translate returns the source text when no installed translator knows it, so an unchanged
// "Delete" means that no translation applies.
QString qt_text(const char* kontext, const char* text) {
    return QCoreApplication::translate(kontext, text);
}

// Qt's own translation is the file of exactly the catalogue language: Portuguese gets no
// Brazilian texts, Bokmål no Nynorsk ones, and a language without a file stays English.
TEST_F(FeldmenueTest, TheToolkitsOwnTextsFollowTheCatalogueLanguage) {
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Without the installed files the texts would stay English and the cases below would fail for
    // a reason outside the program.
    ASSERT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/qtbase_de.qm")))
        << "Qt's translations are missing from " << str(ordner)
        << " (tools/setup installs qt6-translations-l10n)";
    {
        // The inner block ends the window's life before the last check of the test.
        TestFenster f("de");
        EXPECT_EQ(str(qt_text("QShortcut", "Ctrl")), "Strg") << "from the start";
        // The order matters: Portuguese follows Polish, so a translator left over from the switch
        // before would show as "Usuń". German comes last, so one that outlived the window would
        // still give "Strg" after the block.
        const struct {
            const char* code;
            const char* kontext;
            const char* text;
            const char* erwartet;
        } faelle[] = {
            {"fr", "QShortcut", "Shift", "Maj"},     {"sv", "QShortcut", "Shift", "Shift"},
            {"pl", "QLineEdit", "Delete", "Usuń"},   {"pt", "QLineEdit", "Delete", "Delete"},
            {"nb", "QLineEdit", "Delete", "Delete"}, {"de", "QShortcut", "Ctrl", "Strg"},
        };
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.code);
            f.app.spracheGewaehlt(fall.code);
            // Had the switch not happened, a case that expects the English text could pass without
            // testing anything.
            ASSERT_EQ(I18n::instance().code, fall.code);
            EXPECT_EQ(str(qt_text(fall.kontext, fall.text)), fall.erwartet);
        }
    }
    EXPECT_EQ(str(qt_text("QShortcut", "Ctrl")), "Ctrl") << "the translation goes with the window";
}

} // namespace
