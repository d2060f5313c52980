// Every document the session's commands make survives saving and loading: it comes back equal,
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

TEST_F(Fensterdokument, JedesDokumentKommtGleichZurueck) {
    for (std::uint64_t saat = 0; saat < 3000; ++saat) {
        Sitzung s;
        dokument::oeffnen(s, pfad());
        dokument::Wahl w(saat);
        dokument::handeln(w, s);
        ASSERT_EQ(dokument::pruefen(s.daten(), ordner.pfad()), "") << "seed " << saat;
    }
}

TEST_F(Fensterdokument, JedeWaehrungUndJedeSpracheKommtGleichZurueck) {
    const auto sprachen = I18n::available();
    for (int i = 0; i < gas::waehrung_anzahl(); ++i) {
        for (const Sprache& sprache : sprachen) {
            Sitzung s;
            dokument::oeffnen(s, pfad());
            dokument::Wahl w(static_cast<std::uint64_t>(i * 100) + sprache.code[0] +
                             sprache.code[1]);
            dokument::handeln(w, s);
            s.spracheGewaehlt(sprache.code);
            s.waehrungGewaehlt(gas::waehrung_nr(i).code);
            ASSERT_EQ(dokument::pruefen(s.daten(), ordner.pfad()), "")
                << gas::waehrung_nr(i).code << " " << sprache.code;
        }
    }
}

// A full history: the 5000 periods come back, and a 5001st is refused rather than dropped by
// the next start.
TEST_F(Fensterdokument, FuenftausendPeriodenKommenGleichZurueck) {
    for (std::uint64_t saat : {1u}) {
        Sitzung s;
        dokument::oeffnen(s, pfad());
        dokument::Wahl w(saat);
        dokument::handeln(w, s, static_cast<int>(kMaxPerioden) + 1);
        ASSERT_EQ(s.daten()._verlauf.size(), kMaxPerioden);
        ASSERT_EQ(dokument::pruefen(s.daten(), ordner.pfad()), "") << "seed " << saat;
    }
}

TEST_F(Fensterdokument, DerKorpusDesFuzzersKommtGleichZurueck) {
    // This folder has no data of its own, so the path is resolved without it.
    const std::filesystem::path korpus =
        (std::filesystem::path(TESTDATEN) / "../../../fuzz/korpus_dokument").lexically_normal();
    std::vector<std::filesystem::path> dateien;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(korpus, ec))
        if (e.is_regular_file()) dateien.push_back(e.path());
    std::sort(dateien.begin(), dateien.end());
    ASSERT_GE(dateien.size(), 5u) << "the corpus lies in fuzz/korpus_dokument";
    for (const auto& datei : dateien) {
        const auto bytes = rundreise::datei(datei.string());
        ASSERT_TRUE(bytes.has_value()) << datei;
        Sitzung s;
        dokument::oeffnen(s, pfad());
        dokument::Wahl w(*bytes);
        dokument::handeln(w, s);
        EXPECT_EQ(dokument::pruefen(s.daten(), ordner.pfad()), "") << datei;
    }
}

} // namespace
