// The CSV reader: records with quotes and line breaks, every separator and date form offered,
// with or without byte order mark and CRLF, each kind of bad line with its line number, and
// files that must give a message rather than work without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kalender.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/ablesungen_csv.h"
#include "session/csv.h"

namespace {

// Follows a CSV text from bytes to readings: csv::Leser cuts it into records, datum_lesen_in and
// stand_lesen parse single fields, erkennen guesses a Leseart, and einlesen applies it, sorting
// the lines into strecken of kept readings and fehlzeilen with a reason. The tests go in that
// order, so a failure near the top often explains those further down. Where the text leaves the
// format open, the guess depends on the language set in I18n, which the whole process shares; this
// guard's destructor puts English back even when an ASSERT leaves a test early.
struct Englisch {
    Englisch() { I18n::instance().set_language("en"); }
    ~Englisch() { I18n::instance().set_language("en"); }
};

// Collects the records until naechster returns false. The same Satz is filled again on each call,
// so push_back has to copy it first. A test that wants a record to count as too long passes a
// small grenze.
std::vector<csv::Satz> alle(std::string_view text, char trenner, std::size_t grenze = 4096) {
    std::vector<csv::Satz> aus;
    csv::Leser leser(text, trenner, grenze);
    csv::Satz s;
    while (leser.naechster(s)) aus.push_back(s);
    return aus;
}

TEST(CsvLeser, RecordsWithQuotesLineBreaksAndTheirLineNumbers) {
    const auto s =
        alle("a;\"b;c\"\r\n\"zwei\r\nZeilen\";\"ein \"\"Zitat\"\"\"\rd;e\n\nletzte", ';');
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].zeile, 1u);
    EXPECT_EQ(s[0].felder, (std::vector<std::string>{"a", "b;c"}));
    EXPECT_EQ(s[1].zeile, 2u);
    // The CRLF inside the quotes comes back as a plain LF, and each doubled quote as a single one.
    EXPECT_EQ(s[1].felder, (std::vector<std::string>{"zwei\nZeilen", "ein \"Zitat\""}));
    EXPECT_EQ(s[2].zeile, 4u); // after a lone CR
    EXPECT_EQ(s[2].felder, (std::vector<std::string>{"d", "e"}));
    EXPECT_EQ(s[3].zeile, 5u);
    // An empty line is still a record, with one empty field. Code that uses the reader has to
    // recognise it, and the line number of the next record counts it.
    EXPECT_EQ(s[3].felder, (std::vector<std::string>{""}));
    EXPECT_EQ(s[4].zeile, 6u);
    // The last record has no line break after it and must not be lost.
    EXPECT_EQ(s[4].felder, (std::vector<std::string>{"letzte"}));
}

TEST(CsvLeser, ALongRecordIsSkippedAndAnOpenQuoteCostsOneLine) {
    const std::string lang(100, 'x');
    const auto s = alle("1;2\n" + lang + "\n\"offen;3\n4;5\n", ';', 50);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(s[1].zu_lang);
    EXPECT_EQ(s[1].zeile, 2u);
    // Within the limit an open quote runs to the end, as RFC 4180 reads it.
    EXPECT_EQ(s[2].zeile, 3u);
    // The opening quote is dropped, and separators and line breaks after it become part of the one
    // field.
    EXPECT_EQ(s[2].felder, (std::vector<std::string>{"offen;3\n4;5\n"}));
    const auto t = alle("\"offen;" + lang + "\n4;5\n", ';', 50);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0].zu_lang);
    EXPECT_EQ(t[1].zeile, 2u);
    EXPECT_EQ(t[1].felder, (std::vector<std::string>{"4", "5"}));
}

