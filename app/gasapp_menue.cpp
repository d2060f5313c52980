// The menu bar in the active language, undo and redo, and switching language and currency.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <functional>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/qtuebersetzung.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"

namespace {

// A line edit claims the Undo and Redo keys for its own text history. This filter keeps
// them from it, so they reach the menu's actions and always act on the model's history.
class GasTastenfilter : public QObject {
  public:
    explicit GasTastenfilter(GasApp& app) : QObject(&app), app_(app) {}

  protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        const QEvent::Type typ = ereignis->type();
        if (typ != QEvent::ShortcutOverride && typ != QEvent::KeyPress) return false;
        const auto* feld = qobject_cast<QLineEdit*>(ziel);
        if (feld == nullptr || app_._win == nullptr || feld->window() != app_._win) return false;
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Left unaccepted, the override lets the shortcut fire. A key press that still
        // arrives found the action disabled: the stack is empty and nothing is to be done.
        return taste->matches(QKeySequence::Undo) || taste->matches(QKeySequence::Redo);
    }

  private:
    GasApp& app_;
};

// Catalogue menu texts mark a mnemonic with "_". Linux shows it as the Alt+letter
// mnemonic ("&" for Qt, a literal "&" doubled); the Mac shows no mnemonics.
QString menuetext(const char* schluessel) {
    const QString text = q(I18n::instance().tr(schluessel));
    QString aus;
    aus.reserve(text.size() + 1);
    for (const QChar c : text) {
        if (c == u'_') {
#ifndef Q_OS_MACOS
            aus += u'&';
#endif
        } else if (c == u'&') {
            aus += QStringLiteral("&&");
        } else {
            aus += c;
        }
    }
    return aus;
}

// A text shown as it is, without a mnemonic.
QString woertlich(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}

QMenu* untermenue(QMenu* menu, const QString& titel) {
    return menu->addMenu(titel);
}

// The text field with the focus in the window, if any.
QLineEdit* textfeld(const GasApp& app) {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr && app._win != nullptr) w = app._win->focusWidget();
    return qobject_cast<QLineEdit*>(w);
}

void bearbeitenMenue(GasApp& app, QMenu* menu) {
    app._aUndo = menu->addAction(menuetext("menu.undo"));
    app._aUndo->setShortcuts(QKeySequence::Undo);
    QObject::connect(app._aUndo, &QAction::triggered, &app, [&app] { app.appUndo(); });
    app._aRedo = menu->addAction(menuetext("menu.redo"));
    app._aRedo->setShortcuts(QKeySequence::Redo);
    QObject::connect(app._aRedo, &QAction::triggered, &app, [&app] { app.appRedo(); });
    menu->addSeparator();

    struct Textaktion {
        const char* schluessel;
        QKeySequence::StandardKey taste;
        std::function<void(QLineEdit*)> tun;
    };
    const Textaktion aktionen[] = {
        {"mac.cut", QKeySequence::Cut, [](QLineEdit* f) { f->cut(); }},
        {"mac.copy", QKeySequence::Copy, [](QLineEdit* f) { f->copy(); }},
        {"mac.paste", QKeySequence::Paste, [](QLineEdit* f) { f->paste(); }},
        {"mac.select_all", QKeySequence::SelectAll, [](QLineEdit* f) { f->selectAll(); }},
    };
    for (const Textaktion& t : aktionen) {
        QAction* a = menu->addAction(woertlich(q(I18n::instance().tr(t.schluessel))));
        a->setShortcuts(t.taste);
        QObject::connect(a, &QAction::triggered, &app, [&app, tun = t.tun] {
            if (QLineEdit* feld = textfeld(app)) tun(feld);
        });
    }
}

// An entry of a choice list, carrying its code. A check mark, not a radio dot, marks the
// chosen one; choosing it again unchecks a checkable entry, so the mark is set back.
QAction* auswahl(QMenu* menu, const QString& titel, const std::string& code, bool gewaehlt) {
    QAction* a = menu->addAction(titel);
    a->setData(q(code));
    a->setCheckable(true);
    a->setChecked(gewaehlt);
    if (gewaehlt) QObject::connect(a, &QAction::toggled, a, [a] { a->setChecked(true); });
    return a;
}

void einstellungenMenue(GasApp& app, QMenu* menu) {
    QMenu* sprachen = untermenue(menu, menuetext("menu.language"));
    auto sprache = [&](const QString& titel, const std::string& code) {
        QAction* a = auswahl(sprachen, titel, code, code == app.daten()._sprache);
        QObject::connect(a, &QAction::triggered, &app,
                         [&app, a] { app.spracheGewaehlt(str(a->data().toString())); });
    };
    sprache(woertlich(q(I18n::instance().tr("language.auto"))), "auto");
    sprachen->addSeparator();
    for (const Sprache& s : I18n::available()) sprache(woertlich(q(s.name)), s.code);

    QMenu* waehrungen = untermenue(menu, menuetext("menu.currency"));
    for (int i = 0; i < gas::waehrung_anzahl(); ++i) {
        const gas::Waehrung& w = gas::waehrung_nr(i);
        QAction* a = auswahl(waehrungen, woertlich(q(w.code) + QStringLiteral("   ") + q(w.symbol)),
                             w.code, w.code == g_waehrung);
        QObject::connect(a, &QAction::triggered, &app,
                         [&app, a] { app.waehrungGewaehlt(str(a->data().toString())); });
    }
}

