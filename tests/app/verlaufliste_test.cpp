// The saved-periods list as model and view: changes arrive as the model's own signals, keys
// walk and open it, a screen reader hears what the eye sees, both palettes paint legibly.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "i18n/i18n_data.h"
#include "verlauf_hilfen.h"
#include "warten.h"

namespace {

using namespace verlauf_test;

// Collects what the model tester reports while a test runs, so a model that breaks the item
// model rules fails the test instead of printing a warning.
struct Meldungen {
    static inline std::vector<std::string>* liste = nullptr;
    std::vector<std::string> gesammelt;
    QtMessageHandler vorher;

    Meldungen() : vorher(qInstallMessageHandler(&sammeln)) { liste = &gesammelt; }
    ~Meldungen() {
        qInstallMessageHandler(vorher);
        liste = nullptr;
    }
    static void sammeln(QtMsgType, const QMessageLogContext& wo, const QString& text) {
        if (liste != nullptr && wo.category != nullptr &&
            std::string(wo.category) == "qt.modeltest")
            liste->push_back(text.toStdString());
    }
};

// Every signal of the model during one step, by kind.
struct Signale {
    QSignalSpy eingefuegt, entfernt, geaendert, zurueckgesetzt, umgebaut;
    explicit Signale(GasVerlaufModell* m)
        : eingefuegt(m, &QAbstractItemModel::rowsInserted),
          entfernt(m, &QAbstractItemModel::rowsRemoved),
          geaendert(m, &QAbstractItemModel::dataChanged),
          zurueckgesetzt(m, &QAbstractItemModel::modelReset),
          umgebaut(m, &QAbstractItemModel::layoutChanged) {}
};

std::vector<Eintrag> drei_perioden() {
    return {periode(tag(2024, 2, 1), tag(2024, 3, 1), 80),
            periode(tag(2024, 1, 1), tag(2024, 2, 1)),
            periode(tag(2023, 1, 1), tag(2023, 2, 1), 120)};
}

void alle_jahre_oeffnen(GasApp& a) {
    for (const QModelIndex& j : koepfe(a))
        if (!offen(a, j)) klick_kopf(a, j);
}

// Removes the selected period through the question, answered with Return.
void entfernen_bestaetigt(GasApp& a) {
    const std::size_t vorher = a.daten()._verlauf.size();
    a._bEntfernen->click();
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QMessageBox* b : a._win->findChildren<QMessageBox*>())
                if (b->isVisible()) box = b;
            return box != nullptr;
        },
        5000));
    QTest::keyClick(box, Qt::Key_Return);
    WARTE_BIS(a.daten()._verlauf.size() == vorher - 1);
}