TEST(CsvLeser, BadUtf8IsShownWithReplacementCharacters) {
    // Both bytes are Latin-1 letters and no valid UTF-8. Each bad byte gives one U+FFFD, which is
    // EF BF BD.
    EXPECT_EQ(csv::utf8_sauber("Gr\xFC\xDF"), "Gr\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(csv::utf8_sauber("Grüß Ω"), "Grüß Ω");
    EXPECT_EQ(csv::utf8_sauber("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD"); // overlong
    // Three bytes that encode a surrogate, which UTF-8 forbids, so there are three replacements
    // and not one for the sequence.
    EXPECT_EQ(csv::utf8_sauber("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(DatumLesenIn, EveryFormReadsItsOwnDatesOnly) {
    // Day 9 and month 2 can both be a month, so a reader that swaps them still gets a valid date,
    // but 2 September instead of 9 February, and the comparison with tag catches it.
    const int tag = gas::tag_aus(2024, 2, 9);
    // A time of day may follow the date and is ignored: 23:59:59 does not move it to the next day.
    // The day-first forms take two-digit years, 24 meaning 2024, but not three digits, and iso
    // needs all four. One closing point is accepted, two are not.
    const struct {
        Datumsform form;
        std::vector<std::string> gut;
        std::vector<std::string> schlecht;
    } faelle[] = {
        {Datumsform::iso,
         {"2024-02-09", "2024-2-9", " 2024-02-09 ", "2024-02-09T08:15:00", "2024-02-09T08:15Z",
          "2024-02-09 08:15"},
         {"09-02-2024", "2024/02/09", "2024-02-30", "24-02-09", "2024-02-09x", "2024-02-09 abc"}},
        {Datumsform::tmj_punkt,
         {"09.02.2024", "9.2.2024", "9.2.24", "09.02.2024.", "09.02.2024 23:59:59"},
         {"2024.02.09", "09/02/2024", "09.02.202", "31.02.2024", "09.02.2024.."}},
        {Datumsform::tmj_strich, {"09/02/2024", "9/2/2024"}, {"02/30/2024", "09.02.2024"}},
        {Datumsform::tmj_minus, {"09-02-2024", "9-2-24"}, {"2024-02-09", "09/02/2024"}},
        {Datumsform::jmt_punkt, {"2024.02.09.", "2024.02.09", "2024.2.9."}, {"09.02.2024"}},
    };
    for (const auto& f : faelle) {
        // Writer and reader of a form must agree, so the date is first written by datum_in_form
        // and read back.
        int t = 0;
        ASSERT_TRUE(datum_lesen_in(datum_in_form(tag, f.form), f.form, t))
            << datum_in_form(tag, f.form);
        EXPECT_EQ(t, tag);
        for (const std::string& text : f.gut) {
            int gelesen = 0;
            EXPECT_TRUE(datum_lesen_in(text, f.form, gelesen)) << text;
            EXPECT_EQ(gelesen, tag) << text;
        }
        for (const std::string& text : f.schlecht) {
            // The 7 shows that a failed read leaves the output variable as it was; callers may
            // rely on that.
            int gelesen = 7;
            EXPECT_FALSE(datum_lesen_in(text, f.form, gelesen)) << text;
            EXPECT_EQ(gelesen, 7) << text;
        }
    }
    // The last day of 2200 is still accepted and the next day is not; 1899 is too early. These
    // limits hold for a date that is otherwise well formed.
    int t = 0;
    EXPECT_FALSE(datum_lesen_in("31.12.1899", Datumsform::tmj_punkt, t));
    EXPECT_TRUE(datum_lesen_in("31.12.2200", Datumsform::tmj_punkt, t));
    EXPECT_FALSE(datum_lesen_in("01.01.2201", Datumsform::tmj_punkt, t));
}

TEST(StandLesen, ReadsReadingsWithEitherDecimalMark) {
    // The mark that is not the decimal one is dropped wherever it stands, so 1,2,3 with a decimal
    // point reads as 123, while 1.2.3 has two decimal marks and fails. Eight digits are the most:
    // 99999999 passes, 100000000 does not. The literal with the no-break space is split because
    // the hex escape would otherwise swallow the digits after it.
    const struct {
        const char* text;
        char dezimal;
        bool gut;
        double wert;
    } faelle[] = {
        {"1234,5", ',', true, 1234.5},
        {"1.234,5", ',', true, 1234.5},
        {"1234.5", '.', true, 1234.5},
        {"1,234.5", '.', true, 1234.5},
        {"1 234,567", ',', true, 1234.567},
        {"1\xC2\xA0"
         "234,5",
         ',', true, 1234.5},
        {"12345", '.', true, 12345},
        {"0", ',', true, 0},
        {"99999999", '.', true, 99999999},
        {"100000000", '.', false, 0},
        {"-5", '.', false, 0},
        {"1e5", '.', false, 0},
        {"12 m³", '.', false, 0},
        {"", '.', false, 0},
        {",", ',', false, 0},
        {"1,2,3", '.', true, 123},
        {"1.2.3", '.', false, 0},
        {"abc", ',', false, 0},
    };
    for (const auto& f : faelle) {
        // No valid reading is negative, so -1 can only mean that stand_lesen left the variable
        // alone, as it must on failure.
        double w = -1;
        EXPECT_EQ(stand_lesen(f.text, f.dezimal, w), f.gut) << f.text;
        EXPECT_EQ(w, f.gut ? f.wert : -1) << f.text;
    }
}

// A file of three readings in every separator, date form and decimal mark offered, with and
// without byte order mark, with LF or CRLF: the guesses find the format and the readings
// come out right.
TEST(Erkennen, EverySeparatorDateFormAndDecimalMark) {
    Englisch en;
    // Dates and readings both rise, so the three lines form one run and none has a reason to be
    // listed as bad.
    const int tage[] = {gas::tag_aus(2023, 11, 3), gas::tag_aus(2023, 12, 1),
                        gas::tag_aus(2024, 1, 5)};
    // Three digits after the mark could be taken for a thousands group. The single digit in 4800,5
    // cannot, so the guess has to look at more than the first number.
    const char* staende[] = {"4711,250", "4800,5", "4901,125"};
    // Quarters, halves and eighths are exact in binary, which is why the readings can be compared
    // without a tolerance.
    const double werte[] = {4711.25, 4800.5, 4901.125};
    for (const char trenner : kTrenner) {
        for (const Datumsform form : kDatumsformen) {
            for (const char dezimal : {',', '.'}) {
                for (const bool bom : {false, true}) {
                    for (const char* ende : {"\n", "\r\n"}) {
                        // The mark stays in the text for both erkennen and einlesen, so each has
                        // to cope with it in front of the first column name.
                        std::string text = bom ? "\xEF\xBB\xBF" : "";
                        text += std::string("Datum") + trenner + "Stand" + ende;
                        for (int i = 0; i < 3; ++i) {
                            std::string stand = staende[i];
                            if (dezimal == '.') stand[stand.find(',')] = '.';
                            // A decimal comma in a comma-separated file stands in quotes.
                            if (dezimal == ',' && trenner == ',') stand = "\"" + stand + "\"";
                            text += datum_in_form(tage[i], form) + trenner + stand + ende;
                        }
                        SCOPED_TRACE(text);
                        const Leseart art = erkennen(text);
                        EXPECT_EQ(art.trenner, trenner);
                        EXPECT_EQ(art.datum, form);
                        EXPECT_EQ(art.dezimal, dezimal);
                        // Two columns are single readings; zeitraeume is for rows that carry a
                        // whole period.
                        EXPECT_FALSE(art.zeitraeume);
                        const Einlesung e = einlesen(text, art);
                        EXPECT_EQ(e.fehler, Dateifehler::keiner);
                        EXPECT_TRUE(e.fehlzeilen.empty());
                        ASSERT_EQ(e.strecken.size(), 1u);
                        ASSERT_EQ(e.strecken[0].size(), 3u);
                        for (int i = 0; i < 3; ++i) {
                            EXPECT_EQ(e.strecken[0][i].tag, tage[i]);
                            EXPECT_EQ(e.strecken[0][i].stand, werte[i]);
                            EXPECT_EQ(e.strecken[0][i].zeile, static_cast<std::size_t>(i + 2));
                        }
                        // A run of n readings makes n - 1 periods, here 3 - 1 = 2.
                        EXPECT_EQ(e.perioden(), 2u);
                    }
                }
            }
        }
    }
}

// Without a mark in the numbers and with dates that fit several forms, the active language
// decides; extra columns do not confuse the columns found.
TEST(Erkennen, TheActiveLanguageDecidesWhatTheFileLeavesOpen) {
    // The whole numbers give no hint of a decimal mark, and the meter column in front moves date
    // and reading to columns 1 and 2, counted from 0.
    const std::string ohne_komma = "Zähler;Datum;Stand\nA1;01.02.2024;4711\nA1;01.03.2024;4800\n";
    I18n::instance().set_language("de");
    Leseart art = erkennen(ohne_komma);
    EXPECT_EQ(art.dezimal, ',');
    EXPECT_EQ(art.datum_spalte, 1u);
    EXPECT_EQ(art.stand_spalte, 2u);
    I18n::instance().set_language("en");
    art = erkennen(ohne_komma);
    EXPECT_EQ(art.dezimal, '.');
    EXPECT_EQ(art.trenner, ';');
    EXPECT_EQ(art.datum, Datumsform::tmj_punkt);
    // Thousands marks: two points in one number make the comma the decimal mark.
    EXPECT_EQ(erkennen("2024-01-01;1.234.567\n2024-02-01;1.234.600\n").dezimal, ',');
    // With both marks in one number the last is the decimal mark: in 1.234,5 the point groups and
    // the comma divides.
    EXPECT_EQ(erkennen("2024-01-01;1.234,5\n2024-02-01;1.300,25\n").dezimal, ',');
    // The numbers need quotes because the comma also separates the fields; the guess must look
    // inside them.
    EXPECT_EQ(erkennen("2024-01-01,\"1,234.5\"\n2024-02-01,\"1,300.25\"\n").dezimal, '.');
}

// Every kind of bad line, with the line number the editor shows, and the reading around it.
TEST(Einlesen, EachBadLineKindWithItsLineNumber) {
    Englisch en;
    // Longer than the record limit einlesen works with, so the line is refused for its length
    // before its digits matter.
    const std::string lang(5000, '9');
    const std::string text = "Date;Reading;Note\n"                       // 1: column names
                             "2024-01-01;1000;\"first\nof two lines\"\n" // 2-3
                             "2024-13-01;1010;bad date\n"                // 4
                             "2024-01-15;ten;not a number\n"             // 5
                             "2024-02-01;1100;\n"                        // 6
                             "2024-02-10;1050;backwards\n"               // 7
                             "2024-02-01;1101;same day, other reading\n" // 8
                             "2024-02-01;1100;same reading twice\n"      // 9
                             "2024-02-20\n"                              // 10: one field
                             "2024-02-25;" +
                             lang +
                             "\n"                  // 11: too long
                             "\n"                  // 12: empty
                             "2024-03-01;1200;\n"; // 13
    const Leseart art = erkennen(text);
    ASSERT_EQ(art.trenner, ';');
    ASSERT_EQ(art.datum, Datumsform::iso);
    const Einlesung e = einlesen(text, art);
    ASSERT_EQ(e.fehler, Dateifehler::keiner);
    const std::vector<std::pair<std::size_t, Grund>> erwartet = {
        {4, Grund::datum},        {5, Grund::zahl},    {7, Grund::rueckwaerts},
        {8, Grund::gleicher_tag}, {10, Grund::felder}, {11, Grund::zu_lang},
    };
    ASSERT_EQ(e.fehlzeilen.size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(e.fehlzeilen[i].zeile, erwartet[i].first) << i;
        EXPECT_EQ(e.fehlzeilen[i].grund, erwartet[i].second) << i;
    }
    // The text is the line as it stands in the file, not put together again from parsed fields.
    EXPECT_EQ(e.fehlzeilen[0].text, "2024-13-01;1010;bad date");
    EXPECT_EQ(e.fehlzeilen[2].text, "2024-02-10;1050;backwards");
    EXPECT_EQ(e.fehlzeilen[3].text, "2024-02-01;1101;same day, other reading");
    // The line of over 5000 characters is cut to a short excerpt, so a list of bad lines stays
    // small.
    EXPECT_LE(e.fehlzeilen[5].text.size(), 130u);
    ASSERT_EQ(e.strecken.size(), 1u);
    ASSERT_EQ(e.strecken[0].size(), 3u);
    EXPECT_EQ(e.strecken[0][0].zeile, 2u);
    EXPECT_EQ(e.strecken[0][1].zeile, 6u);
    EXPECT_EQ(e.strecken[0][2].zeile, 13u);
    EXPECT_EQ(e.ablesungen, 3u);
    // The preview stops at kVorschauZeilen and shows the file from its top, column names included.
    EXPECT_EQ(e.vorschau.size(), kVorschauZeilen);
    EXPECT_EQ(e.vorschau[0], "Date;Reading;Note");
}

// A reading going backwards starts a new meter when the user says so; the readings after it
// then follow the new meter instead of being listed too.
TEST(Einlesen, ANewMeterStartsANewRun) {
    const std::string text = "2024-03-01;5300\n2024-01-01;5000\n2024-02-01;5200\n"
                             "2024-04-01;10\n2024-05-01;150\n2024-06-01;300\n";
    const Leseart art = erkennen(text);
    const Einlesung ohne = einlesen(text, art);
    // Sorted by date, the readings run 5000, 5200, 5300, 10, 150, 300. A refused reading does not
    // become the new reference, so 150 and 300 are also compared with 5300 and listed.
    ASSERT_EQ(ohne.fehlzeilen.size(), 3u);
    EXPECT_EQ(ohne.fehlzeilen[0].zeile, 4u);
    EXPECT_EQ(ohne.fehlzeilen[0].text, "2024-04-01;10");
    EXPECT_EQ(ohne.perioden(), 2u);
    const Einlesung mit = einlesen(text, art, {4});
    EXPECT_TRUE(mit.fehlzeilen.empty());
    ASSERT_EQ(mit.strecken.size(), 2u);
    EXPECT_EQ(mit.strecken[0].size(), 3u); // sorted by date: January, February, March
    EXPECT_EQ(mit.strecken[0][0].stand, 5000);
    EXPECT_EQ(mit.strecken[1].size(), 3u);
    // Two periods in each run. None spans the change of meter, where 10 - 5300 would give a
    // negative consumption.
    EXPECT_EQ(mit.perioden(), 4u);
}

std::string oft(const std::string& teil, std::size_t n) {
    std::string aus;
    aus.reserve(teil.size() * n);
    for (std::size_t i = 0; i < n; ++i) aus += teil;
    return aus;
}

TEST(Einlesen, FilesThatGiveAMessage) {
    // The PNG text is built with its length of 16, since a plain literal would end at the first
    // zero byte. The last case is one byte over kMaxBytes, the smallest size that must be refused.
    const struct {
        const char* name;
        std::string text;
        Dateifehler fehler;
    } faelle[] = {
        {"empty", "", Dateifehler::leer},
        {"blank lines", " \r\n\t\n", Dateifehler::leer},
        {"a byte order mark alone", "\xEF\xBB\xBF", Dateifehler::leer},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), Dateifehler::kein_text},
        {"UTF-16",
         "\xFF\xFE"
         "2\0"
         "0\0",
         Dateifehler::kein_text},
        {"a million lines", oft("1\n", 1000000), Dateifehler::zu_viele_zeilen},
        {"a million lone CRs", oft("1\r", 1000000), Dateifehler::zu_viele_zeilen},
        {"over 32 MiB", std::string(kMaxBytes + 1, 'x'), Dateifehler::zu_gross},
    };
    for (const auto& f : faelle) {
        // erkennen runs before any check has refused the file, so it too must return in reasonable
        // time for empty, binary and huge input.
        const Einlesung e = einlesen(f.text, erkennen(f.text));
        EXPECT_EQ(e.fehler, f.fehler) << f.name;
        EXPECT_TRUE(e.strecken.empty()) << f.name;
    }
    // One line of a megabyte is one bad line, not a hang.
    const std::string zeile = "2024-01-01;" + std::string(1 << 20, '1');
    const Einlesung e = einlesen(zeile, erkennen(zeile));
    EXPECT_EQ(e.fehler, Dateifehler::keiner);
    ASSERT_EQ(e.fehlzeilen.size(), 1u);
    EXPECT_EQ(e.fehlzeilen[0].grund, Grund::zu_lang);
    // Without a kept reading the count is 0; n - 1 on an unsigned zero would wrap to a huge
    // number.
    EXPECT_EQ(e.perioden(), 0u);
}

TEST(Einlesen, ProgressIsReportedAndCancels) {
    // 20000 days in a row from 1990 end in 2044, within the accepted years, and each reading is
    // one higher, so every line is kept.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text +=
            gas::datum_iso(gas::tag_aus(1990, 1, 1) + i) + ";" + std::to_string(1000 + i) + "\n";
    const Leseart art = erkennen(text);
    std::size_t meldungen = 0, zuletzt = 0;
    // The callback returns true to go on. The amount done may repeat but not go back, and must not
    // pass the total, or a progress bar would jump.
    const Einlesung ganz = einlesen(text, art, {}, [&](std::size_t erledigt, std::size_t gesamt) {
        ++meldungen;
        EXPECT_GE(erledigt, zuletzt);
        EXPECT_LE(erledigt, gesamt);
        zuletzt = erledigt;
        return true;
    });
    EXPECT_GE(meldungen, 4u);
    EXPECT_EQ(ganz.perioden(), 19999u);
    const Einlesung halb = einlesen(text, art, {}, [](std::size_t, std::size_t) { return false; });
    EXPECT_EQ(halb.fehler, Dateifehler::abgebrochen);
    // A cancelled read hands over nothing, so half a file cannot be imported by mistake.
    EXPECT_TRUE(halb.strecken.empty());
}

// The plain export's rows: each row one period with its two dates and readings.
TEST(Einlesen, RowsOfTheExportAreOnePeriodEach) {
    const std::string text = "From,To,Days,Reading from (m³),Reading to (m³),Consumption (m³)\r\n"
                             "2023-01-01,2023-02-01,31,1000,1054.5,54.5\r\n"
                             "2023-03-01,2023-04-01,31,1100,1200,100\r\n" // a gap before it
                             "2023-05-01,2023-04-01,-30,1200,1300,100\r\n"
                             "2023-06-01,2023-07-01,30,1300,1250,-50\r\n";
    const Leseart art = erkennen(text);
    EXPECT_TRUE(art.zeitraeume);
    EXPECT_EQ(art.trenner, ',');
    EXPECT_EQ(art.dezimal, '.');
    const Einlesung e = einlesen(text, art);
    // Each good row is a run of its own with two readings. In one shared run, 1054.5 on 1 February
    // and 1100 on 1 March would make a third period that the file does not contain.
    ASSERT_EQ(e.strecken.size(), 2u);
    EXPECT_EQ(e.strecken[1][0].tag, gas::tag_aus(2023, 3, 1));
    EXPECT_EQ(e.strecken[1][1].stand, 1200);
    ASSERT_EQ(e.fehlzeilen.size(), 2u);
    EXPECT_EQ(e.fehlzeilen[0].grund, Grund::reihenfolge);
    EXPECT_EQ(e.fehlzeilen[0].zeile, 4u);
    EXPECT_EQ(e.fehlzeilen[1].grund, Grund::rueckwaerts);
    EXPECT_EQ(e.fehlzeilen[1].zeile, 5u);
    EXPECT_EQ(e.perioden(), 2u);
}

} // namespace
