// Saving: the stored form of every value, the example file both ways, failures reported.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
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
using einstellungen_test::Ordner;
using einstellungen_test::Umgebung;

// The raw values of a saved text, read back.
Ini gespeichert(const Daten& d) {
    // The parse is checked with EXPECT because ASSERT returns without a value and does not compile
    // in a function that returns one.
    Ini ini;
    EXPECT_TRUE(ini_lesen(einstellungen_text(d), ini));
    return ini;
}

// The marker keeps a missing key apart from one with an empty value. Values come back with their
// escapes still in place.
std::string roh(const Ini& ini, const char* abschnitt, const std::string& schluessel) {
    const std::string* w = ini.roh(abschnitt, schluessel);
    return w ? *w : "<fehlt>";
}

TEST(StandIni, RegionalGelesenCGeschrieben) {
    struct Fall {
        const char *sprache, *text, *erwartet;
    };
    // The same signs mean different things by language: "1,5" is 15 in English, where the comma
    // only groups. Text that is no plain number, such as "12a", stays as typed, and neither long
    // nor tiny numbers turn into exponent form.
    const Fall faelle[] = {
        {"de", "1.234,5", "1234.5"},
        {"de", "5054,5", "5054.5"},
        {"de", "12a", "12a"},
        {"de", "", ""},
        {"de", "12,", "12"},
        {"en", "1,234.5", "1234.5"},
        {"en", "1,5", "15"},
        {"en", "0.1", "0.1"},
        {"en", "-5", "-5"},
        {"en", "1e5", "1e5"},
        {"de", "123456789012", "123456789012"},
        {"de", "0,00001", "0.00001"},
        {"de", "12.345.678,125", "12345678.125"},
        {"en", "0.000000000000000000000000000001", "0.000000000000000000000000000001"},
    };
    for (const Fall& f : faelle) {
        // Set anew for each case and before the text is read, because reading the number depends
        // on the language in force.
        Umgebung u(f.sprache);
        EXPECT_EQ(stand_ini(Zaehlerstand::getippt(f.text)), f.erwartet)
            << f.sprache << " " << f.text;
    }
}

class Speichern : public ::testing::Test {
  protected:
    Speichern() {
        startwerte(d);
        d._tarifname = "Standard supply";
    }
    // Declared before the document: members are built in this order and destroyed in reverse, so
    // the language is in force when the constructor fills in the presets and for as long as the
    // document lives.
    Umgebung umgebung{"en"};
    Daten d;
};

TEST_F(Speichern, TarifUndZaehler) {
    // An instalment of 0 and a day of 0 both mean "not given" and must be saved as empty values,
    // not as a zero or a date.
    d._abschlag = 0;
    d._alt_tag = 0;
    d._neu_tag = gas::tag_aus(2024, 2, 1);
    d._alt_stand = Zaehlerstand::getippt("12a");
    d._neu_stand = Zaehlerstand::getippt("1,234.5");
    d._anbieter = " Stadtwerke\\Nord";
    d._tarif.tage_jahr = 360;
    d._tarif.preise_brutto = false;
    Ini ini = gespeichert(d);
    // Offers and window position are absent here, so only the four sections that are written every
    // time appear, in file order.
    EXPECT_EQ(ini.reihenfolge(),
              (std::vector<std::string>{"allgemein", "tarif", "zaehler", "verlauf"}));
    EXPECT_EQ(roh(ini, "tarif", "abschlag"), "");
    // The leading blank becomes \s and the backslash is doubled; otherwise the backslash and the
    // letter after it could be read as an escape.
    EXPECT_EQ(roh(ini, "tarif", "anbieter"), "\\sStadtwerke\\\\Nord");
    EXPECT_EQ(roh(ini, "tarif", "tage_jahr"), "360");
    EXPECT_EQ(roh(ini, "tarif", "preise_brutto"), "false");
    EXPECT_EQ(roh(ini, "tarif", "kwh_runden"), "true");
    EXPECT_EQ(roh(ini, "zaehler", "letzter_datum"), "");
    EXPECT_EQ(roh(ini, "zaehler", "aktueller_datum"), "2024-02-01");
    EXPECT_EQ(roh(ini, "zaehler", "letzter_stand"), "12a");
    EXPECT_EQ(roh(ini, "zaehler", "aktueller_stand"), "1234.5");
    EXPECT_EQ(roh(ini, "verlauf", "anzahl"), "0");

    d._abschlag = 45.5;
    EXPECT_EQ(roh(gespeichert(d), "tarif", "abschlag"), "45.5");

    // The supplier loads back with its leading space.
    Ordner ordner;
    const Daten wieder = laden_aus(ordner, einstellungen_text(d));
    EXPECT_EQ(wieder._anbieter, " Stadtwerke\\Nord");
}

