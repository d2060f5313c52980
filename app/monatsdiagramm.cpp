// The monthly bar chart: scale, bars of two years, hatching, the marked month and its values.
#include "app/monatsdiagramm.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Lays out and paints twelve month groups with two bars each, and keeps one marked month that
// mouse, keys and callers all change through setMarkiert. aufbauen derives the scale and all
// rectangles afresh from the data, the font and the given area; malen, monatBei and the focus
// frame share it, so drawing and hit testing agree without a stored layout. setDaten and
// setMarkiert renew the accessible description and ask for a repaint, and setMarkiert also emits a
// signal. malen takes its area and palette as arguments, so it can draw into an image or an SVG as
// well as on screen.
QColor mischen(const QColor& a, const QColor& b, double anteil_b) {
    // Linear per channel: 0 gives a, 1 gives b. With a share of 0.55, a channel at 0.2 mixed
    // towards 1.0 becomes 0.2 + 0.8 * 0.55 = 0.64.
    const auto m = [anteil_b](double x, double y) { return x + (y - x) * anteil_b; };
    return QColor::fromRgbF(static_cast<float>(m(a.redF(), b.redF())),
                            static_cast<float>(m(a.greenF(), b.greenF())),
                            static_cast<float>(m(a.blueF(), b.blueF())));
}

// A step of 1, 2, 2.5 or 5 times a power of ten that gives about four lines.
double schritt_fuer(double spanne) {
    // Written as a negation so that NaN also ends here, together with zero and negative spans,
    // before the logarithm is taken.
    if (!(spanne > 0)) return 1;
    const double grob = spanne / 4;
    const double zehner = std::pow(10.0, std::floor(std::log10(grob)));
    // The first factor that reaches the rough step wins. A span of 830 gives 207.5 and the power
    // 100; 100 and 200 are too small, so the step is 250.
    for (const double f : {1.0, 2.0, 2.5, 5.0})
        if (grob <= f * zehner) return f * zehner;
    // Reached when the rough step lies above five times the power: a span of 2800 gives 700,
    // beyond 500, so the step becomes 1000.
    return 10 * zehner;
}

} // namespace

GasMonatsDiagramm::GasMonatsDiagramm(QWidget* eltern) : QWidget(eltern) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would mark
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GasMonatsDiagramm::setDaten(GasDiagrammDaten daten) {
    // The mark survives new data. Its text may differ now, so the description is renewed, but
    // markiertGeaendert is not emitted because the month is the same.
    daten_ = std::move(daten);
    beschreibungSetzen();
    update();
}

void GasMonatsDiagramm::setMarkiert(int monat) {
    // Anything outside 0 to 11 becomes -1. wertzeile and the painting code index arrays with
    // markiert_ and rely on this range.
    monat = monat < 0 || monat > 11 ? -1 : monat;
    // Ending here on an unchanged month also stops the loop when a receiver of the signal sets the
    // same month again.
    if (monat == markiert_) return;
    markiert_ = monat;
    beschreibungSetzen();
    update();
    emit markiertGeaendert(markiert_);
}

QString GasMonatsDiagramm::wertzeile() const {
    return markiert_ >= 0 ? daten_.zeilen[static_cast<std::size_t>(markiert_)] : daten_.hinweis;
}

void GasMonatsDiagramm::beschreibungSetzen() {
    // A screen reader hears the marked month's values as the keys move the mark.
    setAccessibleDescription(wertzeile());
}

QSize GasMonatsDiagramm::sizeHint() const {
    const QFontMetrics m(font());
    return {std::max(660, 12 * (m.horizontalAdvance(QStringLiteral("0000")) + 16)),
            m.height() * 3 + 260};
}

QSize GasMonatsDiagramm::minimumSizeHint() const {
    const QFontMetrics m(font());
    return {12 * (m.horizontalAdvance(QStringLiteral("000")) + 8), m.height() * 3 + 140};
}

