// The saved-periods list as a test sees it: periods to save, the years and rows the list
// shows, and clicks where a user would click.
#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScrollBar>

#include <vector>

#include "app/verlaufdelegat.h"
#include "app/verlaufliste.h"
#include "app/verlaufmodell.h"
#include "fenster_hilfen.h"

namespace verlauf_test {

inline int tag(int jahr, int monat, int t) {
    return gas::tag_aus(jahr, monat, t);
}

inline gas::Tarif brutto_tarif() {
    gas::Tarif t;
    t.arbeitspreis_ct = 13.9;
    t.grundpreis_jahr = 8.78;
    t.ust_prozent = 19;
    t.brennwert = 11.55;
    t.zustandszahl = 0.9622;
    t.preise_brutto = true;
    t.grundpreis_monat = true;
    return t;
}

inline Eintrag periode(int von, int bis, double brutto = 100) {
    Eintrag e;
    e.von = von;
    e.bis = bis;
    e.stand_von = 1000;
    e.stand_bis = 1100.5;
    e.kwh = 1100;
    e.netto = brutto / 1.19;
    e.brutto = brutto;
    e.tarif = brutto_tarif();
    e.anbieter = "Stadtwerk";
    e.tarifname = "Grund";
    return e;
}

// The history as a later launch finds it in the file: sorted, shown, the baseline of undo.
inline void verlauf_setzen(TestFenster& f, std::vector<Eintrag> liste) {
    f.neu_starten([&liste](Daten& d) { d._verlauf = Verlauf(std::move(liste)); });
}

inline GasVerlaufListe& liste(const GasApp& a) {
    return *a._lvVerlauf;
}

// The year headers, newest first.
inline std::vector<QModelIndex> koepfe(const GasApp& a) {
    std::vector<QModelIndex> k;
    for (int r = 0; r < a._mVerlauf->rowCount(); ++r) k.push_back(a._mVerlauf->index(r, 0));
    return k;
}

inline bool offen(const GasApp& a, const QModelIndex& jahr) {
    return liste(a).isExpanded(jahr);
}

inline QModelIndex kopf_von(const GasApp& a, int jahr) {
    return a._mVerlauf->jahrIndex(jahr);
}

// The rows of the open years, top to bottom: what a user can scroll to.
inline std::vector<QModelIndex> sichtbar(const GasApp& a) {
    std::vector<QModelIndex> z;
    for (const QModelIndex& j : koepfe(a))
        if (offen(a, j))
            for (int r = 0; r < a._mVerlauf->rowCount(j); ++r)
                z.push_back(a._mVerlauf->index(r, 0, j));
    return z;
}

// What the tree has laid out, top to bottom: headers and the rows of open years.
inline std::vector<QModelIndex> gezeigt(const GasApp& a) {
    std::vector<QModelIndex> z;
    for (QModelIndex i = a._mVerlauf->index(0, 0); i.isValid(); i = liste(a).indexBelow(i))
        z.push_back(i);
    return z;
}

inline int idx(const GasApp& a, const QModelIndex& zeile) {
    return a._mVerlauf->eintrag(zeile);
}

inline QString text(const QModelIndex& i, int rolle = Qt::DisplayRole) {
    return i.data(rolle).toString();
}

inline bool gewaehlt(const GasApp& a, const QModelIndex& zeile) {
    return liste(a).selectionModel()->isSelected(zeile);
}

// Where an item is in the list's viewport, scrolled into view first.
inline QRect rechteck(const GasApp& a, const QModelIndex& i) {
    liste(a).scrollTo(i);
    return liste(a).visualRect(i);
}

inline QRect daumen_feld(const GasApp& a, const QModelIndex& zeile) {
    return liste(a).delegat()->daumenFeld(liste(a).font(), rechteck(a, zeile), zeile);
}

// A left click into a period's row, near its top-left corner.
inline void klick(const GasApp& a, const QModelIndex& zeile) {
    const QRect feld = liste(a).delegat()->zeilenFeld(rechteck(a, zeile), zeile);
    QTest::mouseClick(liste(a).viewport(), Qt::LeftButton, {}, feld.topLeft() + QPoint(3, 3));
}

inline void klick(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
}

// A year header toggles wherever its strip is clicked, the triangle included.
inline void klick_kopf(const GasApp& a, const QModelIndex& jahr, bool aufs_dreieck = false) {
    const QRect streifen = liste(a).delegat()->kopfFeld(rechteck(a, jahr), jahr);
    const QPoint wo =
        aufs_dreieck ? QPoint(streifen.left() + 4, streifen.center().y()) : streifen.center();
    QTest::mouseClick(liste(a).viewport(), Qt::LeftButton, {}, wo);
}

// Readings and dates that the costs card turns into a period that may be saved.
inline void periode_tippen(TestFenster& f, int von, int bis, const char* alt, const char* neu) {
    f.datum(Seite::alt, von);
    f.datum(Seite::neu, bis);
    f.tippe(f.app._eAltStand, QString::fromLatin1(alt));
    f.tippe(f.app._eNeuStand, QString::fromLatin1(neu));
    ASSERT_TRUE(f.app._bHinzu->isEnabled());
}

} // namespace verlauf_test
