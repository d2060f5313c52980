// The saved-periods list's view: its width from the widths measured once per item, the keys
// and clicks that open years and choose a period, and painting each item through the delegate.
#include "app/verlaufliste.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "app/verlaufdelegat.h"
#include "app/verlaufmodell.h"

GasVerlaufListe::GasVerlaufListe(QWidget* eltern) : QTreeView(eltern) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0); // the delegate draws the triangle inside a year's strip
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setUniformRowHeights(false); // a year's strip is lower than a period
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolled by items: by pixels, the tree would measure every open item anew after each
    // period added or removed; by items it measures only those it shows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumHeight(120);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    viewport()->setAutoFillBackground(false); // the card's background shows through
    delegat_ = new GasVerlaufDelegat(this);
    setItemDelegate(delegat_);
    const auto gewechselt = [this](const QModelIndex& jahr, bool offen) {
        if (setzt_ || modell_ == nullptr) return;
        emit umgeschaltet(modell_->jahr(jahr), offen);
        breitePruefen();
    };
    connect(this, &QTreeView::expanded, this,
            [gewechselt](const QModelIndex& i) { gewechselt(i, true); });
    connect(this, &QTreeView::collapsed, this,
            [gewechselt](const QModelIndex& i) { gewechselt(i, false); });
}

void GasVerlaufListe::setModel(QAbstractItemModel* modell) {
    if (modell_ != nullptr) disconnect(modell_, nullptr, this, nullptr);
    modell_ = qobject_cast<GasVerlaufModell*>(modell);
    QTreeView::setModel(modell);
    if (modell_ != nullptr) {
        connect(modell_, &QAbstractItemModel::rowsRemoved, this, [this] { breitePruefen(); });
        // Rows coming into an open item make the tree lay out every open item again, which
        // with thousands of periods costs more than the rest of the change. Closed for the
        // insertion and opened again, only the year that changed is laid out anew.
        connect(modell_, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex& eltern) {
                    if (!eltern.isValid() || !isExpanded(eltern)) return;
                    wieder_oeffnen_ = eltern;
                    oben_ = verticalScrollBar()->value();
                    jahrSetzen(eltern, false);
                });
    }
    breitePruefen();
}

void GasVerlaufListe::jahrSetzen(const QModelIndex& jahr, bool offen) {
    if (isExpanded(jahr) == offen) return;
    setzt_ = true;
    setExpanded(jahr, offen);
    setzt_ = false;
}

void GasVerlaufListe::umschalten(const QModelIndex& jahr, bool offen) {
    setExpanded(jahr, offen); // reported through expanded or collapsed
}

void GasVerlaufListe::setMindestBreite(int breite) {
    mindest_ = breite;
    breitePruefen();
}

void GasVerlaufListe::breitePruefen() {
    breite_ = -1;
    if (pruefung_geplant_) return;
    // Once the change is complete, however many steps it took: each check walks every
    // year.
    pruefung_geplant_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pruefung_geplant_ = false;
            if (breitesteZeile() != gemeldet_) updateGeometry();
        },
        Qt::QueuedConnection);
}

int GasVerlaufListe::breitesteZeile() const {
    if (breite_ >= 0) return breite_;
    int b = mindest_;
    if (modell_ != nullptr) {
        const QFont& f = font();
        modell_->breitenFuer(f);
        mit_daumen_ = modell_->mitPruefung();
        for (int r = 0; r < modell_->rowCount(); ++r) {
            const QModelIndex jahr = modell_->index(r, 0);
            int& kopf = modell_->jahrBreite(static_cast<std::size_t>(r));
            if (kopf < 0) kopf = delegat_->breite(f, jahr).ohne;
            b = std::max(b, kopf);
            if (!isExpanded(jahr)) continue;
            // Each period is measured once and each year's widest kept; the model keeps
            // both until they change.
            GasVerlaufModell::Breite& breiteste =
                modell_->zeilenBreite(static_cast<std::size_t>(r));
            if (breiteste.ohne < 0) {
                breiteste = {0, 0};
                const int n = modell_->rowCount(jahr);
                const auto anfang =
                    static_cast<std::size_t>(modell_->eintrag(modell_->index(0, 0, jahr)));
                for (int k = 0; k < n; ++k) {
                    GasVerlaufModell::Breite& z =
                        modell_->periodenBreite(anfang + static_cast<std::size_t>(k));
                    if (z.ohne < 0) z = delegat_->breite(f, modell_->index(k, 0, jahr));
                    breiteste.ohne = std::max(breiteste.ohne, z.ohne);
                    breiteste.mit = std::max(breiteste.mit, z.mit);
                }
            }
            b = std::max(b, mit_daumen_ ? breiteste.mit : breiteste.ohne);
        }
    }
    breite_ = b;
    return b;
}

QSize GasVerlaufListe::sizeHint() const {
    // The list never sets the card's height: it asks for its minimum and takes whatever
    // the left column leaves. It is as wide as its widest open item, and never narrower
    // than its minimum.
    const int rand = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    gemeldet_ = breitesteZeile();
    return {gemeldet_ + rand, minimumHeight()};
}

QSize GasVerlaufListe::minimumSizeHint() const {
    return sizeHint();
}

void GasVerlaufListe::changeEvent(QEvent* ereignis) {
    QTreeView::changeEvent(ereignis);
    if (ereignis->type() == QEvent::FontChange || ereignis->type() == QEvent::StyleChange)
        breitePruefen();
}

void GasVerlaufListe::reset() {
    QTreeView::reset();
    breitePruefen();
}

