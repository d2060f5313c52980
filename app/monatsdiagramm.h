// The bar chart of one quantity per month: a year's bars with the year before as lighter bars.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cmath>
#include <functional>

class QPainter;

// One month of the chart. A month without a value has no bar; one that its periods cover only
// in part is hatched.
struct GasBalken {
    bool da = false;
    double wert = 0;
    bool teilweise = false; // fewer days covered than the month has
};

struct GasDiagrammDaten {
    QString jahr, vorjahr;          // the legend's names of both years
    std::array<QString, 12> monate; // short month names for the axis
    std::array<QString, 12> zeilen; // each month's values, shown while it is marked
    QString hinweis;                // shown while no month is marked
    QString teilweise;              // the legend's note on the hatching
    std::array<GasBalken, 12> werte, vorjahr_werte;
    // The scale's numbers; schritt is the distance between two lines of the scale.
    std::function<QString(double wert, double schritt)> achse;
};

// Paints itself from the palette, so light and dark both follow without a rebuild. The month
// under the mouse or chosen with the arrow keys is marked and its values shown above the bars.
class GasMonatsDiagramm : public QWidget {
    Q_OBJECT

  public:
    explicit GasMonatsDiagramm(QWidget* eltern = nullptr);

    void setDaten(GasDiagrammDaten daten);
    const GasDiagrammDaten& daten() const { return daten_; }

    // The month marked, [0, 11], or -1.
    int markiert() const { return markiert_; }
    void setMarkiert(int monat);
    // The line shown for the marked month.
    QString wertzeile() const;

    // Paints the whole chart into feld, as on screen; the export uses it for PNG and SVG.
    void malen(QPainter& p, const QRectF& feld, const QPalette& farben) const;

    // The month whose group lies under the point, or -1.
    int monatBei(const QPointF& punkt) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void markiertGeaendert(int monat);

  protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void leaveEvent(QEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

  private:
    // Where the parts lie inside a chart of the given area.
    struct Aufbau {
        QRectF kopf, flaeche, achse, legende;
        double gruppe = 0;          // width of one month's group
        double oben = 0, unten = 0; // the scale's ends
        double schritt = 0;
        int linien() const { return static_cast<int>(std::lround((oben - unten) / schritt)); }
        double linie(int k) const { return unten + k * schritt; }
    };
    Aufbau aufbauen(const QRectF& feld) const;
    void beschreibungSetzen();

    GasDiagrammDaten daten_;
    int markiert_ = -1;
    bool maus_ = false; // the mark follows the mouse rather than the keys
};
