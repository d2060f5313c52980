// The menu bar, undo and redo from menu and keyboard, and switching language and currency.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/datumfeld.h"
#include "core/waehrung.h"
#include "fenster_hilfen.h"
#include "warten.h"

namespace {

// The locale is pinned too, although the window formats through the catalogue only.
class MenueTest : public ::testing::Test {
  protected:
    // Filled with the current default locale when the fixture is constructed, which is before
    // SetUp replaces it.
    QLocale locale_vorher;
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // The default locale, the language and the currency are global and outlive each test's window,
    // so they are put back here; otherwise the next test would start with whatever was chosen
    // last.
    void TearDown() override {
        QLocale::setDefault(locale_vorher);
        I18n::set_preferred_languages(nullptr);
        I18n::instance().set_language("en");
        g_waehrung = "EUR";
    }
};

// Lists the top-level menus in bar order, skipping entries without a menu. The tests address them
// by position: 0 file, 1 edit, 2 view, 3 settings, 4 help, so a menu inserted in between shifts
// these numbers everywhere.
std::vector<QMenu*> hauptmenues(GasApp& a) {
    std::vector<QMenu*> liste;
    for (QAction* eintrag : a._win->menuBar()->actions())
        if (eintrag->menu() != nullptr) liste.push_back(eintrag->menu());
    return liste;
}

// Relies on position, not text, because the titles change with the language: the settings menu is
// fourth and the language list is its first entry.
QMenu* sprachmenue(GasApp& a) {
    return hauptmenues(a).at(3)->actions().at(0)->menu();
}
// The currency list is the second entry of the same settings menu.
QMenu* waehrungsmenue(GasApp& a) {
    return hauptmenues(a).at(3)->actions().at(1)->menu();
}

// Looks the entry up by its stored code, which stays the same when the texts are translated. An
// unknown code fails the test and returns nullptr.
QAction* mit_code(QMenu* menu, const char* code) {
    for (QAction* eintrag : menu->actions())
        if (eintrag->data().toString() == QString::fromUtf8(code)) return eintrag;
    ADD_FAILURE() << "no entry with code " << code;
    return nullptr;
}

// Returns every checked entry, not just the first, so comparing with a one-element list also
// proves that no second entry is marked.
std::vector<std::string> markiert(QMenu* menu) {
    std::vector<std::string> codes;
    for (QAction* eintrag : menu->actions())
        if (eintrag->isChecked()) codes.push_back(str(eintrag->data().toString()));
    return codes;
}

// Keeps the & of the mnemonics and shows separators as "---", so one comparison covers wording,
// Alt keys, grouping and order.
std::vector<std::string> texte(QMenu* menu) {
    std::vector<std::string> liste;
    for (QAction* eintrag : menu->actions())
        liste.push_back(eintrag->isSeparator() ? "---" : str(eintrag->text()));
    return liste;
}

// Key bindings depend on the platform, and the list may be empty, so the tests compare with the
// platform's own answer instead of fixed keys.
QList<QKeySequence> tasten(QKeySequence::StandardKey taste) {
    return QKeySequence::keyBindings(taste);
}

// Sends the key to the given widget whether or not it has the focus; Shift as the extra modifier
// turns Ctrl+Z into redo.
void strg(QWidget* feld, Qt::Key taste, Qt::KeyboardModifiers weitere = Qt::NoModifier) {
    QTest::keyClick(feld, taste, Qt::ControlModifier | weitere);
}

TEST_F(MenueTest, TheMenuBarFollowsTheDesktopsConventionsInTheActiveLanguage) {
    TestFenster f("de");
    GasApp& a = f.app;
    const auto menues = hauptmenues(a);
    // Stops here on a wrong count, because the lines below index the list directly.
    ASSERT_EQ(menues.size(), 5u);
    std::vector<std::string> titel;
    for (QMenu* m : menues) titel.push_back(str(m->title()));
    EXPECT_EQ(titel, (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Ansicht",
                                               "&Einstellungen", "&Hilfe"}));

