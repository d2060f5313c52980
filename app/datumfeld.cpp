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
// pressed; the press opens the calendar like a click. Its text, the date, is both its
// value and its text content, so a screen reader reads the date after the name; an empty
// field reads as empty, not as its placeholder.
class DatumFeldZugang : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit DatumFeldZugang(GasDatumFeld* feld)
        : QAccessibleWidget(feld, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType art) override {
        if (art == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(art);
    }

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

    // The text: the date, never selected, the cursor where the field has it.
    QString text(int anfang, int ende) const override {
        return feld()->text().mid(anfang, ende - anfang);
    }
    int characterCount() const override { return static_cast<int>(feld()->text().size()); }
    int cursorPosition() const override { return feld()->cursorPosition(); }
    void setCursorPosition(int stelle) override { feld()->setCursorPosition(stelle); }
    int selectionCount() const override { return 0; }
    void selection(int, int* anfang, int* ende) const override { *anfang = *ende = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int stelle, int* anfang, int* ende) const override {
        *anfang = *ende = stelle;
        return {};
    }
    QRect characterRect(int stelle) const override {
        const QRect r = feld()->zeichenRechteck(stelle);
        return r.isNull() ? r : QRect(feld()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& punkt) const override {
        const QPoint p = feld()->mapFromGlobal(punkt);
        return feld()->rect().contains(p) ? feld()->cursorPositionAt(p) : -1;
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

QRect GasDatumFeld::zeichenRechteck(int stelle) const {
    const QString t = text();
    if (stelle < 0 || stelle >= t.size()) return {};
    const QFontMetrics m(font());
    // The cursor's rectangle shows where the text starts as the field has scrolled it.
    const QRect zeiger = cursorRect();
    const int links = zeiger.center().x() - m.horizontalAdvance(t.left(cursorPosition()));
    return {links + m.horizontalAdvance(t.left(stelle)), zeiger.top(),
            m.horizontalAdvance(t.at(stelle)), zeiger.height()};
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