void ansichtMenue(GasApp& app, QMenu* menu) {
    QAction* monate = menu->addAction(menuetext("monthly.open"));
    QObject::connect(monate, &QAction::triggered, &app, [&app] { app.monateOeffnen(); });
    QAction* vergleich = menu->addAction(menuetext("compare.open"));
    QObject::connect(vergleich, &QAction::triggered, &app, [&app] { app.vergleichOeffnen(); });
}

} // namespace

void GasApp::menueBauen() {
    if (_win == nullptr) return;
    if (_tastenfilter == nullptr) {
        _tastenfilter = new GasTastenfilter(*this);
        qApp->installEventFilter(_tastenfilter);
    }
    auto* leiste = new QMenuBar;

#ifdef Q_OS_MACOS
    const I18n& t = I18n::instance();
    // The platform's application menu takes the items with these roles and brings Hide
    // itself; the first menu only carries them there.
    QMenu* programm = leiste->addMenu(QStringLiteral("Ventrolo"));
    QAction* info = programm->addAction(menuetext("menu.about"));
    info->setMenuRole(QAction::AboutRole);
    connect(info, &QAction::triggered, this, [this] { ueber(); });
    QAction* ende = programm->addAction(q(t.trf("mac.quit", {"Ventrolo"})));
    ende->setMenuRole(QAction::QuitRole);
    ende->setShortcuts(QKeySequence::Quit);
    connect(ende, &QAction::triggered, qApp, &QApplication::quit);
    bearbeitenMenue(*this, leiste->addMenu(menuetext("menu.edit")));
    ansichtMenue(*this, leiste->addMenu(menuetext("menu.view")));
    einstellungenMenue(*this, leiste->addMenu(menuetext("menu.settings")));
    QMenu* fenster = leiste->addMenu(q(t.tr("mac.window")));
    QAction* klein = fenster->addAction(q(t.tr("mac.minimize")));
    klein->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(klein, &QAction::triggered, _win, &QWidget::showMinimized);
#else
    QMenu* datei = leiste->addMenu(menuetext("menu.file"));
    QAction* ende = datei->addAction(menuetext("menu.quit"));
    ende->setShortcuts(QKeySequence::Quit);
    // Windows-style key schemes, which some platform themes report, have no Quit key.
    if (ende->shortcuts().isEmpty()) ende->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(ende, &QAction::triggered, qApp, &QApplication::quit);
    bearbeitenMenue(*this, leiste->addMenu(menuetext("menu.edit")));
    ansichtMenue(*this, leiste->addMenu(menuetext("menu.view")));
    einstellungenMenue(*this, leiste->addMenu(menuetext("menu.settings")));
    QMenu* hilfe = leiste->addMenu(menuetext("menu.help"));
    QAction* lizenzen = hilfe->addAction(menuetext("menu.licenses"));
    connect(lizenzen, &QAction::triggered, this, [this] { this->lizenzen(); });
    QAction* info = hilfe->addAction(menuetext("menu.about"));
    info->setMenuRole(QAction::AboutRole);
    connect(info, &QAction::triggered, this, [this] { ueber(); });
#endif

    // The previous bar is deleted later, so an action of it may still be on the stack.
    _win->setMenuBar(leiste);
    // A new child of a visible window would only be shown from the event loop, after the
    // window has taken its fixed size without the bar.
    leiste->show();
    menueZustand();
}

void GasApp::menueZustand() {
    if (_aUndo != nullptr) _aUndo->setEnabled(_sitzung.undo_moeglich());
    if (_aRedo != nullptr) _aRedo->setEnabled(_sitzung.redo_moeglich());
}

void GasApp::appUndo() {
    zeigen(_sitzung.appUndo()); // a step taken rebuilds the window, menus included
}

void GasApp::appRedo() {
    zeigen(_sitzung.appRedo());
}

void GasApp::spracheGewaehlt(const std::string& code) {
    if (_baut) return;
    const Bericht b = _sitzung.spracheGewaehlt(code);
    // The toolkit's own texts switch before the rebuild shows them.
    if (b.etwas()) qt_uebersetzung_setzen(*this, I18n::instance().code);
    zeigen(b);
}

void GasApp::waehrungGewaehlt(const std::string& code) {
    if (!_baut) zeigen(_sitzung.waehrungGewaehlt(code));
}
