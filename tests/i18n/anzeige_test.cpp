// Regional display: numbers, money, dates and field texts in each language's format.
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhilfe.h"

namespace {

using testhilfe::Festgelegt;

// The no-break space as UTF-8. As a literal of its own it can be joined to digits: written in one
// literal, a hex escape would swallow following characters that are hex digits too.
#define NB "\xC2\xA0"

class Anzeige : public Festgelegt {
  protected:
    // The language lives in a shared instance and stays set until the next call, so the tests
    // choose it before they format or read anything.
    static void sprache(const char* code) { I18n::instance().set_language(code); }
};

TEST_F(Anzeige, FmtFindetDieZeileDerAktivenSprache) {
    sprache("pt");
    EXPECT_STREQ(fmt().sprache, "pt");
    EXPECT_EQ(fmt().wochenstart, 6);
    sprache("mt");
    EXPECT_EQ(fmt().wochenstart, 6);
    // What the numbers mean shows in the Euro test: with 1, as for mt, the minus stands before the
    // currency; with 2, as for nl, it stands between the currency and the digits.
    EXPECT_EQ(fmt().waehrung_pos, 1);
    sprache("nl");
    EXPECT_EQ(fmt().waehrung_pos, 2);
    // Only mt and pt start the week on Sunday.
    for (const auto& zeile : i18n_data::LANGS) {
        sprache(zeile.code);
        EXPECT_STREQ(fmt().sprache, zeile.code);
        const std::string c = zeile.code;
        EXPECT_EQ(fmt().wochenstart, c == "mt" || c == "pt" ? 6 : 0) << c;
    }
    // A code without a row: the English row.
    I18n::instance().code = "xx";
    // The line above writes the code straight into the instance without going through
    // set_language, so that fmt() meets a code its table does not contain.
    EXPECT_STREQ(fmt().sprache, "en");
}

// The three groups of separators, listed apart from the table they check.
TEST_F(Anzeige, TrennzeichenAllerSprachen) {
    const struct {
        std::vector<const char*> codes;
        const char* text;
    } gruppen[] = {
        {{"da", "de", "el", "es", "hr", "is", "it", "lb", "nl", "ro", "sl"}, "-1.234.567,5"},
        {{"bg", "cs", "et", "fi", "fr", "hu", "lt", "lv", "nb", "pl", "pt", "sk", "sv"},
         "-1" NB "234" NB "567,5"},
        {{"en", "ga", "mt"}, "-1,234,567.5"},
    };
    std::size_t gezaehlt = 0;
    for (const auto& g : gruppen)
        for (const char* code : g.codes) {
            SCOPED_TRACE(code);
            sprache(code);
            // One value checks everything at once: two group separators, the decimal sign, the
            // minus and the rounding of .46 to .5.
            EXPECT_EQ(zahl(-1234567.46, 1), g.text);
            ++gezaehlt;
        }
    // Guards the hand-written lists: 11, 13 and 3 codes make 27, and the test fails if that
    // differs from the number of languages in the table.
    EXPECT_EQ(gezaehlt, i18n_data::SPRACHEN);
}

TEST_F(Anzeige, Zahl) {
    // Precision is clamped to 0 to 10 as in the canonical text, so 15 prints ten decimals and -1
    // none. The last case is also a tie: -1234.5 goes to the even 1234.
    const struct {
        const char* code;
        double x;
        int stellen;
        const char* erwartet;
    } faelle[] = {
        {"de", 1234567.891, 2, "1.234.567,89"},
        {"en", 1234567.891, 2, "1,234,567.89"},
        {"fr", 1234567.891, 2, "1" NB "234" NB "567,89"},
        {"de", -0.001, 2, "0,00"},
        {"de", 999.5, 0, "1.000"},
        {"en", 0.5, 0, "0"},
        {"sv", 123, 0, "123"},
        {"sv", 1000, 3, "1" NB "000,000"},
        {"en", 3.14159, 15, "3.1415900000"},
        {"ga", -1234.5, -1, "-1,234"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.code) + " " + f.erwartet);
        sprache(f.code);
        EXPECT_EQ(zahl(f.x, f.stellen), f.erwartet);
    }
}

