// The small views of the saved-periods list: a row, a year header and the thumb mark.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// Thumb up (green) or down (red), drawn from three rounded rectangles in a 20 × 20 box
// scaled into a square.
struct GasDaumen {
    bool hoch = true;
    void malen(QPainter& p, const QRectF& feld) const;
};

// One saved period: the period, the gross amount and, when a payment is checked, the
// thumb on the top line; consumption and tariff below, in the secondary colour. The row
// paints its texts itself: with thousands of periods a label per line is too slow.
// A click reports idx; a selected row has a faint rounded highlight.
class GasZeile : public QWidget {
    Q_OBJECT

  public:
    GasZeile(QString zeitraum, QString betrag, QString detail, QString tarif,
             QWidget* eltern = nullptr);

    int idx = -1;
    std::function<void(int)> klick;

    // The thumb and its tooltip; without one the row shows none.
    void setDaumen(bool hoch, QString tipp);

    bool gewaehlt() const { return gewaehlt_; }
    void setGewaehlt(bool an);

    const QString& zeitraum() const { return zeitraum_; }
    const QString& betrag() const { return betrag_; }
    const QString& detail() const { return detail_; }
    const QString& tarif() const { return tarif_; }
    bool hatDaumen() const { return hat_daumen_; }
    bool daumenHoch() const { return daumen_.hoch; }
    const QString& daumenTipp() const { return daumen_tipp_; }
    QRect daumenFeld() const;
    int daumenSeite() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    int obenHoehe() const;

    QString zeitraum_, betrag_, detail_, tarif_;
    mutable QSize groesse_; // measuring text is costly and a layout asks often
    GasDaumen daumen_;
    QString daumen_tipp_;
    bool hat_daumen_ = false;
    bool gewaehlt_ = false;
};

// The header strip of a year section: the disclosure triangle, the year in bold and the
// summary on the right. A click anywhere on the strip toggles the section.
class GasJahrKopf : public QWidget {
    Q_OBJECT

  public:
    GasJahrKopf(int jahr, QString kurz, QWidget* eltern = nullptr);

    std::function<void()> klick;

    int jahr() const { return jahr_; }
    QString jahrText() const { return QString::number(jahr_); }
    const QString& kurz() const { return kurz_; }
    bool offen() const { return offen_; }
    void setOffen(bool an);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void changeEvent(QEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    int jahr_;
    QString kurz_;
    mutable QSize groesse_;
    bool offen_ = false;
};