TEST(VerlaufModell, EveryChangeArrivesAsTheModelsOwnSignals) {
    enum Erwartet { einfuegen, entfernen, aendern, zuruecksetzen };
    struct Fall {
        const char* name;
        std::function<void(TestFenster&)> tun;
        Erwartet signal;
        int jahr;        // the parent of inserted or removed rows, 0 the top level
        int zeile;       // the row inserted or removed
        bool nur_daumen; // dataChanged carries only the check's roles
    } faelle[] = {
        {"a new period in an open year",
         [](TestFenster& f) {
             periode_tippen(f, tag(2024, 3, 1), tag(2024, 3, 10), "1000", "1010");
             klick(f.app._bHinzu);
         },
         einfuegen, 2024, 0, false},
        {"a new period in a year of its own",
         [](TestFenster& f) {
             periode_tippen(f, tag(2022, 1, 1), tag(2022, 2, 1), "900", "1000");
             klick(f.app._bHinzu);
         },
         einfuegen, 0, 2, false},
        {"the same dates again",
         [](TestFenster& f) {
             periode_tippen(f, tag(2024, 1, 1), tag(2024, 2, 1), "1000", "1234");
             klick(f.app._bHinzu);
         },
         aendern, 0, 0, false},
        {"a removal",
         [](TestFenster& f) {
             f.app.auswaehlen(1);
             entfernen_bestaetigt(f.app);
         },
         entfernen, 2024, 1, false},
        {"removing a year's last period",
         [](TestFenster& f) {
             f.app.auswaehlen(2);
             entfernen_bestaetigt(f.app);
         },
         entfernen, 0, 1, false},
        {"a payment keystroke",
         [](TestFenster& f) { f.tippe(f.app._eAbschlag, QStringLiteral("9")); }, aendern, 0, 0,
         true},
        {"undo reads the periods anew",
         [](TestFenster& f) {
             f.tippe(f.app._eAbschlag, QStringLiteral("9"));
             f.jetzt += 2;
             f.app.appUndo();
         },
         zuruecksetzen, 0, 0, false},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        TestFenster f;
        GasApp& a = f.app;
        verlauf_setzen(f, drei_perioden());
        alle_jahre_oeffnen(a);
        const QPointer<GasVerlaufListe> liste_vorher = a._lvVerlauf;
        Meldungen meldungen;
        QAbstractItemModelTester pruefer(a._mVerlauf,
                                         QAbstractItemModelTester::FailureReportingMode::Warning);
        Signale s(a._mVerlauf);
        c.tun(f);
        QApplication::processEvents();
        EXPECT_TRUE(meldungen.gesammelt.empty()) << meldungen.gesammelt.front();
        EXPECT_EQ(s.umgebaut.count(), 0);
        if (c.signal == zuruecksetzen) {
            EXPECT_GE(s.zurueckgesetzt.count(), 1);
            continue;
        }
        // Not rebuilt: the same list shows the same model, told only what changed.
        EXPECT_EQ(a._lvVerlauf.data(), liste_vorher.data());
        EXPECT_EQ(s.zurueckgesetzt.count(), 0);
        EXPECT_EQ(s.eingefuegt.count(), c.signal == einfuegen ? 1 : 0);
        EXPECT_EQ(s.entfernt.count(), c.signal == entfernen ? 1 : 0);
        const QSignalSpy* strukturell = c.signal == einfuegen   ? &s.eingefuegt
                                        : c.signal == entfernen ? &s.entfernt
                                                                : nullptr;
        if (strukturell != nullptr) {
            ASSERT_EQ(strukturell->count(), 1);
            const QList<QVariant> args = strukturell->at(0);
            const auto eltern = args.at(0).value<QModelIndex>();
            EXPECT_EQ(a._mVerlauf->jahr(eltern), c.jahr);
            EXPECT_EQ(args.at(1).toInt(), c.zeile);
            EXPECT_EQ(args.at(2).toInt(), c.zeile);
        } else {
            EXPECT_GE(s.geaendert.count(), 1);
        }
        for (const QList<QVariant>& args : s.geaendert) {
            const auto rollen = args.at(2).value<QList<int>>();
            const bool daumen =
                !rollen.isEmpty() && std::all_of(rollen.begin(), rollen.end(), [](int r) {
                    return r == GasVerlaufModell::DaumenRolle ||
                           r == GasVerlaufModell::DaumenTippRolle || r == Qt::AccessibleTextRole;
                });
            EXPECT_EQ(daumen, c.nur_daumen);
        }
    }
}

