// A session opened on a settings file of the test's own, with the clock and today pinned.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/rechnung.h"
#include "session/sitzung.h"

struct TestSitzung {
    static inline const int kHeute = gas::tag_aus(2024, 3, 15);

    std::string ordner;
    double jetzt = 1000;
    Sitzung s{[this] { return jetzt; }};

    // sprache and waehrung are written into the file, so the test never depends on the
    // environment; weitere is appended as further sections.
    explicit TestSitzung(const std::string& sprache = "en", const std::string& waehrung = "EUR",
                         const std::string& weitere = "") {
        std::string vorlage = ::testing::TempDir() + "ventrolo-sitzung-XXXXXX";
        if (::mkdtemp(vorlage.data()) != nullptr) ordner = vorlage;
        std::ofstream(pfad()) << "[allgemein]\nsprache=" << sprache << "\nwaehrung=" << waehrung
                              << "\n"
                              << weitere;
        s.heute = [] { return kHeute; };
        s.oeffnen(pfad(), "en_GB");
    }
    TestSitzung(const TestSitzung&) = delete;
    TestSitzung& operator=(const TestSitzung&) = delete;

    ~TestSitzung() {
        I18n::instance().set_language("en");
        g_waehrung = "EUR";
        std::error_code ec;
        if (!ordner.empty()) std::filesystem::remove_all(ordner, ec);
    }

    std::string pfad() const { return ordner + "/einstellungen.ini"; }
    const Daten& d() const { return s.daten(); }

    // Types text into a reading the way a user does: each character one edit, a fraction
    // of a second after the last.
    void tippe(Seite seite, const std::string& text) {
        for (std::size_t i = 1; i <= text.size(); ++i) {
            jetzt += 0.2;
            s.standGetippt(seite, text.substr(0, i));
        }
    }

    // A priced period from the readings alt to neu between the two days, added.
    Bericht periode(int von, int bis, const std::string& alt, const std::string& neu) {
        s.datumSetzen(Seite::alt, von);
        s.datumSetzen(Seite::neu, bis);
        s.standGetippt(Seite::alt, alt);
        s.standGetippt(Seite::neu, neu);
        return s.hinzufuegen();
    }
};
