// Loading the settings file: fallbacks per key, damaged files set aside, history recovery.
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/kalender.h"
#include "settings/ini.h"
#include "settings/speichern.h"
#include "settings/zeile.h"
#include "tests/settings/einstellungen_hilfen.h"

namespace {

using einstellungen_test::fixture;
using einstellungen_test::laden_aus;

// The tariff of a launch without a settings file, given by position, so the order must match the
// fields of gas::Tarif. All three switches are true here, while a file that lacks their keys turns
// preise_brutto and grundpreis_monat off.
const gas::Tarif kPresetTarif{13.9, 8.78, 19, 11.55, 0.9622, 365, true, true, true};

// Gives each test its own folder and a pinned language and locale. The Swedish locale makes the
// system currency SEK, so a fallback to the system can be told from EUR, the currency Umgebung
// leaves behind.
class Laden : public ::testing::Test {
  protected:
    std::string pfad() const { return ordner / "einstellungen.ini"; }
    // The name a damaged file gets when it is set aside: its own path plus the stamp. The stamp is
    // a constant, so the tests can predict the full name.
    std::string sicherung() const { return pfad() + rundreise::kStempel; }
    // Loads from a path that no test creates, which yields the plain start values. The test for
    // damaged files uses the result as its expected state.
    Daten ohne_datei() const {
        Daten d;
        rundreise::geladen(ordner / "fehlt.ini", d);
        return d;
    }

