// The CSV writer: quoting, both flavours of the saved periods, currencies without a minor
// unit, and names in Greek and Bulgarian that must come back byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kalender.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/csv.h"
#include "session/verlauf_csv.h"

namespace {

// Writes periods with verlauf_csv and reads them back with csv::Leser, so quoting is checked
// against the program's own reader as well as against fixed strings. The helpers for single fields
// and numbers are tested first, on their own. Separator, dates and column names follow the active
// language and units follow g_waehrung, both shared by the whole process. A Sprachwahl must
// therefore be alive while a file is written or csv_trenner is asked, and its destructor restores
// English and EUR.
struct Sprachwahl {
    Sprachwahl(const char* sprache, const char* waehrung) {
        I18n::instance().set_language(sprache);
        g_waehrung = waehrung;
    }
    ~Sprachwahl() {
        I18n::instance().set_language("en");
        g_waehrung = "EUR";
    }
};

// The records of a file as the reader gives them back.
std::vector<std::vector<std::string>> saetze(const std::string& text, char trenner) {
    std::vector<std::vector<std::string>> aus;
    // Cuts off the three bytes of the byte order mark, so the first field can be compared with the
    // bare column name. The view points into text and is not used after this call.
    const std::string_view ohne_bom =
        text.rfind("\xEF\xBB\xBF", 0) == 0 ? std::string_view(text).substr(3) : text;
    csv::Leser leser(ohne_bom, trenner);
    csv::Satz s;
    while (leser.naechster(s)) aus.push_back(s.felder);
    return aus;
}

// The amounts are fixed and do not follow from the readings, so a writer that recalculated them
// would be noticed. They fit each other: 70.12 with 19 percent on top is 83.44.
Eintrag periode(int von, int bis, double stand_von, double stand_bis) {
    Eintrag e;
    e.von = von;
    e.bis = bis;
    e.stand_von = stand_von;
    e.stand_bis = stand_bis;
    e.kwh = 577;
    e.netto = 70.12;
    e.brutto = 83.44;
    // The tests find 13.9, 8.78 and 19 again in columns 7, 8 and 10; a change here changes their
    // expected values.
    e.tarif = {13.9, 8.78, 19, 11.55, 0.9622, 365, true, true, true};
    e.anbieter = "Stadtwerke Nord";
    e.tarifname = "Grundversorgung";
    e.abschlag = 45.5;
    return e;
}

// January to February gives the 31 days expected below, and February 2023 to March 2024 crosses a
// year end, which the file name test needs.
const int kJan = gas::tag_aus(2023, 1, 1);
const int kFeb = gas::tag_aus(2023, 2, 1);
const int kMaerz = gas::tag_aus(2024, 3, 1);

TEST(CsvFeld, QuotesOnlyWhereItMust) {
    // A separator forces quotes where it separates in this file, so a comma beside semicolons
    // stays bare. Blanks at either end are quoted too, as a reader may trim them. Inner quotes are
    // doubled, which gives three in a row where the text itself starts with one.
    const struct {
        const char* name;
        std::string text;
        char trenner;
        std::string erwartet;
    } faelle[] = {
        {"plain text", "Stadtwerke", ',', "Stadtwerke"},
        {"empty", "", ',', ""},
        {"the separator", "Gas, Strom", ',', "\"Gas, Strom\""},
        {"a comma beside semicolons", "Gas, Strom", ';', "Gas, Strom"},
        {"a semicolon", "Gas; Strom", ';', "\"Gas; Strom\""},
        {"a quote", "\"Öko\" Gas", ',', "\"\"\"Öko\"\" Gas\""},
        {"a line break", "Zeile 1\nZeile 2", ';', "\"Zeile 1\nZeile 2\""},
        {"a carriage return", "a\rb", ';', "\"a\rb\""},
        {"a leading blank", " Gas", ',', "\" Gas\""},
        {"a trailing blank", "Gas ", ',', "\"Gas \""},
        {"a tab separator", "a\tb", '\t', "\"a\tb\""},
        {"Greek", "ΔΕΠΑ Εμπορίας", ',', "ΔΕΠΑ Εμπορίας"},
    };
    for (const auto& f : faelle) EXPECT_EQ(csv::feld(f.text, f.trenner), f.erwartet) << f.name;
    // The empty last field leaves its comma behind, so the row keeps its number of fields. The row
    // ends in CRLF.
    EXPECT_EQ(csv::zeile({"a", "b,c", ""}, ','), "a,\"b,c\",\r\n");
}

TEST(CsvZahl, WritesWithoutTheProcessLocaleOrGrouping) {
    // The second argument is the most decimals to write, and zeros at the end are dropped: 12
    // stays 12. With -1 it writes as many digits as are needed to read back the same double.
    EXPECT_EQ(csv::zahl(1234567.5, 3, ','), "1234567,5");
    EXPECT_EQ(csv::zahl(1234567.5, 3, '.'), "1234567.5");
    EXPECT_EQ(csv::zahl(12, 3, '.'), "12");
    EXPECT_EQ(csv::zahl(0.1 + 0.2, -1, '.'), "0.30000000000000004"); // exact round trip
    EXPECT_EQ(csv::zahl(10000000, -1, '.'), "10000000");             // never exponent form
    // Rounded to three decimals this is minus zero, and the sign must go.
    EXPECT_EQ(csv::zahl(-0.0001, 3, '.'), "0");
    // zahl_fest keeps the given number of decimals, so 83.4 becomes 83,40.
    EXPECT_EQ(csv::zahl_fest(83.4, 2, ','), "83,40");
    EXPECT_EQ(csv::zahl_fest(-0.001, 2, '.'), "0.00");
}

// Both flavours in a comma language and a point language: separator, decimal mark, dates,
// byte order mark, the header in the active language and a name that needs quoting.
TEST(VerlaufCsv, BothFlavoursInCommaAndPointLanguages) {
    struct Fall {
        const char* sprache;
        CsvArt art;
        bool bom;
        char trenner;
        const char* datum_von;
        const char* stand_bis;
        const char* brutto;
        const char* kopf_von;
        const char* ust_satz;
    };
    // The plain flavour has the same separator, date form and decimal mark in both languages
    // tried, yet its column names are still translated. In each row the separator differs from the
    // decimal mark, so numbers need no quotes.
    const Fall faelle[] = {
        {"de", CsvArt::regional, true, ';', "01.01.2023", "1054,5", "83,44", "Von", "19"},
        {"de", CsvArt::schlicht, false, ',', "2023-01-01", "1054.5", "83.44", "Von", "19"},
        {"en", CsvArt::regional, true, ',', "01/01/2023", "1054.5", "83.44", "From", "19"},
        {"en", CsvArt::schlicht, false, ',', "2023-01-01", "1054.5", "83.44", "From", "19"},
        {"hu", CsvArt::regional, true, ';', "2023.01.01.", "1054,5", "83,44", "Kezdete", "19"},
        {"nl", CsvArt::regional, true, ';', "01-01-2023", "1054,5", "83,44", "Van", "19"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + (f.art == CsvArt::regional ? " regional" : " plain"));
        Sprachwahl wahl(f.sprache, "EUR");
        Eintrag alt = periode(kJan, kFeb, 1000, 1054.5);
        // Comma, quotes and line break in one name: whichever separator applies, this field has to
        // be quoted.
        alt.anbieter = "Gas, \"Öko\" & Co\nNord";
        Eintrag ohne = periode(kFeb, kMaerz, 1054.5, 1500.25);
        ohne.mit_tarif = false;
        // History order: newest first; the file reads oldest first.
        const std::string text = verlauf_csv(Verlauf({ohne, alt}), f.art);

        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0) == 0, f.bom);
        EXPECT_EQ(csv_trenner(f.art), f.trenner);
        EXPECT_NE(text.find("\r\n"), std::string::npos);
        const auto zeilen = saetze(text, f.trenner);
        ASSERT_EQ(zeilen.size(), 3u);
        // Empty fields keep their place. The column numbers used below depend on it.
        for (const auto& z : zeilen) EXPECT_EQ(z.size(), 17u);
        EXPECT_EQ(zeilen[0][0], f.kopf_von);
        EXPECT_EQ(zeilen[0][15], I18n::instance().tr("f.provider"));
        const auto& erste = zeilen[1];
        EXPECT_EQ(erste[0], f.datum_von);
        EXPECT_EQ(erste[2], "31");
        EXPECT_EQ(erste[4], f.stand_bis);
        EXPECT_EQ(erste[13], f.brutto);
        EXPECT_EQ(erste[10], f.ust_satz);
        EXPECT_EQ(erste[15], alt.anbieter); // quoting kept comma, quote and line break
        EXPECT_EQ(erste[16], "Grundversorgung");
        // A period of an old file has no tariff: its tariff fields stay empty.
        const auto& zweite = zeilen[2];
        EXPECT_EQ(zweite[7], "");
        EXPECT_EQ(zweite[14], "");
        // periode() did set a provider, so it is mit_tarif that empties the field and not a
        // missing value.
        EXPECT_EQ(zweite[15], "");
        // The amount was saved with the period and is written even without a tariff.
        EXPECT_NE(zweite[13], "");
    }
}

