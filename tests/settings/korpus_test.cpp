// Replays the fuzz corpus and every input the fuzzer found: each must survive the round trip.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/settings/einstellungen_hilfen.h"

namespace {

std::vector<std::filesystem::path> eingaben() {
    const std::filesystem::path fuzz = std::filesystem::path(TESTDATEN) / "../../../fuzz";
    std::vector<std::filesystem::path> dateien;
    for (const char* ordner : {"korpus", "funde"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(fuzz / ordner, ec))
            if (e.is_regular_file()) dateien.push_back(e.path());
    }
    std::sort(dateien.begin(), dateien.end());
    return dateien;
}

TEST(Korpus, JedeEingabeUeberstehtDieRundreise) {
    // The language and locale the fuzz target pins.
    einstellungen_test::Umgebung umgebung("en", "de_DE.UTF-8");
    einstellungen_test::Ordner ordner;
    const auto dateien = eingaben();
    ASSERT_GE(dateien.size(), 5u) << "the corpus lies in fuzz/korpus";
    for (const auto& datei : dateien) {
        const auto inhalt = rundreise::datei(datei.string());
        ASSERT_TRUE(inhalt.has_value()) << datei;
        EXPECT_EQ(rundreise::pruefen(*inhalt, ordner.pfad()), "") << datei;
    }
}

} // namespace
