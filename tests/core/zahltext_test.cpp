// Canonical number text against the C library's fixed conversion, and the tolerant reader.
#include "core/zahltext.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// "%.*f" and strtod in the C locale, whatever locale the test program runs under: the
// reference switches this thread to a C locale object for the call only.
class CLocale {
  public:
    // The mask covers all categories, so the decimal point written by printf and the one accepted
    // by strtod both come from this object. The class owns the locale until its destructor frees
    // it, and copying is deleted because two owners would free it twice.
    CLocale() : c_(newlocale(LC_ALL_MASK, "C", locale_t{})) {}
    ~CLocale() { freelocale(c_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

    std::string fest(double x, int stellen) const {
        // uselocale returns the locale that was in force for this thread, and it has to be kept so
        // that the call can be undone. The product code under test then still runs in the locale
        // chosen for the program.
        const locale_t alt = uselocale(c_);
        // The longest text asked for here is DBL_MAX with 20 decimals in a failure message: a
        // sign, 309 digits, the point and 20 decimals make 331 characters, so nothing is cut.
        char puffer[512];
        std::snprintf(puffer, sizeof puffer, "%.*f", stellen, x);
        uselocale(alt);
        return puffer;
    }

    double strtod(const std::string& text) const {
        const locale_t alt = uselocale(c_);
        const double v = std::strtod(text.c_str(), nullptr);
        uselocale(alt);
        return v;
    }

  private:
    locale_t c_;
};

// The static object is built on the first call and shared by the tests, so the many thousand
// reference conversions do not create a locale each.
const CLocale& c_locale() {
    static const CLocale c;
    return c;
}

struct TextFall {
    const char* name;
    double x;
    // May lie outside 0 to 10. The cases expect the formatter to clamp it, so -1 gives the text
    // for 0 and 15 the text for 10.
    int stellen;
    const char* text;
};

TEST(ZahlText, KanonischeForm) {
    // Ties that a double holds exactly go to the even digit: 0.125 becomes 0,12 and 2.5 becomes 2.
    // Other values are rounded by what the double really holds, so 2.675, stored slightly lower,
    // becomes 2,67. Rounding comes before grouping and before the sign is decided: 999.5 gains a
    // fourth digit and so a point, and -0.004 loses its minus once only zeros are left.
    const TextFall faelle[] = {
        {"Tausender und Millionen", 1234567.891, 2, "1.234.567,89"},
        {"Nullen am Ende bleiben", 2.5, 2, "2,50"},
        {"negativ mit Gruppen", -1234.5, 1, "-1.234,5"},
        {"0.125 liegt im double knapp darüber, aber ist exakt", 0.125, 2, "0,12"},
        {"2.675 liegt im double darunter", 2.675, 2, "2,67"},
        {"negativ gegen null gerundet", -0.001, 2, "0,00"},
        {"negative Null", -0.0, 0, "0"},
        {"negative Null mit Stellen", -0.0, 3, "0,000"},
        {"ganze Zahl", 5, 0, "5"},
        {"drei Stellen ohne Gruppe", 123, 0, "123"},
        {"genau tausend", 1000, 0, "1.000"},
        {"999.5 wird erst gerundet, dann gruppiert", 999.5, 0, "1.000"},
        {"halb zur geraden Null", 0.5, 0, "0"},
        {"halb zur geraden Zwei", 1.5, 0, "2"},
        {"2.5 zur geraden Zwei", 2.5, 0, "2"},
        {"-0.004 ohne Vorzeichen", -0.004, 2, "0,00"},
        {"-0.005 liegt knapp über der Hälfte", -0.005, 2, "-0,01"},
        {"-0.5 wird -0 und verliert das Vorzeichen", -0.5, 0, "0"},
        {"-1.5 zur geraden Zwei", -1.5, 0, "-2"},
        {"Stellen unter null wie null", 1234.56, -1, "1.235"},
        {"Stellen über zehn wie zehn", 3.14159, 15, "3,1415900000"},
        {"elf Stellen wie zehn", 0.1, 11, "0,1000000000"},
        {"zehn Stellen", 0.1, 10, "0,1000000000"},
        {"Milliarden", -9876543210.0, 0, "-9.876.543.210"},
        {"2^53", 9007199254740992.0, 0, "9.007.199.254.740.992"},
        {"1e21 ganz ausgeschrieben", 1e21, 0, "1.000.000.000.000.000.000.000"},
        {"winzig", 5e-324, 10, "0,0000000000"},
        {"negativ winzig", -5e-324, 10, "0,0000000000"},
    };
    for (const TextFall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(gas::zahl_text(f.x, f.stellen), f.text);
    }
}

// Takes the canonical text apart again: checks that the integer digits are grouped by threes
// and returns the plain "%.*f" form with a decimal point.
std::string ohne_gruppen(const std::string& text) {
    std::string s = text;
    // The minus is set aside first, because the grouping check counts positions from the right and
    // must see nothing but digits and points.
    const bool minus = !s.empty() && s[0] == '-';
    if (minus) s.erase(0, 1);
    // Without decimals this is npos, and substr then takes the whole text as the integer part.
    const size_t komma = s.find(',');
    const std::string ganz = s.substr(0, komma);
    std::string ziffern;
    for (size_t i = 0; i < ganz.size(); ++i) {
        const size_t rest = ganz.size() - i; // characters from here on
        // Each full group on the right takes four characters, three digits and its point. In
        // "1.234.567", nine characters long, points are due where 8 and 4 characters remain, at i
        // = 1 and i = 5. At i = 0 none is due, so a text that starts with a point is refused.
        const bool punkt_erwartet = i > 0 && rest % 4 == 0;
        // The phrase returned here matches no printed number, so the caller's comparison fails
        // without needing a separate error flag.
        if ((ganz[i] == '.') != punkt_erwartet) return "falsch gruppiert: " + text;
        if (ganz[i] != '.') ziffern += ganz[i];
    }
    std::string ergebnis = (minus ? "-" : "") + ziffern;
    if (komma != std::string::npos) ergebnis += "." + s.substr(komma + 1);
    return ergebnis;
}

// The C library's text, with the sign of a value that rounds to zero dropped.
std::string referenz(double x, int stellen) {
    std::string r = c_locale().fest(x, stellen);
    // The test looks at the rounded text and not at x: "-0.00" consists of nothing but minus,
    // zeros and point and loses its sign, while "-0.01" contains a 1 and keeps it.
    if (r[0] == '-' && r.find_first_not_of("-0.") == std::string::npos) r.erase(0, 1);
    return r;
}

std::vector<double> pruefwerte() {
    // Zeros of both signs, the ends of the double range and values next to a rounding limit. At
    // ten decimals half a unit is 5e-11, so 5e-11 and 4.5e-11 lie at and below that limit.
    // 4503599627370495.5 is 2^52 - 0.5, where a double can still hold a half.
    std::vector<double> werte = {0.0,
                                 -0.0,
                                 DBL_MAX,
                                 -DBL_MAX,
                                 DBL_MIN,
                                 5e-324,
                                 1e-10,
                                 5e-11,
                                 4.5e-11,
                                 0.05,
                                 0.15,
                                 0.25,
                                 0.35,
                                 1e15 + 0.5,
                                 4503599627370495.5,
                                 1e300,
                                 123456789012345678901234567890.0};
    // Exact ties at every precision: k / 2^n has at most n decimals and ends in 5.
    for (int n = 1; n <= 12; ++n)
        for (int k = -4099; k <= 4099; k += 2) werte.push_back(std::ldexp(k, -n));
    // Amounts with few decimals, as money and readings have them.
    for (int k = -20000; k <= 20000; ++k) werte.push_back(k / 1000.0);
    // Random values over many magnitudes, reproducible.
    std::mt19937_64 zufall(20240229);
    std::uniform_real_distribution<double> mantisse(-1, 1);
    // The scale runs from 2^-40, about 9e-13 and thus below the tenth decimal, up to 2^70, which
    // has 22 digits before the comma.
    std::uniform_int_distribution<int> exponent(-40, 70);
    for (int i = 0; i < 60000; ++i) werte.push_back(std::ldexp(mantisse(zufall), exponent(zufall)));
    // Random bit patterns cover the whole finite range.
    for (int i = 0; i < 5000; ++i) {
        const std::uint64_t bits = zufall();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        // Infinities and NaN are left out, because the comparison takes the text apart as digits,
        // points and a comma.
        if (std::isfinite(x)) werte.push_back(x);
    }
    return werte;
}

TEST(ZahlText, ZiffernWieDieFesteDarstellungDerCBibliothek) {
    const std::vector<double> werte = pruefwerte();
    int fehler = 0;
    for (const double x : werte) {
        // These are all the precisions the formatter takes unchanged; values outside are clamped
        // and are checked in the table of KanonischeForm.
        for (int stellen = 0; stellen <= 10; ++stellen) {
            const std::string text = gas::zahl_text(x, stellen);
            const std::string erwartet = referenz(x, stellen);
            if (ohne_gruppen(text) != erwartet) {
                ADD_FAILURE() << "zahl_text(" << c_locale().fest(x, 20) << ", " << stellen
                              << ") = " << text << ", erwartet " << erwartet;
                // A broken formatter would fail on a large part of the values, so the test gives
                // up at the 21st mismatch and keeps the log readable.
                if (++fehler > 20) return;
            }
        }
    }
}

// What is written with decimals reads back as the value of the written digits. Without
// decimals there is no comma, and the reader would take a thousands point for the decimal point.
TEST(ZahlText, WirdVomLeserZurueckgelesen) {
    std::mt19937_64 zufall(7);
    std::uniform_real_distribution<double> wert(-1e9, 1e9);
    for (int i = 0; i < 20000; ++i) {
        const double x = wert(zufall);
        for (int stellen = 1; stellen <= 10; ++stellen) {
            const std::string text = gas::zahl_text(x, stellen);
            double gelesen = 0;
            ASSERT_TRUE(gas::zahl_lesen(text, gelesen)) << text;
            // The expected value is that of the rounded text and not x itself: 2.675 with two
            // decimals is written as 2,67 and has to come back as 2.67. The longest text here has
            // 25 characters, which stays within the reader's limit of 32.
            ASSERT_EQ(gelesen, c_locale().strtod(referenz(x, stellen))) << text;
        }
    }
}

struct LeseFall {
    const char* name;
    // A std::string, since the case for the smallest digit joins its text from pieces at run time.
    std::string text;
    double wert;
};

TEST(ZahlLesen, NimmtWasMenschenTippen) {
    // Blanks and tabs are dropped wherever they stand and do not count towards the limit of 32
    // characters. If there is a comma, it is the decimal sign and the points are discarded, so
    // "1,234.56" becomes 1.23456. Without a comma a single point is the decimal sign, which makes
    // "1.000" a one.
    const LeseFall faelle[] = {
        {"Dezimalkomma", "12,5", 12.5},
        {"Dezimalpunkt", "12.5", 12.5},
        {"Tausenderpunkt und Komma", "1.234,56", 1234.56},
        {"negativ", "-3", -3},
        {"Leerzeichen nach dem Minus", "- 3", -3},
        {"Leerzeichen zwischen den Ziffern", "1 234", 1234},
        {"Tab und Leerzeichen überall", "\t1 2\t3 ,\t4 ", 123.4},
        {"Komma ohne Ziffern davor", ",5", 0.5},
        {"Komma ohne Ziffern danach", "5,", 5},
        {"Punkt ohne Ziffern davor", ".5", 0.5},
        {"negativ mit Punkt davor", "-.5", -0.5},
        {"null", "0", 0},
        {"Komma gewinnt über den Punkt", "1,234.56", 1.23456},
        {"Punkte beliebig bei Komma", "1.2.3,4", 123.4},
        {"ein Komma und Punkte dahinter", "1,5.", 1.5},
        {"führende Nullen", "007", 7},
        {"ein Punkt ohne Komma ist der Dezimalpunkt", "1.000", 1},
        {"32 Ziffern", "12345678901234567890123456789012", 12345678901234567890123456789012.0},
        {"32 Zeichen ohne die Leerzeichen", "  1234567890123456789012345678901  2  ",
         12345678901234567890123456789012.0},
        {"kleinste Stelle", "0," + std::string(29, '0') + "1", 1e-30},
    };
    for (const LeseFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // No case expects 4711, so a reader that reports success without storing a result is
        // noticed.
        double wert = 4711;
        ASSERT_TRUE(gas::zahl_lesen(f.text, wert));
        EXPECT_EQ(wert, f.wert);
    }
}

TEST(ZahlLesen, MinusNullBleibtNegativeNull) {
    double wert = 1;
    ASSERT_TRUE(gas::zahl_lesen("-0", wert));
    EXPECT_EQ(wert, 0);
    // The comparison with 0 holds for both zeros, so the sign bit has to be asked for separately.
    EXPECT_TRUE(std::signbit(wert));
}

struct AblehnFall {
    const char* name;
    std::string text;
};

TEST(ZahlLesen, LehntAbUndLaesstDenWertStehen) {
    // Several points without a comma, or several commas, leave no clear decimal sign and are
    // refused. So are forms strtod itself would take, such as "1e5", "0x10", "inf" and "nan".
    // Characters beyond ASCII are spelled as UTF-8 bytes, and the 33 digits are one more than the
    // limit allows.
    const AblehnFall faelle[] = {
        {"leer", ""},
        {"nur Leerzeichen", "   "},
        {"nur Tab", "\t"},
        {"nur Minus", "-"},
        {"nur Punkt", "."},
        {"nur Komma", ","},
        {"Minus und Punkt", "-."},
        {"Minus und Komma", "-,"},
        {"zwei Punkte ohne Komma", "1.234.567"},
        {"zwei Kommas", "1,2,3"},
        {"Minus am Ende", "3-"},
        {"doppeltes Minus", "--3"},
        {"Plus", "+3"},
        {"Exponent", "1e5"},
        {"großes E", "1E5"},
        {"Eurozeichen", "12\xe2\x82\xac"},
        {"typografisches Minus", "\xe2\x88\x92"
                                 "3"},
        {"geschütztes Leerzeichen", "1\xc2\xa0"
                                    "234"},
        {"33 Ziffern", "123456789012345678901234567890123"},
        {"Buchstaben", "abc"},
        {"hexadezimal", "0x10"},
        {"unendlich", "inf"},
        {"keine Zahl", "nan"},
        {"Zeilenumbruch", "3\n"},
        {"Apostroph als Tausender", "1'234"},
        {"Minus in der Mitte", "1-2"},
    };
    for (const AblehnFall& f : faelle) {
        SCOPED_TRACE(f.name);
        double wert = 4711;
        EXPECT_FALSE(gas::zahl_lesen(f.text, wert));
        EXPECT_EQ(wert, 4711);
    }
}

// The reader parses what remains like strtod in the C locale.
TEST(ZahlLesen, WieStrtodImCLocale) {
    std::mt19937_64 zufall(42);
    std::uniform_int_distribution<int> ziffer(0, 9);
    std::uniform_int_distribution<int> laenge(1, 31);
    for (int i = 0; i < 50000; ++i) {
        std::string text = i % 2 ? "-" : "";
        const int n = laenge(zufall);
        // A value of n means no point at all, because k stops at n - 1. A value of 0 puts the
        // point before the first digit.
        const int punkt = std::uniform_int_distribution<int>(0, n)(zufall);
        for (int k = 0; k < n; ++k) {
            if (k == punkt) text += '.';
            text += static_cast<char>('0' + ziffer(zufall));
        }
        // With 31 digits, a minus and a point the text has 33 characters, one over the reader's
        // limit, so the last digit goes. If the point stood before that digit, the text now ends
        // in the point and must still be accepted.
        if (text.size() > 32) text.pop_back();
        double wert = 0;
        ASSERT_TRUE(gas::zahl_lesen(text, wert)) << text;
        ASSERT_EQ(wert, c_locale().strtod(text)) << text;
    }
}

} // namespace
