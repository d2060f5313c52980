// Reading the settings file ahead of the launch: it changes nothing in the folder, and the
// session takes the result over only when it is the same file, locale and day.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/kalender.h"
#include "fuzz/rundreise.h"
#include "i18n/i18n.h"
#include "session/sitzung.h"
#include "tests/settings/einstellungen_hilfen.h"

namespace {

using einstellungen_test::Ordner;
using einstellungen_test::Umgebung;

const int kHeute = gas::tag_aus(2024, 3, 15);

// Two saved periods, oldest first, so opening also puts them in order; no meter section, so
// the current reading's day is the day of opening.
const std::string kDatei = "[allgemein]\nsprache=de\nwaehrung=CHF\n\n[verlauf]\nanzahl=2\n"
                           "z0=2022-01-01;2023-01-01;3000;4000;11113;1386.61;1650.07;13.9;8.78;"
                           "19;11.55;0.9622;365;1;1;1;0\n"
                           "z1=2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07;13.9;8.78;"
                           "19;11.55;0.9622;365;1;1;1;0\n";
const char* kRest = ".einstellungen.ini.tmp-Ab3xY9"; // left by a save that was cut off

std::vector<std::string> namen(const std::string& ordner) {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(ordner))
        n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

class Vorlesen : public ::testing::Test {
  protected:
    std::string pfad() const { return ordner / "einstellungen.ini"; }

    // What opening the file at pfad gives without a read-ahead.
    std::string direkt() {
        Sitzung s;
        s.heute = [] { return kHeute; };
        s.oeffnen(pfad(), "en_GB");
        return offen(s);
    }
    std::string offen(const Sitzung& s) const {
        return rundreise::beschreiben(s.daten(), false) + "language=" + I18n::instance().code +
               " currency=" + g_waehrung;
    }

    Umgebung umgebung{"en", "en_GB.UTF-8"};
    Ordner ordner;
};

TEST_F(Vorlesen, TouchesNothingAndIsTakenOverAsIfOpened) {
    rundreise::schreiben(pfad(), kDatei);
    const std::string erwartet = direkt();
    rundreise::schreiben(ordner / kRest, "halb");
    I18n::instance().set_language("en");

    Sitzung::Vorgelesen vorab = Sitzung::vorlesen(pfad(), "en_GB", kHeute);
    EXPECT_TRUE(vorab.vollstaendig);
    EXPECT_EQ(I18n::instance().code, "de"); // made active at once, as opening does
    EXPECT_EQ(namen(ordner.pfad()), (std::vector<std::string>{kRest, "einstellungen.ini"}));

    Sitzung s;
    s.heute = [] { return kHeute; };
    s.oeffnen(pfad(), "en_GB", &vorab);
    EXPECT_EQ(offen(s), erwartet);
    EXPECT_EQ(s.daten()._verlauf.liste().front().von, gas::tag_aus(2023, 1, 1)); // newest first
    // Now that the file is the session's, the leftover goes as on any launch.
    EXPECT_EQ(namen(ordner.pfad()), std::vector<std::string>{"einstellungen.ini"});
}

TEST_F(Vorlesen, ADamagedFileStaysUntilTheSessionOpensIt) {
    rundreise::schreiben(pfad(), "kaputt\n");
    Sitzung::Vorgelesen vorab = Sitzung::vorlesen(pfad(), "en_GB", kHeute);
    EXPECT_FALSE(vorab.vollstaendig);
    EXPECT_EQ(namen(ordner.pfad()), std::vector<std::string>{"einstellungen.ini"});
    EXPECT_EQ(rundreise::datei(pfad()), "kaputt\n");

    Sitzung s;
    s.heute = [] { return kHeute; };
    s.oeffnen(pfad(), "en_GB", &vorab);
    EXPECT_FALSE(rundreise::datei(pfad()).has_value());
    const std::vector<std::string> danach = namen(ordner.pfad());
    ASSERT_EQ(danach.size(), 1u);
    EXPECT_EQ(danach[0].rfind("einstellungen.ini.kaputt-", 0), 0u) << danach[0];
    EXPECT_NE(s.daten()._meldung_start.find(danach[0]), std::string::npos)
        << s.daten()._meldung_start;
}

// The system log hears of a link without target once, from the launch that owns the file.
TEST_F(Vorlesen, ALinkWithoutTargetIsLoggedOnlyWhenOpened) {
    ASSERT_EQ(::symlink((ordner / "fehlt/einstellungen.ini").c_str(), pfad().c_str()), 0);
    ::testing::internal::CaptureStderr();
    Sitzung::Vorgelesen vorab = Sitzung::vorlesen(pfad(), "en_GB", kHeute);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(vorab.vollstaendig);

    Sitzung s;
    s.heute = [] { return kHeute; };
    ::testing::internal::CaptureStderr();
    s.oeffnen(pfad(), "en_GB", &vorab);
    const std::string protokoll = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(protokoll.find("Verweisziel fehlt"), std::string::npos) << protokoll;
    EXPECT_EQ(s.daten()._datei.sperre, Sperre::verweis);
}

TEST_F(Vorlesen, AReadAheadOfAnotherFileLocaleOrDayIsNotTaken) {
    // Without a currency in the file or the environment, the platform's locale chooses it.
    einstellungen_test::Variable ohne("LC_ALL", nullptr);
    std::string ohne_waehrung = kDatei;
    ohne_waehrung.erase(ohne_waehrung.find("waehrung=CHF\n"), 13);
    rundreise::schreiben(pfad(), ohne_waehrung);
    const std::string erwartet = direkt();
    ASSERT_EQ(g_waehrung, "GBP");
    Ordner anderer;
    rundreise::schreiben(anderer / "einstellungen.ini", "[allgemein]\nsprache=fr\n");
    struct Fall {
        const char* name;
        std::string pfad, locale;
        int heute;
    } faelle[] = {
        {"another file", anderer / "einstellungen.ini", "en_GB", kHeute},
        {"another locale", pfad(), "sv_SE", kHeute},
        {"the day before", pfad(), "en_GB", kHeute - 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Sitzung::Vorgelesen vorab = Sitzung::vorlesen(f.pfad, f.locale, f.heute);
        ASSERT_TRUE(vorab.vollstaendig);
        Sitzung s;
        s.heute = [] { return kHeute; };
        s.oeffnen(pfad(), "en_GB", &vorab);
        EXPECT_EQ(offen(s), erwartet);
        EXPECT_EQ(s.daten()._neu_tag, kHeute);
    }
}

} // namespace
