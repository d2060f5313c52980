// The red rounded border that marks an invalid input, drawn over the field.
#include "app/markierung.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr const char* kMarke = "gas.marke";

// The mark is drawn by a child laid over the field, so the field keeps its own look.
class GasMarke : public QWidget {
  public:
    explicit GasMarke(QWidget* feld) : QWidget(feld) {
        setObjectName(QString::fromLatin1(kMarke));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(feld->rect());
        feld->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (objekt == parent() && ereignis->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(192, 57, 43), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    }
};

} // namespace

void fehler_markieren(QWidget* ansicht, bool fehler) {
    auto* marke =
        ansicht->findChild<QWidget*>(QString::fromLatin1(kMarke), Qt::FindDirectChildrenOnly);
    if (marke == nullptr) {
        if (!fehler) return;
        marke = new GasMarke(ansicht);
    }
    marke->setVisible(fehler);
}

bool ist_markiert(const QWidget* ansicht) {
    const auto* marke =
        ansicht->findChild<QWidget*>(QString::fromLatin1(kMarke), Qt::FindDirectChildrenOnly);
    return marke != nullptr && !marke->isHidden();
}
