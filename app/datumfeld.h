// A date field: looks like an input field, is never edited, and opens the calendar.
#pragma once

#include <QLineEdit>

#include <functional>

class GasDatumFeld : public QLineEdit {
    Q_OBJECT

  public:
    explicit GasDatumFeld(QWidget* eltern = nullptr);

    // The open action; a click, Return, Enter, Space or an accessible press runs it.
    std::function<void()> oeffnen;

    // Where the character at stelle is drawn, in the field's coordinates; empty past the
    // text. Assistive technology asks for it.
    QRect zeichenRechteck(int stelle) const;

  protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void contextMenuEvent(QContextMenuEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
};
