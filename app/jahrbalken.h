// The billing year's months as pairs of bars: the cost of the covered days and the payment.
#pragma once

#include <QWidget>

#include "session/jahr.h"

class GasJahrBalken : public QWidget {
    Q_OBJECT

  public:
    explicit GasJahrBalken(QWidget* eltern = nullptr);

    void setBilanz(const Jahresbilanz& b);
    const Jahresbilanz& bilanz() const { return b_; }

    static QColor farbeVerbraucht();
    static QColor farbeGezahlt();

    QSize sizeHint() const override { return {520, 150}; }
    QSize minimumSizeHint() const override { return {260, 110}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Jahresbilanz b_;
};
