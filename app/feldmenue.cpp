// The context menu of the window's text fields, in the catalogue's language.
#include "app/feldmenue.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <functional>

#include "app/gasapp.h"
#include "i18n/i18n.h"

namespace {

// A catalogue text as a menu entry: "_" marks the mnemonic (the Mac shows none), a literal
// "&" is doubled. The key follows after a tab, as the toolkit's own menus show it without
// claiming it; Qt's translation names the keys.
QString eintrag(const char* schluessel, QKeySequence::StandardKey taste) {
    const QString text = q(I18n::instance().tr(schluessel));
    QString aus;
    aus.reserve(text.size() + 16);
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
    const QString kuerzel = QKeySequence(taste).toString(QKeySequence::NativeText);
    if (!kuerzel.isEmpty()) aus += u'\t' + kuerzel;
    return aus;
}

} // namespace

void feldmenue_einrichten(GasApp& app, QLineEdit* feld) {
    feld->setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<GasApp> selbst(&app);
    QObject::connect(feld, &QWidget::customContextMenuRequested, feld, [selbst, feld](QPoint pos) {
        if (!selbst) return;
        QMenu* menu = feldmenue(*selbst, feld);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(feld->mapToGlobal(pos));
    });
}

QMenu* feldmenue(GasApp& app, QLineEdit* feld) {
    auto* menu = new QMenu(feld);
    QPointer<GasApp> selbst(&app);
    QPointer<QLineEdit> f(feld);
    const auto neu = [menu](const char* schluessel, QKeySequence::StandardKey taste, bool an,
                            std::function<void()> tun) {
        QAction* a = menu->addAction(eintrag(schluessel, taste));
        a->setEnabled(an);
        QObject::connect(a, &QAction::triggered, menu, std::move(tun));
    };
    const auto mit_feld = [f](void (*tun)(QLineEdit&)) {
        return [f, tun] {
            if (f) tun(*f);
        };
    };

    // The model's steps, enabled as the Edit menu's; a step rebuilds the window.
    neu("menu.undo", QKeySequence::Undo, app.sitzung().undo_moeglich(), [selbst] {
        if (selbst) selbst->appUndo();
    });
    neu("menu.redo", QKeySequence::Redo, app.sitzung().redo_moeglich(), [selbst] {
        if (selbst) selbst->appRedo();
    });
    menu->addSeparator();

    // The field's own rules: a password echo never leaves the field, a read-only field
    // takes nothing. Each change arrives as an edit, so the model follows it.
    const bool schreibbar = !feld->isReadOnly();
    const bool lesbar = feld->echoMode() == QLineEdit::Normal;
    const bool auswahl = feld->hasSelectedText();
    const bool leer = feld->text().isEmpty();
    const bool alles = !leer && feld->selectedText().size() == feld->text().size();
    const bool ablage = !QGuiApplication::clipboard()->text().isEmpty();
    neu("mac.cut", QKeySequence::Cut, schreibbar && auswahl && lesbar,
        mit_feld([](QLineEdit& x) { x.cut(); }));
    neu("mac.copy", QKeySequence::Copy, auswahl && lesbar,
        mit_feld([](QLineEdit& x) { x.copy(); }));
    neu("mac.paste", QKeySequence::Paste, schreibbar && ablage,
        mit_feld([](QLineEdit& x) { x.paste(); }));
    neu("mac.delete", QKeySequence::UnknownKey, schreibbar && !leer && auswahl,
        mit_feld([](QLineEdit& x) { x.del(); }));
    menu->addSeparator();
    neu("mac.select_all", QKeySequence::SelectAll, !leer && !alles,
        mit_feld([](QLineEdit& x) { x.selectAll(); }));
    return menu;
}