// The model's view of the periods after a long mixed sequence of commands, each followed
// from its report, equals a model that read the same periods once.
TEST(VerlaufModell, FollowingTheReportsEndsWhereReadingAnewWould) {
    TestFenster f;
    GasApp& a = f.app;
    Meldungen meldungen;
    QAbstractItemModelTester pruefer(a._mVerlauf,
                                     QAbstractItemModelTester::FailureReportingMode::Warning);
    std::mt19937 zufall(15);
    const auto wuerfel = [&](int n) {
        return static_cast<int>(zufall() % static_cast<unsigned>(n));
    };
    const int anfang = tag(2021, 1, 1);
    for (int schritt = 0; schritt < 150; ++schritt) {
        f.jetzt += 2;
        const int wurf = wuerfel(6);
        if (wurf <= 2) {
            const int von = anfang + 25 * wuerfel(50);
            a.befehl([&](Sitzung& s) {
                s.datumSetzen(Seite::alt, von);
                s.datumSetzen(Seite::neu, von + 20);
                s.standGetippt(Seite::alt, "1000");
                s.standGetippt(Seite::neu, std::to_string(1001 + wuerfel(300)));
                return s.hinzufuegen();
            });
        } else if (wurf == 3 && !a.daten()._verlauf.empty()) {
            const Eintrag e = a.daten()._verlauf[static_cast<std::size_t>(
                wuerfel(static_cast<int>(a.daten()._verlauf.size())))];
            a.befehl([&](Sitzung& s) { return s.entfernen(e.von, e.bis); });
        } else if (wurf == 4) {
            a.befehl([&](Sitzung& s) { return s.abschlagGetippt(std::to_string(wuerfel(150))); });
        } else {
            // A user opening or closing a year between changes.
            const auto k = koepfe(a);
            if (!k.empty())
                klick_kopf(a, k[static_cast<std::size_t>(wuerfel(static_cast<int>(k.size())))]);
        }
    }
    ASSERT_GT(a.daten()._verlauf.size(), 10u);
    GasVerlaufModell neu;
    neu.setzen(a.daten()._verlauf, a.daten()._abschlag);
    GasVerlaufModell& m = *a._mVerlauf;
    ASSERT_EQ(m.rowCount(), neu.rowCount());
    const int rollen[] = {Qt::DisplayRole,
                          GasVerlaufModell::KurzRolle,
                          GasVerlaufModell::BetragRolle,
                          GasVerlaufModell::DaumenRolle,
                          Qt::AccessibleTextRole,
                          Qt::ToolTipRole};
    for (int r = 0; r < m.rowCount(); ++r) {
        const QModelIndex j = m.index(r, 0), jn = neu.index(r, 0);
        ASSERT_EQ(m.rowCount(j), neu.rowCount(jn)) << r;
        for (const int rolle : rollen) EXPECT_EQ(j.data(rolle), jn.data(rolle)) << r;
        for (int k = 0; k < m.rowCount(j); ++k) {
            EXPECT_EQ(m.eintrag(m.index(k, 0, j)), neu.eintrag(neu.index(k, 0, jn)));
            for (const int rolle : rollen)
                EXPECT_EQ(m.index(k, 0, j).data(rolle), neu.index(k, 0, jn).data(rolle)) << r << k;
        }
    }
    EXPECT_TRUE(meldungen.gesammelt.empty()) << meldungen.gesammelt.front();
}

// Twelve monthly periods in 2024 (more than the list shows at once), two in 2023, one 2022.
std::vector<Eintrag> viele_perioden() {
    std::vector<Eintrag> v;
    for (int m = 12; m >= 1; --m) v.push_back(periode(tag(2023, 12, m), tag(2024, m, 2)));
    v.push_back(periode(tag(2023, 3, 1), tag(2023, 4, 1)));
    v.push_back(periode(tag(2023, 1, 1), tag(2023, 2, 1)));
    v.push_back(periode(tag(2022, 1, 1), tag(2022, 2, 1)));
    return v;
}

// A key pressed on the list, as the keyboard delivers it.
void taste(GasApp& a, Qt::Key k) {
    QTest::keyClick(&liste(a), k);
}

bool zu_sehen(const GasApp& a, const QModelIndex& i) {
    return liste(a).viewport()->rect().contains(liste(a).visualRect(i));
}