    einstellungen_test::Umgebung umgebung{"en", "sv_SE.UTF-8"};
    einstellungen_test::Ordner ordner;
};

// A missing file is no error: the presets stay, no message appears and the currency comes from the
// locale. A day of 0 stands for no date, while the new reading starts with today.
TEST_F(Laden, OhneDateiBleibenDieStartwerte) {
    const Daten d = ohne_datei();
    EXPECT_EQ(d._tarif, kPresetTarif);
    EXPECT_EQ(d._anbieter, "Test");
    EXPECT_EQ(d._tarifname, "Standard supply");
    EXPECT_EQ(d._sprache, "auto");
    EXPECT_EQ(d._neu_tag, rundreise::kHeute);
    EXPECT_EQ(d._alt_tag, 0);
    EXPECT_TRUE(d._verlauf.empty());
    EXPECT_TRUE(d._verlauf_roh.empty());
    EXPECT_EQ(d._meldung_start, "");
    EXPECT_FALSE(d._geo_da);
    EXPECT_EQ(d._waehrung, "SEK");
}

// An existing but empty file differs from a missing one. Missing switches take their own
// fallbacks, so preise_brutto and grundpreis_monat become false, while the prices and names keep
// their presets.
TEST_F(Laden, LeereDateiNimmtDieFallbacks) {
    const Daten d = laden_aus(ordner, fixture("empty.ini"));
    EXPECT_FALSE(d._tarif.preise_brutto);
    EXPECT_FALSE(d._tarif.grundpreis_monat);
    EXPECT_TRUE(d._tarif.kwh_runden);
    EXPECT_EQ(d._tarif.arbeitspreis_ct, 13.9);
    EXPECT_EQ(d._anbieter, "Test");
    EXPECT_EQ(d._tarifname, "Standard supply");
    EXPECT_EQ(d._neu_tag, rundreise::kHeute);
    EXPECT_EQ(d._meldung_start, "");
    EXPECT_EQ(d._waehrung, "SEK");
    // An empty file counts as readable, so it stays in its place and is not set aside.
    EXPECT_TRUE(rundreise::datei(pfad()).has_value());
}

TEST_F(Laden, BeschaedigteDateiWirdBeiseitegelegt) {
    for (const char* name : {"bom.ini", "key_before_section.ini", "unclosed_section.ini",
                             "line_without_equals.ini", "key_after_empty_header.ini"}) {
        SCOPED_TRACE(name);
        const std::string inhalt = fixture(name);
        const Daten d = laden_aus(ordner, inhalt);
        // Setting aside is a move: the original path must be free afterwards, and the backup must
        // hold the same bytes.
        EXPECT_FALSE(rundreise::datei(pfad()).has_value());
        EXPECT_EQ(rundreise::datei(sicherung()), inhalt);
        EXPECT_EQ(d._meldung_start,
                  "The settings file was damaged and has been kept as " + sicherung());
        Daten erwartet = ohne_datei();
        // The message is the one intended difference from a launch without a file. Copying it over
        // lets the next comparison cover the rest of the described state.
        erwartet._meldung_start = d._meldung_start;
        EXPECT_EQ(rundreise::beschreiben(d, false), rundreise::beschreiben(erwartet, false));
        // Clears the backup, so the next round cannot find one left over from this round.
        std::remove(sicherung().c_str());
    }
}

TEST_F(Laden, UnlesbareDateiWirdBeiseitegelegt) {
    // A folder or a FIFO in the file's place cannot be read as a file (and a FIFO must not
    // block the launch).
    ASSERT_EQ(::mkdir(pfad().c_str(), 0700), 0);
    // Calls geladen directly, because laden_aus would first try to write a file at this path,
    // where the folder now stands.
    Daten d;
    rundreise::geladen(pfad(), d);
    EXPECT_EQ(d._meldung_start,
              "The settings file was damaged and has been kept as " + sicherung());
    struct stat st {};
    EXPECT_EQ(::stat(sicherung().c_str(), &st), 0);
    // The folder itself was renamed, so the backup is still a folder and not an empty file of that
    // name.
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    ASSERT_EQ(::mkfifo((ordner / "fifo").c_str(), 0600), 0);
    Daten f;
    rundreise::geladen(ordner / "fifo", f);
    // The division operator binds tighter than plus, so the folder and "fifo" are joined to a path
    // before the stamp is added.
    EXPECT_EQ(f._meldung_start, "The settings file was damaged and has been kept as " +
                                    ordner / "fifo" + rundreise::kStempel);
}

TEST_F(Laden, AlteSicherungGleichenNamensWirdErsetzt) {
    // Puts an older backup at the very name the loader will use. The line "kaputt" has no equals
    // sign, so the new file is damaged and its bytes must replace "alt".
    ASSERT_TRUE(rundreise::schreiben(sicherung(), "alt"));
    laden_aus(ordner, "kaputt\n");
    EXPECT_EQ(rundreise::datei(sicherung()), "kaputt\n");
}

TEST_F(Laden, MisslingtDasBeiseitelegenWirdDasSpeichernZurueckgehalten) {
    // A non-empty folder of the backup's name makes the rename fail.
    ASSERT_EQ(::mkdir(sicherung().c_str(), 0700), 0);
    ASSERT_TRUE(rundreise::schreiben(sicherung() + "/x", ""));
    ::testing::internal::CaptureStderr();
    // Standard error is captured around this call only, because the loader logs during loading;
    // the capture must be ended before the text can be checked.
    const Daten d = laden_aus(ordner, "kaputt\n");
    const std::string protokoll = ::testing::internal::GetCapturedStderr();
    // Renaming a file onto a folder fails with EISDIR. The expected reason is built with strerror,
    // so the test does not depend on the wording of the C library.
    EXPECT_EQ(d._meldung_start, "The settings file is damaged and could not be set aside (" +
                                    std::string(std::strerror(EISDIR)) +
                                    "). Saving is held back so that it is not overwritten.");
    EXPECT_NE(protokoll.find("Speichern zurückgehalten"), std::string::npos) << protokoll;
    // The damaged file is still at its path, so this lock is what keeps a later save from
    // replacing it. The next check confirms that loading itself left the bytes alone.
    EXPECT_EQ(d._datei.sperre, Sperre::kaputt);
    EXPECT_EQ(rundreise::datei(pfad()), "kaputt\n");
    EXPECT_EQ(d._tarif, kPresetTarif);
    EXPECT_EQ(d._tarifname, "Standard supply");
}

// One settings text and the checks on the state it loads to. The checks are a function because the
// rows look at different fields.
struct Wertfall {
    const char* name;
    std::string text;
    std::function<void(const Daten&)> pruefen;
};

TEST_F(Laden, WerteUndIhreFallbacks) {
    const int tag_0301 = gas::tag_aus(2024, 3, 1);
    // Each row writes only the keys it is about, so the other fields show their fallbacks. Numbers
    // use a dot whatever the locale: 1e3 is read as 1000, but 12,5 is refused and leaves the
    // preset 13.9. Text may be cut before it is checked: waehrung=EURO becomes EUR and is
    // accepted, while chf in small letters falls back to the system's SEK.
    const Wertfall faelle[] = {
        {"abschlag_leer", "[tarif]\nabschlag=\n",
         [](const Daten& d) { EXPECT_EQ(d._abschlag, 0); }},
        {"abschlag_negativ", "[tarif]\nabschlag=-5\n",
         [](const Daten& d) { EXPECT_EQ(d._abschlag, 0); }},
        {"abschlag", "[tarif]\nabschlag=45.5\n",
         [](const Daten& d) { EXPECT_EQ(d._abschlag, 45.5); }},
        {"arbeitspreis_exponent", "[tarif]\narbeitspreis_ct=1e3\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.arbeitspreis_ct, 1000); }},
        {"arbeitspreis_komma", "[tarif]\narbeitspreis_ct=12,5\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.arbeitspreis_ct, 13.9); }},
        {"brennwert_zu_klein", "[tarif]\nbrennwert=0.0005\nzustandszahl=1\n",
         [](const Daten& d) {
             // Keys fall back one by one: 0.0005 is too small and gives the preset 11.55, while
             // the valid 1 next to it is kept.
             EXPECT_EQ(d._tarif.brennwert, 11.55);
             EXPECT_EQ(d._tarif.zustandszahl, 1);
         }},
        {"schalter", "[tarif]\npreise_brutto=1\nkwh_runden=yes\ngrundpreis_monat=yes\n",
         [](const Daten& d) {
             // "yes" is not a value the switches know, so they take the same fallback as for a
             // missing key: true for kwh_runden, false for grundpreis_monat. Only the 1 for
             // preise_brutto is really read here.
             EXPECT_TRUE(d._tarif.preise_brutto);
             EXPECT_TRUE(d._tarif.kwh_runden);
             EXPECT_FALSE(d._tarif.grundpreis_monat);
         }},
        {"schalter_wort_falsch",
         "[tarif]\npreise_brutto=yes\nkwh_runden=0\ngrundpreis_monat=true\n",
         [](const Daten& d) {
             // The counterpart to the row above: "yes" gives false for preise_brutto, whose
             // fallback is false, and an explicit 0 switches kwh_runden off.
             EXPECT_FALSE(d._tarif.preise_brutto);
             EXPECT_FALSE(d._tarif.kwh_runden);
             EXPECT_TRUE(d._tarif.grundpreis_monat);
         }},
        // 9,000 a month switched to a year is 108,000; a monthly amount stays within 100,000.
        {"grundpreis_jahr_nach_umschalten", "[tarif]\ngrundpreis_jahr=108000\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.grundpreis_jahr, 108000); }},
        {"grundpreis_jahr_grenze", "[tarif]\ngrundpreis_jahr=1200000\ngrundpreis_monat=false\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.grundpreis_jahr, 1200000); }},
        {"grundpreis_jahr_zu_gross", "[tarif]\ngrundpreis_jahr=1200000.5\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.grundpreis_jahr, 8.78); }},
        {"grundpreis_monat_zu_gross", "[tarif]\ngrundpreis_jahr=108000\ngrundpreis_monat=true\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.grundpreis_jahr, 8.78); }},
        {"grundpreis_monat_grenze", "[tarif]\ngrundpreis_jahr=100000\ngrundpreis_monat=1\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.grundpreis_jahr, 100000); }},
        {"tage_abgeschnitten", "[tarif]\ntage_jahr=365.9\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.tage_jahr, 365); }},
        {"tage_null", "[tarif]\ntage_jahr=0\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.tage_jahr, 365); }},
        {"tage_366", "[tarif]\ntage_jahr=366\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.tage_jahr, 366); }},
        {"waehrung_unbekannt", "[allgemein]\nwaehrung=XYZ\n",
         [](const Daten& d) { EXPECT_EQ(d._waehrung, "SEK"); }},
        {"waehrung_klein", "[allgemein]\nwaehrung=chf\n",
         [](const Daten& d) { EXPECT_EQ(d._waehrung, "SEK"); }},
        {"waehrung_gekuerzt", "[allgemein]\nwaehrung=EURO\n",
         [](const Daten& d) { EXPECT_EQ(d._waehrung, "EUR"); }},
        {"waehrung", "[allgemein]\nwaehrung=CHF\n",
         [](const Daten& d) { EXPECT_EQ(d._waehrung, "CHF"); }},
        {"abrechnungsjahr_fehlt", "[tarif]\n",
         [](const Daten& d) {
             // Without the keys the billing year starts on 1 January with 12 payments.
             EXPECT_EQ(d._jahr_tag, 1);
             EXPECT_EQ(d._jahr_monat, 1);
             EXPECT_EQ(d._zahlungen, 12);
         }},
        {"abrechnungsjahr", "[tarif]\njahr_tag=28\njahr_monat=2\nzahlungen=11\n",
         [](const Daten& d) {
             // 28 February is the last day of that month that exists in every year, so it is
             // accepted. Eleven payments are valid too, whereas the rows below show that 10 falls
             // back to 12.
             EXPECT_EQ(d._jahr_tag, 28);
             EXPECT_EQ(d._jahr_monat, 2);
             EXPECT_EQ(d._zahlungen, 11);
         }},
        // A day not in every year, or out of its month, falls back whole to 1 January.
        {"abrechnungsjahr_29_februar", "[tarif]\njahr_tag=29\njahr_monat=2\n",
         [](const Daten& d) { EXPECT_EQ(d._jahr_tag * 100 + d._jahr_monat, 101); }},
        {"abrechnungsjahr_31_april", "[tarif]\njahr_tag=31\njahr_monat=4\n",
         [](const Daten& d) { EXPECT_EQ(d._jahr_tag * 100 + d._jahr_monat, 101); }},
        {"abrechnungsjahr_monat_13", "[tarif]\njahr_tag=1\njahr_monat=13\n",
         [](const Daten& d) { EXPECT_EQ(d._jahr_tag * 100 + d._jahr_monat, 101); }},
        {"abrechnungsjahr_tag_0", "[tarif]\njahr_tag=0\njahr_monat=10\n",
         [](const Daten& d) { EXPECT_EQ(d._jahr_tag * 100 + d._jahr_monat, 101); }},
        {"zahlungen_10", "[tarif]\nzahlungen=10\n",
         [](const Daten& d) { EXPECT_EQ(d._zahlungen, 12); }},
        {"zahlungen_text", "[tarif]\nzahlungen=elf\n",
         [](const Daten& d) { EXPECT_EQ(d._zahlungen, 12); }},
        {"aufteilung_fehlt", "[allgemein]\nsprache=en\n",
         [](const Daten& d) { EXPECT_EQ(d._aufteilung, gas::Aufteilung::tage); }},
        {"aufteilung_heizbedarf", "[allgemein]\nmonatsaufteilung=heizbedarf\n",
         [](const Daten& d) { EXPECT_EQ(d._aufteilung, gas::Aufteilung::heizbedarf); }},
        {"aufteilung_tage", "[allgemein]\nmonatsaufteilung=tage\n",
         [](const Daten& d) { EXPECT_EQ(d._aufteilung, gas::Aufteilung::tage); }},
        {"aufteilung_unbekannt", "[allgemein]\nmonatsaufteilung=Heizbedarf\n",
         [](const Daten& d) { EXPECT_EQ(d._aufteilung, gas::Aufteilung::tage); }},
        {"aufteilung_mit_leerzeichen", "[allgemein]\nmonatsaufteilung=heizbedarf x\n",
         [](const Daten& d) { EXPECT_EQ(d._aufteilung, gas::Aufteilung::tage); }},
        {"sprache_leer", "[allgemein]\nsprache=\n",
         [](const Daten& d) { EXPECT_EQ(d._sprache, "auto"); }},
        {"sprache", "[allgemein]\nsprache=de\n",
         [](const Daten& d) {
             EXPECT_EQ(d._sprache, "de");
             EXPECT_EQ(I18n::instance().code, "de");
             // The expected name is looked up in the language now active. The default name must
             // therefore be chosen after the language in the file has been applied, or it would
             // still be English.
             EXPECT_EQ(d._tarifname, I18n::instance().tr("default.tariff_name"));
         }},
        {"sprache_auf_zehn", "[allgemein]\nsprache=abcdefghijkl\n",
         [](const Daten& d) { EXPECT_EQ(d._sprache, "abcdefghij"); }},
        {"namen_fehlen", "[tarif]\n",
         [](const Daten& d) {
             EXPECT_EQ(d._anbieter, "Test");
             // Earlier rows switched the language, so the English name also shows that a file
             // without sprache returns to the detected language.
             EXPECT_EQ(d._tarifname, "Standard supply");
         }},
        {"namen_leer", "[tarif]\nanbieter=\ntarif=\n",
         [](const Daten& d) {
             // A key that is present but empty means an empty name; only a missing key brings the
             // default.
             EXPECT_EQ(d._anbieter, "");
             EXPECT_EQ(d._tarifname, "");
         }},
        {"namen_mit_escapes", "[tarif]\nanbieter=\\sStadtwerke\\tNord\ntarif=Gas\\\\Plus\n",
         [](const Daten& d) {
             // \s is turned back into the leading space, but a tab inside a name is dropped after
             // unescaping, so Stadtwerke and Nord are joined.
             EXPECT_EQ(d._anbieter, " StadtwerkeNord");
             EXPECT_EQ(d._tarifname, "Gas\\Plus");
         }},
        {"namen_auf_120", "[tarif]\nanbieter=" + std::string(130, 'x') + "\n",
         [](const Daten& d) { EXPECT_EQ(d._anbieter, std::string(120, 'x')); }},
        {"namen_ungueltiges_utf8", "[tarif]\nanbieter=M\xfcller\n",
         [](const Daten& d) { EXPECT_EQ(d._anbieter, ""); }},
        {"zaehler_fehlt", "[tarif]\n",
         [](const Daten& d) {
             EXPECT_EQ(d._alt_tag, 0);
             EXPECT_EQ(d._neu_tag, rundreise::kHeute);
             EXPECT_EQ(d._alt_stand.text, "");
         }},
        {"zaehler",
         "[zaehler]\nletzter_datum=1.2.24\nletzter_stand=1e3\naktueller_datum=2024-03-01\n"
         "aktueller_stand=1234.5\n",
         [tag_0301](const Daten& d) {
             // Dates may also be written day first with a two-digit year: 1.2.24 is 1 February
             // 2024. The reading 1e3 is turned into the plain digits 1000.
             EXPECT_EQ(d._alt_tag, gas::tag_aus(2024, 2, 1));
             EXPECT_EQ(d._alt_stand.text, "1000");
             EXPECT_EQ(d._neu_tag, tag_0301);
             EXPECT_EQ(d._neu_stand.text, "1234.5");
         }},
        {"datum_ohne_stand_wird_heute", "[zaehler]\naktueller_datum=2024-03-01\naktueller_stand=\n",
         [](const Daten& d) { EXPECT_EQ(d._neu_tag, rundreise::kHeute); }},
        {"datum_unlesbar",
         "[zaehler]\nletzter_datum=gestern\naktueller_datum=\naktueller_stand=5\n",
         [](const Daten& d) {
             // With a reading beside it, an empty date stays 0. The row above shows the other
             // case: without a reading even a valid date is replaced by today.
             EXPECT_EQ(d._alt_tag, 0);
             EXPECT_EQ(d._neu_tag, 0);
         }},
        {"staende_als_text", "[zaehler]\nletzter_stand=12a\naktueller_stand=-5\n",
         [](const Daten& d) {
             // A reading that is not a usable number is kept as typed text, not dropped, so what
             // was entered is still there after a restart.
             EXPECT_EQ(d._alt_stand.text, "12a");
             EXPECT_EQ(d._neu_stand.text, "-5");
         }},
        // Readings come back with every digit they were saved with, never in exponent form:
        // the regional reader takes none.
        {"stand_mit_allen_stellen", "[zaehler]\nletzter_stand=12345678.12345678\n",
         [](const Daten& d) { EXPECT_EQ(d._alt_stand.text, "12345678.12345678"); }},
        {"stand_ohne_exponent", "[zaehler]\nletzter_stand=1e-05\naktueller_stand=1.5e7\n",
         [](const Daten& d) {
             EXPECT_EQ(d._alt_stand.text, "0.00001");
             EXPECT_EQ(d._neu_stand.text, "15000000");
         }},
        {"stand_als_text_auf_40", "[zaehler]\nletzter_stand=" + std::string(45, 'x') + "\n",
         [](const Daten& d) { EXPECT_EQ(d._alt_stand.text, std::string(40, 'x')); }},
        {"stand_deutsch_mit_allen_stellen",
         "[allgemein]\nsprache=de\n[zaehler]\nletzter_stand=0.00001234567890123456\n",
         [](const Daten& d) { EXPECT_EQ(d._alt_stand.text, "0,00001234567890123456"); }},
        {"stand_deutsch", "[allgemein]\nsprache=de\n[zaehler]\nletzter_stand=1234.5\n",
         [](const Daten& d) { EXPECT_EQ(d._alt_stand.text, "1234,5"); }},
        {"anzahl_negativ", "[verlauf]\nanzahl=-3\nz0=2023-01-01;2023-01-31;1;2;3;4;5\n",
         [](const Daten& d) { EXPECT_TRUE(d._verlauf.empty()); }},
        {"anzahl_kein_wert", "[verlauf]\nanzahl=abc\nz0=2023-01-01;2023-01-31;1;2;3;4;5\n",
         [](const Daten& d) { EXPECT_TRUE(d._verlauf.empty()); }},
        {"anzahl_begrenzt_die_zeilen",
         "[verlauf]\nanzahl=1\nz0=2023-01-01;2023-01-31;1;2;3;4;5\nz1=2023-02-01;2023-02-28;1;2;3;"
         "4;5\n",
         [](const Daten& d) { EXPECT_EQ(d._verlauf.size(), 1u); }},
        {"namen_nur_bei_tarifzeilen",
         "[verlauf]\nanzahl=2\nz0=2023-01-01;2023-01-31;1;2;3;4;5\nz0_anbieter=A\n"
         "z1=2023-02-01;2023-02-28;1;2;3;4;5;13.9;8.78;19;11.55;0.9622;365;1;1\nz1_tarif=T\n",
         [](const Daten& d) {
             // Guards the indexing below. ASSERT leaves only this lambda, so the loop goes on with
             // the next row.
             ASSERT_EQ(d._verlauf.size(), 2u);
             // The first line has seven fields and no tariff, so its z0_anbieter is ignored. The
             // second has 15 fields including a tariff, so z1_tarif is read and the missing
             // provider stays empty.
             EXPECT_EQ(d._verlauf[0].anbieter, "");
             EXPECT_EQ(d._verlauf[1].anbieter, "");
             EXPECT_EQ(d._verlauf[1].tarifname, "T");
         }},
        {"fenster_nur_x", "[fenster]\nx=100\n", [](const Daten& d) { EXPECT_FALSE(d._geo_da); }},
        {"fenster", "[fenster]\nx=100\ny=-50\n",
         [](const Daten& d) {
             // A position needs both coordinates; the row above gives x alone and gets none.
             // Negative values are valid.
             EXPECT_TRUE(d._geo_da);
             EXPECT_EQ(d._oben_links, (Punkt{100, -50}));
         }},
        {"fenster_unbrauchbar_ist_null", "[fenster]\nx=abc\ny=4294967396\n",
         [](const Daten& d) {
             // Unusable numbers do not discard the position. The text abc becomes 0, and
             // 4294967396 is 2^32 + 100, which wraps to 100 in 32 bits.
             EXPECT_TRUE(d._geo_da);
             EXPECT_EQ(d._oben_links, (Punkt{0, 100}));
         }},
        {"unbekanntes_wird_ignoriert", "[fremd]\nx=1\n[tarif]\nfremd=2\n",
         [](const Daten& d) { EXPECT_EQ(d._tarif.arbeitspreis_ct, 13.9); }},
    };
    for (const Wertfall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Daten d = laden_aus(ordner, f.text);
        f.pruefen(d);
        // Falling back on single values is silent; a message is kept for damaged files and
        // unreadable periods.
        EXPECT_EQ(d._meldung_start, "");
    }
}

TEST_F(Laden, OhneZaehlerBleibenDieStaende) {
    // Sets the state up by hand and calls laden directly, because this test needs readings that
    // are there before the file is loaded.
    Daten d;
    startwerte(d);
    d._pfad = pfad();
    d._alt_tag = 100;
    d._alt_stand = Zaehlerstand::getippt("12");
    d._neu_stand = Zaehlerstand::getippt("13");
    ASSERT_TRUE(rundreise::schreiben(pfad(), "[tarif]\n"));
    laden(d, rundreise::umgebung());
    EXPECT_EQ(d._alt_tag, 100);
    EXPECT_EQ(d._alt_stand.text, "12");
    EXPECT_EQ(d._neu_stand.text, "13");
    // The test never sets this day itself, and the file has no meter section, yet it must be
    // today.
    EXPECT_EQ(d._neu_tag, rundreise::kHeute);
}

TEST_F(Laden, Beispieldatei) {
    const Daten d = laden_aus(ordner, fixture("beispiel.ini"));
    EXPECT_EQ(d._sprache, "auto");
    EXPECT_EQ(d._waehrung, "EUR");
    EXPECT_EQ(d._tarif, kPresetTarif);
    EXPECT_EQ(d._abschlag, 0);
    EXPECT_EQ(d._anbieter, "Test");
    EXPECT_EQ(d._tarifname, "Standard supply");
    EXPECT_EQ(d._alt_tag, gas::tag_aus(2024, 1, 1));
    EXPECT_EQ(d._neu_tag, gas::tag_aus(2024, 2, 1));
    EXPECT_EQ(d._alt_stand.text, "5000");
    EXPECT_EQ(d._neu_stand.text, "5054.5");
    ASSERT_EQ(d._verlauf.size(), 1u);
    Eintrag e;
    // The expected entry is built with the program's own line reader. ASSERT stops the test if
    // that fails, since e would then not be a valid expectation.
    ASSERT_TRUE(zeile_lesen("2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07;13.9;8.78;19;"
                            "11.55;0.9622;365;1;1;1;0",
                            e));
    // The line holds no names; the file keeps them under separate keys, so they are added by hand
    // before the comparison.
    e.anbieter = "Test";
    e.tarifname = "Standard supply";
    EXPECT_EQ(d._verlauf[0], e);
    EXPECT_TRUE(d._verlauf_roh.empty());
    EXPECT_TRUE(d._geo_da);
    EXPECT_EQ(d._oben_links, (Punkt{120, 840}));
    EXPECT_EQ(d._meldung_start, "");

    // laden_aus overwrites the same path, so the second load sees only the file with carriage
    // returns. Both must describe the same state.
    const Daten crlf = laden_aus(ordner, fixture("crlf.ini"));
    EXPECT_EQ(rundreise::beschreiben(crlf, false), rundreise::beschreiben(d, false));
}

TEST_F(Laden, UnlesbareZeileWirdBewahrt) {
    const Daten d = laden_aus(ordner, fixture("unreadable_line.ini"));
    ASSERT_EQ(d._verlauf.size(), 2u);
    EXPECT_EQ(d._verlauf[0].anbieter, "Stadtwerke");
    EXPECT_EQ(d._verlauf[0].tarifname, "Basis");
    EXPECT_FALSE(d._verlauf[1].mit_tarif);
    ASSERT_EQ(d._verlauf_roh.size(), 1u);
    const Rohzeile& r = d._verlauf_roh[0];
    // The end date lies before the start date. The text is kept with its escapes, including the
    // unknown \q, because unescaping and escaping it again would not give the same bytes.
    EXPECT_EQ(r.zeile, "2023-07-01;2023-06-01;4500;4600;1000;120;142.8\\t\\q");
    EXPECT_TRUE(r.hat_anbieter);
    EXPECT_EQ(r.anbieter_roh, "\\sAlter Name\\\\mit Escapes");
    // A missing name key is recorded apart from an empty one, so that saving need not invent a key
    // that was never in the file.
    EXPECT_FALSE(r.hat_tarif);
    EXPECT_EQ(d._meldung_start,
              "1\u00a0saved period could not be read; it stays unchanged in the file.");
}

TEST_F(Laden, MehrereUnlesbareZeilenImPlural) {
    // Three numbers are announced, but z1 does not exist and is skipped without being counted. z0
    // and z2 cannot be read, which makes two.
    const Daten d = laden_aus(ordner, "[verlauf]\nanzahl=3\nz0=x\nz2=2023-01-01;2023-01-31\n"
                                      "z2_tarif=\\t\n");
    ASSERT_EQ(d._verlauf_roh.size(), 2u);
    EXPECT_TRUE(d._verlauf_roh[1].hat_tarif);
    // The name of an unreadable period also stays in its escaped form: a backslash and a t, not a
    // tab.
    EXPECT_EQ(d._verlauf_roh[1].tarif_roh, "\\t");
    EXPECT_EQ(d._meldung_start,
              "2\u00a0saved periods could not be read; they stay unchanged in the file.");
}

TEST_F(Laden, ZuLangeZeileWirdVollstaendigBewahrt) {
    const Daten d = laden_aus(ordner, fixture("history_line_too_long.ini"));
    ASSERT_EQ(d._verlauf_roh.size(), 1u);
    const Rohzeile& r = d._verlauf_roh[0];
    // The line must be kept whole, not cut at the limit, or part of the saved period would be lost
    // at the next save.
    EXPECT_GT(r.zeile.size(), 400u);
    EXPECT_EQ(r.anbieter_roh, "Kept");
    Eintrag ungekuerzt;
    // The kept text is raw, so it is unescaped before the line reader gets it.
    EXPECT_TRUE(zeile_lesen(unescapen(r.zeile), ungekuerzt))
        << "only the limit makes it unreadable";
}

TEST_F(Laden, HoechstensFuenftausendZeilen) {
    std::string text = "[verlauf]\nanzahl=7000\n";
    // Puts lines on both sides of the limit. The number is also stored as the opening reading, so
    // the checks can tell which lines were read.
    for (int i : {0, 4999, 5000, 6999})
        text +=
            "z" + std::to_string(i) + "=2023-01-01;2023-01-31;" + std::to_string(i) + ";1;0;0;0\n";
    const Daten d = laden_aus(ordner, text);
    // Numbers 0 and 4999 are read; 5000 and 6999 lie beyond the limit although anzahl announces
    // 7000. The gap between the first two does not end the search.
    ASSERT_EQ(d._verlauf.size(), 2u);
    EXPECT_EQ(d._verlauf[0].stand_von, 0);
    EXPECT_EQ(d._verlauf[1].stand_von, 4999);
}

TEST_F(Laden, FehlendeNummerWirdUebersprungen) {
    const Daten d = laden_aus(ordner, fixture("history_key_missing.ini"));
    ASSERT_EQ(d._verlauf.size(), 4u);
    // The last period is still found, so the loader goes on after the missing number. The gap does
    // not count as an unreadable line either.
    EXPECT_EQ(d._verlauf[3].von, gas::tag_aus(2023, 5, 1));
    EXPECT_TRUE(d._verlauf_roh.empty());
}

// The variables are tried in the order LC_ALL, LC_MONETARY, LANG. Unset or empty ones and the
// plain names C and POSIX are passed over, and the argument is returned when none is left. C.UTF-8
// is not passed over.
TEST(SystemLocale, ErsteBrauchbareVariable) {
    using V = einstellungen_test::Variable;
    struct Fall {
        const char *lc_all, *lc_monetary, *lang, *erwartet;
    };
    const Fall faelle[] = {
        {"C", nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
        {"de_AT.UTF-8", "fr_FR", "it_IT", "de_AT.UTF-8"},
        {"", "fr_CH", "it_IT", "fr_CH"},
        {"POSIX", "C", "sv_SE", "sv_SE"},
        {nullptr, "", "", "nb_NO"},
        {nullptr, nullptr, nullptr, "nb_NO"},
        {"C.UTF-8", nullptr, nullptr, "C.UTF-8"},
    };
    for (const Fall& f : faelle) {
        // The three objects live for one round and then put the old values back, so no row sees
        // the settings of another. A null pointer unsets the variable.
        V a("LC_ALL", f.lc_all), m("LC_MONETARY", f.lc_monetary), l("LANG", f.lang);
        EXPECT_EQ(system_locale("nb_NO"), f.erwartet);
    }
}

} // namespace

TEST_F(Laden, DieWahlGehtAnDenAufruferNichtInDenZustand) {
    ASSERT_TRUE(rundreise::schreiben(pfad(), "[allgemein]\nsprache=de\nwaehrung=CHF\n"));
    Daten d;
    startwerte(d);
    d._pfad = pfad();
    LadeUmgebung u = rundreise::umgebung();
    std::string gesehen;
    // Records what the loader hands over instead of applying it. The string starts empty, so the
    // check below also proves that the callback was called.
    u.auswahl = [&gesehen](const std::string& sprache, const std::string& waehrung) {
        gesehen = sprache + " " + waehrung;
    };
    // Language and currency are set to values other than those in the file, so a loader that
    // changed the global state itself would be noticed. Umgebung resets both after the test.
    I18n::instance().set_language("en");
    g_waehrung = "EUR";
    laden(d, u);
    EXPECT_EQ(gesehen, "de CHF");
    // The loaded state does carry the choice; only I18n and g_waehrung stay as they were, because
    // applying it is left to the callback.
    EXPECT_EQ(d._sprache, "de");
    EXPECT_EQ(d._waehrung, "CHF");
    EXPECT_EQ(I18n::instance().code, "en");
    EXPECT_EQ(g_waehrung, "EUR");
}
