// The application's style: standard icons of rarely shown buttons, read when first needed.
#include "app/stil.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace {

// An icon that takes its images from a style only when they are first asked for.
class SpaetesSymbol : public QIconEngine {
  public:
    SpaetesSymbol(const QStyle* stil, QStyle::StandardPixmap symbol)
        : stil_(stil), symbol_(symbol) {}

    void paint(QPainter* p, const QRect& rechteck, QIcon::Mode modus,
               QIcon::State zustand) override {
        echt().paint(p, rechteck, Qt::AlignCenter, modus, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override {
        return echt().actualSize(groesse, modus, zustand);
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override {
        return echt().pixmap(groesse, modus, zustand);
    }
    QPixmap scaledPixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand,
                         qreal faktor) override {
        return echt().pixmap(groesse, faktor, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override {
        return echt().availableSizes(modus, zustand);
    }
    bool isNull() override { return echt().isNull(); }
    QString iconName() override { return echt().name(); }
    QIconEngine* clone() const override { return new SpaetesSymbol(*this); }

  private:
    const QIcon& echt() {
        if (!echt_) echt_ = stil_ != nullptr ? stil_->standardIcon(symbol_) : QIcon();
        return *echt_;
    }

    QPointer<const QStyle> stil_; // a style replaced before the icon is drawn leaves it empty
    QStyle::StandardPixmap symbol_;
    std::optional<QIcon> echt_;
};

} // namespace

QIcon GasStil::standardIcon(StandardPixmap symbol, const QStyleOption* option,
                            const QWidget* widget) const {
    switch (symbol) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
        // The arrow's direction follows the application's layout direction when it is drawn.
        return QIcon(new SpaetesSymbol(baseStyle(), symbol));
    default:
        return QProxyStyle::standardIcon(symbol, option, widget);
    }
}
