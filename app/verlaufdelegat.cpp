// Painting, measures and tooltips of the saved-periods list's items.
#include "app/verlaufdelegat.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

// Insets and spacings of a period: 6 beside the rows, 8 inside left and right, 5 above and
// below, 1 between lines, 12 between the parts of the top line (the flexible gap counts one
// spacing each side), 2 above a year's first period.
constexpr int kSeite = 6;
constexpr int kRand = 8;
constexpr int kOben = 5;
constexpr int kZeilenabstand = 1;
constexpr int kAbstand = 12;
constexpr int kVorErster = 2;

// A year: 2 between years, 4 above the strip, 2 above and below its content, 6 between its
// parts, and the disclosure triangle's box.
constexpr int kZwischenJahren = 2;
constexpr int kKopfOben = 4;
constexpr int kStreifen = 2;
constexpr int kKopfAbstand = 6;
constexpr int kDreieck = 13;

// Tells the two levels of the model apart by the internal id: 0 marks a year, anything else a
// period. An invalid index also has id 0 and so is taken for a year.
bool ist_jahr(const QModelIndex& index) {
    return index.internalId() == 0;
}

int vor_kopf(const QModelIndex& index) {
    // The first year's strip starts 4 down, that of a later one 2 + 4 = 6.
    return (index.row() > 0 ? kZwischenJahren : 0) + kKopfOben;
}

int text_breite(const QFontMetricsF& m, const QString& text) {
    return static_cast<int>(std::ceil(m.horizontalAdvance(text)));
}

// The text with each of its digits a zero.
QString mit_nullen(QString text) {
    for (QChar& c : text)
        if (c >= u'1' && c <= u'9') c = u'0';
    return text;
}

// Whether the digits of a font all advance alike, also beside each other and beside the
// signs that numbers and dates are written with: then a text's width does not depend on
// which digits it holds.
bool ziffern_gleich(const QFontMetricsF& m) {
    // The comparison is exact, with no tolerance: a font whose digits differ by a fraction is
    // treated as uneven, and its texts are cached one by one.
    const qreal null = m.horizontalAdvance(u'0');
    for (char16_t z = u'1'; z <= u'9'; ++z)
        if (m.horizontalAdvance(QChar(z)) != null) return false;
    const QString probe = QStringLiteral("0123456789 9876543210 1.2,3 4/5-6:7'8\u00a09\u202f0 (1) "
                                         "7\u2013 4% 11 \u20ac 1\u00b3 a1b7c4d 1m");
    // Single advances alone would miss kerning and shaping, so a whole line of digits among signs
    // is measured twice, once as it is and once zeroed.
    return m.horizontalAdvance(probe) == m.horizontalAdvance(mit_nullen(probe));
}

// Relative luminance of a colour in sRGB, for the contrast of the thumbs.
double leuchtdichte(const QColor& c) {
    const auto kanal = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

} // namespace