TEST_F(Speichern, MonatsaufteilungKommtZurueck) {
    EXPECT_EQ(roh(gespeichert(d), "allgemein", "monatsaufteilung"), "tage");
    Ordner ordner;
    // The preset is tage, so only heizbedarf shows that loading really uses the key; going back to
    // tage then shows that the other word is understood as well.
    d._aufteilung = gas::Aufteilung::heizbedarf;
    EXPECT_EQ(roh(gespeichert(d), "allgemein", "monatsaufteilung"), "heizbedarf");
    EXPECT_EQ(laden_aus(ordner, einstellungen_text(d))._aufteilung, gas::Aufteilung::heizbedarf);
    d._aufteilung = gas::Aufteilung::tage;
    EXPECT_EQ(laden_aus(ordner, einstellungen_text(d))._aufteilung, gas::Aufteilung::tage);
}

TEST_F(Speichern, AbrechnungsjahrKommtZurueck) {
    Ordner ordner;
    // Three different numbers, so that two swapped keys would show up.
    d._jahr_tag = 15;
    d._jahr_monat = 10;
    d._zahlungen = 11;
    const Daten zurueck = laden_aus(ordner, einstellungen_text(d));
    EXPECT_EQ(zurueck._jahr_tag, 15);
    EXPECT_EQ(zurueck._jahr_monat, 10);
    EXPECT_EQ(zurueck._zahlungen, 11);
}

TEST_F(Speichern, VerlaufMitUnlesbarenZeilen) {
    Eintrag mit;
    // The line has seventeen fields: seven for the period and ten for its tariff. ASSERT stops
    // here because everything below builds on the parsed period.
    ASSERT_TRUE(zeile_lesen("2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07;13.9;8.78;19;"
                            "11.55;0.9622;365;1;1;1;0",
                            mit));
    // The tab must be written as an escape. The empty tariff name still gets its key, since the
    // period has a tariff.
    mit.anbieter = "A\tB";
    mit.tarifname = "";
    Eintrag ohne = mit;
    // The copy still holds tariff and names, but with the flag off only the first seven fields are
    // written and no name keys.
    ohne.mit_tarif = false;
    d._verlauf = Verlauf({mit, ohne});
    // The supplier flag is false and the tariff flag true, so only z2_tarif follows the line. The
    // unknown escape \q must come through untouched.
    d._verlauf_roh = {Rohzeile{"kaputt\\t\\q", "", "\\sT", false, true}};
    const std::string text = einstellungen_text(d);
    // Takes everything to the end of the text, which works because the history is the last section
    // when there are no offers and no window position.
    const std::string verlauf = text.substr(text.find("[verlauf]"));
    EXPECT_EQ(verlauf,
              "[verlauf]\n"
              "anzahl=3\n"
              "z0_anbieter=A\\tB\n"
              "z0_tarif=\n"
              "z0=2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07;13.9;8.78;19;11.55;"
              "0.9622;365;1;1;1;0\n"
              "z1=2023-01-01;2024-01-01;4000;5000;11113;1386.61;1650.07\n"
              "z2=kaputt\\t\\q\n"
              "z2_tarif=\\sT\n");
}