TEST(VerlaufTastatur, TabArrowsHomeEndAndDeleteWorkTheListWithoutAMouse) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(f, viele_perioden());
    QApplication::setActiveWindow(a._win);
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    GasVerlaufListe& l = liste(a);
    const QModelIndex j2024 = kopf_von(a, 2024), j2023 = kopf_von(a, 2023);
    ASSERT_TRUE(offen(a, j2024));
    ASSERT_FALSE(offen(a, j2023));

    // Tab goes from the buttons above the list into it; it starts on its first year.
    periode_tippen(f, tag(2024, 3, 1), tag(2024, 3, 10), "1000", "1010");
    a._bHinzu->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), a._bHinzu);
    QTest::keyClick(a._bHinzu, Qt::Key_Tab); // to the Months button beside it
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &l);
    EXPECT_EQ(l.currentIndex(), j2024);
    EXPECT_EQ(a._ausgewaehlt, -1) << "reaching the list chooses nothing";

    // Down walks the periods, each chosen for removal.
    taste(a, Qt::Key_Down);
    EXPECT_EQ(a._ausgewaehlt, 0);
    EXPECT_TRUE(a._bEntfernen->isEnabled());
    taste(a, Qt::Key_Down);
    EXPECT_EQ(a._ausgewaehlt, 1);

    // End goes to the last item and scrolls it into view; the year passed keeps the choice.
    taste(a, Qt::Key_End);
    EXPECT_EQ(l.currentIndex(), kopf_von(a, 2022));
    EXPECT_TRUE(zu_sehen(a, l.currentIndex()));
    EXPECT_EQ(a._ausgewaehlt, 1);

    // Right and Plus open a year, Left and Minus close it; Right in an open year goes in.
    taste(a, Qt::Key_Up); // 2023, closed
    EXPECT_EQ(l.currentIndex(), j2023);
    taste(a, Qt::Key_Right);
    EXPECT_TRUE(offen(a, j2023));
    EXPECT_TRUE(a._jahr_offen.at(2023));
    taste(a, Qt::Key_Right);
    EXPECT_EQ(a._ausgewaehlt, 12) << "the first period of 2023";
    taste(a, Qt::Key_Left);
    EXPECT_EQ(l.currentIndex(), j2023) << "Left on a period goes up to its year";
    EXPECT_TRUE(offen(a, j2023));
    taste(a, Qt::Key_Left);
    EXPECT_FALSE(offen(a, j2023));
    EXPECT_FALSE(a._jahr_offen.at(2023));
    taste(a, Qt::Key_Plus);
    EXPECT_TRUE(offen(a, j2023));
    taste(a, Qt::Key_Minus);
    EXPECT_FALSE(offen(a, j2023));
    taste(a, Qt::Key_Plus);

    // Up and Down cross from one year into the next, the choice following.
    taste(a, Qt::Key_Down); // the first period of 2023
    EXPECT_EQ(a._ausgewaehlt, 12);
    taste(a, Qt::Key_Up);
    taste(a, Qt::Key_Up); // over the year to the last period of 2024
    EXPECT_EQ(a._ausgewaehlt, 11);
    EXPECT_TRUE(zu_sehen(a, l.currentIndex()));

    // Minus on a period closes its year and stays on the year; the choice stays too.
    taste(a, Qt::Key_Minus);
    EXPECT_FALSE(offen(a, j2024));
    EXPECT_EQ(l.currentIndex(), j2024);
    EXPECT_EQ(a._ausgewaehlt, 11);

    // Home goes to the top.
    taste(a, Qt::Key_End);
    taste(a, Qt::Key_Home);
    EXPECT_EQ(l.currentIndex(), j2024);
    EXPECT_TRUE(zu_sehen(a, j2024));

    // Delete asks to remove the chosen period; Escape keeps it.
    taste(a, Qt::Key_Plus);
    taste(a, Qt::Key_Down);
    ASSERT_EQ(a._ausgewaehlt, 0);
    taste(a, Qt::Key_Delete);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QMessageBox* b : a._win->findChildren<QMessageBox*>())
                if (b->isVisible()) box = b;
            return box != nullptr;
        },
        5000));
    EXPECT_EQ(box->text(), QStringLiteral("Remove period 12/12/2023 – 02/12/2024?"));
    QTest::keyClick(box, Qt::Key_Escape);
    WARTE_BIS(!box->isVisible());
    EXPECT_EQ(a.daten()._verlauf.size(), 15u);
}

// A period saved into an open year while the list is scrolled to its end: the year stays
// open, the tree lays out every open row with the new one, and the list still starts at the
// item it showed first, as after laying out everything anew.
TEST(VerlaufModell, AddingToAnOpenYearKeepsItOpenAndTheListWhereItWas) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(f, viele_perioden());
    alle_jahre_oeffnen(a);
    QScrollBar* leiste = liste(a).verticalScrollBar();
    leiste->setValue(leiste->maximum());
    const int oben = leiste->value();
    ASSERT_GT(oben, 0);

    periode_tippen(f, tag(2024, 12, 2), tag(2024, 12, 20), "1000", "1010");
    klick(a._bHinzu);
    QApplication::processEvents();
    ASSERT_EQ(a.daten()._verlauf.size(), 16u);
    EXPECT_TRUE(offen(a, kopf_von(a, 2024)));
    EXPECT_EQ(a._mVerlauf->rowCount(kopf_von(a, 2024)), 13);
    std::vector<QModelIndex> erwartet;
    for (const QModelIndex& j : koepfe(a)) {
        erwartet.push_back(j);
        for (int r = 0; r < a._mVerlauf->rowCount(j); ++r)
            erwartet.push_back(a._mVerlauf->index(r, 0, j));
    }
    EXPECT_EQ(gezeigt(a), erwartet);
    EXPECT_EQ(leiste->value(), oben);
}

