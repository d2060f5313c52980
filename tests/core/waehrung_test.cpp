// The currency table, the default currency of a locale, unit rates and money placeholders.
#include "core/waehrung.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct Zeile {
    const char* code;
    const char* symbol;
    // Empty where prices are shown in the main unit only; the unit rate then uses the symbol.
    const char* untereinheit;
};

// The currency menu's order; row 0 is the fallback.
const Zeile kErwartet[] = {
    {"EUR", "€", "ct"}, {"CHF", "CHF", "Rp."}, {"GBP", "£", "p"}, {"CZK", "Kč", ""},
    {"DKK", "kr.", ""}, {"HUF", "Ft", ""},     {"ISK", "kr", ""}, {"NOK", "kr", ""},
    {"PLN", "zł", ""},  {"RON", "lei", ""},    {"SEK", "kr", ""},
};

TEST(Waehrung, TabelleInMenuereihenfolge) {
    // Has to stop the test on a mismatch, since the loop would otherwise read past the end of
    // kErwartet.
    ASSERT_EQ(gas::waehrung_anzahl(), 11);
    for (int i = 0; i < gas::waehrung_anzahl(); ++i) {
        SCOPED_TRACE(i);
        const gas::Waehrung& w = gas::waehrung_nr(i);
        EXPECT_STREQ(w.code, kErwartet[i].code);
        EXPECT_STREQ(w.symbol, kErwartet[i].symbol);
        EXPECT_STREQ(w.untereinheit, kErwartet[i].untereinheit);
        EXPECT_TRUE(gas::waehrung_bekannt(w.code));
        // Comparing addresses shows that the lookup by code returns the table's own entry, and
        // that no earlier row answers to the same code.
        EXPECT_EQ(&gas::waehrung(w.code), &w);
    }
}

TEST(Waehrung, NummerAusserhalbGibtEuro) {
    // -1 and 11 lie directly outside the valid range 0 to 10; the others are far off on either
    // side.
    for (const int i : {-1, 11, 12, -1000, 1 << 30}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(&gas::waehrung_nr(i), &gas::waehrung_nr(0));
    }
    // The last valid index still gives its own row, so the limit is not one too low.
    EXPECT_STREQ(gas::waehrung_nr(10).code, "SEK");
}

TEST(Waehrung, UnbekannteCodesGebenEuro) {
    EXPECT_STREQ(gas::waehrung("SEK").code, "SEK");
    // A code has to match in case, length and every character. The last entry is four characters
    // long with a NUL at the end; a comparison as C strings would stop there and take it for SEK.
    const std::string codes[] = {"sek", "", "USD", "EU", "EURO", "SEK ", " SEK", {"SEK\0", 4}};
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(&gas::waehrung(code), &gas::waehrung_nr(0));
        // The fallback looks just like a real EUR, so only waehrung_bekannt tells an unknown code
        // from a known one.
        EXPECT_FALSE(gas::waehrung_bekannt(code));
    }
}

struct LocaleFall {
    const char* locale;
    const char* code;
    // Only shown in the trace when a row fails.
    const char* warum;
};

// The order is @euro, then a region of two letters, then the language, then EUR. A region that is
// not in the table ends the search: sv_FI gives EUR although sv alone gives SEK. Something that is
// no region is passed over, so sv_SWE and sv_150 fall back to the language and give SEK, and the
// script in sr_Latn_CH does not hide the CH.
TEST(WaehrungAusLocale, RegionVorSprache) {
    const LocaleFall faelle[] = {
        {"de_CH.UTF-8", "CHF", "Region CH"},
        {"de_CH.UTF-8@euro", "EUR", "@euro gewinnt"},
        {"de_DE@euro", "EUR", "@euro gewinnt"},
        {"sv_SE@euro", "EUR", "@euro gewinnt auch über die Region"},
        {"de_CH@EURO", "CHF", "@EURO in Großbuchstaben zählt nicht"},
        {"de_DE.UTF-8", "EUR", "Region nicht in der Tabelle"},
        {"de_LI", "CHF", "Liechtenstein"},
        {"en-GB", "GBP", "Bindestrich als Trenner"},
        {"en_UK", "GBP", "UK wie GB"},
        {"en_GG", "GBP", "Guernsey"},
        {"en_JE", "GBP", "Jersey"},
        {"en_IM", "GBP", "Isle of Man"},
        {"cs_CZ", "CZK", "Tschechien"},
        {"fo_FO", "DKK", "Färöer"},
        {"hu_HU", "HUF", "Ungarn"},
        {"is_IS", "ISK", "Island"},
        {"nb_NO", "NOK", "Norwegen"},
        {"ro_RO", "RON", "Rumänien"},
        {"pl_PL", "PLN", "Polen"},
        {"dk_DK", "DKK", "Dänemark"},
        {"sv_SE", "SEK", "Schweden"},
        {"sv_FI", "EUR", "Region gewinnt über die Sprache"},
        {"sv", "SEK", "nur Sprache"},
        {"nn", "NOK", "Nynorsk"},
        {"no", "NOK", "Norwegisch"},
        {"nb", "NOK", "Bokmål"},
        {"pl", "PLN", "nur Sprache"},
        {"cs", "CZK", "nur Sprache"},
        {"da", "DKK", "nur Sprache"},
        {"hu", "HUF", "nur Sprache"},
        {"is", "ISK", "nur Sprache"},
        {"ro", "RON", "nur Sprache"},
        {"SV", "SEK", "Sprache in Großbuchstaben"},
        {"da_GL", "DKK", "Grönland"},
        {"nb_SJ", "NOK", "Spitzbergen"},
        {"en_US", "EUR", "Region nicht in der Tabelle"},
        {"zh_Hant_TW", "EUR", "Region nach der Schrift"},
        {"sr_Latn_CH", "CHF", "Region nach der Schrift"},
        {"DE_ch", "CHF", "Groß- und Kleinschreibung egal"},
        {"de_DEU", "EUR", "drei Buchstaben sind keine Region, de hat keine Währung"},
        {"sv_SWE", "SEK", "keine Region, also die Sprache"},
        {"en_150", "EUR", "Ziffern sind keine Region"},
        {"sv_150", "SEK", "Ziffern sind keine Region, also die Sprache"},
        {"sv.UTF-8", "SEK", "Sprache mit Zeichensatz"},
        {"sv_SE.UTF-8", "SEK", "Region mit Zeichensatz"},
        {"swe", "EUR", "dreibuchstabige Sprache"},
        {"", "EUR", "leer"},
        {"C", "EUR", "C"},
        {"C.UTF-8", "EUR", "C mit Zeichensatz"},
        {"POSIX", "EUR", "POSIX"},
    };
    for (const LocaleFall& f : faelle) {
        SCOPED_TRACE(std::string(f.locale) + ": " + f.warum);
        EXPECT_EQ(gas::waehrung_aus_locale(f.locale), f.code);
    }
}