TEST_F(Speichern, Fensterposition) {
    EXPECT_EQ(gespeichert(d).abschnitte().count("fenster"), 0u);
    d._geo_da = true;
    // Halves round away from zero, so -1.5 gives -2. -0.49 rounds to minus zero but is written as
    // 0 without a sign. Values past the range of int stop at its ends, infinity included, and NaN
    // becomes 0.
    const std::pair<Punkt, std::pair<const char*, const char*>> faelle[] = {
        {{120.5, 839.4}, {"121", "839"}},
        {{-0.5, -1.5}, {"-1", "-2"}},
        {{0.49, -0.49}, {"0", "0"}},
        {{1e12, -1e12}, {"2147483647", "-2147483648"}},
        {{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()},
         {"0", "2147483647"}},
    };
    for (const auto& [punkt, erwartet] : faelle) {
        d._oben_links = punkt;
        const Ini ini = gespeichert(d);
        EXPECT_EQ(roh(ini, "fenster", "x"), erwartet.first);
        EXPECT_EQ(roh(ini, "fenster", "y"), erwartet.second);
    }
}

// The same file is loaded under either language: the reading is shown in that language's form,
// 5054.5 or 5054,5, yet saving must give back the same bytes. The stored form therefore does not
// depend on the language.
void beispiel_rundreise(const char* sprache, const char* alt, const char* neu) {
    Umgebung u(sprache);
    Ordner ordner;
    const std::string beispiel = fixture("beispiel.ini");
    Daten d = laden_aus(ordner, beispiel);
    // Loading must leave the language in force as it was set above, or the expected readings below
    // would not fit.
    EXPECT_EQ(I18n::instance().code, sprache);
    EXPECT_EQ(d._alt_stand.text, alt);
    EXPECT_EQ(d._neu_stand.text, neu);
    const Speicherbericht b = speichern(d);
    ASSERT_TRUE(b.gespeichert) << b.meldung;
    EXPECT_EQ(b.meldung, "");
    EXPECT_EQ(rundreise::datei(d._pfad), beispiel);
}

TEST(Beispiel, GleicheBytesEnglisch) {
    beispiel_rundreise("en", "5000", "5054.5");
}
TEST(Beispiel, GleicheBytesDeutsch) {
    beispiel_rundreise("de", "5000", "5054,5");
}

TEST(Beispiel, CrLfWirdZuLf) {
    Umgebung u;
    Ordner ordner;
    // The carriage returns count as part of the line ends and not of the values, so the text saved
    // equals the example with plain line feeds.
    EXPECT_EQ(einstellungen_text(laden_aus(ordner, fixture("crlf.ini"))), fixture("beispiel.ini"));
}

TEST(Verlauf, UnlesbareZeilenKommenUnveraendertZurueck) {
    Umgebung u;
    Ordner ordner;
    const Daten d = laden_aus(ordner, fixture("unreadable_line.ini"));
    const std::string text = einstellungen_text(d);
    EXPECT_NE(text.find("anzahl=3\n"), std::string::npos);
    // The search starts with a line feed so that z2 is matched as a whole key at the start of a
    // line. Line and supplier must follow each other with their escapes unchanged.
    EXPECT_NE(text.find("\nz2=2023-07-01;2023-06-01;4500;4600;1000;120;142.8\\t\\q\n"
                        "z2_anbieter=\\sAlter Name\\\\mit Escapes\n"),
              std::string::npos)
        << text;
    // The kept line came without a tariff name, and saving must not add an empty one.
    EXPECT_EQ(text.find("z2_tarif"), std::string::npos);

    // And again after a second load: nothing drifts.
    const Daten wieder = laden_aus(ordner, text);
    EXPECT_EQ(einstellungen_text(wieder), text);
    EXPECT_EQ(wieder._verlauf_roh, d._verlauf_roh);
}