GasMonatsDiagramm::Aufbau GasMonatsDiagramm::aufbauen(const QRectF& feld) const {
    const QFontMetricsF m(font());
    Aufbau a;
    // Both ends start at zero, so zero is on the scale even when all values are positive or all
    // are negative.
    double hoechst = 0, tiefst = 0;
    for (const auto* reihe : {&daten_.werte, &daten_.vorjahr_werte})
        for (const GasBalken& b : *reihe)
            if (b.da) {
                hoechst = std::max(hoechst, b.wert);
                tiefst = std::min(tiefst, b.wert);
            }
    // The step comes first, as both ends are rounded outwards to multiples of it: values up to 830
    // with step 250 give an upper end of 1000 and four intervals.
    a.schritt = schritt_fuer(hoechst - tiefst);
    a.oben = std::ceil(hoechst / a.schritt) * a.schritt;
    // Below zero the scale reaches down to a negative month (a meter that went back).
    a.unten = std::floor(tiefst / a.schritt) * a.schritt;
    // With no bars, or only zeros, both ends are 0. One step is added so that malen does not
    // divide by a zero range.
    if (a.oben <= a.unten) a.oben = a.unten + a.schritt;

    // The number column is as wide as its widest label, which can be measured only once the scale
    // is known; the bar area then starts 10 units to its right.
    double breite_achse = 0;
    if (daten_.achse)
        for (int k = 0; k <= a.linien(); ++k)
            breite_achse =
                std::max(breite_achse, m.horizontalAdvance(daten_.achse(a.linie(k), a.schritt)));
    const double zeile = m.height();
    a.kopf = QRectF(feld.left(), feld.top(), feld.width(), zeile + 8);
    a.legende = QRectF(feld.left(), feld.bottom() - zeile - 4, feld.width(), zeile + 4);
    const double links = feld.left() + breite_achse + 10;
    // One text line is kept free between the bars and the legend for the month names.
    const double unter_flaeche = a.legende.top() - zeile - 8;
    // The height never falls below 10, so a very small widget still gets an area with a positive
    // height.
    a.flaeche = QRectF(links, a.kopf.bottom() + zeile / 2, feld.right() - links - 4,
                       std::max(10.0, unter_flaeche - a.kopf.bottom() - zeile / 2));
    a.achse = QRectF(feld.left(), a.flaeche.top(), breite_achse, a.flaeche.height());
    a.gruppe = a.flaeche.width() / 12;
    return a;
}

int GasMonatsDiagramm::monatBei(const QPointF& punkt) const {
    const Aufbau a = aufbauen(QRectF(rect()));
    if (punkt.x() < a.flaeche.left() || punkt.x() >= a.flaeche.right()) return -1;
    if (punkt.y() < a.kopf.bottom() || punkt.y() > a.legende.top()) return -1;
    // The clamp keeps a rounded quotient at the right edge from producing a thirteenth group.
    return std::clamp(static_cast<int>((punkt.x() - a.flaeche.left()) / a.gruppe), 0, 11);
}

