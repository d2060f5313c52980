// The date field: looks like an input field, is never edited, and opens the calendar.
#include "app/datumfeld.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool oeffnet(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}

// The date field is read by assistive technology as a read-only text field that can be
// pressed; the press opens the calendar like a click.
class DatumFeldZugang : public QAccessibleWidget {
  public:
    explicit DatumFeldZugang(GasDatumFeld* feld)
        : QAccessibleWidget(feld, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QString text(QAccessible::Text art) const override {
        if (art == QAccessible::Value) return feld()->text();
        QString s = QAccessibleWidget::text(art);
        if (art == QAccessible::Name && s.isEmpty()) s = feld()->placeholderText();
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (feld()->oeffnen) feld()->oeffnen();
    }

  private:
    GasDatumFeld* feld() const { return static_cast<GasDatumFeld*>(widget()); }
};

QAccessibleInterface* zugang_fabrik(const QString& klasse, QObject* objekt) {
    if (objekt != nullptr && klasse == QLatin1String(GasDatumFeld::staticMetaObject.className()))
        return new DatumFeldZugang(static_cast<GasDatumFeld*>(objekt));
    return nullptr;
}

} // namespace

GasDatumFeld::GasDatumFeld(QWidget* eltern) : QLineEdit(eltern) {
    static const bool fabrik_da = [] {
        QAccessible::installFactory(zugang_fabrik);
        return true;
    }();
    (void)fabrik_da;
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus); // in the Tab chain although nothing can be typed
}

void GasDatumFeld::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton) {
        ereignis->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (oeffnen) oeffnen();
}

// No selection by dragging or double-clicking: the field is never edited.
void GasDatumFeld::mouseMoveEvent(QMouseEvent* ereignis) {
    ereignis->ignore();
}
void GasDatumFeld::mouseReleaseEvent(QMouseEvent* ereignis) {
    ereignis->ignore();
}
void GasDatumFeld::mouseDoubleClickEvent(QMouseEvent* ereignis) {
    ereignis->ignore();
}
void GasDatumFeld::contextMenuEvent(QContextMenuEvent* ereignis) {
    ereignis->ignore();
}

// A line edit selects all its text when Tab brings the focus; a date is never selected.
void GasDatumFeld::focusInEvent(QFocusEvent* ereignis) {
    QLineEdit::focusInEvent(ereignis);
    deselect();
}

void GasDatumFeld::keyPressEvent(QKeyEvent* ereignis) {
    if (oeffnet(ereignis)) {
        if (oeffnen) oeffnen();
        return;
    }
    // Everything else (Tab is taken before it gets here) belongs to the window.
    ereignis->ignore();
}
