// A plain label on one line that measures its text once for both size hints. QLabel lays the
// text out three times to answer them, and every card is built of such labels, before the
// first frame and again for each result that changes while the user types.
#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>

class GasText : public QLabel {
  public:
    explicit GasText(const QString& text, QWidget* eltern = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    // Everything the size depends on.
    struct Schluessel {
        QString text;
        QFont schrift;
        int ausrichtung = 0;
        int rand = 0;
        int einzug = 0;
        bool mnemonik = false;
        QMargins innen;
        QSize minimum;
        bool operator==(const Schluessel&) const = default;
    };

    // Whether this label is one the measure below covers: plain text that does not wrap, no
    // frame.
    bool einfach() const;
    QSize messen() const;

    mutable std::optional<Schluessel> gemessen_; // what groesse_ was measured for
    mutable QSize groesse_;
};