void GasMonatsDiagramm::malen(QPainter& p, const QRectF& feld, const QPalette& farben) const {
    const QColor text = farben.color(QPalette::WindowText);
    const QColor leise = farben.color(QPalette::PlaceholderText);
    const QColor grund = farben.color(QPalette::Base);
    const QColor balken = farben.color(QPalette::Highlight);
    // The year before: the same hue, faded towards the background, in light and dark alike.
    const QColor vorjahr = mischen(balken, grund, 0.55);
    QColor linie = text;
    linie.setAlphaF(0.15f);

    // The painter belongs to the caller, so font and pen changes are undone by the restore at the
    // end.
    p.save();
    p.setFont(font());
    const Aufbau a = aufbauen(feld);
    const QFontMetricsF m(font());
    // Maps a value to a height, with larger values further up. On a scale from -250 to 1000, zero
    // lies 250 / 1250 = 0.2 of the area's height above its bottom edge.
    const auto y_von = [&a](double w) {
        return a.flaeche.bottom() - (w - a.unten) / (a.oben - a.unten) * a.flaeche.height();
    };

    // The values of the marked month, or the hint, on the line above the chart.
    p.setPen(markiert_ >= 0 ? text : leise);
    p.drawText(a.kopf.adjusted(a.flaeche.left() - feld.left(), 0, 0, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               m.elidedText(wertzeile(), Qt::ElideRight, a.kopf.width()));

    // The marked month's band, behind everything else.
    if (markiert_ >= 0) {
        QColor band = balken;
        band.setAlphaF(0.12f);
        p.fillRect(QRectF(a.flaeche.left() + markiert_ * a.gruppe, a.flaeche.top(), a.gruppe,
                          a.flaeche.height()),
                   band);
    }

    // The scale: its lines across the area, its numbers on the left.
    for (int k = 0; k <= a.linien(); ++k) {
        const double w = a.linie(k);
        // The half unit puts the thin line on the centre of a pixel row instead of between two
        // rows.
        const double y = std::round(y_von(w)) + 0.5;
        p.setPen(QPen(linie, 0));
        p.drawLine(QPointF(a.flaeche.left(), y), QPointF(a.flaeche.right(), y));
        if (daten_.achse) {
            p.setPen(leise);
            p.drawText(QRectF(a.achse.left(), y - m.height() / 2, a.achse.width(), m.height()),
                       Qt::AlignRight | Qt::AlignVCenter, daten_.achse(w, a.schritt));
        }
    }

    // Two bars of 0.34 and the gap of 2 units between them leave the rest of the group as space:
    // in a group 50 wide, each bar takes 17 and 14 remain.
    const double breite = a.gruppe * 0.34;
    const double null_y = y_von(0);
    const auto saeule = [&](const GasBalken& b, double x, const QColor& farbe) {
        if (!b.da) return;
        const double y = y_von(b.wert);
        // The rectangle spans from the value to the zero line in either direction, so a negative
        // month hangs below it. At least one unit of height keeps a month with the value 0
        // visible.
        const QRectF r(x, std::min(y, null_y), breite, std::max(1.0, std::fabs(null_y - y)));
        p.fillRect(r, farbe);
        // A month covered only in part is hatched in the background colour.
        if (b.teilweise) p.fillRect(r, QBrush(grund, Qt::BDiagPattern));
    };
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double mitte = a.flaeche.left() + (i + 0.5) * a.gruppe;
        saeule(daten_.vorjahr_werte[k], mitte - breite - 1, vorjahr);
        saeule(daten_.werte[k], mitte + 1, balken);
        p.setPen(i == markiert_ ? text : leise);
        p.drawText(QRectF(mitte - a.gruppe / 2, a.flaeche.bottom() + 4, a.gruppe, m.height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   m.elidedText(daten_.monate[k], Qt::ElideRight, a.gruppe));
    }
    // Drawn after the bars so that the zero line stays visible across their feet.
    p.setPen(QPen(leise, 0));
    p.drawLine(QPointF(a.flaeche.left(), std::round(null_y) + 0.5),
               QPointF(a.flaeche.right(), std::round(null_y) + 0.5));

    // The legend: a swatch per year and one for the hatching.
    const double kaestchen = std::round(m.height() * 0.7);
    double x = a.flaeche.left();
    // Each call moves x on past its swatch and name, so the order of the calls is the order on
    // screen. An empty name draws nothing and takes no room.
    const auto eintrag = [&](const QColor& farbe, bool schraffiert, const QString& name) {
        if (name.isEmpty()) return;
        const QRectF r(x, a.legende.center().y() - kaestchen / 2, kaestchen, kaestchen);
        p.fillRect(r, farbe);
        if (schraffiert) p.fillRect(r, QBrush(grund, Qt::BDiagPattern));
        x += kaestchen + 5;
        p.setPen(leise);
        p.drawText(QRectF(x, a.legende.top(), a.legende.right() - x, a.legende.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        x += m.horizontalAdvance(name) + 16;
    };
    eintrag(balken, false, daten_.jahr);
    eintrag(vorjahr, false, daten_.vorjahr);
    eintrag(balken, true, daten_.teilweise);
    p.restore();
}

void GasMonatsDiagramm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    malen(p, QRectF(rect()), palette());
    // The frame is drawn here and not in malen, so an exported picture does not carry it.
    if (hasFocus()) {
        // The keyboard's place: a dotted frame around the marked month.
        const Aufbau a = aufbauen(QRectF(rect()));
        QPen punkte(palette().color(QPalette::WindowText), 0, Qt::DotLine);
        p.setPen(punkte);
        p.setBrush(Qt::NoBrush);
        const QRectF r = markiert_ >= 0 ? QRectF(a.flaeche.left() + markiert_ * a.gruppe,
                                                 a.flaeche.top(), a.gruppe, a.flaeche.height())
                                        : a.flaeche;
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
}

void GasMonatsDiagramm::mouseMoveEvent(QMouseEvent* ereignis) {
    const int monat = monatBei(ereignis->position());
    // With keyboard focus, a pointer outside the months leaves the chosen month alone; without
    // focus it clears the mark.
    if (monat >= 0 || !hasFocus()) setMarkiert(monat);
}

void GasMonatsDiagramm::leaveEvent(QEvent*) {
    if (!hasFocus()) setMarkiert(-1);
}

void GasMonatsDiagramm::mousePressEvent(QMouseEvent* ereignis) {
    // The mouse reason keeps focusInEvent from choosing a month by itself; the clicked point
    // decides on the next line.
    setFocus(Qt::MouseFocusReason);
    setMarkiert(monatBei(ereignis->position()));
}

void GasMonatsDiagramm::keyPressEvent(QKeyEvent* ereignis) {
    // With no mark, left and right both start at month 0. Otherwise they move by one and stop at 0
    // and 11 without wrapping round.
    const int jetzt = markiert_ < 0 ? 0 : markiert_;
    switch (ereignis->key()) {
    case Qt::Key_Left:
        setMarkiert(std::max(0, jetzt - (markiert_ < 0 ? 0 : 1)));
        break;
    case Qt::Key_Right:
        setMarkiert(std::min(11, jetzt + (markiert_ < 0 ? 0 : 1)));
        break;
    case Qt::Key_Home:
        setMarkiert(0);
        break;
    case Qt::Key_End:
        setMarkiert(11);
        break;
    default:
        // Other keys go to the base class, which leaves them unaccepted so that the parent window
        // can react to them.
        QWidget::keyPressEvent(ereignis);
        return;
    }
    ereignis->accept();
}

void GasMonatsDiagramm::focusInEvent(QFocusEvent* ereignis) {
    // Reached with Tab, the chart shows a month at once: the last one with a bar.
    if (markiert_ < 0 && ereignis->reason() != Qt::MouseFocusReason) {
        // Stays 0, the first month, when the current year has no bars; the bars of the year before
        // are not looked at.
        int letzter = 0;
        for (int i = 0; i < 12; ++i)
            if (daten_.werte[static_cast<std::size_t>(i)].da) letzter = i;
        setMarkiert(letzter);
    }
    update();
    QWidget::focusInEvent(ereignis);
}

void GasMonatsDiagramm::focusOutEvent(QFocusEvent* ereignis) {
    update();
    QWidget::focusOutEvent(ereignis);
}

void GasMonatsDiagramm::changeEvent(QEvent* ereignis) {
    // Colours and font are read anew at each paint, so a repaint is enough to follow either
    // change.
    if (ereignis->type() == QEvent::PaletteChange || ereignis->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(ereignis);
}
