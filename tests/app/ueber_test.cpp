// The About dialog: its rows in every language, how it closes, and that it blocks the window.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "fenster_hilfen.h"

namespace {

// Opens the About dialog through the menu bar, reads its layout back as rows or typed widgets, and
// checks texts, fonts, links, closing and modality. Each test builds a TestFenster and hands
// oeffnen a check, which runs inside the dialog's own modal loop and has to close the dialog
// before the test can go on. Results needed afterwards are carried out of the check by reference.
// Positions count in layout order, so moving a row in the dialog shifts the indexes used here. The
// fixture puts back the default locale, language and currency, which are shared by the whole
// process.
class UeberTest : public ::testing::Test {
  protected:
    // A default-constructed QLocale is a copy of the current default, and gtest builds the fixture
    // before SetUp, so this holds the locale from before the switch to German.
    QLocale locale_vorher;
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // gtest also runs this after a failed ASSERT, so a test that ends early does not leave its
    // language or locale to the next one.
    void TearDown() override {
        QLocale::setDefault(locale_vorher);
        I18n::instance().set_language("en");
        g_waehrung = "EUR";
    }
};

// One row of the dialog as the user sees it.
struct Zeile {
    std::string art; // "icon", "label", "line", "link", "button"
    // The shown text for labels, links and buttons; for an icon its size, such as "128x128", and
    // for a line its width, such as "360".
    std::string text;
    bool operator==(const Zeile&) const = default;
};

// gtest finds this operator by the argument's type and uses it to print rows when two lists
// differ; without it a failure would show only raw bytes.
std::ostream& operator<<(std::ostream& aus, const Zeile& z) {
    return aus << z.art << " \"" << z.text << "\"";
}

// Flattens the dialog's top-level layout into comparable rows. QLabel derives from QFrame, so
// labels have to be tried before the check for a horizontal line. Widgets of other kinds add no
// row.
std::vector<Zeile> zeilen(QDialog* d) {
    std::vector<Zeile> liste;
    QLayout* stapel = d->layout();
    for (int i = 0; i < stapel->count(); ++i) {
        // Null for spacers and nested layouts, which are passed over; a widget inside a nested
        // layout would therefore not be listed.
        QWidget* w = stapel->itemAt(i)->widget();
        if (w == nullptr) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->pixmap().isNull())
                liste.push_back(
                    {"icon", std::to_string(l->width()) + "x" + std::to_string(l->height())});
            else
                liste.push_back({"label", str(l->text())});
        } else if (auto* k = qobject_cast<QPushButton*>(w)) {
            liste.push_back({k->isFlat() ? "link" : "button", str(k->text())});
        } else if (auto* r = qobject_cast<QFrame*>(w); r && r->frameShape() == QFrame::HLine) {
            liste.push_back({"line", std::to_string(r->width())});
        }
    }
    return liste;
}

// Collects the layout's widgets of one class in layout order. The dialog owns them, so the
// pointers hold only while it exists.
template <class T>
std::vector<T*> der_art(QDialog* d) {
    std::vector<T*> liste;
    QLayout* stapel = d->layout();
    for (int i = 0; i < stapel->count(); ++i)
        if (auto* w = qobject_cast<T*>(stapel->itemAt(i)->widget())) liste.push_back(w);
    return liste;
}