// Periods whose texts differ only in their digits share one measurement where the font's
// digits all advance alike: the list must still be exactly as wide as its widest item
// measured on its own, in any language, in a font that takes the shortcut and in one that
// does not. In every year the rows measured first (the newest) have the narrowest digits
// and the shortest amounts, so a measurement shared by texts of different widths makes the
// list too narrow.
TEST(VerlaufBreite, TheListIsAsWideAsItsWidestItemMeasuredAlone) {
    struct Fall {
        const char* name;
        QString familie;    // empty: the list's own font
        int ziffern_gleich; // -1: whatever the font's digits say
    };
    // The DejaVu fonts' digits all advance alike; Cantarell's do not.
    const Fall faelle[] = {{"own font", QString(), -1},
                           {"DejaVu Sans", QStringLiteral("DejaVu Sans"), 1},
                           {"DejaVu Serif", QStringLiteral("DejaVu Serif"), 1},
                           {"Cantarell", QStringLiteral("Cantarell"), 0}};
    for (const char* sprache : {"en", "de", "pl", "fr"}) {
        TestFenster f(sprache);
        GasApp& a = f.app;
        // Amounts far wider than the list's minimum, older rows with wider digits and more
        // of them, the widest in a year in the middle.
        std::vector<Eintrag> perioden;
        const double betraege[] = {1111111111.11, 11111111111.11, 47474747474.7,
                                   40705060708.6, 99999999999.99, 88888888888.88};
        for (int i = 0; i < 24; ++i) {
            const int monat = 12 - 2 * (i % 6);
            Eintrag e =
                periode(tag(2019 + i / 6, monat, 1 + i % 6), tag(2019 + i / 6, monat, 20 + i % 7),
                        i == 11 ? 888888888888.08 : betraege[i % 6]);
            e.stand_von = 1000 + 1111.1 * (i % 6);
            e.stand_bis = e.stand_von + 111.1 * (i % 6 + 1);
            e.kwh = 111 * (i % 6 + 1);
            perioden.push_back(e);
        }
        verlauf_setzen(f, perioden);
        alle_jahre_oeffnen(a);
        QApplication::processEvents();

        GasVerlaufListe& l = liste(a);
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(sprache) + ", " + fall.name);
            if (!fall.familie.isEmpty()) {
                QFont schrift(fall.familie);
                schrift.setPointSize(11);
                // The offscreen platform finds installed fonts by family; one it lacks
                // would stand in for another and prove nothing.
                ASSERT_EQ(QFontInfo(schrift).family(), fall.familie);
                l.setFont(schrift);
            }
            const GasVerlaufDelegat& d = *l.delegat();
            if (fall.ziffern_gleich >= 0) {
                EXPECT_EQ(d.ziffernGleich(l.font(), false), fall.ziffern_gleich == 1);
                EXPECT_EQ(d.ziffernGleich(l.font(), true), fall.ziffern_gleich == 1);
            }
            int breiteste = 0;
            for (const QModelIndex& j : koepfe(a)) {
                std::vector<QModelIndex> items = {j};
                for (int r = 0; r < a._mVerlauf->rowCount(j); ++r)
                    items.push_back(a._mVerlauf->index(r, 0, j));
                for (const QModelIndex& i : items) {
                    const GasVerlaufDelegat allein(&l);
                    breiteste = std::max(breiteste, allein.breite(l.font(), i).ohne);
                }
            }
            EXPECT_EQ(l.sizeHint().width(),
                      breiteste + 2 * l.frameWidth() + l.verticalScrollBar()->sizeHint().width());
        }
    }
}

