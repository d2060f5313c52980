// The window as a whole: what assistive technology reads of it, and its layout in every
// language.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "app/ansicht.h"
#include "app/datumfeld.h"
#include "app/verlaufdelegat.h"
#include "app/verlaufliste.h"
#include "app/verlaufmodell.h"
#include "core/kalender.h"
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

QLineEdit* feld_fuer(GasApp& a, TarifFeld art) {
    for (const Feld& f : a._felder)
        if (f.art == art) return f.feld;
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
        {"Unit rate", feld_fuer(a, TarifFeld::arbeitspreis),
         "ct/kWh incl. VAT\nAllowed: 0 to 1,000"},
        {"Standing charge", feld_fuer(a, TarifFeld::grundpreis),
         "€/month incl. VAT\nAllowed: 0 to 100,000"},
        {"Calorific value", feld_fuer(a, TarifFeld::brennwert), "kWh/m³\nAllowed: 0.001 to 100"},
        {"Correction factor", feld_fuer(a, TarifFeld::zustandszahl), "Allowed: 0.001 to 10"},
        {"VAT", feld_fuer(a, TarifFeld::ust), "%\nAllowed: 0 to 100"},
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
    EXPECT_EQ(str(zugang(feld_fuer(a, TarifFeld::arbeitspreis))->text(QAccessible::Description)),
              "ct/kWh excl. VAT\nAllowed: 0 to 1,000");
    EXPECT_EQ(str(zugang(feld_fuer(a, TarifFeld::grundpreis))->text(QAccessible::Description)),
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

// Lets the window take the size its content now asks for.
void auslegen() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

GasKarte* karte_von(QWidget* w) {
    for (QWidget* p = w; p != nullptr; p = p->parentWidget())
        if (auto* k = qobject_cast<GasKarte*>(p)) return k;
    return nullptr;
}

// The first worked example: 1000 m³ in 365 days at 13.9 ct and 8.78 a month incl. VAT.
void beispiel_tippen(TestFenster& f) {
    GasApp& a = f.app;
    f.datum(Seite::alt, TestFenster::kHeute - 365);
    f.tippe(a._eAltStand, QStringLiteral("0"));
    f.tippe(a._eNeuStand, QStringLiteral("1000"));
    ASSERT_TRUE(a._bHinzu->isEnabled());
}

TEST(Fenster, TheSizeStaysAsTheUserWorksAndTheTopCardsAreEquallyWide) {
    for (const Sprache& sprache : I18n::available()) {
        SCOPED_TRACE(sprache.code);
        TestFenster f(sprache.code, "EUR", TestFenster::kStarttarif);
        GasApp& a = f.app;
        a._laedt = false;
        auslegen();
        const int breite = a._win->width();
        const int hoehe = a._win->height();
        const auto pruefen = [&](const char* schritt) {
            SCOPED_TRACE(schritt);
            auslegen();
            EXPECT_EQ(a._win->width(), breite);
            EXPECT_EQ(a._win->height(), hoehe);
            const int zaehler = karte_von(a._eAltStand)->width();
            const int kosten = karte_von(a._lBetrag)->width();
            EXPECT_LE(std::abs(zaehler - kosten), 1) << zaehler << " and " << kosten;
        };
        pruefen("empty");
        f.tippe(a._eAltStand, QStringLiteral("0"));
        pruefen("a previous reading");
        f.tippe(a._eNeuStand, QStringLiteral("1000"));
        pruefen("both readings, the previous date missing");
        beispiel_tippen(f);
        ASSERT_EQ(rechnung(a.daten()).posten.brutto, 1650.07);
        pruefen("the worked example typed");
        a._bHinzu->click();
        pruefen("added");
        a._rbNetto->click();
        a._rbJahr->click();
        pruefen("switched to net prices per year");
        f.tippe(a._eAbschlag, QStringLiteral("95"));
        pruefen("a monthly payment typed");
        a.auswaehlen(0);
        a._bEntfernen->click();
        QMessageBox* frage = nullptr;
        WARTE_BIS((frage = a._win->findChild<QMessageBox*>()) != nullptr && frage->isVisible());
        QTest::keyClick(frage, Qt::Key_Return);
        WARTE_BIS(a.daten()._verlauf.empty());
        pruefen("removed");
        a._aUndo->trigger();
        pruefen("the removal undone");
    }
}

// The window's pixel memory made before showing is the one its first frame is painted into,
// and it holds the same picture as that of a window shown without it.
TEST(Fenster, TheFirstFrameIsPaintedIntoThePixelMemoryPreparedBeforeShowing) {
    TestFenster f;
    const auto erster_frame = [&f](bool vorbereiten, const uchar** vorbereitet) {
        GasFenster w(f.app);
        auto* inhalt = new QLabel(QStringLiteral("Ventrolo 1,234.56 €"));
        w.setCentralWidget(inhalt);
        w.setFixedSize(420, 160);
        if (vorbereiten) {
            w.bildspeicherVorbereiten();
            const auto* bild = dynamic_cast<const QImage*>(w.backingStore()->paintDevice());
            EXPECT_NE(bild, nullptr);
            if (bild == nullptr) return QImage();
            EXPECT_EQ(bild->size(), w.size() * w.devicePixelRatio());
            *vorbereitet = bild->constBits();
        }
        bool gemalt = false;
        QObject::connect(&w, &GasFenster::erstesBild, [&gemalt] { gemalt = true; });
        w.show();
        EXPECT_TRUE(QTest::qWaitFor([&gemalt] { return gemalt; }, 5000));
        QCoreApplication::processEvents();
        const auto* bild = dynamic_cast<const QImage*>(w.backingStore()->paintDevice());
        EXPECT_NE(bild, nullptr);
        if (bild == nullptr) return QImage();
        if (vorbereiten) {
            EXPECT_EQ(bild->constBits(), *vorbereitet);
        }
        return bild->copy();
    };
    const uchar* vorbereitet = nullptr;
    const QImage mit = erster_frame(true, &vorbereitet);
    const QImage ohne = erster_frame(false, nullptr);
    ASSERT_FALSE(mit.isNull());
    EXPECT_EQ(mit, ohne);
}

// The saved-periods list starts as wide as every period of four-digit amounts and readings,
// of any length and either standing-charge unit, with its thumb, and as every year's strip of
// up to 99 periods and five-digit totals, so adding such a period never widens the window.
TEST(Fenster, AnEmptyListHoldsEveryPeriodOfFourDigitAmountsInAnyLanguage) {
    std::vector<long> laengen; // every plural form of every catalogue language
    for (long n = 1; n <= 25; ++n) laengen.push_back(n);
    for (long n = 100; n <= 111; ++n) laengen.push_back(n);
    for (const Sprache& sprache : I18n::available()) {
        SCOPED_TRACE(sprache.code);
        TestFenster f(sprache.code, "EUR", TestFenster::kStarttarif);
        auslegen();
        const GasVerlaufListe& liste = *f.app._lvVerlauf;
        const GasVerlaufDelegat& d = *liste.delegat();
        const int platz = liste.viewport()->width();
        Eintrag e;
        e.stand_bis = 9999.999;
        e.kwh = 99999;
        e.brutto = 9999.99;
        e.mit_tarif = true;
        e.tarif.arbeitspreis_ct = 99.99;
        e.tarif.grundpreis_jahr = 999.99 * 12;
        e.tarif.preise_brutto = true;
        e.von = gas::tag_aus(2088, 8, 28);
        for (const bool monat : {false, true}) {
            e.tarif.grundpreis_monat = monat;
            for (const long tage : laengen) {
                e.bis = e.von + static_cast<int>(tage);
                const GasVerlaufModell::Texte t = GasVerlaufModell::texte(e);
                EXPECT_LE(d.zeilenBreite(liste.font(), t, true).mit, platz) << str(t.zeitraum);
            }
        }
        for (const long n : laengen) {
            if (n > 99) continue;
            const QString kurz = GasVerlaufModell::kurz(n, 99999.99);
            EXPECT_LE(d.kopfBreite(liste.font(), QStringLiteral("2088"), kurz), platz) << str(kurz);
        }
    }
}

// Where a wrapping label breaks its lines: the text after each automatic break.
std::vector<QString> umbrueche(const QLabel* l) {
    QString text = l->text();
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout satz(text, l->font());
    QTextOption art;
    art.setWrapMode(QTextOption::WordWrap);
    satz.setTextOption(art);
    std::vector<QString> danach;
    satz.beginLayout();
    for (QTextLine zeile = satz.createLine(); zeile.isValid(); zeile = satz.createLine()) {
        zeile.setLineWidth(l->contentsRect().width());
        const int anfang = zeile.textStart();
        if (anfang > 0 && text.at(anfang - 1) != QChar::LineSeparator)
            danach.push_back(text.left(anfang).trimmed() + QStringLiteral(" | ") +
                             text.mid(anfang));
    }
    satz.endLayout();
    return danach;
}

// A break between a count and its noun: a digit before it, a letter after it.
bool trennt_zahl_und_wort(const QString& stelle) {
    const qsizetype mitte = stelle.indexOf(QStringLiteral(" | "));
    return mitte > 0 && stelle.at(mitte - 1).isDigit() && mitte + 3 < stelle.size() &&
           stelle.at(mitte + 3).isLetter();
}

// Every text of the window fits the room its view got.
void alles_passt(GasApp& a) {
    auslegen();
    for (QLabel* l : a._win->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(a._win) || l->text().isEmpty()) continue;
        SCOPED_TRACE(str(l->text()));
        if (!l->wordWrap()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << "clipped";
            EXPECT_GE(l->height(), l->sizeHint().height()) << "clipped";
            continue;
        }
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << "lines cut off";
        for (const QString& stelle : umbrueche(l))
            EXPECT_FALSE(trennt_zahl_und_wort(stelle)) << str(stelle);
    }
    const int zeile = a._lSumme->fontMetrics().height();
    EXPECT_LT(a._lSumme->height(), 2 * zeile) << "the total keeps to one line";
    for (QAbstractButton* b : a._win->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(a._win)) continue;
        EXPECT_GE(b->width(), b->sizeHint().width()) << "clipped: " << str(b->text());
    }
    // The carry-over button spans the date and the reading column, no further.
    const QRect knopf = a._bWeiter->geometry();
    EXPECT_GE(knopf.left(), a._eAltDatum->geometry().left());
    EXPECT_LE(knopf.right(), a._eAltStand->geometry().right());
    // Every year's strip and every open period of the list has the width its texts need,
    // the thumb included where one shows.
    GasVerlaufListe& liste = *a._lvVerlauf;
    const GasVerlaufModell& m = *a._mVerlauf;
    for (QModelIndex i = m.index(0, 0); i.isValid(); i = liste.indexBelow(i)) {
        const GasVerlaufModell::Breite b = liste.delegat()->breite(liste.font(), i);
        const bool daumen = i.data(GasVerlaufModell::DaumenRolle).toInt() != 0;
        EXPECT_GE(liste.viewport()->width(), daumen ? b.mit : b.ohne) << str(i.data().toString());
    }
}

