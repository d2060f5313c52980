// Painting, sizes and clicks of the saved-periods list's row, year header and thumb.
#include "app/verlauf_ansichten.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Insets and spacings of a row: 8 left and right, 5 above and below, 1 between lines,
// 12 between the parts of the top line (the flexible gap counts one spacing each side).
constexpr int kRand = 8;
constexpr int kOben = 5;
constexpr int kZeilenabstand = 1;
constexpr int kAbstand = 12;

// The year header: the section's insets (6 at the sides, 4 above), 2 above and below the
// strip, 6 between its parts, and the disclosure triangle's box.
constexpr int kKopfSeite = 6;
constexpr int kKopfOben = 4;
constexpr int kStreifen = 2;
constexpr int kKopfAbstand = 6;
constexpr int kDreieck = 13;

// Derives the bold font from the widget's current font on each call, so the result follows a font
// change without a copy to invalidate.
QFont fett_von(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

QColor sekundaer_farbe(const QWidget* w) {
    return w->palette().color(QPalette::PlaceholderText);
}

// The width a text asks for. Shaping thousands of texts for their size hints alone costs
// more than a frame, so plain text adds the advances of its characters (cached by the font
// engine); text with marks, surrogates or right-to-left letters is shaped as usual.
int breite(const QFontMetricsF& m, const QString& text) {
    // The sum stays fractional until the end and is rounded up once: three advances of 6.4 give
    // 19.2 and thus 20, where rounding each would give 21.
    qreal summe = 0;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.isMark() || c.direction() == QChar::DirR ||
            c.direction() == QChar::DirAL)
            return static_cast<int>(std::ceil(m.horizontalAdvance(text)));
        summe += m.horizontalAdvance(c);
    }
    return static_cast<int>(std::ceil(summe));
}

// The cached sizes follow the font and the style.
bool aendert_masse(const QEvent* ereignis) {
    // Both changeEvent handlers ask this to decide whether to drop groesse_; a further event that
    // alters text widths has to be added here, or stale sizes stay.
    return ereignis->type() == QEvent::FontChange || ereignis->type() == QEvent::StyleChange;
}

} // namespace

