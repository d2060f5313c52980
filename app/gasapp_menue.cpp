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

// The text field with the focus in the window, if any.
QLineEdit* textfeld(const GasApp& app) {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr && app._win != nullptr) w = app._win->focusWidget();
    return qobject_cast<QLineEdit*>(w);
}

std::function<QString()> mit_mnemonik(const char* schluessel) {
    return [schluessel] { return menuetext(schluessel); };
}

std::function<QString()> ohne_mnemonik(const char* schluessel) {
    return [schluessel] { return woertlich(q(I18n::instance().tr(schluessel))); };
}

// An entry whose text comes from the catalogue; it is kept for menueTexte.
QAction* eintrag(GasApp& app, QMenu* menu, std::function<QString()> text) {
    QAction* a = menu->addAction(text());
    app._menuetexte.push_back({a, std::move(text)});
    return a;
}

QMenu* untermenue(GasApp& app, QMenu* menu, std::function<QString()> titel) {
    QMenu* unter = menu->addMenu(titel());
    app._menuetexte.push_back({unter->menuAction(), std::move(titel)});
    return unter;
}

QMenu* hauptmenue(GasApp& app, QMenuBar* leiste, std::function<QString()> titel) {
    QMenu* menu = leiste->addMenu(titel());
    app._menuetexte.push_back({menu->menuAction(), std::move(titel)});
    return menu;
}

// Data in and out: the CSV export and import, the year report printed or as PDF.
void dateiEintraege(GasApp& app, QMenu* menu) {
    const auto daten = [&](const char* schluessel, void (GasApp::*tun)()) {
        QAction* a = eintrag(app, menu, mit_mnemonik(schluessel));
        QObject::connect(a, &QAction::triggered, &app, [&app, tun] { (app.*tun)(); });
        return a;
    };
    daten("menu.export_csv", &GasApp::csvExportieren);
    daten("menu.import_csv", &GasApp::csvImportieren);
    menu->addSeparator();
    daten("menu.print", &GasApp::berichtDrucken)->setShortcuts(QKeySequence::Print);
    daten("menu.export_pdf", &GasApp::pdfExportieren);
}

void bearbeitenMenue(GasApp& app, QMenu* menu) {
    app._aUndo = eintrag(app, menu, mit_mnemonik("menu.undo"));
    app._aUndo->setShortcuts(QKeySequence::Undo);
    QObject::connect(app._aUndo, &QAction::triggered, &app, [&app] { app.appUndo(); });
    app._aRedo = eintrag(app, menu, mit_mnemonik("menu.redo"));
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
        QAction* a = eintrag(app, menu, ohne_mnemonik(t.schluessel));
        a->setShortcuts(t.taste);
        QObject::connect(a, &QAction::triggered, &app, [&app, tun = t.tun] {
            if (QLineEdit* feld = textfeld(app)) tun(feld);
        });
    }
}

// An entry of a choice list, carrying its code. A check mark, not a radio dot, marks the
// chosen one; menueTexte sets the marks, also back on an entry chosen again, which a
// checkable entry would otherwise uncheck.
QAction* auswahl(QMenu* menu, const QString& titel, const std::string& code) {
    QAction* a = menu->addAction(titel);
    a->setData(q(code));
    a->setCheckable(true);
    return a;
}

void einstellungenMenue(GasApp& app, QMenu* menu) {
    app._mSprachen = untermenue(app, menu, mit_mnemonik("menu.language"));
    auto sprache = [&](QAction* a) {
        QObject::connect(a, &QAction::triggered, &app, [&app, a] {
            app.spracheGewaehlt(str(a->data().toString()));
            app.menueTexte();
        });
    };
    QAction* automatisch = auswahl(app._mSprachen, {}, "auto");
    app._menuetexte.push_back({automatisch, ohne_mnemonik("language.auto")});
    sprache(automatisch);
    app._mSprachen->addSeparator();
    for (const Sprache& s : I18n::available())
        sprache(auswahl(app._mSprachen, woertlich(q(s.name)), s.code));

    app._mWaehrungen = untermenue(app, menu, mit_mnemonik("menu.currency"));
    for (int i = 0; i < gas::waehrung_anzahl(); ++i) {
        const gas::Waehrung& w = gas::waehrung_nr(i);
        QAction* a = auswahl(app._mWaehrungen,
                             woertlich(q(w.code) + QStringLiteral("   ") + q(w.symbol)), w.code);
        QObject::connect(a, &QAction::triggered, &app, [&app, a] {
            app.waehrungGewaehlt(str(a->data().toString()));
            app.menueTexte();
        });
    }
}

void ansichtMenue(GasApp& app, QMenu* menu) {
    QAction* monate = eintrag(app, menu, mit_mnemonik("monthly.open"));
    QObject::connect(monate, &QAction::triggered, &app, [&app] { app.monateOeffnen(); });
    QAction* vergleich = eintrag(app, menu, mit_mnemonik("compare.open"));
    QObject::connect(vergleich, &QAction::triggered, &app, [&app] { app.vergleichOeffnen(); });
}

} // namespace

