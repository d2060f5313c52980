// Paints the billing year's months: used on the left of each pair, paid on the right.
#include "app/jahrbalken.h"

#include <QPainter>

#include <algorithm>
#include <string>

#include "core/kalender.h"
#include "i18n/i18n.h"

// Draws a pair of bars per month, cost left and payment right, on one shared scale. setBilanz
// stores the balance and requests a repaint; paintEvent works out scale, column width and labels
// afresh from it and the current widget size, so a resize needs no extra bookkeeping. An empty
// balance paints nothing.
GasJahrBalken::GasJahrBalken(QWidget* eltern) : QWidget(eltern) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QColor GasJahrBalken::farbeVerbraucht() {
    return {217, 115, 31};
}

QColor GasJahrBalken::farbeGezahlt() {
    return {52, 101, 164};
}

void GasJahrBalken::setBilanz(const Jahresbilanz& b) {
    b_ = b;
    update();
}

void GasJahrBalken::paintEvent(QPaintEvent*) {
    if (b_.monate.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const int schrift = fm.height() + 4;
    const QRectF flaeche(4, 4, width() - 8, height() - 8 - schrift);
    // Starting at 1 keeps the division in hoehe defined when all amounts are zero. With a highest
    // amount of 12000, a month of 6000 fills half the height.
    long long hoechst = 1;
    for (const Jahresmonat& m : b_.monate)
        hoechst = std::max({hoechst, m.verbraucht_ct, m.gezahlt_ct});
    const double breite = flaeche.width() / static_cast<double>(b_.monate.size());
    // A pair takes 64 % of its column and the rest separates the months: at 520 pixels wide, 12
    // months get about 42.7 each and a bar about 13.7. Columns narrower than 6.25 fall back to
    // bars of 2.
    const double balken = std::max(2.0, breite * 0.32);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(flaeche.bottomLeft(), flaeche.bottomRight());
    const I18n& i18n = I18n::instance();
    for (std::size_t k = 0; k < b_.monate.size(); ++k) {
        const Jahresmonat& m = b_.monate[k];
        const double x = flaeche.left() + breite * static_cast<double>(k) + breite / 2;
        const auto hoehe = [&](long long ct) {
            return flaeche.height() * static_cast<double>(ct) / static_cast<double>(hoechst);
        };
        p.setPen(Qt::NoPen);
        p.setBrush(farbeVerbraucht());
        p.drawRect(QRectF(x - balken, flaeche.bottom() - hoehe(m.verbraucht_ct), balken,
                          hoehe(m.verbraucht_ct)));
        p.setBrush(farbeGezahlt());
        p.drawRect(QRectF(x, flaeche.bottom() - hoehe(m.gezahlt_ct), balken, hoehe(m.gezahlt_ct)));
        int jahr = 0, monat = 0, tag = 0;
        gas::datum_aus(m.von, jahr, monat, tag);
        p.setPen(palette().color(QPalette::WindowText));
        const QString name =
            QString::fromStdString(i18n.tr(("month." + std::to_string(monat)).c_str()));
        p.drawText(QRectF(x - breite / 2, flaeche.bottom() + 2, breite, schrift),
                   Qt::AlignHCenter | Qt::AlignTop,
                   fm.elidedText(name, Qt::ElideRight, static_cast<int>(breite)));
    }
}