// The field need not be square: the drawing takes the largest square that fits, centred. save and
// restore keep the painter's transform, pen and brush as the caller set them.
void GasDaumen::malen(QPainter& p, const QRectF& feld) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(feld.width(), feld.height()) / 20;
    p.translate(feld.x() + (feld.width() - 20 * s) / 2, feld.y() + (feld.height() - 20 * s) / 2);
    p.scale(s, s);
    if (!hoch) {
        // Thumb down is the same drawing mirrored top to bottom.
        p.translate(0, 20);
        // Together with the translation this maps y to 20 - y, so the thumb's top edge at 1.5
        // lands at 18.5. The flip needs both steps, since the scale alone would put the drawing
        // above the box.
        p.scale(1, -1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(hoch ? QColor(46, 139, 62) : QColor(192, 57, 43));
    p.drawRoundedRect(QRectF(1.5, 9, 3.5, 9.5), 1, 1);     // cuff
    p.drawRoundedRect(QRectF(6, 8.5, 11.5, 10), 2.2, 2.2); // fist
    p.drawRoundedRect(QRectF(7.5, 1.5, 4.2, 9), 2.1, 2.1); // thumb
    p.restore();
}

GasZeile::GasZeile(QString zeitraum, QString betrag, QString detail, QString tarif, QWidget* eltern)
    : QWidget(eltern), zeitraum_(std::move(zeitraum)), betrag_(std::move(betrag)),
      detail_(std::move(detail)), tarif_(std::move(tarif)) {
    // The vertical policy is Fixed, so a layout keeps the row at the height sizeHint computes and
    // doesn't stretch or squeeze its three lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Setting a thumb widens the top line and may raise it. The cached size is therefore cleared
// before updateGeometry, as the layout would otherwise be given the old one when it asks again.
void GasZeile::setDaumen(bool hoch, QString tipp) {
    hat_daumen_ = true;
    daumen_.hoch = hoch;
    daumen_tipp_ = std::move(tipp);
    groesse_ = QSize();
    updateGeometry();
    update();
}

void GasZeile::setGewaehlt(bool an) {
    if (gewaehlt_ == an) return;
    gewaehlt_ = an;
    update();
}

int GasZeile::daumenSeite() const {
    // At least 14, else as high as the amount's font from ascender to descender.
    const QFontMetricsF m(fett_von(this));
    return std::max(14, static_cast<int>(std::ceil(m.ascent() + m.descent())));
}

// The top line is as high as the tallest of normal font, bold font and, if set, thumb. sizeHint,
// daumenFeld and paintEvent share this value, which keeps the drawn thumb and its tooltip area in
// line with the layout.
int GasZeile::obenHoehe() const {
    const int text = std::max(fontMetrics().height(), QFontMetrics(fett_von(this)).height());
    return hat_daumen_ ? std::max(text, daumenSeite()) : text;
}

QRect GasZeile::daumenFeld() const {
    if (!hat_daumen_) return {};
    const int seite = daumenSeite();
    return {width() - kRand - seite, kOben + (obenHoehe() - seite) / 2, seite, seite};
}

QSize GasZeile::sizeHint() const {
    if (groesse_.isValid()) return groesse_;
    const QFontMetrics m = fontMetrics();
    const QFontMetricsF mf(font());
    int oben =
        breite(mf, zeitraum_) + 2 * kAbstand + breite(QFontMetricsF(fett_von(this)), betrag_);
    // With texts of 80 and 50 the line needs 80 + 24 + 50 = 154, and a thumb of 16 makes it 154 +
    // 12 + 16 = 182.
    if (hat_daumen_) oben += kAbstand + daumenSeite();
    const int text = std::max({oben, breite(mf, detail_), breite(mf, tarif_)});
    const int hoehe = kOben + obenHoehe() + 2 * (kZeilenabstand + m.height()) + kOben;
    groesse_ = QSize(2 * kRand + text, hoehe);
    return groesse_;
}

QSize GasZeile::minimumSizeHint() const {
    return sizeHint();
}

void GasZeile::changeEvent(QEvent* ereignis) {
    // The size is dropped before the base class runs, because QWidget answers these events with
    // updateGeometry and the next sizeHint must measure afresh.
    if (aendert_masse(ereignis)) groesse_ = QSize();
    QWidget::changeEvent(ereignis);
}

bool GasZeile::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::ToolTip && hat_daumen_) {
        const auto* hilfe = static_cast<QHelpEvent*>(ereignis);
        const QRect feld = daumenFeld();
        if (feld.contains(hilfe->pos())) {
            QToolTip::showText(hilfe->globalPos(), daumen_tipp_, this, feld);
            return true;
        }
    }
    return QWidget::event(ereignis); // the row's own tooltip, when it has one
}

void GasZeile::mousePressEvent(QMouseEvent* ereignis) {
    // Without a handler, or for another button, the press goes on to QWidget, which ignores it so
    // that the parent can receive it.
    if (ereignis->button() == Qt::LeftButton && klick) {
        klick(idx);
        return;
    }
    QWidget::mousePressEvent(ereignis);
}

void GasZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (gewaehlt_) {
        p.setRenderHint(QPainter::Antialiasing);
        QColor farbe = palette().color(QPalette::Highlight);
        farbe.setAlphaF(0.28f);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    const QFontMetrics m = fontMetrics();
    const QFont fett = fett_von(this);
    const int hoch = obenHoehe();
    int rechts = width() - kRand;
    if (hat_daumen_) {
        const QRect feld = daumenFeld();
        daumen_.malen(p, QRectF(feld));
        rechts = feld.left() - kAbstand;
    }
    const int betrag_breite = QFontMetrics(fett).horizontalAdvance(betrag_);
    // An amount wider than the row starts at the left inset, so its rectangle doesn't reach out of
    // the row on that side.
    const int betrag_links = std::max(kRand, rechts - betrag_breite);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(fett);
    p.drawText(QRect(betrag_links, kOben, rechts - betrag_links, hoch),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, betrag_);
    p.setFont(font());
    // Long text is clipped, like a label that does not wrap.
    p.drawText(QRect(kRand, kOben, std::max(0, betrag_links - 2 * kAbstand - kRand), hoch),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, zeitraum_);
    p.setPen(sekundaer_farbe(this));
    const int spalte = width() - 2 * kRand;
    int y = kOben + hoch + kZeilenabstand;
    // Both lower lines are as high as the normal font and step by that height plus 1, matching the
    // two lines counted in sizeHint.
    for (const QString* t : {&detail_, &tarif_}) {
        p.drawText(QRect(kRand, y, spalte, m.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *t);
        y += m.height() + kZeilenabstand;
    }
}

GasJahrKopf::GasJahrKopf(int jahr, QString kurz, QWidget* eltern)
    : QWidget(eltern), jahr_(jahr), kurz_(std::move(kurz)) {
    // The bottom margin is 0, and the margins are not part of the strip: contentsRect leaves them
    // out, for painting and for the click test alike.
    setContentsMargins(kKopfSeite, kKopfOben, kKopfSeite, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GasJahrKopf::setOffen(bool an) {
    // The state changes just the triangle's direction and not the size, so a repaint suffices.
    // klick is not called here: showing or hiding the year's rows is left to the owner.
    if (offen_ == an) return;
    offen_ = an;
    update();
}

QSize GasJahrKopf::sizeHint() const {
    if (groesse_.isValid()) return groesse_;
    const QFontMetrics fett(fett_von(this));
    const int hoehe = std::max({kDreieck, fett.height(), fontMetrics().height()});
    const int inhalt = kDreieck + kKopfAbstand + breite(QFontMetricsF(fett_von(this)), jahrText()) +
                       2 * kKopfAbstand + breite(QFontMetricsF(font()), kurz_);
    groesse_ = QSize(2 * kKopfSeite + inhalt, kKopfOben + 2 * kStreifen + hoehe);
    return groesse_;
}

QSize GasJahrKopf::minimumSizeHint() const {
    return sizeHint();
}

void GasJahrKopf::changeEvent(QEvent* ereignis) {
    if (aendert_masse(ereignis)) groesse_ = QSize();
    QWidget::changeEvent(ereignis);
}

void GasJahrKopf::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() == Qt::LeftButton && klick &&
        contentsRect().contains(ereignis->position().toPoint())) {
        klick();
        return;
    }
    QWidget::mousePressEvent(ereignis);
}

void GasJahrKopf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect streifen = contentsRect().adjusted(0, kStreifen, 0, -kStreifen);
    QStyleOption option;
    option.initFrom(this);
    // The box is 13 high and begins 6 above the strip's centre row, which leaves 6 rows on each
    // side of it.
    option.rect = QRect(streifen.left(), streifen.center().y() - kDreieck / 2, kDreieck, kDreieck);
    style()->drawPrimitive(offen_ ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight,
                           &option, &p, this);

    const QFont fett = fett_von(this);
    const int x = streifen.left() + kDreieck + kKopfAbstand;
    const int jahr_breite = QFontMetrics(fett).horizontalAdvance(jahrText());
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(fett);
    p.drawText(QRect(x, streifen.top(), jahr_breite, streifen.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, jahrText());
    p.setFont(font());
    p.setPen(sekundaer_farbe(this));
    // The summary gets what the year leaves free. QRect::right is left + width - 1, hence the + 1
    // below; max keeps the width from going negative in a narrow header.
    const int links = x + jahr_breite + 2 * kKopfAbstand;
    p.drawText(
        QRect(links, streifen.top(), std::max(0, streifen.right() + 1 - links), streifen.height()),
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, kurz_);
}
