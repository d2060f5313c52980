// A date field: looks like an input field, is never edited, and opens the calendar.
#pragma once

#include <QLineEdit>

#include <functional>

class GasDatumFeld : public QLineEdit {
    Q_OBJECT

public:
    explicit GasDatumFeld(QWidget* eltern = nullptr);

    std::function<void()> oeffnen;

protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
};