TEST(VerlaufTastatur, DeleteWithNothingChosenAsksNothing) {
    TestFenster f;
    GasApp& a = f.app;
    verlauf_setzen(f, drei_perioden());
    liste(a).setFocus(Qt::TabFocusReason);
    taste(a, Qt::Key_Delete); // on the year the list starts on
    QApplication::processEvents();
    for (QMessageBox* b : a._win->findChildren<QMessageBox*>()) EXPECT_FALSE(b->isVisible());
}

// The accessible texts of the list's items, top to bottom, as the accessibility bus reads them.
struct Gehoert {
    QString name, beschreibung;
    QAccessible::State zustand;
};
std::vector<Gehoert> vorgelesen(GasApp& a) {
    QAccessibleInterface* baum = QAccessible::queryAccessibleInterface(&liste(a));
    std::vector<Gehoert> g;
    if (baum == nullptr) return g;
    for (int i = 0; i < baum->childCount(); ++i) {
        QAccessibleInterface* kind = baum->child(i);
        if (kind == nullptr || kind->role() != QAccessible::TreeItem) continue;
        g.push_back(
            {kind->text(QAccessible::Name), kind->text(QAccessible::Description), kind->state()});
    }
    return g;
}

TEST(VerlaufZugang, RowsAndYearsSayWhatTheEyeSeesInTheActiveLanguage) {
    struct Fall {
        const char* sprache;
        const char* liste;
        const char* jahr_2024;
        const char* deckt;
        const char* deckt_nicht;
        const char* ohne_zahlung;
    } faelle[] = {
        {"en", "Saved periods", "Year 2024: 2\u00a0periods, total €180.00",
         "01/02/2024 – 01/03/2024 (29\u00a0days): €80.00, consumption 100.500 m³, 1,100 kWh; the "
         "monthly payment covers it",
         "01/01/2024 – 01/02/2024 (31\u00a0days): €100.00, consumption 100.500 m³, 1,100 kWh; the "
         "monthly payment does not cover it",
         "01/01/2024 – 01/02/2024 (31\u00a0days): €100.00, consumption 100.500 m³, 1,100 kWh"},
        {"de", "Gespeicherte Zeiträume", "Jahr 2024: 2\u00a0Zeiträume, insgesamt 180,00\u00a0€",
         "01.02.2024 – 01.03.2024 (29\u00a0Tage): 80,00\u00a0€, Verbrauch 100,500 m³, 1.100 kWh; "
         "der Monatsabschlag deckt die Kosten",
         "01.01.2024 – 01.02.2024 (31\u00a0Tage): 100,00\u00a0€, Verbrauch 100,500 m³, 1.100 kWh; "
         "der Monatsabschlag deckt die Kosten nicht",
         "01.01.2024 – 01.02.2024 (31\u00a0Tage): 100,00\u00a0€, Verbrauch 100,500 m³, 1.100 kWh"},
        {"pl", "Zapisane okresy", "Rok 2024: 2\u00a0okresy, razem 180,00\u00a0€",
         "01.02.2024 – 01.03.2024 (29\u00a0dni): 80,00\u00a0€, zużycie 100,500 m³, 1\u00a0100 kWh; "
         "zaliczka miesięczna pokrywa koszty",
         "01.01.2024 – 01.02.2024 (31\u00a0dni): 100,00\u00a0€, zużycie 100,500 m³, 1\u00a0100 "
         "kWh; "
         "zaliczka miesięczna nie pokrywa kosztów",
         "01.01.2024 – 01.02.2024 (31\u00a0dni): 100,00\u00a0€, zużycie 100,500 m³, 1\u00a0100 "
         "kWh"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.sprache);
        TestFenster f(c.sprache, "EUR", "[tarif]\nabschlag=90\n");
        GasApp& a = f.app;
        verlauf_setzen(f, drei_perioden());
        QAccessibleInterface* baum = QAccessible::queryAccessibleInterface(&liste(a));
        ASSERT_NE(baum, nullptr);
        EXPECT_EQ(baum->role(), QAccessible::Tree);
        EXPECT_EQ(baum->text(QAccessible::Name), QString::fromUtf8(c.liste));

        // 2024 open with its two periods, 2023 closed.
        auto g = vorgelesen(a);
        ASSERT_EQ(g.size(), 4u);
        EXPECT_EQ(g[0].name, QString::fromUtf8(c.jahr_2024));
        EXPECT_TRUE(g[0].zustand.expandable);
        EXPECT_TRUE(g[0].zustand.expanded);
        EXPECT_EQ(g[1].name, QString::fromUtf8(c.deckt));
        EXPECT_EQ(g[2].name, QString::fromUtf8(c.deckt_nicht));
        EXPECT_EQ(g[1].beschreibung, text(sichtbar(a)[0], GasVerlaufModell::TarifRolle))
            << "the tariff line is the description";
        EXPECT_TRUE(g[3].zustand.expandable);
        EXPECT_FALSE(g[3].zustand.expanded);

        // Without a payment nothing is checked, and nothing is said about it.
        f.tippe(a._eAbschlag, QString());
        g = vorgelesen(a);
        ASSERT_EQ(g.size(), 4u);
        EXPECT_EQ(g[2].name, QString::fromUtf8(c.ohne_zahlung));

        // The chosen period is reported as selected.
        klick(a, sichtbar(a)[1]);
        g = vorgelesen(a);
        EXPECT_FALSE(g[1].zustand.selected);
        EXPECT_TRUE(g[2].zustand.selected);
    }
}