TEST(Verlauf, DoppelterWagenruecklaufBleibt) {
    Umgebung u;
    Ordner ordner;
    Daten d = laden_aus(ordner, fixture("unreadable_line_double_cr.ini"));
    ASSERT_EQ(d._verlauf_roh.size(), 1u);
    // Only one carriage return belongs to the line end; the one before it is part of the value.
    EXPECT_EQ(d._verlauf_roh[0].zeile, "not a period\r");
    // If a round trip lost one carriage return, the value would be shorter after the first round
    // already; the second shows that it does not grow or shrink later either.
    for (int runde = 0; runde < 2; ++runde) d = laden_aus(ordner, einstellungen_text(d));
    ASSERT_EQ(d._verlauf_roh.size(), 1u);
    EXPECT_EQ(d._verlauf_roh[0].zeile, "not a period\r");
}

TEST(Verlauf, LueckenWerdenGeschlossen) {
    Umgebung u;
    Ordner ordner;
    const Ini ini = gespeichert(laden_aus(ordner, fixture("history_key_missing.ini")));
    // Entries are numbered anew from 0 when saved, so four of them take z0 to z3 and the gap in
    // the loaded keys is gone. The missing z4 shows that nothing is left over behind the count.
    EXPECT_EQ(roh(ini, "verlauf", "anzahl"), "4");
    EXPECT_EQ(roh(ini, "verlauf", "z3"), "2023-05-01;2023-05-31;1;2;3;4;5");
    EXPECT_EQ(roh(ini, "verlauf", "z4"), "<fehlt>");
}

