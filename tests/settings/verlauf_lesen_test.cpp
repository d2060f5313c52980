// The loader reads the history's lines by number straight from the file's text: it must take
// exactly what looking each key up in the whole settings document gives, whatever the file
// does with those keys.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "settings/ini.h"
#include "settings/werte.h"
#include "settings/zeile.h"
#include "tests/settings/einstellungen_hilfen.h"

namespace {

using einstellungen_test::laden_aus;
using einstellungen_test::Ordner;
using einstellungen_test::Umgebung;

// The history as the document gives it: z0 to z(anzahl - 1) asked for by name.
struct Geschichte {
    // Lines that zeile_lesen accepts, in ascending number. A missing or refused number leaves no
    // gap here, so an index in this list need not equal the number in the key.
    Verlauf::Liste perioden;
    // Lines that zeile_lesen refuses, kept with their names exactly as the file writes them, still
    // escaped and uncut.
    std::vector<Rohzeile> roh;
};
// Parses the whole text with ini_lesen and looks up each key by name, which makes it the slow but
// simple model for the loader. A text that ini_lesen refuses gives an empty history.
Geschichte ueber_dokument(const std::string& text) {
    Geschichte g;
    Ini ini;
    if (!ini_lesen(text, ini)) return g;
    int n = ganzzahl_wert(ini, "verlauf", "anzahl", 0);
    // The cap is on the number of lines, so z4999 is the last one asked for even with anzahl=6000.
    // A missing, zero or negative count leaves the loop without a pass.
    if (n > 5000) n = 5000;
    for (int i = 0; i < n; ++i) {
        const std::string k = "z" + std::to_string(i);
        const std::string* zeile = ini.roh("verlauf", k);
        // A gap in the numbering is skipped and does not end the history: with anzahl=2 and no z0,
        // z1 is still read.
        if (zeile == nullptr) continue;
        const std::string* anbieter = ini.roh("verlauf", k + "_anbieter");
        const std::string* tarif = ini.roh("verlauf", k + "_tarif");
        Eintrag e;
        if (zeile_lesen(text_aus_roh(zeile, 400), e)) {
            // The names belong to the tariff: a seven-field line drops its z0_anbieter and
            // z0_tarif even when the file has them.
            if (e.mit_tarif) {
                e.anbieter = text_aus_roh(anbieter, 120);
                e.tarifname = text_aus_roh(tarif, 120);
            }
            g.perioden.push_back(e);
        } else {
            // The two flags keep a key with an empty value apart from a missing key, since both
            // give an empty string here.
            g.roh.push_back({*zeile, anbieter ? *anbieter : "", tarif ? *tarif : "",
                             anbieter != nullptr, tarif != nullptr});
        }
    }
    return g;
}

// Runs the same text through the loader and through ueber_dokument, then compares both lists. The
// text is printed on failure because a random file cannot be recognised from its number alone.
void vergleichen(const std::string& text) {
    Ordner ordner;
    const Daten d = laden_aus(ordner, text);
    const Geschichte g = ueber_dokument(text);
    EXPECT_TRUE(d._verlauf.liste() == g.perioden) << text;
    EXPECT_TRUE(d._verlauf_roh == g.roh) << text;
}

const char* const kZeile =
    "2024-01-01;2024-02-01;100;150;500;60.5;72;13.9;8.78;19;11.55;0.9622;365;1;1;1;0";

TEST(VerlaufLesen, KeysAsTheDocumentHasThem) {
    Umgebung u("en");
    const std::string z = kZeile;
    struct Fall {
        const char* name;
        std::string verlauf;
    } faelle[] = {
        {"the same key twice: the later value", "anzahl=1\nz0=kaputt\nz0=" + z + "\n"},
        {"the count after the lines", "z0=" + z + "\nz0_anbieter=A\nanzahl=1\n"},
        {"a leading zero is another key", "anzahl=2\nz01=" + z + "\nz1_tarif=T\n"},
        {"beyond the count", "anzahl=1\nz0=" + z + "\nz1=" + z + "\n"},
        {"beyond 5000", "anzahl=6000\nz4999=" + z + "\nz5000=" + z + "\n"},
        {"blanks around the key", "anzahl=1\n  z0  =  " + z + "\n z0_anbieter = Süd \n"},
        {"empty values", "anzahl=2\nz0=\nz0_anbieter=\nz1=" + z + "\nz1_tarif=\n"},
        {"names of an unreadable line kept raw", "anzahl=1\nz0=x\\ty\nz0_anbieter=\\sA\\\\\n"},
        {"names with escapes and invalid UTF-8",
         "anzahl=2\nz0=" + z + "\nz0_anbieter=\\sNord\\tSüd\nz1=" + z + "\nz1_tarif=\xff\xfe\n"},
        {"a second section of the same name",
         "anzahl=2\nz0=" + z + "\n[tarif]\nz1=" + z + "\n[verlauf]\nz1=" + z + "\nz1_anbieter=B\n"},
        {"other names and cases", "anzahl=2\nZ0=" + z + "\nz0_Anbieter=A\nz1x=" + z + "\nz=1\n"},
        {"a line over 400 characters", "anzahl=1\nz0=" + z + std::string(400, ' ') + "\n"},
        {"a carriage return at the end", "anzahl=1\r\nz0=" + z + "\r\nz0_tarif=T\r\r\n"},
    };
    // The case text follows an open [verlauf] header, so a case can leave that section and return
    // to it with headers of its own.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        vergleichen("[allgemein]\nsprache=en\n[verlauf]\n" + f.verlauf);
    }
}

// Files whose history sections mix every kind of key and value at random.
TEST(VerlaufLesen, RandomHistorySectionsReadAsTheDocumentReadsThem) {
    Umgebung u("en");
    // The fixed seed keeps the generator's sequence the same from run to run.
    std::mt19937 zufall(16);
    // Gives 0 to n - 1 inclusive, so n can be an array's size and the result an index into it. n
    // must be at least 1.
    const auto wuerfel = [&zufall](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(zufall);
    };
    const std::string schluessel_art[] = {"", "_anbieter", "_tarif", "_x"};
    const std::string werte[] = {kZeile,
                                 "2024-01-01;2024-02-01;100;150;500;60.5;72",
                                 "2024-02-01;2024-01-01;1;2;3;4;5",
                                 "kaputt",
                                 "",
                                 "Stadtwerke Süd",
                                 "\\sNord\\\\",
                                 "\xc3\x28"};
    for (int datei = 0; datei < 200; ++datei) {
        SCOPED_TRACE(datei);
        std::string text = "[verlauf]\n";
        // At most 39 entries for numbers up to 24, so repeated keys and gaps both come up often.
        // Without an anzahl entry the expected history is empty.
        for (int i = wuerfel(40); i > 0; --i) {
            switch (wuerfel(10)) {
            case 0:
                text += "anzahl=" + std::to_string(wuerfel(30)) + "\n";
                break;
            case 1:
                text += wuerfel(2) ? "[verlauf]\n" : "[tarif]\n";
                break;
            default: {
                // Numbers reach 24 and the count reaches 29, so lines fall on both sides of the
                // count.
                const int n = wuerfel(25);
                // About one number in eight gets a leading zero: 7 becomes z07, a key the loader
                // must not take for z7.
                const std::string nummer = wuerfel(8) ? std::to_string(n) : "0" + std::to_string(n);
                text += "z" + nummer + schluessel_art[wuerfel(4)] + "=" +
                        werte[wuerfel(std::size(werte))] + "\n";
            }
            }
        }
        vergleichen(text);
    }
}

} // namespace