void daumen_malen(QPainter& p, const QRectF& feld, bool hoch, const QColor& farbe) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is 20 units square: a field 30 wide and 20 high gives s = 1 and an offset of (30
    // - 20) / 2 = 5 on the left.
    const double s = std::min(feld.width(), feld.height()) / 20;
    p.translate(feld.x() + (feld.width() - 20 * s) / 2, feld.y() + (feld.height() - 20 * s) / 2);
    p.scale(s, s);
    if (!hoch) {
        // Thumb down is the same drawing mirrored top to bottom.
        p.translate(0, 20);
        p.scale(1, -1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawRoundedRect(QRectF(1.5, 9, 3.5, 9.5), 1, 1);     // cuff
    p.drawRoundedRect(QRectF(6, 8.5, 11.5, 10), 2.2, 2.2); // fist
    p.drawRoundedRect(QRectF(7.5, 1.5, 4.2, 9), 2.1, 2.1); // thumb
    p.restore();
}

// Derived from the palette on each call and not kept, so a switch between light and dark takes
// effect with the next painting.
VerlaufFarben verlauf_farben(const QPalette& palette) {
    VerlaufFarben f;
    f.text = palette.color(QPalette::WindowText);
    f.sekundaer = palette.color(QPalette::PlaceholderText);
    f.auswahl = palette.color(QPalette::Highlight);
    f.auswahl.setAlphaF(0.28f);
    // The thumbs' green and red are dark: on a dark window they take lighter shades.
    const bool dunkel = leuchtdichte(palette.color(QPalette::Window)) < 0.18;
    // White has a luminance of 1 and takes the dark pair; a grey of 32 comes to about 0.014, below
    // 0.18, and takes the light one.
    f.daumen_hoch = dunkel ? QColor(92, 190, 108) : QColor(46, 139, 62);
    f.daumen_runter = dunkel ? QColor(236, 104, 88) : QColor(192, 57, 43);
    return f;
}

GasVerlaufDelegat::GasVerlaufDelegat(QTreeView* ansicht)
    : QAbstractItemDelegate(ansicht), ansicht_(ansicht) {}

// Holds the measures of one font at a time. A call with another font replaces masse_, and with it
// both width caches, so a reference obtained earlier then shows the new font's values.
const GasVerlaufDelegat::Masse& GasVerlaufDelegat::masse(const QFont& schrift) const {
    if (masse_da_ && masse_.schrift == schrift) return masse_;
    Masse m;
    m.schrift = schrift;
    m.fett = schrift;
    m.fett.setBold(true);
    const QFontMetrics normal(m.schrift);
    const QFontMetrics fett(m.fett);
    const QFontMetricsF fett_f(m.fett);
    m.text = normal.height();
    // The thumb is at least 14, else as high as the amount's font from ascender to descender.
    m.seite = std::max(14, static_cast<int>(std::ceil(fett_f.ascent() + fett_f.descent())));
    // Every period keeps room for a thumb, so a payment typed never changes a row's height.
    m.oben = std::max({m.text, fett.height(), m.seite});
    m.kopf = std::max({kDreieck, fett.height(), m.text});
    m.normal.ziffern_gleich = ziffern_gleich(QFontMetricsF(m.schrift));
    m.bold.ziffern_gleich = ziffern_gleich(fett_f);
    masse_ = std::move(m);
    masse_da_ = true;
    return masse_;
}

int GasVerlaufDelegat::textBreite(const QFont& schrift, bool fett, const QString& text) const {
    // The overload without a font reads masse_ as it stands, so the measures have to be brought up
    // to date first.
    masse(schrift);
    return textBreite(fett, text);
}

bool GasVerlaufDelegat::ziffernGleich(const QFont& schrift, bool fett) const {
    const Masse& m = masse(schrift);
    return fett ? m.bold.ziffern_gleich : m.normal.ziffern_gleich;
}

int GasVerlaufDelegat::textBreite(bool fett, const QString& text) const {
    Masse::Breiten& b = fett ? masse_.bold : masse_.normal;
    // With even digits "12.5" and "48.3" both have the key "00.0", and the second is answered with
    // the first one's width. Otherwise the text itself is the key.
    const QString schluessel = b.ziffern_gleich ? mit_nullen(text) : text;
    const auto da = b.text.constFind(schluessel);
    if (da != b.text.cend()) return *da;
    const int breite = text_breite(QFontMetricsF(fett ? masse_.fett : masse_.schrift), text);
    // In a font that keeps every text apart, the list's own widths per item suffice.
    if (b.text.size() >= 4096) b.text.clear();
    b.text.insert(schluessel, breite);
    return breite;
}

// Gives heights, with 0 as width; breite computes the widths. The space before a strip or a first
// period belongs to the item's height, and kopfFeld and zeilenFeld cut the same amounts off again,
// so the two sides must change together.
QSize GasVerlaufDelegat::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const Masse& m = masse(option.font);
    if (ist_jahr(index)) return {0, vor_kopf(index) + 2 * kStreifen + m.kopf};
    const int vor = index.row() == 0 ? kVorErster : 0;
    // With line heights of 16 a period takes 5 + 16 + 2 * (1 + 16) + 5 = 60, and the first of a
    // year 62.
    return {0, vor + kOben + m.oben + 2 * (kZeilenabstand + m.text) + kOben};
}

QRect GasVerlaufDelegat::kopfFeld(const QRect& item, const QModelIndex& index) const {
    return item.adjusted(kSeite, vor_kopf(index), -kSeite, 0);
}

QRect GasVerlaufDelegat::zeilenFeld(const QRect& item, const QModelIndex& index) const {
    return item.adjusted(kSeite, index.row() == 0 ? kVorErster : 0, -kSeite, 0);
}

QRect GasVerlaufDelegat::daumenFeld(const QFont& schrift, const QRect& item,
                                    const QModelIndex& index) const {
    // A year, or a period whose mark is 0, has an empty field, in which no mouse position lies.
    if (ist_jahr(index) || index.data(GasVerlaufModell::DaumenRolle).toInt() == 0) return {};
    const Masse& m = masse(schrift);
    const QRect zeile = zeilenFeld(item, index);
    return {zeile.right() + 1 - kRand - m.seite, zeile.top() + kOben + (m.oben - m.seite) / 2,
            m.seite, m.seite};
}

QRect GasVerlaufDelegat::daumenSpalte(const QFont& schrift, const QRect& flaeche) const {
    const int seite = masse(schrift).seite;
    // Same horizontal place as daumenFeld, for an area as wide as the items: with a right edge of
    // 300 and a side of 16, 300 - 6 - 8 - 16 = 270. It covers the area's full height, whether or
    // not rows there have a thumb.
    return {flaeche.right() + 1 - kSeite - kRand - seite, flaeche.top(), seite, flaeche.height()};
}

GasVerlaufModell::Breite GasVerlaufDelegat::breite(const QFont& schrift,
                                                   const QModelIndex& index) const {
    if (ist_jahr(index)) {
        const int b = kopfBreite(schrift, index.data().toString(),
                                 index.data(GasVerlaufModell::KurzRolle).toString());
        // A year has no thumb, so the widths without and with one are equal.
        return {b, b};
    }
    return zeilenBreite(schrift,
                        {index.data().toString(),
                         index.data(GasVerlaufModell::BetragRolle).toString(),
                         index.data(GasVerlaufModell::DetailRolle).toString(),
                         index.data(GasVerlaufModell::TarifRolle).toString()},
                        index.data(GasVerlaufModell::PruefbarRolle).toBool());
}

GasVerlaufModell::Breite GasVerlaufDelegat::zeilenBreite(const QFont& schrift,
                                                         const GasVerlaufModell::Texte& t,
                                                         bool pruefbar) const {
    const Masse& m = masse(schrift);
    const int oben = textBreite(false, t.zeitraum) + 2 * kAbstand + textBreite(true, t.betrag);
    const int unten = std::max(textBreite(false, t.detail), textBreite(false, t.tarif));
    const int rand = 2 * kSeite + 2 * kRand;
    // The first width leaves the thumb out, the second has room for it if the period can be
    // checked. With a top line of 154, lower lines of at most 160 and a side of 16, they are 28 +
    // 160 = 188 and 28 + 182 = 210.
    return {rand + std::max(oben, unten),
            rand + std::max(pruefbar ? oben + kAbstand + m.seite : oben, unten)};
}

int GasVerlaufDelegat::kopfBreite(const QFont& schrift, const QString& jahr,
                                  const QString& kurz) const {
    masse(schrift);
    // The parts add up as paint lays them out: a year of 32 and a summary of 100 give 13 + 6 + 32
    // + 12 + 100 = 163, and 12 for the sides makes 175.
    const int inhalt = kDreieck + kKopfAbstand + textBreite(true, jahr) + 2 * kKopfAbstand +
                       textBreite(false, kurz);
    return 2 * kSeite + inhalt;
}

void GasVerlaufDelegat::paint(QPainter* p, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // daumenFeld below asks for the same option.font, so this reference keeps its values for the
    // whole call.
    const Masse& m = masse(option.font);
    const VerlaufFarben farben = verlauf_farben(option.palette);
    const QWidget* w = option.widget;
    p->save();
    if (ist_jahr(index)) {
        const QRect feld = kopfFeld(option.rect, index);
        const QRect streifen = feld.adjusted(0, kStreifen, 0, -kStreifen);
        QStyleOption dreieck;
        dreieck.initFrom(w);
        dreieck.rect =
            QRect(streifen.left(), streifen.center().y() - kDreieck / 2, kDreieck, kDreieck);
        const bool offen = ansicht_->isExpanded(index);
        w->style()->drawPrimitive(
            offen ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &dreieck, p, w);

        const QString jahr = index.data().toString();
        const int x = streifen.left() + kDreieck + kKopfAbstand;
        const int jahr_breite = QFontMetrics(m.fett).horizontalAdvance(jahr);
        p->setPen(farben.text);
        p->setFont(m.fett);
        p->drawText(QRect(x, streifen.top(), jahr_breite, streifen.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, jahr);
        p->setFont(m.schrift);
        p->setPen(farben.sekundaer);
        // 12 stay free after the year, then the summary runs to the strip's right end; right() is
        // one less than that edge, hence the + 1, and max avoids a negative width.
        const int links = x + jahr_breite + 2 * kKopfAbstand;
        p->drawText(QRect(links, streifen.top(), std::max(0, streifen.right() + 1 - links),
                          streifen.height()),
                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(GasVerlaufModell::KurzRolle).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect fokus;
            fokus.initFrom(w);
            fokus.state = option.state;
            fokus.rect = feld;
            w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fokus, p, w);
        }
        // This branch returns early, so it needs a restore of its own to match the save above.
        p->restore();
        return;
    }

    const QRect zeile = zeilenFeld(option.rect, index);
    if (option.state & QStyle::State_Selected) {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(farben.auswahl);
        p->drawRoundedRect(QRectF(zeile), 5, 5);
    }
    int rechts = zeile.right() + 1 - kRand;
    // The sign decides: above 0 the thumb points up, below 0 down, and 0 draws none and leaves its
    // room to the amount.
    const int daumen = index.data(GasVerlaufModell::DaumenRolle).toInt();
    if (daumen != 0) {
        const QRect feld = daumenFeld(option.font, option.rect, index);
        daumen_malen(*p, QRectF(feld), daumen > 0,
                     daumen > 0 ? farben.daumen_hoch : farben.daumen_runter);
        rechts = feld.left() - kAbstand;
    }
    const QString betrag = index.data(GasVerlaufModell::BetragRolle).toString();
    const int oben = zeile.top() + kOben;
    const int links = zeile.left() + kRand;
    const int betrag_breite = QFontMetrics(m.fett).horizontalAdvance(betrag);
    const int betrag_links = std::max(links, rechts - betrag_breite);
    p->setPen(farben.text);
    p->setFont(m.fett);
    p->drawText(QRect(betrag_links, oben, rechts - betrag_links, m.oben),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, betrag);
    p->setFont(m.schrift);
    // Long text is clipped, like a label that does not wrap.
    p->drawText(QRect(links, oben, std::max(0, betrag_links - 2 * kAbstand - links), m.oben),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
    p->setPen(farben.sekundaer);
    const int spalte = zeile.width() - 2 * kRand;
    int y = oben + m.oben + kZeilenabstand;
    for (const int rolle : {GasVerlaufModell::DetailRolle, GasVerlaufModell::TarifRolle}) {
        p->drawText(QRect(links, y, spalte, m.text),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(rolle).toString());
        y += m.text + kZeilenabstand;
    }
    // The focus frame comes last, over highlight and texts, and surrounds the row without the
    // space above a year's first period.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect fokus;
        fokus.initFrom(w);
        fokus.state = option.state;
        fokus.rect = zeile;
        w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fokus, p, w);
    }
    p->restore();
}

bool GasVerlaufDelegat::helpEvent(QHelpEvent* ereignis, QAbstractItemView* ansicht,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // On a year or an unmarked period the field is empty, so the base class answers with the
    // item's own tooltip.
    if (ereignis->type() == QEvent::ToolTip && index.isValid()) {
        // The thumb has a tooltip of its own; elsewhere a period shows its tariff.
        const QRect feld = daumenFeld(option.font, option.rect, index);
        if (feld.contains(ereignis->pos())) {
            // Passing the field lets Qt hide the tip as soon as the mouse leaves the thumb.
            QToolTip::showText(ereignis->globalPos(),
                               index.data(GasVerlaufModell::DaumenTippRolle).toString(),
                               ansicht->viewport(), feld);
            return true;
        }
    }
    return QAbstractItemDelegate::helpEvent(ereignis, ansicht, option, index);
}