// Where the currency has no minor unit, the unit rate is in main units per kWh, in the header
// and in the rows; the amounts keep two decimals.
TEST(VerlaufCsv, EveryCurrencyWithoutMinorUnitShowsTheRateInMainUnits) {
    int ohne_untereinheit = 0;
    for (int i = 0; i < gas::waehrung_anzahl(); ++i) {
        const gas::Waehrung& w = gas::waehrung_nr(i);
        SCOPED_TRACE(w.code);
        Sprachwahl wahl("en", w.code);
        const auto zeilen = saetze(
            verlauf_csv(Verlauf({periode(kJan, kFeb, 1000, 1054.5)}), CsvArt::schlicht), ',');
        ASSERT_EQ(zeilen.size(), 2u);
        // An empty untereinheit marks a currency without a minor unit.
        const bool ohne = *w.untereinheit == '\0';
        ohne_untereinheit += ohne;
        const std::string einheit = std::string(ohne ? w.symbol : w.untereinheit) + "/kWh";
        EXPECT_NE(zeilen[0][7].find(einheit), std::string::npos) << zeilen[0][7];
        EXPECT_NE(zeilen[0][13].find(w.symbol), std::string::npos) << zeilen[0][13];
        // 13.9 minor units gross per kWh.
        EXPECT_EQ(zeilen[1][7], ohne ? "0.139" : "13.9");
        EXPECT_EQ(zeilen[1][8], "8.78");
        EXPECT_EQ(zeilen[1][9], "Month");
        EXPECT_EQ(zeilen[1][14], "45.50");
    }
    // Shows that the branch above was really taken. A currency without a minor unit added to the
    // table has to be counted here.
    EXPECT_EQ(ohne_untereinheit, 8);
}

