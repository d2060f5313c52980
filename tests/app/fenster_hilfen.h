// A started window on a settings file of the test's own, with the clock and today pinned.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <fstream>
#include <sstream>
#include <string>

#include "app/fenster.h"
#include "app/gasapp.h"
#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/rechnung.h"
#include "settings/speichern.h"

struct TestFenster {
    static inline const int kHeute = gas::tag_aus(2024, 3, 15);

    QTemporaryDir ordner;
    double jetzt = 1000;
    GasApp app{[this] { return jetzt; }};

    // sprache and waehrung are written into the file, so the test never depends on the
    // environment; weitere is appended as further sections.
    explicit TestFenster(const std::string& sprache = "en", const std::string& waehrung = "EUR",
                         const std::string& weitere = "") {
        std::ofstream(pfad()) << "[allgemein]\nsprache=" << sprache << "\nwaehrung=" << waehrung
                              << "\n"
                              << weitere;
        app.heute = [] { return kHeute; };
        app.starten(pfad(), "en_GB");
    }

    ~TestFenster() {
        I18n::instance().set_language("en");
        g_waehrung = "EUR";
    }

    std::string pfad() const {
        return ordner.filePath(QStringLiteral("einstellungen.ini")).toStdString();
    }

    std::string datei() const {
        std::ifstream ein(pfad());
        std::stringstream s;
        s << ein.rdbuf();
        return s.str();
    }

    // The tariff of a first start, which a file without these keys would not give.
    static inline const std::string kStarttarif =
        "[tarif]\npreise_brutto=true\ngrundpreis_monat=true\n";

    // Starts again on the current document as aendern leaves it, the way a later launch
    // finds it in the file: the undo history starts empty.
    void neu_starten(const std::function<void(Daten&)>& aendern) {
        Daten d = app.daten();
        aendern(d);
        const Speicherbericht b = speichern(d);
        EXPECT_TRUE(b.gespeichert) << b.meldung;
        app.starten(pfad(), "en_GB");
    }

    // Sets a date as a pick in the calendar does.
    void datum(Seite seite, int tag) {
        app.befehl([&](Sitzung& s) { return s.datumSetzen(seite, tag); });
    }

    // Types into a field the way a user does: select all, then the keys; each key is one
    // edit, a fraction of a second after the last.
    void tippe(QLineEdit* feld, const QString& text) {
        feld->setFocus();
        feld->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(feld, Qt::Key_Delete);
            return;
        }
        for (QChar c : text) {
            jetzt += 0.2;
            QTest::keyClicks(feld, QString(c));
        }
    }

    // Replaces the whole text in one edit, as pasting does.
    void einfuegen(QLineEdit* feld, const QString& text) {
        feld->setFocus();
        feld->selectAll();
        jetzt += 0.2;
        if (text.isEmpty()) {
            QTest::keyClick(feld, Qt::Key_Delete);
            return;
        }
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
    }
};
