// Paints the saved-periods list: a year's strip with its disclosure triangle, the year in
// bold and its summary; a period's lines with the amount in bold and the payment thumb.
#pragma once

#include <QAbstractItemDelegate>
#include <QFont>
#include <QHash>

#include "app/verlaufmodell.h"

class QPainter;
class QTreeView;

// A thumb up or down in one colour, drawn from three rounded rectangles in a 20 × 20 box
// scaled into a square.
void daumen_malen(QPainter& p, const QRectF& feld, bool hoch, const QColor& farbe);

// The colours the list paints with, from a palette: the text on the card's background and
// on a selected row, and the thumbs, which turn lighter on a dark background.
struct VerlaufFarben {
    QColor text;
    QColor sekundaer;
    QColor auswahl; // drawn over the card's background
    QColor daumen_hoch;
    QColor daumen_runter;
};
VerlaufFarben verlauf_farben(const QPalette& palette);

class GasVerlaufDelegat : public QAbstractItemDelegate {
    Q_OBJECT

  public:
    explicit GasVerlaufDelegat(QTreeView* ansicht);

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The height only: the width is the list's concern (see breite), so that laying out
    // thousands of items measures no text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* ereignis, QAbstractItemView* ansicht,
                   const QStyleOptionViewItem& option, const QModelIndex& index) override;

    // Within an item's rectangle: the year's strip, where a click opens or closes it; the
    // period's row, which a click selects; the thumb's square.
    QRect kopfFeld(const QRect& item, const QModelIndex& index) const;
    QRect zeilenFeld(const QRect& item, const QModelIndex& index) const;
    QRect daumenFeld(const QFont& schrift, const QRect& item, const QModelIndex& index) const;
    // The column the thumbs of a list of this size take, top to bottom.
    QRect daumenSpalte(const QFont& schrift, const QRect& flaeche) const;
    // The width an item's texts ask for: a year's strip; a period's row without and with
    // its thumb (the same for a period no payment can check).
    GasVerlaufModell::Breite breite(const QFont& schrift, const QModelIndex& index) const;
    // The same for texts not in the model: a period that can be checked, a year's strip.
    GasVerlaufModell::Breite zeilenBreite(const QFont& schrift, const GasVerlaufModell::Texte& t,
                                          bool pruefbar) const;
    int kopfBreite(const QFont& schrift, const QString& jahr, const QString& kurz) const;
    // The width of one text in the font or its bold, rounded up as the items' widths are.
    int textBreite(const QFont& schrift, bool fett, const QString& text) const;
    // Whether texts that differ only in their digits share one measurement in the font or
    // its bold.
    bool ziffernGleich(const QFont& schrift, bool fett) const;

  private:
    // Measures of a font, kept while the font stays the same.
    struct Masse {
        QFont schrift, fett;
        int text = 0;  // line height of the font
        int oben = 0;  // a period's top line: the taller of both fonts and the thumb
        int seite = 0; // the thumb's side
        int kopf = 0;  // a year's strip without its padding
        // The widths of the texts measured in the font and in bold. Where every digit is as
        // wide as any other and no digit changes its neighbours' places, texts that differ
        // only in their digits are as wide as each other: those are kept under one key, so
        // thousands of dates and amounts are measured a few times.
        struct Breiten {
            bool ziffern_gleich = false;
            QHash<QString, int> text;
        };
        Breiten normal, bold;
    };
    const Masse& masse(const QFont& schrift) const;
    // The width of a text in the font last given to masse, or in its bold.
    int textBreite(bool fett, const QString& text) const;

    QTreeView* ansicht_;
    mutable Masse masse_;
    mutable bool masse_da_ = false;
};