// Opens the dialog from the Help menu; pruefen runs once it shows and must close it. A
// guard closes it anyway after a while, so a failing check cannot hang the test.
void oeffnen(GasApp& a, const std::function<void(QDialog*)>& pruefen) {
    QAction* info = nullptr;
    for (QAction* m : a._win->menuBar()->actions())
        if (m->menu() != nullptr)
            for (QAction* e : m->menu()->actions())
                if (e->menuRole() == QAction::AboutRole) info = e;
    // A fatal failure leaves only this helper; the calling test carries on after it without its
    // check having run.
    ASSERT_NE(info, nullptr);
    bool gesehen = false;
    // Queued before the action is triggered, because trigger() blocks; the dialog's event loop
    // then runs this. The captured references stay valid as this function is still waiting in
    // trigger().
    QTimer::singleShot(0, a._win, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        gesehen = d != nullptr;
        if (d != nullptr) pruefen(d);
    });
    // Being local, the timer is destroyed on return, so a dialog closed in time never sets off its
    // failure.
    QTimer wache;
    wache.setSingleShot(true);
    QObject::connect(&wache, &QTimer::timeout, [] {
        ADD_FAILURE() << "the dialog was still open";
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    wache.start(10000);
    info->trigger(); // returns once the dialog is closed
    // Stays false if no QDialog was the active modal widget when the queued call ran, so a test
    // cannot pass with its check skipped.
    EXPECT_TRUE(gesehen) << "the dialog shows as the modal window";
}

TEST_F(UeberTest, TheRowsAreInTheActiveLanguageAndTheMakersTextsInNone) {
    struct Fall {
        const char* sprache;
        const char* titel;
        const char* version;
        const char* beschreibung;
        const char* hinweis_titel;
        const char* hinweis;
        const char* schliessen;
    } faelle[] = {
        {"de", "Über Ventrolo", "Version 1.0.0  ·  Build 1027",
         "Rechnet Zählerstände in kWh und Kosten um – genau wie die Gasrechnung.",
         "Haftungsausschluss",
         "Alle Beträge werden ohne Gewähr berechnet. Verbindlich ist allein die Rechnung Ihres "
         "Versorgers.",
         "Schließen"},
        {"en", "About Ventrolo", "Version 1.0.0  ·  Build 1027",
         "Converts meter readings into kWh and costs, just like the gas bill.", "Disclaimer",
         "All amounts are calculated without guarantee. Only your supplier's bill is binding.",
         "Close"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.sprache);
        TestFenster f(fall.sprache);
        oeffnen(f.app, [&](QDialog* d) {
            EXPECT_EQ(str(d->windowTitle()), fall.titel);
            const std::vector<Zeile> erwartet = {
                {"icon", "128x128"},
                {"label", "Ventrolo"},
                {"label", fall.version},
                {"line", "360"},
                {"label", fall.beschreibung},
                {"line", "360"},
                {"label", "The Ventrolo developers"},
                {"label", "Quillmoor Software"},
                {"label", "© 2025 Quillmoor Software. All rights reserved."},
                {"link", "quillmoor.example"},
                {"link", "support@quillmoor.example"},
                {"line", "360"},
                {"label", fall.hinweis_titel},
                {"label", fall.hinweis},
                {"button", fall.schliessen},
            };
            EXPECT_EQ(zeilen(d), erwartet);
            d->reject();
        });
    }
}

TEST_F(UeberTest, FontsColoursAndLinksAreThoseOfTheirRows) {
    TestFenster f("de");
    std::vector<QUrl> geoeffnet;
    // Records each address instead of opening it, so that clicks on the links can be compared
    // after the dialog is gone.
    f.app.adresseOeffnen = [&](const QUrl& u) {
        geoeffnet.push_back(u);
        return true;
    };
    oeffnen(f.app, [&](QDialog* d) {
        const auto labels = der_art<QLabel>(d);
        ASSERT_EQ(labels.size(), 9u); // the icon and eight text rows
        // QFontInfo reports the size really used, which also works when a font was set in points
        // and its own pixelSize() is -1.
        const int n = QFontInfo(QApplication::font()).pixelSize();
        EXPECT_EQ(QFontInfo(labels[1]->font()).pixelSize(), 20);
        EXPECT_TRUE(labels[1]->font().bold());
        EXPECT_TRUE(labels[7]->font().bold()) << "the disclaimer title";
        EXPECT_EQ(QFontInfo(labels[4]->font()).pixelSize(), n) << "the author line";
        EXPECT_LT(QFontInfo(labels[2]->font()).pixelSize(), n) << "the version line is small";
        EXPECT_LT(QFontInfo(labels[8]->font()).pixelSize(),
                  QFontInfo(labels[2]->font()).pixelSize())
            << "the disclaimer is smaller still";
        for (int i : {1, 4}) EXPECT_EQ(labels[i]->foregroundRole(), QPalette::WindowText) << i;
        for (int i : {2, 3, 5, 6, 7, 8})
            EXPECT_NE(labels[i]->foregroundRole(), QPalette::WindowText) << "secondary " << i;
        // Every text row wraps at 360 at most and shows all of its text.
        for (QLabel* l : labels) {
            if (!l->pixmap().isNull()) continue;
            SCOPED_TRACE(str(l->text()));
            EXPECT_TRUE(l->wordWrap());
            EXPECT_LE(l->width(), 360);
            const int eine_zeile = QFontMetrics(l->font()).horizontalAdvance(l->text());
            // A text 200 pixels long must get at least 200; one of 900 must use the full 360
            // before it wraps.
            EXPECT_GE(l->width(), std::min(360, eine_zeile)) << "narrower than it needs";
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << "lines cut off";
        }
        EXPECT_GT(labels[8]->height(), 2 * QFontMetrics(labels[8]->font()).height())
            << "the disclaimer wraps";

        const auto knoepfe = der_art<QPushButton>(d);
        ASSERT_EQ(knoepfe.size(), 3u);
        EXPECT_EQ(str(knoepfe[0]->toolTip()), "https://quillmoor.example/");
        EXPECT_EQ(str(knoepfe[1]->toolTip()), "mailto:support@quillmoor.example");
        for (QPushButton* k : {knoepfe[0], knoepfe[1]}) {
            EXPECT_TRUE(k->isFlat());
            EXPECT_EQ(k->palette().color(QPalette::ButtonText), k->palette().color(QPalette::Link));
            QTest::mouseClick(k, Qt::LeftButton);
        }
        EXPECT_TRUE(knoepfe[2]->isDefault());
        EXPECT_TRUE(d->isVisible()) << "a link leaves the dialog open";
        d->reject();
    });
    EXPECT_EQ(geoeffnet,
              (std::vector<QUrl>{QUrl(QStringLiteral("https://quillmoor.example/")),
                                 QUrl(QStringLiteral("mailto:support@quillmoor.example"))}));
}

// Runs four ways of closing against one window. The counter of opened addresses spans all of them,
// so a single link set off by Return fails the test at the end.
TEST_F(UeberTest, ReturnTheCloseButtonAndTheCloseBoxEachEndIt) {
    struct Fall {
        const char* name;
        std::function<void(QDialog*)> schliessen;
    } faelle[] = {
        {"Return on the focused Close button",
         [](QDialog* d) {
             QWidget* fokus = d->focusWidget();
             ASSERT_NE(fokus, nullptr);
             EXPECT_EQ(fokus, der_art<QPushButton>(d).at(2));
             QTest::keyClick(fokus, Qt::Key_Return);
         }},
        {"Return while a link has the focus",
         [](QDialog* d) {
             QPushButton* link = der_art<QPushButton>(d).at(0);
             link->setFocus();
             QTest::keyClick(link, Qt::Key_Return);
         }},
        {"a click on Close",
         [](QDialog* d) { QTest::mouseClick(der_art<QPushButton>(d).at(2), Qt::LeftButton); }},
        {"the close box", [](QDialog* d) { d->close(); }},
    };
    TestFenster f("en");
    int geoeffnet = 0;
    f.app.adresseOeffnen = [&](const QUrl&) {
        ++geoeffnet;
        return true;
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Turns null when the dialog is destroyed. It lives outside the check so it can be read
        // after oeffnen returns, when the dialog must already be deleted and not just hidden.
        QPointer<QDialog> dialog;
        oeffnen(f.app, [&](QDialog* d) {
            dialog = d;
            fall.schliessen(d);
        });
        EXPECT_TRUE(dialog.isNull()) << "each opening builds a dialog and throws it away";
    }
    EXPECT_EQ(geoeffnet, 0) << "Return never opens a link";
}

TEST_F(UeberTest, WhileItIsOpenTheMainWindowTakesNoInput) {
    TestFenster f("en");
    GasApp& a = f.app;
    ASSERT_TRUE(QTest::qWaitForWindowActive(a._win));
    ASSERT_TRUE(a._eNeuStand->hasFocus());
    QWindow* fenster = a._win->windowHandle();
    oeffnen(a, [&](QDialog* d) {
        EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
        // Sent to the QWindow, the key takes Qt's normal input path, where modality blocks it.
        // Sent to a widget, it would be delivered directly and bypass that block.
        QTest::keyClick(fenster, Qt::Key_5);
        EXPECT_EQ(a.daten()._neu_stand.text, "") << "the key reached the window behind the dialog";
        d->reject();
    });
    // The same key once the dialog is gone does arrive.
    QTest::keyClick(fenster, Qt::Key_5);
    // Shows that the earlier key was held back by the dialog and not lost for want of focus.
    EXPECT_EQ(a.daten()._neu_stand.text, "5");
}

TEST_F(UeberTest, TwoOpeningsShowTwoFreshIdenticalDialogs) {
    TestFenster f("de");
    std::vector<Zeile> erste, zweite;
    oeffnen(f.app, [&](QDialog* d) {
        erste = zeilen(d);
        d->reject();
    });
    oeffnen(f.app, [&](QDialog* d) {
        zweite = zeilen(d);
        d->reject();
    });
    // Without the size, two empty lists would count as identical.
    EXPECT_EQ(erste.size(), 15u);
    EXPECT_EQ(erste, zweite);
}

} // namespace
