// The billing year's line in the saved-periods card: a few runs of bold, coloured and italic text
// wrapped to the card's width, laid out once per text and width. A rich-text label would build and
// lay out a whole text document for it, before the first frame and after every edit.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QTextLayout>

#include <vector>

class GasJahrZeile : public QLabel {
  public:
    struct Teil {
        QString text;
        bool fett = false;
        bool kursiv = false;
        QColor farbe;            // invalid: the line's own text colour
        bool neue_zeile = false; // begins a line of its own
    };

    explicit GasJahrZeile(QWidget* eltern = nullptr);

    // The runs in order. The label's text becomes their plain text, lines apart by "\n", as a
    // screen reader and the clipboard would want it.
    void setzen(std::vector<Teil> teile);
    const std::vector<Teil>& teile() const { return teile_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height of the runs themselves at that width: the label's own would lay out its plain
    // text a second time, without the bold runs that may wrap sooner.
    int heightForWidth(int breite) const override;

  protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

  private:
    // The runs laid out for a width, kept until the width, the runs or the font change.
    const QTextLayout& gesetzt(int breite) const;

    std::vector<Teil> teile_;
    mutable QTextLayout satz_;
    mutable int satz_breite_ = -1;
    mutable int satz_hoehe_ = 0;
};