TEST_F(Anzeige, Euro) {
    // In the languages that put the currency first, the minus leads the whole text in English,
    // "-€12.00", but follows the symbol in Dutch. English sets € and £ directly against the
    // digits, whereas lettered forms such as CHF and kr get a no-break space. USD is shown with
    // the euro sign here, and an amount that rounds to zero has no minus.
    const struct {
        const char* code;
        const char* waehrung;
        double betrag;
        const char* erwartet;
    } faelle[] = {
        {"de", "EUR", 1234.5, "1.234,50" NB "€"},
        {"en", "EUR", 1234.5, "€1,234.50"},
        {"nl", "EUR", 1234.5, "€" NB "1.234,50"},
        {"en", "CHF", 1234.5, "CHF" NB "1,234.50"},
        {"en", "EUR", -12, "-€12.00"},
        {"nl", "EUR", -12, "€" NB "-12,00"},
        {"de", "EUR", -12, "-12,00" NB "€"},
        {"en", "GBP", -12, "-£12.00"},
        {"mt", "CHF", -12, "-CHF" NB "12.00"},
        {"ga", "SEK", 0.5, "kr" NB "0.50"},
        {"nl", "CHF", 7, "CHF" NB "7,00"},
        {"pl", "PLN", 1234.5, "1" NB "234,50" NB "zł"},
        {"cs", "CZK", -0.001, "0,00" NB "Kč"},
        {"en", "USD", 1, "€1.00"},
        {"de", "eur", 1, "1,00" NB "€"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.code) + " " + f.waehrung + " " + f.erwartet);
        sprache(f.code);
        // euro() receives just the amount and takes the currency from this global, so it has to be
        // set before the call.
        g_waehrung = f.waehrung;
        EXPECT_EQ(euro(f.betrag), f.erwartet);
    }
}

TEST_F(Anzeige, Datum) {
    // Days since 1 January 1970, which is day 0 in the table. The 54 years up to the end of 2023
    // have 13 leap days, so 1 January 2024 is day 19723, and 29 February is 59 days later.
    constexpr int k29Feb2024 = 19782;
    // Negative day numbers lead back before 1970. Years below 1000 are padded to four digits, as
    // in 0999 and 0001.
    const struct {
        const char* code;
        int tag;
        const char* erwartet;
    } faelle[] = {
        {"de", k29Feb2024, "29.02.2024"},  {"hu", k29Feb2024, "2024.02.29."},
        {"hr", k29Feb2024, "29.02.2024."}, {"lv", k29Feb2024, "29.02.2024."},
        {"lt", k29Feb2024, "2024-02-29"},  {"sv", k29Feb2024, "2024-02-29"},
        {"en", k29Feb2024, "29/02/2024"},  {"fr", k29Feb2024, "29/02/2024"},
        {"pt", k29Feb2024, "29/02/2024"},  {"nl", k29Feb2024, "29-02-2024"},
        {"de", 0, "01.01.1970"},           {"de", -25567, "01.01.1900"},
        {"sv", 84370, "2200-12-31"},       {"de", -354286, "31.12.0999"},
        {"hu", -719162, "0001.01.01."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.code) + " " + f.erwartet);
        sprache(f.code);
        EXPECT_EQ(datum(f.tag), f.erwartet);
    }
}

TEST_F(Anzeige, ZahlLesen) {
    // The active language decides what a comma means: "1,5" is 1.5 in German but 15 in English,
    // where commas are group separators and are dropped. The no-break space and the narrow one, E2
    // 80 AF, are skipped as complete UTF-8 sequences, while a lone C2 byte makes the text invalid.
    const struct {
        const char* code;
        const char* text;
        bool ok;
        double wert;
    } faelle[] = {
        {"de", "1.234,5", true, 1234.5},
        {"de", "1.5", true, 1.5},
        {"de", "1" NB "234,5", true, 1234.5},
        {"de",
         "1\xE2\x80\xAF"
         "234,5",
         true, 1234.5},
        {"fr", NB "12" NB, true, 12},
        {"en", "1,234.5", true, 1234.5},
        {"en", "1,5", true, 15},
        {"ga", "-1,000", true, -1000},
        {"de", "1,5", true, 1.5},
        {"en", "", false, 0},
        {"en", ",", false, 0},
        {"de", ",", false, 0},
        {"de", "1e+20", false, 0},
        {"de",
         "1\xC2"
         "234",
         false, 0},
        {"de",
         "\xE2\x88\x92"
         "3",
         false, 0},
        {"de", "12" NB "€", false, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.code) + " [" + f.text + "]");
        sprache(f.code);
        // None of the cases expects this value, so it shows whether a refused text left the
        // caller's variable untouched.
        double wert = -7.25;
        EXPECT_EQ(zahl_lesen(f.text, wert), f.ok);
        EXPECT_EQ(wert, f.ok ? f.wert : -7.25) << "written only on success";
    }
}

