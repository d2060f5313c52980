// Labels, cards and button actions shared by all cards.
#include "app/ansicht.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/gasapp.h"
#include "app/text.h"

GasKarte::GasKarte(QWidget* eltern) : QFrame(eltern) {}

void GasKarte::paintEvent(QPaintEvent*) {
    // A rounded frame of 14 % text colour around a tint of 3 %, both over the window's
    // background. Mixed here and painted as two opaque fills, the inner one inset by the
    // frame's width: a stroked outline costs the first frame several milliseconds.
    const QColor text = palette().color(QPalette::WindowText);
    const auto mischen = [&text](const QColor& unten, int prozent) {
        const auto kanal = [prozent](int a, int b) {
            return ((100 - prozent) * a + prozent * b + 50) / 100;
        };
        return QColor(kanal(unten.red(), text.red()), kanal(unten.green(), text.green()),
                      kanal(unten.blue(), text.blue()));
    };
    const QColor grund = mischen(palette().color(QPalette::Window), 3);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mischen(grund, 14));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setBrush(grund);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
}

void sekundaer(QWidget* w) {
    w->setForegroundRole(QPalette::PlaceholderText);
}

QFont schrift(int groesse) {
    QFont f = QApplication::font();
    if (groesse > 0) f.setPixelSize(groesse);
    return f;
}

QFont fett(int groesse) {
    QFont f = schrift(groesse);
    f.setBold(true);
    return f;
}

QLabel* label(const std::string& text) {
    return new GasText(q(text));
}

QLabel* klein(const std::string& text) {
    QLabel* l = label(text);
    sekundaer(l);
    return l;
}

namespace {

// A wrapping label that asks for the size its text needs when wrapped at its preferred
// width, the way a preferred maximum layout width works; nested layouts of a fixed-size
// window would otherwise squeeze a second line away.
class GasUmbruch : public QLabel {
  public:
    GasUmbruch(const QString& text, int breite) : QLabel(text), breite_(breite) {
        setWordWrap(true);
    }

    QSize sizeHint() const override {
        const QFontMetrics m(font());
        const int natuerlich = m.boundingRect(QRect(0, 0, 100000, 100000), 0, text()).width();
        const int w = std::max(1, std::min(breite_, natuerlich));
        return {w, heightForWidth(w)};
    }

    QSize minimumSizeHint() const override { return sizeHint(); }

  private:
    int breite_;
};

} // namespace

QLabel* umbruch(const std::string& text, int breite) {
    QLabel* l = breite > 0 ? new GasUmbruch(q(text), breite) : new QLabel(q(text));
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setWordWrap(true);
    sekundaer(l);
    return l;
}

void beschriften(QLabel* name, QWidget* feld) {
    const QString text = name->text();
    QString mit_mnemonik;
    QString ohne;
    for (const QChar c : text) {
        if (c == u'_') {
            mit_mnemonik += u'&';
            continue;
        }
        // With a buddy a label reads "&" as a mnemonic mark; a literal one is doubled.
        mit_mnemonik += c == u'&' ? QStringLiteral("&&") : QString(c);
        ohne += c;
    }
    name->setText(mit_mnemonik);
    name->setBuddy(feld);
    feld->setAccessibleName(ohne);
}

void beschreiben(QWidget* feld, const std::string& einheit, const std::string& bereich) {
    std::string text = einheit;
    if (!text.empty() && !bereich.empty()) text += "\n";
    feld->setAccessibleDescription(q(text + bereich));
}

GasKarte* karte(const std::string& titel, QWidget* inhalt) {
    auto* k = new GasKarte;
    auto* stapel = new QVBoxLayout(k);
    stapel->setContentsMargins(14, 12, 14, 12);
    stapel->setSpacing(8);
    QLabel* t = klein(titel);
    t->setFont(fett());
    stapel->addWidget(t, 0, Qt::AlignLeft);
    stapel->addWidget(inhalt);
    stapel->addStretch(1); // the card may be taller than its content
    return k;
}

QWidget* huelle(QLayout* layout) {
    auto* w = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}

void aktion(QAbstractButton* knopf, std::function<void()> rueckruf) {
    QObject::connect(knopf, &QAbstractButton::clicked, knopf, [r = std::move(rueckruf)] {
        if (r) r();
    });
}