// In every language the texts read aloud hold what the row and the strip show.
TEST(VerlaufZugang, EveryLanguageSaysTheDatesTheAmountAndTheYearsTotal) {
    TestFenster f("en", "EUR", "[tarif]\nabschlag=90\n");
    GasApp& a = f.app;
    verlauf_setzen(f, drei_perioden());
    for (const auto& sprache : i18n_data::LANGS) {
        SCOPED_TRACE(sprache.code);
        a.spracheGewaehlt(sprache.code);
        const auto g = vorgelesen(a);
        ASSERT_EQ(g.size(), 4u);
        const std::vector<QModelIndex> z = sichtbar(a);
        for (std::size_t i = 0; i < 2; ++i) {
            const QString& name = g[i + 1].name;
            EXPECT_TRUE(name.contains(text(z[i]))) << name.toStdString();
            EXPECT_TRUE(name.contains(text(z[i], GasVerlaufModell::BetragRolle)))
                << name.toStdString();
        }
        EXPECT_NE(g[1].name.mid(text(z[0]).size()), g[2].name.mid(text(z[1]).size()))
            << "covered and not covered read differently";
        EXPECT_TRUE(g[0].name.contains(QStringLiteral("2024")));
        EXPECT_TRUE(g[0].name.contains(q(euro(180)))) << g[0].name.toStdString();
    }
}

double leuchtdichte(QRgb c) {
    const auto kanal = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(qRed(c)) + 0.7152 * kanal(qGreen(c)) + 0.0722 * kanal(qBlue(c));
}

double kontrast(QRgb a, QRgb b) {
    const double la = leuchtdichte(a), lb = leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of any pixel in a rectangle against the background colour: what
// the painted text or mark reaches.
double staerkster(const QImage& bild, const QRect& feld, QRgb grund) {
    double k = 1;
    for (int y = feld.top(); y <= feld.bottom(); ++y)
        for (int x = feld.left(); x <= feld.right(); ++x)
            k = std::max(k, kontrast(bild.pixel(x, y), grund));
    return k;
}

QPalette dunkle_palette() {
    QPalette p;
    const QColor fenster(45, 45, 48), text(232, 232, 232), grund(30, 30, 32);
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(gruppe, QPalette::Window, fenster);
        p.setColor(gruppe, QPalette::WindowText, text);
        p.setColor(gruppe, QPalette::Base, grund);
        p.setColor(gruppe, QPalette::AlternateBase, fenster);
        p.setColor(gruppe, QPalette::Text, text);
        p.setColor(gruppe, QPalette::Button, fenster);
        p.setColor(gruppe, QPalette::ButtonText, text);
        p.setColor(gruppe, QPalette::Highlight, QColor(61, 142, 230));
        p.setColor(gruppe, QPalette::HighlightedText, Qt::white);
        p.setColor(gruppe, QPalette::PlaceholderText, QColor(160, 160, 164));
        p.setColor(gruppe, QPalette::Light, QColor(80, 80, 84));
        p.setColor(gruppe, QPalette::Midlight, QColor(64, 64, 68));
        p.setColor(gruppe, QPalette::Mid, QColor(40, 40, 42));
        p.setColor(gruppe, QPalette::Dark, QColor(25, 25, 26));
        p.setColor(gruppe, QPalette::Shadow, Qt::black);
    }
    return p;
}