// What the display writes, the reader takes back, in every language.
TEST_F(Anzeige, LesenNimmtZurueckWasAngezeigtWird) {
    // The values have at most two decimals and nine significant digits. Two decimals, four
    // decimals and the short form's ten significant digits therefore all keep them whole, and
    // exact equality can be demanded.
    const double werte[] = {0, 0.5, -0.25, 1234567.89, -9876543.21, 1000, 12345.0, 0.07};
    for (const auto& zeile : i18n_data::LANGS) {
        sprache(zeile.code);
        for (const double x : werte) {
            SCOPED_TRACE(std::string(zeile.code) + " " + std::to_string(x));
            double z = 0, f = 0, k = 0;
            EXPECT_TRUE(zahl_lesen(zahl(x, 2), z));
            EXPECT_TRUE(zahl_lesen(zahl_feld(x, 4), f));
            EXPECT_TRUE(zahl_lesen(zahl_kurz(x), k));
            EXPECT_EQ(z, x);
            EXPECT_EQ(f, x);
            EXPECT_EQ(k, x);
        }
    }
}

TEST_F(Anzeige, ZahlFeld) {
    // Field text has no group separators and follows printf: a negative precision counts as not
    // given and yields six decimals, so 1.25 with -1 becomes 1,250000, whereas zahl would treat -1
    // as 0.
    const struct {
        const char* code;
        double x;
        int stellen;
        const char* erwartet;
    } faelle[] = {
        {"de", 1234.5, 2, "1234,50"},
        {"en", 1234.5, 2, "1234.50"},
        {"fr", -1234.5, 1, "-1234,5"},
        // Unlike zahl, the field keeps the sign of a negative zero.
        {"de", -0.0, 1, "-0,0"},
        {"de", -0.001, 2, "-0,00"},
        {"de", 2.675, 2, "2,67"},
        {"de", 0.5, 0, "0"},
        {"de", 1.5, 0, "2"},
        {"de", 1.25, -1, "1,250000"},
        {"de", 1e20, 0, "100000000000000000000"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.code) + " " + f.erwartet);
        sprache(f.code);
        EXPECT_EQ(zahl_feld(f.x, f.stellen), f.erwartet);
    }
}

TEST_F(Anzeige, ZahlKurz) {
    // Follows "%.10g": ten significant digits without trailing zeros, and the exponent form once
    // the rounded value reaches 1e10 or falls below 1e-4. 9999999999.5 needs eleven digits, rounds
    // up to 10000000000 and is therefore shown as 1e+10, while 0.0001 is still written out.
    const struct {
        const char* code;
        double x;
        const char* erwartet;
    } faelle[] = {
        {"de", 0.9622, "0,9622"},
        {"en", 0.9622, "0.9622"},
        {"de", 12345.0, "12345"},
        {"de", 1e20, "1e+20"},
        {"de", 1.5e-7, "1,5e-07"},
        {"de", 1234567890123.0, "1,23456789e+12"},
        {"de", 9999999999.5, "1e+10"},
        {"de", 0.0001, "0,0001"},
        {"de", -0.0, "-0"},
        {"sv", 1234.5, "1234,5"},
        {"mt", -1234.5, "-1234.5"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.code) + " " + f.erwartet);
        sprache(f.code);
        EXPECT_EQ(zahl_kurz(f.x), f.erwartet);
    }
    // The exponent form is shown but not read back.
    sprache("de");
    double wert = 3;
    EXPECT_FALSE(zahl_lesen(zahl_kurz(1e20), wert));
    EXPECT_EQ(wert, 3);
}

// The C library in the neutral locale as the reference, whatever the process locale is.
class CLocale {
  public:
    CLocale() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        // The switch lasts as long as the object lives, so code called in its scope, the functions
        // under test included, runs in the C locale on this thread.
        alt_ = uselocale(c_);
    }
    ~CLocale() {
        // The previous locale has to be back in place before the free, because a locale object
        // must not be freed while a thread still uses it.
        uselocale(alt_);
        freelocale(c_);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

    // Static, so it formats in whatever locale the thread has; a CLocale object must be alive in
    // the calling scope for the result to serve as a reference.
    static std::string feld(double x, int stellen) {
        // Texts longer than 63 characters are cut by snprintf. The cut belongs to the reference,
        // and zahl_feld is expected to stop at the same place.
        char puffer[64];
        std::snprintf(puffer, sizeof puffer, "%.*f", stellen, x);
        return puffer;
    }
    static std::string kurz(double x) {
        char puffer[64];
        std::snprintf(puffer, sizeof puffer, "%.10g", x);
        return puffer;
    }

  private:
    locale_t c_;
    locale_t alt_;
};