TEST(Datei, OrdnerWirdAngelegt) {
    Umgebung u;
    Ordner ordner;
    Daten d;
    startwerte(d);
    // Two folder levels are missing below the temporary folder, so saving has to create the parent
    // as well.
    d._pfad = ordner / "neu/Ventrolo/einstellungen.ini";
    const Speicherbericht b = speichern(d);
    ASSERT_TRUE(b.gespeichert) << b.meldung;
    struct stat st {};
    ASSERT_EQ(::stat((ordner / "neu/Ventrolo").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the new folder is open to its
    // owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(rundreise::datei(d._pfad), einstellungen_text(d));
}

TEST(Datei, FehlerWirdGemeldetUndProtokolliert) {
    Umgebung u;
    Ordner ordner;
    // A file where a folder should be fails for every user, root included.
    ASSERT_TRUE(rundreise::schreiben(ordner / "datei", "alt"));
    Daten d;
    startwerte(d);
    d._pfad = ordner / "datei/einstellungen.ini";
    ::testing::internal::CaptureStderr();
    const Speicherbericht b = speichern(d);
    // Ends the capture right after the save, so the text holds what was logged during it, and
    // later output of the test goes to stderr again.
    const std::string protokoll = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(b.gespeichert);
    // Both messages end with the system's own text for the error, so it is asked for here instead
    // of being spelled out. The user's message follows the language, while the log line is German
    // even in this English run.
    const std::string fehler = std::strerror(ENOTDIR);
    EXPECT_EQ(b.meldung, "Saving failed: " + fehler);
    EXPECT_NE(protokoll.find("Einstellungen nicht gespeichert: " + fehler), std::string::npos)
        << protokoll;
    // The file in the way must keep its content when saving fails.
    EXPECT_EQ(rundreise::datei(ordner / "datei"), "alt");
}

} // namespace

TEST(Angebote, UnlesbareAngeboteKommenUnveraendertZurueck) {
    Umgebung u;
    Ordner ordner;
    const Daten d = laden_aus(ordner, fixture("unreadable_offer.ini"));
    ASSERT_EQ(d._angebote.size(), 2u);
    const Angebot& a = d._angebote[0];
    // Names are compared after unescaping, so this is a single backslash followed by 24.
    EXPECT_EQ(a.name, "Stadtwerke Fix\\24");
    EXPECT_EQ(a.arbeitspreis_ct, 10.5);
    EXPECT_EQ(a.grundpreis, 150);
    EXPECT_TRUE(a.preise_brutto);
    EXPECT_FALSE(a.grundpreis_monat);
    EXPECT_EQ(a.bonus, 50);
    EXPECT_EQ(a.garantie_bis, gas::tag_aus(2025, 9, 30));
    EXPECT_TRUE(d._angebote[1].name.empty());
    EXPECT_EQ(d._angebote[1].ust_prozent, 7);
    EXPECT_TRUE(d._angebote[1].grundpreis_monat);
    // An empty last field means no guarantee date and is read as day 0; the line is still a
    // readable offer.
    EXPECT_EQ(d._angebote[1].garantie_bis, 0);
    // a gross switch of 2 and a line of six fields
    ASSERT_EQ(d._angebote_roh.size(), 2u);
    EXPECT_EQ(d._angebote_roh[0].zeile, "10.5;150;19;2;0;50;");
    EXPECT_EQ(d._angebote_roh[0].name_roh, "\\sbroken\\t");
    // The second kept offer has no name key, so in the saved text its line must stand alone.
    EXPECT_FALSE(d._angebote_roh[1].hat_name);

    const std::string text = einstellungen_text(d);
    EXPECT_NE(text.find("[angebote]\nanzahl=4\n"), std::string::npos) << text;
    // Two readable offers take a0 and a1, so the kept ones follow as a2 and a3. The first keeps
    // its name in raw form.
    EXPECT_NE(text.find("\na2=10.5;150;19;2;0;50;\na2_name=\\sbroken\\t\na3=11;100;19;1;0;0\n"),
              std::string::npos)
        << text;
    const Daten wieder = laden_aus(ordner, text);
    // The second save must match the first byte for byte, and both lists must load back equal.
    EXPECT_EQ(einstellungen_text(wieder), text);
    EXPECT_EQ(wieder._angebote, d._angebote);
    EXPECT_EQ(wieder._angebote_roh, d._angebote_roh);
}

TEST(Angebote, BereicheUndHoechstzahl) {
    Umgebung u;
    Ordner ordner;
    struct Fall {
        const char* name;
        const char* zeile;
        bool lesbar;
    } faelle[] = {
        {"unit rate at its limit", "1000;0;0;0;0;0;", true},
        {"unit rate above", "1000.01;0;0;0;0;0;", false},
        {"negative standing charge", "1;-1;19;0;0;0;", false},
        {"VAT above 100", "1;1;100.5;0;0;0;", false},
        {"bonus above its range", "1;1;19;0;0;100001;", false},
        {"no date", "1;1;19;0;0;0;31.02.2025", false},
        {"German date", "1;1;19;0;0;0;28.02.2025", true},
        {"decimal comma", "1,5;1;19;0;0;0;", false},
        {"eight fields", "1;1;19;0;0;0;;", false},
    };
    for (const Fall& f : faelle) {
        const Daten d =
            laden_aus(ordner, std::string("[angebote]\nanzahl=1\na0=") + f.zeile + "\n");
        // An offer outside its ranges is not dropped: it moves to the kept lines, so exactly one
        // of the two lists has an entry.
        EXPECT_EQ(d._angebote.size(), f.lesbar ? 1u : 0u) << f.name;
        EXPECT_EQ(d._angebote_roh.size(), f.lesbar ? 0u : 1u) << f.name;
    }
    // All twenty-five lines are readable, so only the upper limit can hold the number of loaded
    // offers down to kMaxAngebote.
    std::string viele = "[angebote]\nanzahl=25\n";
    for (int i = 0; i < 25; ++i) viele += "a" + std::to_string(i) + "=1;1;19;0;0;0;\n";
    EXPECT_EQ(laden_aus(ordner, viele)._angebote.size(), kMaxAngebote);
}
