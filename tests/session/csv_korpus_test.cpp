// Replays the CSV fuzz corpus and every input the fuzzer found: each must keep the reader's
// rules under every choice of separator, decimal mark and date form.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/csv_pruefung.h"
#include "i18n/i18n.h"

namespace {

TEST(CsvKorpus, JedeEingabeHaeltDieRegeln) {
    // The language the fuzz target pins.
    I18n::instance().set_language("de");
    // This folder has no data folder of its own, so the path goes from its parent.
    const std::filesystem::path fuzz =
        std::filesystem::path(TESTDATEN).parent_path() / "../../fuzz";
    std::vector<std::filesystem::path> dateien;
    for (const char* ordner : {"csv_korpus", "csv_funde"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(fuzz / ordner, ec))
            if (e.is_regular_file()) dateien.push_back(e.path());
    }
    std::sort(dateien.begin(), dateien.end());
    ASSERT_GE(dateien.size(), 10u) << "the corpus lies in fuzz/csv_korpus";
    for (const auto& datei : dateien) {
        std::ifstream ein(datei, std::ios::binary);
        const std::string inhalt((std::istreambuf_iterator<char>(ein)), {});
        EXPECT_EQ(csv_pruefung::pruefen(inhalt), "") << datei;
    }
    I18n::instance().set_language("en");
}

} // namespace
