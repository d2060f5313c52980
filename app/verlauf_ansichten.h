// The small views of the saved-periods list: a row, a year header and the thumb mark.
#pragma once

#include <QWidget>

#include <functional>

// One saved period. A click reports the row's index; a selected row is drawn with a
// faint rounded highlight, an unselected one is transparent.
class GasZeile : public QWidget {
    Q_OBJECT

  public:
    explicit GasZeile(QWidget* eltern = nullptr);

    int idx = -1;
    std::function<void(int)> klick;

    bool gewaehlt() const { return gewaehlt_; }
    void setGewaehlt(bool an);

  protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    bool gewaehlt_ = false;
};

// The header strip of a year section; a click anywhere on it toggles the section.
class GasJahrKopf : public QWidget {
    Q_OBJECT

  public:
    explicit GasJahrKopf(QWidget* eltern = nullptr);

    std::function<void()> klick;

  protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
};

// Thumb up (green) or down (red), drawn from three rounded rectangles in a 20 × 20 box.
class GasDaumen : public QWidget {
    Q_OBJECT

  public:
    explicit GasDaumen(bool hoch, QWidget* eltern = nullptr);

    bool hoch() const { return hoch_; }

  protected:
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    bool hoch_;
};
