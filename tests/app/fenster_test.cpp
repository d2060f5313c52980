// The window as a whole: what assistive technology reads of it, and its layout in every
// language.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "app/datumfeld.h"
#include "fenster_hilfen.h"
#include "warten.h"

namespace {

// A history of one period, so that the year filter and the total line have content.
const std::string kEinePeriode =
    "[verlauf]\nanzahl=1\nz0=2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07;"
    "13.9;8.78;19;11.55;0.9622;365;1;1;1;0\n";

QAccessibleInterface* zugang(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

QString name_von(QWidget* w) {
    return zugang(w)->text(QAccessible::Name);
}

QLineEdit* feld_fuer(GasApp& a, double* ziel) {
    for (const Feld& f : a._felder)
        if (f.ziel == ziel) return f.feld;
    return nullptr;
}

// What a user can operate: text fields, buttons, the year filter, and whatever else takes
// the keyboard focus.
std::vector<QWidget*> eingaben(GasApp& a) {
    std::vector<QWidget*> liste;
    for (QWidget* w : a._win->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(a._win)) continue;
        const bool bedienbar = qobject_cast<QLineEdit*>(w) != nullptr ||
                               qobject_cast<QAbstractButton*>(w) != nullptr ||
                               qobject_cast<QComboBox*>(w) != nullptr ||
                               (w->focusPolicy() & Qt::TabFocus) != 0;
        if (bedienbar) liste.push_back(w);
    }
    return liste;
}

TEST(Fenster, EveryInputHasAnAccessibleNameInEnglishAndGerman) {
    for (const char* sprache : {"en", "de"}) {
        SCOPED_TRACE(sprache);
        TestFenster f(sprache, "EUR", kEinePeriode);
        GasApp& a = f.app;
        int textfelder = 0;
        for (QWidget* w : eingaben(a)) {
            const QString name = name_von(w);
            EXPECT_FALSE(name.trimmed().isEmpty())
                << w->metaObject()->className() << " " << str(w->objectName()) << " at "
                << w->mapTo(a._win, QPoint()).x() << "," << w->mapTo(a._win, QPoint()).y();
            if (qobject_cast<QLineEdit*>(w) != nullptr) {
                ++textfelder;
                EXPECT_FALSE(zugang(w)->text(QAccessible::Description).isEmpty()) << str(name);
            }
        }
        EXPECT_EQ(textfelder, 13) << "four in the meter card, nine in the tariff card";
    }
}

TEST(Fenster, FieldsAreNamedByTheirLabelsAndDescribedByUnitAndRange) {
    TestFenster f("en", "EUR", TestFenster::kStarttarif);
    GasApp& a = f.app;
    struct Fall {
        const char* name;
        QWidget* feld;
        const char* beschreibung;
    } faelle[] = {
        {"Date of the previous reading", a._eAltDatum, "Choose date"},
        {"Previous meter reading", a._eAltStand, "m³\nAllowed: 0 to 99,999,999"},
        {"Date of the current reading", a._eNeuDatum, "Choose date"},
        {"Current meter reading", a._eNeuStand, "m³\nAllowed: 0 to 99,999,999"},
        {"Supplier", a._eAnbieter, "Name of the gas supplier"},
        {"Tariff", a._eTarif, "e.g. standard supply"},
        {"Unit rate", feld_fuer(a, &a._tarif.arbeitspreis_ct),
         "ct/kWh incl. VAT\nAllowed: 0 to 1,000"},
        {"Standing charge", feld_fuer(a, &a._tarif.grundpreis_jahr),
         "€/month incl. VAT\nAllowed: 0 to 100,000"},
        {"Calorific value", feld_fuer(a, &a._tarif.brennwert), "kWh/m³\nAllowed: 0.001 to 100"},
        {"Correction factor", feld_fuer(a, &a._tarif.zustandszahl), "Allowed: 0.001 to 10"},
        {"VAT", feld_fuer(a, &a._tarif.ust_prozent), "%\nAllowed: 0 to 100"},
        {"Days per year", a._felder.back().feld, "per year\nAllowed: 1 to 366"},
        {"Monthly payment", a._eAbschlag, "€/month\nAllowed: 0 to 100,000"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_NE(fall.feld, nullptr);
        EXPECT_EQ(str(name_von(fall.feld)), fall.name);
        EXPECT_EQ(str(zugang(fall.feld)->text(QAccessible::Description)), fall.beschreibung);
    }

    // A combo box on Linux is named by its current item, so the choice's purpose goes into
    // the description.
    EXPECT_EQ(str(zugang(a._cbJahr)->text(QAccessible::Description)), "Year of the total");

    // A label on the same row is the field's buddy, so Alt mnemonics and screen readers
    // find the field from it.
    for (const Feld& feld : a._felder) {
        const QString name = name_von(feld.feld);
        const auto labels = feld.feld->parentWidget()->findChildren<QLabel*>();
        const bool mit_buddy = std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
            return l->buddy() == feld.feld && l->text() == name;
        });
        EXPECT_TRUE(mit_buddy) << str(name);
    }

    // The unit in the description follows the switches.
    a._rbNetto->click();
    a._rbJahr->click();
    EXPECT_EQ(str(zugang(feld_fuer(a, &a._tarif.arbeitspreis_ct))->text(QAccessible::Description)),
              "ct/kWh excl. VAT\nAllowed: 0 to 1,000");
    EXPECT_EQ(str(zugang(feld_fuer(a, &a._tarif.grundpreis_jahr))->text(QAccessible::Description)),
              "€/year excl. VAT\nAllowed: 0 to 100,000");
}

TEST(Fenster, ADateFieldReadsItsDateAsValueAndText) {
    TestFenster f;
    GasApp& a = f.app;
    const QString heute = q(datum(TestFenster::kHeute));
    struct Fall {
        const char* name;
        GasDatumFeld* feld;
        QString datum;
    } faelle[] = {
        {"an empty date", a._eAltDatum, QString()},
        {"today's date", a._eNeuDatum, heute},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QAccessibleInterface* z = zugang(fall.feld);
        EXPECT_EQ(z->text(QAccessible::Value), fall.datum);
        QAccessibleTextInterface* text = z->textInterface();
        ASSERT_NE(text, nullptr) << "a screen reader reads a text field's content from it";
        EXPECT_EQ(text->characterCount(), fall.datum.size());
        EXPECT_EQ(text->text(0, text->characterCount()), fall.datum);
        EXPECT_EQ(text->selectionCount(), 0);
        if (!fall.datum.isEmpty()) {
            const QRect erstes = text->characterRect(0);
            const QRect feld(fall.feld->mapToGlobal(QPoint()), fall.feld->size());
            EXPECT_TRUE(feld.contains(erstes.center())) << "the first digit lies in the field";
            EXPECT_EQ(text->offsetAtPoint(erstes.center()), 0);
        }
    }

    // A picked date is read at once.
    a._eAltDatum->oeffnen();
    a.datumSetzen(TestFenster::kHeute - 31);
    const QString neu = q(datum(TestFenster::kHeute - 31));
    EXPECT_EQ(zugang(a._eAltDatum)->text(QAccessible::Value), neu);
    EXPECT_EQ(zugang(a._eAltDatum)->textInterface()->text(0, static_cast<int>(neu.size())), neu);
}

} // namespace
