// Every document the window's inputs make survives saving and loading: it comes back equal,
// and saving it again gives the same bytes. Also replays the document fuzzer's corpus.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/dokument.h"
#include "tests/settings/einstellungen_hilfen.h"

namespace {

using einstellungen_test::Ordner;
using einstellungen_test::Umgebung;

class Fensterdokument : public ::testing::Test {
  protected:
    std::string pfad() const { return ordner / "einstellungen.ini"; }
    // The language and locale the fuzz targets pin.
    Umgebung umgebung{"en", "de_DE.UTF-8"};
    Ordner ordner;
};

TEST_F(Fensterdokument, JedesDokumentDesFenstersKommtGleichZurueck) {
    for (std::uint64_t saat = 0; saat < 3000; ++saat) {
        dokument::Wahl w(saat);
        const Daten d = dokument::erzeugen(w, pfad());
        ASSERT_EQ(dokument::pruefen(d, ordner.pfad()), "") << "seed " << saat;
    }
}

TEST_F(Fensterdokument, JedeWaehrungUndJedeSpracheKommtGleichZurueck) {
    const auto sprachen = I18n::available();
    for (int i = 0; i < gas::waehrung_anzahl(); ++i) {
        for (const Sprache& s : sprachen) {
            dokument::Wahl w(static_cast<std::uint64_t>(i * 100) + s.code[0] + s.code[1]);
            Daten d = dokument::erzeugen(w, pfad());
            dokument::sprache(d, s.code);
            g_waehrung = gas::waehrung_nr(i).code;
            ASSERT_EQ(dokument::pruefen(d, ordner.pfad()), "") << g_waehrung << " " << s.code;
        }
    }
}

// A full history: the 5000 periods come back, and a 5001st is refused rather than dropped
// by the next start.
TEST_F(Fensterdokument, FuenftausendPeriodenKommenGleichZurueck) {
    for (std::uint64_t saat : {1u, 2u}) {
        dokument::Wahl w(saat);
        const Daten d = dokument::erzeugen(w, pfad(), static_cast<int>(kMaxPerioden) + 1);
        ASSERT_EQ(d._verlauf.size(), kMaxPerioden);
        ASSERT_EQ(dokument::pruefen(d, ordner.pfad()), "") << "seed " << saat;
    }
}

TEST_F(Fensterdokument, DerKorpusDesFuzzersKommtGleichZurueck) {
    const std::filesystem::path korpus =
        std::filesystem::path(TESTDATEN) / "../../../fuzz/korpus_dokument";
    std::vector<std::filesystem::path> dateien;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(korpus, ec))
        if (e.is_regular_file()) dateien.push_back(e.path());
    std::sort(dateien.begin(), dateien.end());
    ASSERT_GE(dateien.size(), 5u) << "the corpus lies in fuzz/korpus_dokument";
    for (const auto& datei : dateien) {
        const auto bytes = rundreise::datei(datei.string());
        ASSERT_TRUE(bytes.has_value()) << datei;
        dokument::Wahl w(*bytes);
        const Daten d = dokument::erzeugen(w, pfad());
        EXPECT_EQ(dokument::pruefen(d, ordner.pfad()), "") << datei;
    }
}

} // namespace