void GasApp::menueBauen() {
    if (_win == nullptr) return;
    if (_tastenfilter == nullptr) {
        _tastenfilter = new GasTastenfilter(*this);
        qApp->installEventFilter(_tastenfilter);
    }
    // The bar is built once. Replacing it unmapped and mapped the window again under X11,
    // which left the keyboard focus outside the window; a rebuild updates it in place.
    if (_win->menuWidget() != nullptr) {
        menueTexte();
        return;
    }
    _menuetexte.clear();
    auto* leiste = new QMenuBar(_win);

#ifdef Q_OS_MACOS
    // The platform's application menu takes the items with these roles and brings Hide
    // itself; the first menu only carries them there.
    QMenu* programm = leiste->addMenu(QStringLiteral("Ventrolo"));
    QAction* info = eintrag(*this, programm, mit_mnemonik("menu.about"));
    info->setMenuRole(QAction::AboutRole);
    connect(info, &QAction::triggered, this, [this] { ueber(); });
    QAction* ende =
        eintrag(*this, programm, [] { return q(I18n::instance().trf("mac.quit", {"Ventrolo"})); });
    ende->setMenuRole(QAction::QuitRole);
    ende->setShortcuts(QKeySequence::Quit);
    connect(ende, &QAction::triggered, qApp, &QApplication::quit);
    dateiEintraege(*this, hauptmenue(*this, leiste, mit_mnemonik("menu.file")));
    bearbeitenMenue(*this, hauptmenue(*this, leiste, mit_mnemonik("menu.edit")));
    ansichtMenue(*this, hauptmenue(*this, leiste, mit_mnemonik("menu.view")));
    einstellungenMenue(*this, hauptmenue(*this, leiste, mit_mnemonik("menu.settings")));
    QMenu* fenster = hauptmenue(*this, leiste, ohne_mnemonik("mac.window"));
    QAction* klein = eintrag(*this, fenster, ohne_mnemonik("mac.minimize"));
    klein->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(klein, &QAction::triggered, _win, &QWidget::showMinimized);
#else
    QMenu* datei = hauptmenue(*this, leiste, mit_mnemonik("menu.file"));
    dateiEintraege(*this, datei);
    datei->addSeparator();
    QAction* ende = eintrag(*this, datei, mit_mnemonik("menu.quit"));
    ende->setShortcuts(QKeySequence::Quit);
    // Windows-style key schemes, which some platform themes report, have no Quit key.
    if (ende->shortcuts().isEmpty()) ende->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(ende, &QAction::triggered, qApp, &QApplication::quit);
    bearbeitenMenue(*this, hauptmenue(*this, leiste, mit_mnemonik("menu.edit")));
    ansichtMenue(*this, hauptmenue(*this, leiste, mit_mnemonik("menu.view")));
    einstellungenMenue(*this, hauptmenue(*this, leiste, mit_mnemonik("menu.settings")));
    QMenu* hilfe = hauptmenue(*this, leiste, mit_mnemonik("menu.help"));
    QAction* lizenzen = eintrag(*this, hilfe, mit_mnemonik("menu.licenses"));
    connect(lizenzen, &QAction::triggered, this, [this] { this->lizenzen(); });
    QAction* info = eintrag(*this, hilfe, mit_mnemonik("menu.about"));
    info->setMenuRole(QAction::AboutRole);
    connect(info, &QAction::triggered, this, [this] { ueber(); });
#endif

    _win->setMenuBar(leiste);
    menueTexte();
}

void GasApp::menueTexte() {
    for (const Menuetext& m : _menuetexte)
        if (m.aktion) m.aktion->setText(m.text());
    if (_mSprachen != nullptr)
        for (QAction* a : _mSprachen->actions())
            if (a->isCheckable()) a->setChecked(str(a->data().toString()) == daten()._sprache);
    if (_mWaehrungen != nullptr)
        for (QAction* a : _mWaehrungen->actions())
            a->setChecked(str(a->data().toString()) == g_waehrung);
    menueZustand();
}

void GasApp::menueZustand() {
    if (_aUndo != nullptr) _aUndo->setEnabled(_sitzung.undo_moeglich());
    if (_aRedo != nullptr) _aRedo->setEnabled(_sitzung.redo_moeglich());
}

void GasApp::appUndo() {
    if (!_sitzung.undo_moeglich()) return;
    const Stand vorher = stand();
    zeigen(_sitzung.appUndo()); // a step taken rebuilds the window, menus included
    fokusAufAenderung(vorher);
}

void GasApp::appRedo() {
    if (!_sitzung.redo_moeglich()) return;
    const Stand vorher = stand();
    zeigen(_sitzung.appRedo());
    fokusAufAenderung(vorher);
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