    EXPECT_EQ(texte(menues[0]),
              (std::vector<std::string>{"Zeiträume als &CSV exportieren…",
                                        "Zählerstände &importieren…", "---", "Bericht &drucken…",
                                        "Bericht als &PDF exportieren…", "---", "&Beenden"}));
    // Separators count as actions: index 2 is the first separator, so printing is at 3.
    EXPECT_EQ(menues[0]->actions().at(3)->shortcuts(), tasten(QKeySequence::Print));
    // Ctrl+Q also where the key scheme has no Quit key (offscreen uses such a scheme).
    EXPECT_EQ(menues[0]->actions().last()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    if (!tasten(QKeySequence::Quit).isEmpty()) {
        EXPECT_EQ(menues[0]->actions().last()->shortcuts(), tasten(QKeySequence::Quit));
    }

    EXPECT_EQ(texte(menues[1]),
              (std::vector<std::string>{"&Rückgängig", "&Wiederholen", "---", "Ausschneiden",
                                        "Kopieren", "Einfügen", "Alles auswählen"}));
    // Index 2 is the separator, which puts cut, copy, paste and select all at 3 to 6.
    const QList<QAction*> bearbeiten = menues[1]->actions();
    // The members must be the very actions in the menu, since other tests trigger undo and redo
    // through them.
    EXPECT_EQ(bearbeiten[0], a._aUndo);
    EXPECT_EQ(bearbeiten[1], a._aRedo);
    EXPECT_EQ(bearbeiten[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo may carry further keys of the platform, so only the presence of Ctrl+Shift+Z is
    // required.
    EXPECT_TRUE(
        bearbeiten[1]->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_EQ(bearbeiten[3]->shortcuts(), tasten(QKeySequence::Cut));
    EXPECT_EQ(bearbeiten[4]->shortcuts(), tasten(QKeySequence::Copy));
    EXPECT_EQ(bearbeiten[5]->shortcuts(), tasten(QKeySequence::Paste));
    EXPECT_EQ(bearbeiten[6]->shortcuts(), tasten(QKeySequence::SelectAll));

    EXPECT_EQ(texte(menues[2]),
              (std::vector<std::string>{"&Verbrauch nach Monaten…", "&Tarife vergleichen…"}));
    EXPECT_EQ(texte(menues[3]), (std::vector<std::string>{"&Sprache", "&Währung"}));
    EXPECT_EQ(texte(menues[4]), (std::vector<std::string>{"&Lizenzen", "&Über Ventrolo"}));

    // Language list: the automatic entry, a separator, then every catalogue language.
    QMenu* sprachen = sprachmenue(a);
    std::vector<std::string> erwartet = {"Systemsprache", "---"};
    // The separator carries no data and therefore reads as an empty code.
    std::vector<std::string> codes = {"auto", ""};
    for (const Sprache& s : I18n::available()) {
        erwartet.push_back(s.name);
        codes.push_back(s.code);
    }
    EXPECT_EQ(texte(sprachen), erwartet);
    std::vector<std::string> gelesen;
    for (QAction* e : sprachen->actions()) gelesen.push_back(str(e->data().toString()));
    EXPECT_EQ(gelesen, codes);
    // The window was started with an explicit language, so the automatic entry must stay unmarked.
    EXPECT_EQ(markiert(sprachen), std::vector<std::string>{"de"});

    // Currency list: code, three blanks, symbol, in table order.
    QMenu* waehrungen = waehrungsmenue(a);
    ASSERT_EQ(waehrungen->actions().size(), gas::waehrung_anzahl());
    for (int i = 0; i < gas::waehrung_anzahl(); ++i) {
        const gas::Waehrung& w = gas::waehrung_nr(i);
        QAction* e = waehrungen->actions().at(i);
        EXPECT_EQ(str(e->text()), std::string(w.code) + "   " + w.symbol);
        EXPECT_EQ(str(e->data().toString()), w.code);
    }
    // A currency whose symbol equals its code still shows both; this also pins the second place in
    // the table.
    EXPECT_EQ(str(waehrungen->actions().at(1)->text()), "CHF   CHF");
    EXPECT_EQ(markiert(waehrungen), std::vector<std::string>{"EUR"});
}

// The mark has to stay at its place inside the word: "Nápo_věda" becomes "Nápo&věda", with the v
// as its Alt key. Czech is used because its marks sit in the middle of words.
TEST_F(MenueTest, TheUnderscoreOfAMenuTextBecomesTheAltMnemonic) {
    TestFenster f("cs");
    const auto menues = hauptmenues(f.app);
    ASSERT_EQ(menues.size(), 5u);
    EXPECT_EQ(str(menues[4]->title()), "Nápo&věda"); // "Nápo_věda"
    EXPECT_EQ(str(menues[0]->actions().last()->text()), "U&končit");
    EXPECT_EQ(str(menues[0]->actions().at(0)->text()), "Exportovat období do &CSV…");
    EXPECT_EQ(str(menues[1]->actions().at(1)->text()), "Z&novu");
}

TEST_F(MenueTest, WithTheAutomaticChoiceOnlyTheFirstEntryIsMarked) {
    struct Fall {
        const char* name;
        // The system's wishes, best first. "de_DE.UTF-8" is reduced to "de"; if no entry is in the
        // catalogue, English is used.
        std::vector<std::string> bevorzugt;
        const char* aktiv;
    } faelle[] = {
        {"a catalogue language", {"de_DE.UTF-8"}, "de"},
        {"none in the catalogue", {"ja_JP.UTF-8", "zh_CN"}, "en"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The callback keeps its own copy of the list, because it stays installed until the next
        // round or TearDown replaces it, when this table may already be gone.
        const auto liste = fall.bevorzugt;
        // Must come before the window is built, since starting with "auto" is what asks for the
        // preferred languages.
        I18n::set_preferred_languages([liste] { return liste; });
        TestFenster f("auto");
        EXPECT_EQ(I18n::instance().code, fall.aktiv);
        // The mark shows the user's choice, not the language it led to, so "de" stays unmarked
        // even while German is active.
        EXPECT_EQ(markiert(sprachmenue(f.app)), std::vector<std::string>{"auto"});
    }
}

TEST_F(MenueTest, SwitchingTheLanguageRewritesTheReadingsInTheNewFormat) {
    struct Fall {
        const char* name;
        QString getippt;
        // Only the decimal sign changes and no thousands separator is added: "12345,678" becomes
        // "12345.678". Text that is no number, such as "12,5x", is kept exactly as typed.
        const char* danach;
    } faelle[] = {
        {"decimal comma", QStringLiteral("12345,678"), "12345.678"},
        {"whole number", QStringLiteral("5000"), "5000"},
        {"empty", QString(), ""},
        {"not a number", QStringLiteral("12,5x"), "12,5x"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TestFenster f("de");
        GasApp& a = f.app;
        a._laedt = false;
        f.tippe(a._eAltStand, fall.getippt);
        f.tippe(a._eNeuStand, QStringLiteral("1,5"));
        // Counted after the typing, so that any difference later can only come from the switch.
        const std::size_t schritte = a.sitzung().undo_schritte();
        // A message is put up first, so the empty status line below shows that the switch cleared
        // it.
        a.status("vorher");

        mit_code(sprachmenue(a), "en")->trigger();

        EXPECT_EQ(a.daten()._sprache, "en");
        EXPECT_EQ(I18n::instance().code, "en");
        EXPECT_EQ(a.daten()._alt_stand.text, fall.danach);
        // The field is read through the app again after the switch, because the rebuild creates
        // new input fields and an earlier pointer would be stale.
        EXPECT_EQ(str(a._eAltStand->text()), fall.danach) << "the rebuilt field shows it";
        EXPECT_EQ(a.daten()._neu_stand.text, "1.5");
        EXPECT_EQ(a.sitzung().undo_schritte(), schritte) << "the rewrite is no undo step";
        EXPECT_EQ(str(hauptmenues(a).at(1)->title()), "&Edit");
        EXPECT_EQ(markiert(sprachmenue(a)), std::vector<std::string>{"en"});
        EXPECT_TRUE(a._lStatus->text().isEmpty());
        // The timer pointer can be null while no save has been scheduled, so it is checked before
        // use.
        ASSERT_NE(a._speichern, nullptr);
        EXPECT_TRUE(a._speichern->isActive()) << "the choice is saved";
    }
}

TEST_F(MenueTest, ALanguageSwitchIsNotUndoable) {
    TestFenster f("de");
    GasApp& a = f.app;
    f.tippe(a._eAltStand, QStringLiteral("12345,678"));
    // The whole number typed in one go counts as a single step.
    ASSERT_EQ(a.sitzung().undo_schritte(), 1u);
    mit_code(sprachmenue(a), "en")->trigger();
    ASSERT_EQ(a.sitzung().undo_schritte(), 1u);

    a._aUndo->trigger();
    EXPECT_EQ(a.daten()._alt_stand.text, "")
        << "undo goes back past the typing, not to the old format";
    EXPECT_EQ(a.daten()._sprache, "en");
    EXPECT_EQ(I18n::instance().code, "en");
    EXPECT_FALSE(a._aUndo->isEnabled());

    // Redo restores the reading as it stood when it was undone, already in the new format: typed
    // as "12345,678", it returns as "12345.678". Neither direction touches the language.
    a._aRedo->trigger();
    EXPECT_EQ(a.daten()._alt_stand.text, "12345.678");
    EXPECT_EQ(a.daten()._sprache, "en");
}

TEST_F(MenueTest, ChoosingWhatIsAlreadyChosenDoesNothing) {
    struct Fall {
        const char* name;
        bool sprache;
        const char* code;
        // Whether the choice is expected to have an effect; rebuilding, saving and clearing the
        // status line must all agree with it.
        bool wirkt;
    } faelle[] = {
        {"the language in use", true, "de", false},
        {"the currency in use", false, "EUR", false},
        {"another language", true, "fr", true},
        {"another currency", false, "CHF", true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TestFenster f("de", "EUR");
        GasApp& a = f.app;
        a._laedt = false;
        // A QPointer becomes null when the old content is deleted, so the comparison below notices
        // a rebuild even if the new widget got the same address.
        QPointer<QWidget> inhalt = a._win->centralWidget();
        a.status("vorher");
        const int gespeichert = a._gespeichert;

        QMenu* menu = fall.sprache ? sprachmenue(a) : waehrungsmenue(a);
        mit_code(menu, fall.code)->trigger();

        EXPECT_EQ(a._win->centralWidget() != inhalt.data(), fall.wirkt) << "rebuilt";
        EXPECT_EQ(a._speichern != nullptr && a._speichern->isActive(), fall.wirkt) << "saving";
        EXPECT_EQ(a._lStatus->text().isEmpty(), fall.wirkt);
        // The choice only starts the timer; nothing is written yet, so the number of saves stays
        // the same in every case.
        EXPECT_EQ(a._gespeichert, gespeichert);
        // Triggering a checkable entry can toggle it, so choosing the marked one again must not
        // take its mark away.
        EXPECT_EQ(markiert(fall.sprache ? sprachmenue(a) : waehrungsmenue(a)),
                  std::vector<std::string>{fall.code})
            << "the entry stays marked";
    }
}

// A currency switch relabels amounts and converts nothing. One stored period, two readings and the
// tariff are in place beforehand, so each kind of number can be compared with its value before the
// switch.
TEST_F(MenueTest, EuroToCrownsChangesWhatIsShownButNoStoredNumber) {
    TestFenster f("en", "EUR",
                  "[verlauf]\nanzahl=1\nz0=2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07;"
                  "13.9;8.78;19;11.55;0.9622;365;1;1;1;0\n");
    GasApp& a = f.app;
    f.tippe(a._eAltStand, QStringLiteral("100"));
    f.tippe(a._eNeuStand, QStringLiteral("200"));
    // Makes sure cents and euros are shown at first; otherwise their absence after the switch
    // would prove nothing.
    ASSERT_TRUE(a._rPreis->text().contains(QStringLiteral("ct/kWh"))) << str(a._rPreis->text());
    ASSERT_TRUE(a._lBetrag->text().contains(QStringLiteral("€")));
    const gas::Tarif tarif = a.daten()._tarif;
    // A copy, not a reference, because the app's own data is what the switch could change.
    const Daten vorher = a.daten();
    const std::size_t undo = a.sitzung().undo_schritte();

    mit_code(waehrungsmenue(a), "SEK")->trigger();

    EXPECT_EQ(g_waehrung, "SEK");
    EXPECT_TRUE(a._rPreis->text().contains(QStringLiteral("kr/kWh"))) << str(a._rPreis->text());
    // Crowns are shown in main units only, so the rate moves from cents per kWh to kr per kWh
    // while the stored arbeitspreis_ct stays as it is.
    EXPECT_FALSE(a._rPreis->text().contains(QStringLiteral("ct/")));
    EXPECT_TRUE(a._lBetrag->text().contains(QStringLiteral("kr"))) << str(a._lBetrag->text());
    EXPECT_FALSE(a._lBetrag->text().contains(QStringLiteral("€")));
    EXPECT_EQ(a.daten()._tarif.arbeitspreis_ct, tarif.arbeitspreis_ct);
    EXPECT_EQ(a.daten()._tarif.grundpreis_jahr, tarif.grundpreis_jahr);
    EXPECT_EQ(a.daten()._verlauf, vorher._verlauf) << "history and readings keep their numbers";
    EXPECT_EQ(a.daten()._alt_stand, vorher._alt_stand);
    EXPECT_EQ(a.daten()._neu_stand, vorher._neu_stand);
    // Two empty histories would be equal as well, so this confirms that the stored period was
    // really loaded.
    EXPECT_EQ(a.daten()._verlauf.size(), 1u);
    EXPECT_EQ(a.sitzung().undo_schritte(), undo) << "a currency switch adds no undo step";
    EXPECT_EQ(markiert(waehrungsmenue(a)), std::vector<std::string>{"SEK"});
}

TEST_F(MenueTest, CtrlZTypedInAReadingFieldUndoesTheModelsLastStep) {
    TestFenster f("de");
    GasApp& a = f.app;
    // Keyboard focus is only reliable in an active window, and activation arrives with a delay.
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    f.tippe(a._eNeuStand, QStringLiteral("123"));
    // Typing in another field begins a new step even though the clock has not moved, which gives
    // two steps for five keystrokes.
    f.tippe(a._eAltStand, QStringLiteral("45"));
    ASSERT_EQ(a.sitzung().undo_schritte(), 2u);
    ASSERT_TRUE(a._eAltStand->hasFocus());

    strg(a._eAltStand, Qt::Key_Z);
    // The complete "45" goes at once; the field's own undo is not what answers the key.
    EXPECT_EQ(a.daten()._alt_stand.text, "");
    EXPECT_EQ(a.daten()._neu_stand.text, "123") << "only the last step";
    EXPECT_EQ(a.sitzung().undo_schritte(), 1u);
    EXPECT_EQ(a.sitzung().redo_schritte(), 1u) << "the model's history, not the field's own";

    a._eNeuStand->setFocus(); // the rebuild made new fields
    ASSERT_TRUE(QTest::qWaitFor([&a] { return a._eNeuStand->hasFocus(); }));
    strg(a._eNeuStand, Qt::Key_Z);
    EXPECT_EQ(a.daten()._neu_stand.text, "");
    EXPECT_EQ(str(a._eNeuStand->text()), "");

    // Two undos left the stacks at 0 and 2, so one redo brings back "123" and leaves one step on
    // each side, with "45" still waiting to be redone.
    strg(a._eNeuStand, Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(a.daten()._neu_stand.text, "123");
    EXPECT_EQ(str(a._eNeuStand->text()), "123");
    EXPECT_EQ(a.sitzung().undo_schritte(), 1u);
    EXPECT_EQ(a.sitzung().redo_schritte(), 1u);
}

TEST_F(MenueTest, UndoAndRedoAreEnabledExactlyWhileTheirStacksHoldSteps) {
    TestFenster f("en");
    GasApp& a = f.app;
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    // Compares both actions with the session and returns their states, so each call checks the
    // link and the caller checks the expected values.
    auto zustand = [&a] {
        EXPECT_EQ(a._aUndo->isEnabled(), a.sitzung().undo_moeglich());
        EXPECT_EQ(a._aRedo->isEnabled(), a.sitzung().redo_moeglich());
        return std::pair{a._aUndo->isEnabled(), a._aRedo->isEnabled()};
    };
    EXPECT_EQ(zustand(), std::pair(false, false)) << "right after the start";

    // With an empty stack Ctrl+Z changes nothing, not even the field's own text.
    f.tippe(a._eNeuStand, QStringLiteral("7"));
    // The restart keeps the reading "7" but begins with an empty undo history, the state needed
    // for pressing Ctrl+Z without any step.
    f.neu_starten([](Daten&) {});
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    ASSERT_FALSE(a.sitzung().undo_moeglich());
    strg(a._eNeuStand, Qt::Key_Z);
    EXPECT_EQ(str(a._eNeuStand->text()), "7");
    EXPECT_EQ(a.daten()._neu_stand.text, "7");
    EXPECT_EQ(a.sitzung().redo_schritte(), 0u);

    f.jetzt += 2; // a new step, not merged with the typing before
    f.tippe(a._eNeuStand, QStringLiteral("8"));
    EXPECT_EQ(zustand(), std::pair(true, false)) << "after an edit";
    a._aUndo->trigger();
    EXPECT_EQ(zustand(), std::pair(false, true)) << "after undoing the only step";
    a._aRedo->trigger();
    EXPECT_EQ(zustand(), std::pair(true, false)) << "after redoing it";
    // Undoing first puts a step on the redo stack; the new edit must then discard it, because it
    // would no longer fit the changed data.
    a._aUndo->trigger();
    f.tippe(a._eAltStand, QStringLiteral("1"));
    EXPECT_EQ(zustand(), std::pair(true, false)) << "an edit after undo clears redo";

    for (QMenu* m : hauptmenues(a)) {
        for (QAction* e : m->actions()) {
            // All other entries stay usable in every state; only undo and redo depend on the
            // history.
            if (e != a._aUndo && e != a._aRedo) {
                EXPECT_TRUE(e->isEnabled()) << str(e->text());
            }
        }
    }
}

TEST_F(MenueTest, TheTextActionsWorkOnTheFocusedField) {
    TestFenster f("en");
    GasApp& a = f.app;
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    const QList<QAction*> bearbeiten = hauptmenues(a).at(1)->actions();
    QAction* ausschneiden = bearbeiten[3];
    QAction* kopieren = bearbeiten[4];
    QAction* einfuegen = bearbeiten[5];
    QAction* alles = bearbeiten[6];

    f.tippe(a._eAltStand, QStringLiteral("4711.5"));
    // Removes any selection left by the typing, so the selected text below can only come from the
    // menu action.
    a._eAltStand->deselect();
    alles->trigger();
    EXPECT_EQ(str(a._eAltStand->selectedText()), "4711.5");
    kopieren->trigger();
    EXPECT_EQ(str(QApplication::clipboard()->text()), "4711.5");

    // The actions take no target of their own but work on the focused field, so moving the focus
    // decides where the paste lands.
    a._eNeuStand->setFocus();
    ASSERT_TRUE(a._eNeuStand->hasFocus());
    einfuegen->trigger();
    EXPECT_EQ(str(a._eNeuStand->text()), "4711.5");
    EXPECT_EQ(a.daten()._neu_stand.text, "4711.5") << "a paste is an edit like typing";

    a._eAltStand->setFocus();
    a._eAltStand->selectAll();
    // The clipboard still holds the same number from the copy above; emptying it proves that the
    // cut filled it again.
    QApplication::clipboard()->clear();
    ausschneiden->trigger();
    EXPECT_EQ(str(a._eAltStand->text()), "");
    EXPECT_EQ(str(QApplication::clipboard()->text()), "4711.5");
}

// Counts how often a widget is hidden, which a replaced menu bar did to the whole window.
class Versteckt : public QObject {
  public:
    // Counts hide events of the object the filter is installed on. Children hidden during a
    // rebuild do not count, as their events go to themselves.
    int anzahl = 0;

  protected:
    // Returning false passes every event on, so watching does not change how the window behaves.
    bool eventFilter(QObject*, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Hide) ++anzahl;
        return false;
    }
};

TEST_F(MenueTest, EveryRebuildRewritesTheOneMenuBarInPlace) {
    TestFenster f("de", "EUR");
    GasApp& a = f.app;
    a._laedt = false;
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    Versteckt versteckt;
    a._win->installEventFilter(&versteckt);
    // These pointers become null if their object is deleted, so the comparisons in the loop fail
    // for a replacement even at the same address.
    const QPointer<QMenuBar> leiste = a._win->menuBar();
    const QPointer<QAction> undo = a._aUndo;
    const QPointer<QAction> englisch = mit_code(sprachmenue(a), "en");
    // Provides the one step that the first two entries of the table undo and redo.
    f.tippe(a._eNeuStand, QStringLiteral("12,5"));

    struct Schritt {
        const char* name;
        std::function<void()> tun;
        const char* bearbeiten; // the Edit menu's title afterwards
        const char* undo_text;
        const char* sprache;
        const char* waehrung;
        // Whether undo and redo are enabled afterwards. The entries run on the same window and
        // build on each other: undo gives {false, true}, redo gives {true, false}, and the
        // switches that follow must leave that alone.
        std::pair<bool, bool> undo_redo;
    } schritte[] = {
        {"undo",
         [&] { a._aUndo->trigger(); },
         "&Bearbeiten",
         "&Rückgängig",
         "de",
         "EUR",
         {false, true}},
        {"redo",
         [&] { a._aRedo->trigger(); },
         "&Bearbeiten",
         "&Rückgängig",
         "de",
         "EUR",
         {true, false}},
        {"language",
         [&] { mit_code(sprachmenue(a), "en")->trigger(); },
         "&Edit",
         "&Undo",
         "en",
         "EUR",
         {true, false}},
        {"currency",
         [&] { mit_code(waehrungsmenue(a), "SEK")->trigger(); },
         "&Edit",
         "&Undo",
         "en",
         "SEK",
         {true, false}},
        {"the chosen currency again",
         [&] { mit_code(waehrungsmenue(a), "SEK")->trigger(); },
         "&Edit",
         "&Undo",
         "en",
         "SEK",
         {true, false}},
        {"language again",
         [&] { mit_code(sprachmenue(a), "cs")->trigger(); },
         "&Upravit",
         "&Zpět",
         "cs",
         "SEK",
         {true, false}},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        s.tun();
        EXPECT_EQ(a._win->menuBar(), leiste.data()) << "the same bar";
        EXPECT_EQ(a._aUndo, undo.data()) << "the same entries";
        // The English entry must survive although its mark and the texts around it change with
        // each language.
        EXPECT_EQ(mit_code(sprachmenue(a), "en"), englisch.data());
        EXPECT_EQ(str(hauptmenues(a).at(1)->title()), s.bearbeiten);
        EXPECT_EQ(str(a._aUndo->text()), s.undo_text);
        EXPECT_EQ(markiert(sprachmenue(a)), std::vector<std::string>{s.sprache});
        EXPECT_EQ(markiert(waehrungsmenue(a)), std::vector<std::string>{s.waehrung});
        EXPECT_EQ(std::pair(a._aUndo->isEnabled(), a._aRedo->isEnabled()), s.undo_redo);
        // Checked after every step, so the trace names the rebuild that hid the window.
        EXPECT_EQ(versteckt.anzahl, 0) << "the window stays shown";
        EXPECT_TRUE(a._win->isActiveWindow());
    }
    EXPECT_EQ(str(sprachmenue(a)->actions().at(0)->text()), "Jazyk systému")
        << "the automatic entry follows the language";
    a._win->removeEventFilter(&versteckt);
}

// Ctrl+Z goes to whatever has the keyboard focus, as a user's key does: after the first
// undo rebuilt the window, the focus must be in it, on the field of the undone step.
TEST_F(MenueTest, CtrlZTwiceInARowUndoesTwoStepsAndTheFocusFollowsThem) {
    TestFenster f("en");
    GasApp& a = f.app;
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    f.tippe(a._eNeuStand, QStringLiteral("123"));
    f.jetzt += 2;
    // Good only until the first undo, since the rebuild replaces the fields; later checks look the
    // field up again by its art.
    QLineEdit* ust = nullptr;
    for (const Feld& feld : a._felder)
        if (feld.art == TarifFeld::ust) ust = feld.feld;
    ASSERT_NE(ust, nullptr);
    f.tippe(ust, QStringLiteral("7"));
    ASSERT_EQ(a.sitzung().undo_schritte(), 2u);

    // Unlike strg, this asks for the focused widget at each press, so a focus lost in a rebuild is
    // noticed. ASSERT_NE leaves only this lambda, not the test.
    const auto taste = [&](Qt::KeyboardModifiers weitere) {
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr) << "the keys would go nowhere";
        EXPECT_EQ(fokus->window(), a._win);
        EXPECT_TRUE(a._win->isActiveWindow());
        QTest::keyClick(fokus, Qt::Key_Z, Qt::ControlModifier | weitere);
    };
    const auto fokus_auf_ust = [&] {
        for (const Feld& feld : a._felder)
            if (feld.art == TarifFeld::ust) return feld.feld->hasFocus();
        return false;
    };

    // The steps come back in reverse: first the VAT rate returns from 7 to 19, then the reading
    // becomes empty. Redo runs forwards again, reading first and rate second, and the focus moves
    // along each time.
    taste(Qt::NoModifier);
    EXPECT_EQ(a.daten()._tarif.ust_prozent, 19);
    EXPECT_TRUE(fokus_auf_ust()) << "on the field whose change was undone";
    taste(Qt::NoModifier);
    EXPECT_EQ(a.daten()._neu_stand.text, "");
    EXPECT_TRUE(a._eNeuStand->hasFocus());
    EXPECT_EQ(a.sitzung().undo_schritte(), 0u);

    taste(Qt::ShiftModifier);
    EXPECT_EQ(a.daten()._neu_stand.text, "123");
    EXPECT_TRUE(a._eNeuStand->hasFocus());
    taste(Qt::ShiftModifier);
    EXPECT_EQ(a.daten()._tarif.ust_prozent, 7);
    EXPECT_TRUE(fokus_auf_ust()) << "on the field whose change was redone";
}

TEST_F(MenueTest, UndoAndRedoPutTheFocusOnTheFieldOfTheStep) {
    using Feldwahl = std::function<QWidget*(GasApp&)>;
    // Returns a chooser instead of a field, because the field must be looked up when it is needed:
    // undo and redo rebuild the window, and a pointer taken earlier would refer to a deleted
    // widget.
    const auto feld_von = [](TarifFeld art) -> Feldwahl {
        return [art](GasApp& a) -> QWidget* {
            for (const Feld& feld : a._felder)
                if (feld.art == art) return feld.feld;
            return nullptr;
        };
    };
    struct Fall {
        const char* name;
        // Performs the change to be undone. Where it takes several steps, only the last one
        // counts.
        std::function<void(TestFenster&)> tun;
        // Called again after undo and after redo, so it finds the current widget and can depend on
        // the restored state.
        Feldwahl erwartet;
    } faelle[] = {
        {"previous reading", [](TestFenster& f) { f.tippe(f.app._eAltStand, QStringLiteral("5")); },
         [](GasApp& a) { return a._eAltStand; }},
        {"previous date",
         [](TestFenster& f) {
             f.app._eAltDatum->oeffnen();
             f.app.datumHeute();
         },
         [](GasApp& a) { return a._eAltDatum; }},
        {"carry-over",
         [](TestFenster& f) {
             f.tippe(f.app._eNeuStand, QStringLiteral("5"));
             // Moves the clock on so that the carry-over becomes a step of its own and is not
             // merged with the typing.
             f.jetzt += 2;
             f.app._bWeiter->click();
         },
         [](GasApp& a) { return a._eNeuStand; }},
        {"supplier", [](TestFenster& f) { f.tippe(f.app._eAnbieter, QStringLiteral("Nord")); },
         [](GasApp& a) { return a._eAnbieter; }},
        {"tariff name", [](TestFenster& f) { f.tippe(f.app._eTarif, QStringLiteral("Öko")); },
         [](GasApp& a) { return a._eTarif; }},
        {"calorific value",
         [&](TestFenster& f) {
             f.tippe(static_cast<QLineEdit*>(feld_von(TarifFeld::brennwert)(f.app)),
                     QStringLiteral("10"));
         },
         feld_von(TarifFeld::brennwert)},
        {"days per year",
         [](TestFenster& f) {
             for (const Feld& feld : f.app._felder)
                 if (feld.art == TarifFeld::tage_jahr) f.tippe(feld.feld, QStringLiteral("360"));
         },
         [](GasApp& a) -> QWidget* {
             // The return type is spelled out above because the field pointer and nullptr have
             // different types, which a lambda cannot deduce together.
             for (const Feld& feld : a._felder)
                 if (feld.art == TarifFeld::tage_jahr) return feld.feld;
             return nullptr;
         }},
        {"gross switch", [](TestFenster& f) { f.app._rbBrutto->click(); },
         [](GasApp& a) { return a._rbBrutto->isChecked() ? a._rbBrutto : a._rbNetto; }},
        {"per month, which also rewrites the amount",
         [](TestFenster& f) { f.app._rbMonat->click(); },
         [](GasApp& a) { return a._rbMonat->isChecked() ? a._rbMonat : a._rbJahr; }},
        {"rounding", [](TestFenster& f) { f.app._cbRunden->click(); },
         [](GasApp& a) { return a._cbRunden; }},
        {"monthly payment", [](TestFenster& f) { f.tippe(f.app._eAbschlag, QStringLiteral("80")); },
         [](GasApp& a) { return a._eAbschlag; }},
        {"a period added",
         [](TestFenster& f) {
             // The button to add a period needs a positive length, so the previous date is moved
             // 30 days before kHeute.
             f.datum(Seite::alt, TestFenster::kHeute - 30);
             f.tippe(f.app._eAltStand, QStringLiteral("100"));
             f.tippe(f.app._eNeuStand, QStringLiteral("200"));
             f.jetzt += 2;
             f.app._bHinzu->click();
         },
         [](GasApp& a) { return a._eNeuStand; }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TestFenster f("en");
        GasApp& a = f.app;
        ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
        a._laedt = false;
        fall.tun(f);
        // Confirms that the case really changed something; clicking a button that was already
        // chosen would leave no step and make the rest meaningless.
        ASSERT_TRUE(a.sitzung().undo_moeglich());
        // The focus starts elsewhere, so it is seen to move.
        a._eTarif->setFocus();
        // If the tariff name is itself the expected field, the focus has to start in another one,
        // or the check would pass without any move.
        if (fall.erwartet(a) == a._eTarif) a._eAnbieter->setFocus();

        a._aUndo->trigger();
        EXPECT_EQ(QApplication::focusWidget(), fall.erwartet(a)) << "after undo";
        // Before redo the focus is moved away again, this time to the monthly payment, with the
        // tariff name as substitute when that is the expected field.
        a._eAbschlag->setFocus();
        if (fall.erwartet(a) == a._eAbschlag) a._eTarif->setFocus();
        a._aRedo->trigger();
        EXPECT_EQ(QApplication::focusWidget(), fall.erwartet(a)) << "after redo";
    }
}

} // namespace
