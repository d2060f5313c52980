#include "app/text.h"

#include <QFontMetrics>
#include <QStyle>

GasText::GasText(const QString& text, QWidget* eltern) : QLabel(text, eltern) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

bool GasText::einfach() const {
    // An empty label counts as one line of average characters until it first had a text.
    return !wordWrap() && textFormat() == Qt::PlainText && pixmap().isNull() && frameWidth() == 0 &&
           !text().isEmpty();
}

QSize GasText::messen() const {
    Schluessel jetzt;
    jetzt.text = text();
    jetzt.schrift = font();
    jetzt.ausrichtung = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
    jetzt.rand = margin();
    jetzt.einzug = indent();
    // A label with a buddy reads "&" as the mark of its mnemonic and does not show it.
    jetzt.mnemonik = buddy() != nullptr && jetzt.text.contains(u'&');
    jetzt.innen = contentsMargins();
    jetzt.minimum = minimumSize();
    if (gemessen_ == jetzt) return groesse_;

    // The measure QLabel takes for a text that does not wrap: the text's box, the margin on
    // each side, the indent on the sides the text is aligned to, the contents margins.
    int waagrecht = 2 * jetzt.rand;
    int senkrecht = waagrecht;
    if (jetzt.einzug > 0) {
        if (jetzt.ausrichtung & (Qt::AlignLeft | Qt::AlignRight)) waagrecht += jetzt.einzug;
        if (jetzt.ausrichtung & (Qt::AlignTop | Qt::AlignBottom)) senkrecht += jetzt.einzug;
    }
    int flaggen = jetzt.ausrichtung & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    if (jetzt.mnemonik) flaggen |= Qt::TextShowMnemonic;
    const int breite = 2000 - waagrecht - (jetzt.innen.left() + jetzt.innen.right());
    const QRect kasten =
        QFontMetrics(jetzt.schrift).boundingRect(0, 0, breite, 2000, flaggen, jetzt.text);
    groesse_ = QSize(kasten.width() + waagrecht + jetzt.innen.left() + jetzt.innen.right(),
                     kasten.height() + senkrecht + jetzt.innen.top() + jetzt.innen.bottom())
                   .expandedTo(jetzt.minimum);
    gemessen_ = std::move(jetzt);
    return groesse_;
}

QSize GasText::sizeHint() const {
    if (!einfach()) return QLabel::sizeHint();
    ensurePolished();
    return messen();
}

// Without wrapping the text cannot become narrower or lower than its one line.
QSize GasText::minimumSizeHint() const {
    if (!einfach()) return QLabel::minimumSizeHint();
    ensurePolished();
    return messen();
}