// The painted window under the light and a dark palette: each line of a row and of a year's
// strip, on the card and on the chosen row, stands out from what is behind it; the thumbs
// stand out as marks.
TEST(VerlaufFarben, TheLightAndTheDarkPaletteBothPaintLegibly) {
    const QPalette vorher = QApplication::palette();
    struct Fall {
        const char* name;
        QPalette palette;
    } faelle[] = {{"light", QApplication::style()->standardPalette()}, {"dark", dunkle_palette()}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        QApplication::setPalette(c.palette);
        TestFenster f("en", "EUR", "[tarif]\nabschlag=90\n");
        GasApp& a = f.app;
        verlauf_setzen(f, drei_perioden());
        const std::vector<QModelIndex> z = sichtbar(a);
        ASSERT_EQ(z.size(), 2u);
        klick(a, z[1]);
        QApplication::processEvents();
        GasVerlaufListe& l = liste(a);
        const QImage bild = a._win->grab().toImage();
        const QPoint versatz = l.viewport()->mapTo(a._win, QPoint(0, 0));
        const auto im_bild = [&](const QRect& r) { return r.translated(versatz); };
        GasVerlaufDelegat& d = *l.delegat();
        const QFontMetrics m(l.font());

        // What shows behind: the card beside the rows, the highlight inside the chosen one.
        const QRect zeile0 = im_bild(d.zeilenFeld(l.visualRect(z[0]), z[0]));
        const QRect zeile1 = im_bild(d.zeilenFeld(l.visualRect(z[1]), z[1]));
        const QRgb karte = bild.pixel(zeile0.left() + 2, zeile0.center().y());
        const QRgb auswahl = bild.pixel(zeile1.left() + 3, zeile1.center().y());
        EXPECT_NE(karte, auswahl) << "the chosen row is marked";
        if (std::string(c.name) == "dark") {
            EXPECT_LT(leuchtdichte(karte), 0.1) << "the list's background follows the palette";
        }

        for (const auto& [feld, grund] : {std::pair{zeile0, karte}, std::pair{zeile1, auswahl}}) {
            const int oben = feld.top() + 5;
            const int zeilenhoehe = m.height();
            const QRect zeitraum(feld.left() + 8, oben, feld.width() / 2, zeilenhoehe);
            const QRect detail(feld.left() + 8, feld.bottom() - 5 - 2 * zeilenhoehe,
                               feld.width() / 2, zeilenhoehe);
            const QRect tarif(feld.left() + 8, feld.bottom() - 5 - zeilenhoehe, feld.width() / 2,
                              zeilenhoehe);
            EXPECT_GE(staerkster(bild, zeitraum, grund), 4.5) << "dates and days";
            EXPECT_GE(staerkster(bild, detail, grund), 3.0) << "consumption";
            EXPECT_GE(staerkster(bild, tarif, grund), 3.0) << "tariff";
        }
        const QRect daumen = im_bild(daumen_feld(a, z[0]));
        ASSERT_FALSE(daumen.isEmpty());
        EXPECT_GE(staerkster(bild, daumen, karte), 3.0) << "thumb";

        const QModelIndex jahr = kopf_von(a, 2024);
        const QRect streifen = im_bild(d.kopfFeld(l.visualRect(jahr), jahr));
        const QRect links(streifen.left(), streifen.top(), streifen.width() / 3, streifen.height());
        const QRect rechts(streifen.center().x(), streifen.top(), streifen.width() / 2,
                           streifen.height());
        EXPECT_GE(staerkster(bild, links, karte), 4.5) << "triangle and year";
        EXPECT_GE(staerkster(bild, rechts, karte), 3.0) << "count and total";
    }
    QApplication::setPalette(vorher);
}

} // namespace