// `muster` random bit patterns; %f of a huge double is slow in the C library.
std::vector<double> pruefwerte(int muster) {
    std::vector<double> werte = {0.0,
                                 -0.0,
                                 1e20,
                                 1e21,
                                 1e-5,
                                 1e-4,
                                 0.0001234,
                                 9999999999.0,
                                 9999999999.5,
                                 99999.999995,
                                 1234567890.0,
                                 12345678901.0,
                                 0.5,
                                 1.5,
                                 2.5,
                                 2.675,
                                 0.125,
                                 1.0 / 3,
                                 -2.0 / 3,
                                 123456.7890125,
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::lowest(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 -std::numeric_limits<double>::quiet_NaN()};
    for (int e = -30; e <= 30; ++e) {
        const double p = std::pow(10.0, e);
        // Powers of ten are where the digit count and the choice of form change, so their direct
        // neighbours on both sides are included. The factors with eleven digits sit at the
        // rounding limit of ten significant digits: 9.9999999995 * p can carry over into the next
        // power of ten.
        for (const double x : {p, -p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 5 * p,
                               4.9999999995 * p, 9.9999999995 * p, 1.00000000005 * p})
            werte.push_back(x);
    }
    // Random bit patterns reach every exponent, subnormals and NaN payloads included.
    std::mt19937_64 zufall(20240229);
    for (int i = 0; i < muster; ++i) werte.push_back(std::bit_cast<double>(zufall()));
    // And ordinary readings and prices with few decimals.
    for (int i = 0; i < 100000; ++i) {
        const double ganz = static_cast<double>(zufall() % 100000000);
        // Whole numbers below 100 million divided by 10^0 to 10^7, so up to seven decimals.
        werte.push_back(ganz / std::pow(10.0, static_cast<int>(zufall() % 8)));
    }
    return werte;
}

TEST_F(Anzeige, ZahlKurzGleichtPrintfIm_C_Locale) {
    const std::vector<double> werte = pruefwerte(200000);
    // English has a decimal point, and these two functions write no group separators, so the text
    // can be compared with C output character by character.
    sprache("en");
    CLocale c;
    std::size_t fehler = 0;
    for (const double x : werte) {
        const std::string erwartet = CLocale::kurz(x);
        const std::string text = zahl_kurz(x);
        // Mismatches are all counted but just the first 20 are printed; the total is reported by
        // the check after the loop.
        if (text != erwartet && ++fehler <= 20)
            ADD_FAILURE() << std::hexfloat << x << ": " << text << " != " << erwartet;
    }
    EXPECT_EQ(fehler, 0u);
}

TEST_F(Anzeige, ZahlFeldGleichtPrintfIm_C_Locale) {
    // A tenth of the patterns used for the short form, since each value is formatted with at least
    // five precisions.
    const std::vector<double> werte = pruefwerte(20000);
    sprache("en");
    CLocale c;
    std::size_t fehler = 0, geprueft = 0;
    for (std::size_t i = 0; i < werte.size(); ++i) {
        // Every value with the field precisions, and a spread of others on a sample;
        // long texts show the 64-byte buffer's cut.
        std::vector<int> stellen = {0, 1, 2, 3, 4};
        // Every 50th value gets seven more precisions. -1 and -5 test the fallback to six
        // decimals, and 70 exceeds the buffer for any finite value.
        if (i % 50 == 0) stellen.insert(stellen.end(), {-1, -5, 6, 10, 17, 40, 70});
        // An index divisible by 1000 is divisible by 50 too, so these values are tried with all 15
        // precisions.
        if (i % 1000 == 0) stellen.insert(stellen.end(), {400, 1100, 5000});
        for (const int s : stellen) {
            ++geprueft;
            const std::string erwartet = CLocale::feld(werte[i], s);
            const std::string text = zahl_feld(werte[i], s);
            if (text != erwartet && ++fehler <= 20)
                ADD_FAILURE() << std::hexfloat << werte[i] << " with " << s << ": " << text
                              << " != " << erwartet;
        }
    }
    EXPECT_EQ(fehler, 0u) << "of " << geprueft;
}

} // namespace