TEST(VerlaufCsv, GreekAndBulgarianNamesSurviveByteForByte) {
    // The Greek provider holds a comma; the Bulgarian names hold quotes, a semicolon and a line
    // break, so they need quoting with either separator.
    const struct {
        const char* sprache;
        const char* anbieter;
        const char* tarif;
        const char* kopf_tage;
    } faelle[] = {
        {"el", "ΔΕΠΑ Εμπορίας, Α.Ε.", "Οικιακό «Φυσικό Αέριο»", "Ημέρες"},
        {"bg", "Овергаз \"Мрежи\"; ЕАД", "Битов\nтариф", "Дни"},
    };
    for (const auto& f : faelle) {
        for (const CsvArt art : {CsvArt::regional, CsvArt::schlicht}) {
            SCOPED_TRACE(f.sprache);
            Sprachwahl wahl(f.sprache, "EUR");
            Eintrag e = periode(kJan, kFeb, 1000, 1054.5);
            e.anbieter = f.anbieter;
            e.tarifname = f.tarif;
            // csv_trenner depends on the active language, so it is asked while wahl is alive.
            const auto zeilen = saetze(verlauf_csv(Verlauf({e}), art), csv_trenner(art));
            ASSERT_EQ(zeilen.size(), 2u);
            EXPECT_EQ(zeilen[0][2], f.kopf_tage);
            EXPECT_EQ(zeilen[1][15], f.anbieter);
            EXPECT_EQ(zeilen[1][16], f.tarif);
        }
    }
}

TEST(VerlaufCsv, SuggestsTheYearRangeAsName) {
    // Without periods there is no year to name.
    EXPECT_EQ(csv_dateiname(Verlauf()), "ventrolo.csv");
    EXPECT_EQ(csv_dateiname(Verlauf({periode(kJan, kFeb, 0, 1)})), "ventrolo-2023.csv");
    // The years run from the earliest start to the latest end, although the history lists the
    // newest first. The second argument replaces the file ending.
    EXPECT_EQ(
        csv_dateiname(Verlauf({periode(kFeb, kMaerz, 1, 2), periode(kJan, kFeb, 0, 1)}), "pdf"),
        "ventrolo-2023-2024.pdf");
}

} // namespace
