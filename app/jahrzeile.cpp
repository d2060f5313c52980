// The billing year's line: runs of formatted text wrapped to the card's width.
#include "app/jahrzeile.h"

#include <QEvent>
#include <QPainter>
#include <QTextCharFormat>

#include <cmath>

GasJahrZeile::GasJahrZeile(QWidget* eltern) : QLabel(eltern) {
    // Plain text: the label itself never lays out or draws; it keeps the text for others.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setWordWrap(true);
}

void GasJahrZeile::setzen(std::vector<Teil> teile) {
    teile_ = std::move(teile);
    QString klartext;
    for (const Teil& t : teile_) {
        if (t.neue_zeile && !klartext.isEmpty()) klartext += u'\n';
        klartext += t.text;
    }
    satz_breite_ = -1;
    setText(klartext);
    updateGeometry();
    update();
}

const QTextLayout& GasJahrZeile::gesetzt(int breite) const {
    if (breite == satz_breite_) return satz_;
    QString text;
    QList<QTextLayout::FormatRange> formate;
    for (const Teil& t : teile_) {
        if (t.neue_zeile && !text.isEmpty()) text += QChar::LineSeparator;
        if (t.fett || t.kursiv || t.farbe.isValid()) {
            QTextLayout::FormatRange f;
            f.start = static_cast<int>(text.size());
            f.length = static_cast<int>(t.text.size());
            if (t.fett) f.format.setFontWeight(QFont::Bold);
            if (t.kursiv) f.format.setFontItalic(true);
            if (t.farbe.isValid()) f.format.setForeground(t.farbe);
            formate.append(f);
        }
        text += t.text;
    }
    satz_.clearLayout();
    satz_.setText(text);
    satz_.setFont(font());
    satz_.setFormats(formate);
    QTextOption wahl(Qt::AlignLeft);
    wahl.setWrapMode(QTextOption::WordWrap);
    wahl.setTextDirection(layoutDirection());
    satz_.setTextOption(wahl);
    satz_.setCacheEnabled(true); // painted again and again at the same width
    qreal y = 0;
    satz_.beginLayout();
    for (QTextLine zeile = satz_.createLine(); zeile.isValid(); zeile = satz_.createLine()) {
        zeile.setLineWidth(breite);
        zeile.setPosition(QPointF(0, y));
        y += zeile.height();
    }
    satz_.endLayout();
    satz_breite_ = breite;
    satz_hoehe_ = static_cast<int>(std::ceil(y));
    return satz_;
}

QSize GasJahrZeile::sizeHint() const {
    // The card gives it its width; its height is the text's at a line of 80 average signs, as a
    // word-wrapped label's hint is. The card keeps room for the longest form anyway.
    const int breite = fontMetrics().averageCharWidth() * 80;
    const QMargins rand = contentsMargins();
    gesetzt(breite);
    return {breite + rand.left() + rand.right(), satz_hoehe_ + rand.top() + rand.bottom()};
}

int GasJahrZeile::heightForWidth(int breite) const {
    const QMargins rand = contentsMargins();
    gesetzt(breite - rand.left() - rand.right());
    return satz_hoehe_ + rand.top() + rand.bottom();
}

QSize GasJahrZeile::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void GasJahrZeile::paintEvent(QPaintEvent*) {
    const QRect feld = contentsRect();
    const QTextLayout& satz = gesetzt(feld.width());
    QPainter p(this);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    satz.draw(&p, feld.topLeft());
}

void GasJahrZeile::changeEvent(QEvent* ereignis) {
    if (ereignis->type() == QEvent::FontChange || ereignis->type() == QEvent::StyleChange ||
        ereignis->type() == QEvent::LayoutDirectionChange)
        satz_breite_ = -1;
    QLabel::changeEvent(ereignis);
}