void GasVerlaufListe::rowsInserted(const QModelIndex& eltern, int erste, int letzte) {
    QTreeView::rowsInserted(eltern, erste, letzte);
    if (wieder_oeffnen_.isValid() && wieder_oeffnen_ == eltern) {
        wieder_oeffnen_ = QPersistentModelIndex();
        jahrSetzen(eltern, true);
        // While closed, the list may have been too short for where it was scrolled to: it
        // stays at the item it showed first, as after a full layout.
        verticalScrollBar()->setValue(oben_);
    }
    breitePruefen();
}

void GasVerlaufListe::dataChanged(const QModelIndex& oben, const QModelIndex& unten,
                                  const QList<int>& rollen) {
    const bool nur_pruefung =
        !rollen.isEmpty() && std::all_of(rollen.begin(), rollen.end(), [](int r) {
            return r == GasVerlaufModell::DaumenRolle || r == GasVerlaufModell::DaumenTippRolle ||
                   r == Qt::AccessibleTextRole;
        });
    if (nur_pruefung) {
        // The thumbs change no geometry: the rows keep room for them. The views' own
        // handlers would measure every item of the range and find its place one by one,
        // each a walk over the items above it. While thumbs stay shown, only they change;
        // when they come or go, the amounts beside them move.
        const bool mit = modell_ != nullptr && modell_->mitPruefung();
        if (mit != mit_daumen_) {
            mit_daumen_ = mit;
            breitePruefen();
            viewport()->update();
        } else {
            viewport()->update(delegat_->daumenSpalte(font(), viewport()->rect()));
        }
        if (QAccessible::isActive()) {
            QAccessibleTableModelChangeEvent ereignis(
                this, QAccessibleTableModelChangeEvent::DataChanged);
            ereignis.setFirstRow(oben.row());
            ereignis.setFirstColumn(oben.column());
            ereignis.setLastRow(unten.row());
            ereignis.setLastColumn(unten.column());
            QAccessible::updateAccessibility(&ereignis);
        }
        return;
    }
    QTreeView::dataChanged(oben, unten, rollen);
    breitePruefen(); // the model forgot the widths of what changed
}

bool GasVerlaufListe::kopfGeklickt(const QPoint& pos) {
    const QModelIndex i = indexAt(pos);
    if (modell_ == nullptr || !modell_->istJahr(i)) return false;
    // A click anywhere on the strip toggles, the triangle included.
    if (delegat_->kopfFeld(visualRect(i), i).contains(pos)) {
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        umschalten(i, !isExpanded(i));
    }
    return true;
}

void GasVerlaufListe::mousePressEvent(QMouseEvent* ereignis) {
    const QPoint pos = ereignis->position().toPoint();
    if (ereignis->button() == Qt::LeftButton && kopfGeklickt(pos)) return;
    // A period is chosen by a left press on its row; the margins beside it do nothing.
    const QModelIndex i = indexAt(pos);
    if (ereignis->button() != Qt::LeftButton || !i.isValid() ||
        !delegat_->zeilenFeld(visualRect(i), i).contains(pos))
        return;
    QTreeView::mousePressEvent(ereignis);
}

void GasVerlaufListe::mouseDoubleClickEvent(QMouseEvent* ereignis) {
    mousePressEvent(ereignis); // as with any widget: the second press of a double click
}

QItemSelectionModel::SelectionFlags
GasVerlaufListe::selectionCommand(const QModelIndex& index, const QEvent* ereignis) const {
    // Only a period can be chosen, by a left press or by a key; nothing takes the choice
    // back, and a year passed on the way keeps the period chosen before.
    if (!index.isValid() || modell_ == nullptr || modell_->istJahr(index))
        return QItemSelectionModel::NoUpdate;
    if (ereignis != nullptr) {
        switch (ereignis->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<const QMouseEvent*>(ereignis)->button() != Qt::LeftButton)
                return QItemSelectionModel::NoUpdate;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return QItemSelectionModel::NoUpdate;
        default:
            break;
        }
    }
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void GasVerlaufListe::keyPressEvent(QKeyEvent* ereignis) {
    const QModelIndex jetzt = currentIndex();
    const bool schlicht = (ereignis->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (modell_ != nullptr && jetzt.isValid() && schlicht) {
        const bool auf_jahr = modell_->istJahr(jetzt);
        const QModelIndex jahr = auf_jahr ? jetzt : jetzt.parent();
        switch (ereignis->key()) {
        case Qt::Key_Left:
        case Qt::Key_Minus:
            // On a period, Left goes up to its year; Minus closes the year from there.
            if (!auf_jahr) setCurrentIndex(jahr);
            if (auf_jahr || ereignis->key() == Qt::Key_Minus) umschalten(jahr, false);
            scrollTo(jahr);
            return;
        case Qt::Key_Right:
        case Qt::Key_Plus:
            if (auf_jahr && !isExpanded(jahr))
                umschalten(jahr, true);
            else if (auf_jahr && ereignis->key() == Qt::Key_Right)
                setCurrentIndex(modell_->index(0, 0, jahr)); // into the open year
            return;
        case Qt::Key_Delete:
            emit entfernenGewuenscht();
            return;
        default:
            break;
        }
    }
    QTreeView::keyPressEvent(ereignis);
}

void GasVerlaufListe::drawRow(QPainter* p, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The delegate paints the whole width: selection and focus are its own, not the style's
    // row panel.
    QStyleOptionViewItem o = option;
    o.rect = QRect(0, option.rect.y(), viewport()->width(), option.rect.height());
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (selectionModel() != nullptr && selectionModel()->isSelected(index))
        o.state |= QStyle::State_Selected;
    if (hasFocus() && index == currentIndex()) {
        o.state |= QStyle::State_HasFocus;
        if (window()->testAttribute(Qt::WA_KeyboardFocusChange))
            o.state |= QStyle::State_KeyboardFocusChange;
    }
    delegat_->paint(p, o, index);
}
