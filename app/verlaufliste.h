// The saved-periods list: a tree of years and their periods, as wide as its widest open
// row, opened and closed by click or key, a period chosen by click or key.
#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

class GasVerlaufDelegat;
class GasVerlaufModell;

class GasVerlaufListe : public QTreeView {
    Q_OBJECT

  public:
    explicit GasVerlaufListe(QWidget* eltern = nullptr);

    void setModel(QAbstractItemModel* modell) override;
    GasVerlaufModell* modell() const { return modell_; }
    GasVerlaufDelegat* delegat() const { return delegat_; }

    // Opens or closes a year without reporting it as the user's choice.
    void jahrSetzen(const QModelIndex& jahr, bool offen);
    // The list is at least this wide, whatever is open.
    void setMindestBreite(int breite);
    // Asks for a new size, once control returns to the event loop, when the widest open
    // item changed.
    void breitePruefen();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // The user opened or closed a year.
    void umgeschaltet(int jahr, bool offen);
    // The user asked to remove the chosen period.
    void entfernenGewuenscht();

  protected:
    void changeEvent(QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent* ereignis) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* ereignis) const override;
    void drawRow(QPainter* p, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void reset() override;
    void rowsInserted(const QModelIndex& eltern, int erste, int letzte) override;
    void dataChanged(const QModelIndex& oben, const QModelIndex& unten,
                     const QList<int>& rollen) override;

  private:
    // True when the press at pos fell on a year, which it toggles when on its strip.
    bool kopfGeklickt(const QPoint& pos);
    void umschalten(const QModelIndex& jahr, bool offen);
    int breitesteZeile() const;

    GasVerlaufModell* modell_ = nullptr;
    GasVerlaufDelegat* delegat_ = nullptr;
    mutable bool mit_daumen_ = false; // the width was measured with thumbs
    bool setzt_ = false;              // opening or closing years on the program's behalf
    mutable int breite_ = -1;         // the widest open item, -1 until measured
    mutable int gemeldet_ = -1;       // the width the layout was last given
    int mindest_ = 0;                 // never narrower
    bool pruefung_geplant_ = false;
    QPersistentModelIndex wieder_oeffnen_; // the year closed while rows come into it
    int oben_ = 0;                         // the first item shown before that
};
