// Painting and clicks of the saved-periods list's row, year header and thumb.
#include "app/verlauf_ansichten.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

GasZeile::GasZeile(QWidget* eltern) : QWidget(eltern) {}

void GasZeile::setGewaehlt(bool an) {
    if (gewaehlt_ == an) return;
    gewaehlt_ = an;
    update();
}

void GasZeile::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() == Qt::LeftButton && klick) {
        klick(idx);
        return;
    }
    QWidget::mousePressEvent(ereignis);
}

void GasZeile::paintEvent(QPaintEvent*) {
    if (!gewaehlt_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor farbe = palette().color(QPalette::Highlight);
    farbe.setAlphaF(0.28f);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawRoundedRect(QRectF(rect()), 5, 5);
}

GasJahrKopf::GasJahrKopf(QWidget* eltern) : QWidget(eltern) {}

void GasJahrKopf::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() == Qt::LeftButton && klick) {
        klick();
        return;
    }
    QWidget::mousePressEvent(ereignis);
}

GasDaumen::GasDaumen(bool hoch, QWidget* eltern) : QWidget(eltern), hoch_(hoch) {}

void GasDaumen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double b = width(), h = height();
    const double s = std::min(b, h) / 20;
    p.translate((b - 20 * s) / 2, (h - 20 * s) / 2);
    p.scale(s, s);
    if (!hoch_) {
        // Thumb down is the same drawing mirrored top to bottom.
        p.translate(0, 20);
        p.scale(1, -1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(hoch_ ? QColor(46, 139, 62) : QColor(192, 57, 43));
    p.drawRoundedRect(QRectF(1.5, 9, 3.5, 9.5), 1, 1);     // cuff
    p.drawRoundedRect(QRectF(6, 8.5, 11.5, 10), 2.2, 2.2); // fist
    p.drawRoundedRect(QRectF(7.5, 1.5, 4.2, 9), 2.1, 2.1); // thumb
}