struct PreisFall {
    const char* code;
    // gespeichert is in hundredths of the main unit whatever the currency, angezeigt in the unit
    // the user sees.
    double gespeichert, angezeigt;
    const char* einheit;
};

TEST(Waehrung, ArbeitspreisInDerAngezeigtenEinheit) {
    const PreisFall faelle[] = {
        {"EUR", 12.5, 12.5, "ct"},  {"CHF", 12.5, 12.5, "Rp."}, {"GBP", 12.5, 12.5, "p"},
        {"CZK", 12.5, 0.125, "Kč"}, {"SEK", 12.5, 0.125, "kr"}, {"DKK", 250, 2.5, "kr."},
    };
    for (const PreisFall& f : faelle) {
        SCOPED_TRACE(f.code);
        const gas::Waehrung& w = gas::waehrung(f.code);
        EXPECT_EQ(gas::preis_anzeige(w, f.gespeichert), f.angezeigt);
        // The way back has to restore the stored value exactly. The sample values allow this
        // check, as 12.5, 0.125, 250 and 2.5 have no rounding error in binary.
        EXPECT_EQ(gas::preis_speicher(w, f.angezeigt), f.gespeichert);
        EXPECT_STREQ(gas::preis_einheit(w), f.einheit);
    }
    for (int i = 0; i < gas::waehrung_anzahl(); ++i)
        EXPECT_EQ(gas::preis_stellen(gas::waehrung_nr(i)), 4);
}

struct EinsetzFall {
    const char* text;
    const char* code;
    const char* ergebnis;
};

// {CT} becomes the unit of the unit rate, which is the symbol when there is no subunit, and {CUR}
// the symbol. Only the exact spelling counts: other case, a missing brace or an extra letter
// leaves the text as it is, and so does %s. In {{CT}} the outer braces remain, giving {p}.
TEST(GeldEinsetzen, FuelltDiePlatzhalter) {
    const EinsetzFall faelle[] = {
        {"{CT}/kWh %s", "EUR", "ct/kWh %s"},
        {"{CT}/kWh %s", "NOK", "kr/kWh %s"},
        {"{CUR}/month", "EUR", "€/month"},
        {"{CUR}/month", "CZK", "Kč/month"},
        {"{CT}{CUR}", "CHF", "Rp.CHF"},
        {"ohne Platzhalter", "CHF", "ohne Platzhalter"},
        {"", "EUR", ""},
        {"Ende {CT", "EUR", "Ende {CT"},
        {"Ende {CU", "EUR", "Ende {CU"},
        {"{ct} {Cur}", "EUR", "{ct} {Cur}"},
        {"{{CT}}", "GBP", "{p}"},
        {"{CT}{CT}", "GBP", "pp"},
        {"{X} {} {CURR} {CUR", "GBP", "{X} {} {CURR} {CUR"},
        {"a{CUR}b{CT}c", "SEK", "akrbkrc"},
    };
    for (const EinsetzFall& f : faelle) {
        SCOPED_TRACE(std::string(f.text) + " / " + f.code);
        EXPECT_EQ(gas::geld_einsetzen(f.text, gas::waehrung(f.code)), f.ergebnis);
    }
}

// Inserted text is never scanned again, even when it looks like a placeholder itself.
TEST(GeldEinsetzen, EingesetztesWirdNichtErneutGelesen) {
    // Symbol and subunit are each other's placeholder. Replacing in two passes, {CT} first, would
    // turn the text into {CUR} {CUR} and then into {CT} {CT}; a single pass from left to right
    // gives the expected result.
    const gas::Waehrung falle{"XXX", "{CT}", "{CUR}"};
    EXPECT_EQ(gas::geld_einsetzen("{CT} {CUR}", falle), "{CUR} {CT}");
}

} // namespace