TEST(Fenster, NoTextIsClippedOrBreaksACountFromItsNounInAnyLanguage) {
    // Two periods in 2023 and one in 2024, so both a plural and a singular count show.
    const std::string verlauf =
        "[verlauf]\nanzahl=3\n"
        "z0=2024-01-01;2024-03-01;5000;5250;2777;346.12;411.88;13.9;8.78;19;11.55;0.9622;365;"
        "1;1;1;95\n"
        "z1=2023-07-01;2024-01-01;4400;5000;6668;832.45;990.62;13.9;8.78;19;11.55;0.9622;365;"
        "1;1;1;95\n"
        "z2=2023-01-01;2023-07-01;3150;4400;13892;1734.27;2063.78;13.9;8.78;19;11.55;0.9622;"
        "365;1;1;1;95\n";
    for (const Sprache& sprache : I18n::available()) {
        for (const char* waehrung : {"EUR", "SEK"}) {
            SCOPED_TRACE(sprache.code + std::string(" ") + waehrung);
            {
                SCOPED_TRACE("nothing saved");
                TestFenster f(sprache.code, waehrung, TestFenster::kStarttarif);
                alles_passt(f.app);
            }
            {
                SCOPED_TRACE("a priced period, a history and a status line");
                TestFenster f(sprache.code, waehrung, TestFenster::kStarttarif + verlauf);
                GasApp& a = f.app;
                a._summe_jahr = 0; // all years: the total counts three periods
                a.summeAktualisieren();
                beispiel_tippen(f);
                a._bHinzu->click();
                alles_passt(a);
            }
        }
    }
}

} // namespace
