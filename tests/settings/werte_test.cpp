// Typed values of the settings document: text limits, numbers, switches, integers.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include "core/kalender.h"
#include "settings/werte.h"

namespace {

// Builds a document with one raw value under section a, key k. The value is set directly, without
// ini_lesen, so blanks, control bytes and NUL reach the function under test as given.
Ini mit(const std::string& roh) {
    Ini ini;
    ini.setze_roh("a", "k", roh);
    return ini;
}

struct Textfall {
    const char* name;
    std::string roh;
    // Counted in UTF-16 code units, not bytes or characters: ä counts one although it has two
    // bytes, and an emoji beyond U+FFFF counts two.
    int limit;
    std::string erwartet;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
    // otherwise dump the object's bytes.
    friend void PrintTo(const Textfall& f, std::ostream* os) { *os << f.name; }
};

class TextWert : public ::testing::TestWithParam<Textfall> {};

TEST_P(TextWert, Tabelle) {
    const Textfall& f = GetParam();
    EXPECT_EQ(text_wert(mit(f.roh), "a", "k", f.limit), f.erwartet);
}

// e + combining acute; a family of three joined by zero-width joiners; the German flag.
const std::string kAkut = "e\xcc\x81";
// Eight UTF-16 units: three emoji of two units each and two joiners of one. After a leading a, a
// limit of 2 falls inside the first emoji, yet the whole family is expected to stay.
const std::string kFamilie =
    "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
// A flag is two regional indicators of two units each, four in all. Indicators pair up from the
// start of the run, so a cut in the wrong place would turn the rest into other flags.
const std::string kFlaggeDe = "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa";
const std::string kFlaggeFr = "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7";
// One code point outside the basic plane, so a surrogate pair in UTF-16. After abcd a limit of 5
// falls between its halves, and the character is kept whole.
const std::string kLachen = "\xf0\x9f\x98\x80";

// The cases fix the order of the steps. Unescaping comes first, then the validity check on the
// whole text, then the cut, then the removal of control bytes. With limit 3, ab, tab, cd is cut to
// ab and tab and ends as ab; removing the tab first would give abc. An invalid byte behind the
// limit still empties the value. A limit inside a character cluster is moved to the cluster's end,
// so the result can be longer than the limit. The case names become test names, hence letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TextWert,
    ::testing::Values(
        Textfall{"unescaped", "\\sx\\\\y\\q", 10, " x\\y\\q"},
        Textfall{"genau_am_limit", "abc", 3, "abc"}, Textfall{"gekuerzt", "abcdef", 3, "abc"},
        Textfall{"code_einheiten_nicht_bytes", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f", 3,
                 "\xc3\xa4\xc3\xb6\xc3\xbc"},
        Textfall{"waehrung_auf_drei", "EURO", 3, "EUR"},
        Textfall{"kombinierendes_zeichen_bleibt_dran", "abcd" + kAkut + "f", 5, "abcd" + kAkut},
        Textfall{"ersatzpaar_bleibt_ganz", "abcd" + kLachen + "x", 5, "abcd" + kLachen},
        Textfall{"emoji_folge_bleibt_ganz", "a" + kFamilie + "b", 2, "a" + kFamilie},
        Textfall{"flaggen_paarweise", kFlaggeDe + kFlaggeFr, 1, kFlaggeDe},
        Textfall{"flaggen_am_grenzpunkt", kFlaggeDe + kFlaggeFr, 4, kFlaggeDe},
        Textfall{"zweite_flagge_angeschnitten", kFlaggeDe + kFlaggeFr, 5, kFlaggeDe + kFlaggeFr},
        Textfall{"steuerzeichen_entfernt",
                 "\x01"
                 "a\\tb\\nc\\rd\x7f"
                 "e\x1f",
                 40, "abcde"},
        Textfall{"erst_gekuerzt_dann_entfernt", "ab\\tcd", 3, "ab"},
        // Without the control byte the indicators pair differently; the text a save keeps.
        Textfall{"steuerzeichen_zwischen_flaggenhaelften",
                 "\xf0\x9f\x87\xa9\\t\xf0\x9f\x87\xaa\xf0\x9f\x87\xa9", 4, kFlaggeDe},
        Textfall{"ueberlang_kodiert", "a\xc0\x80", 40, ""},
        Textfall{"ersatzzeichen_kodiert", "\xed\xa0\x80", 40, ""},
        Textfall{"jenseits_10ffff", "\xf4\x90\x80\x80", 40, ""},
        Textfall{"f5_ungueltig", "\xf5\x80\x80\x80", 40, ""},
        Textfall{"abgebrochen", "ab\xe2\x82", 40, ""},
        Textfall{"fortsetzung_allein", "\x80", 40, ""},
        Textfall{"ungueltig_hinter_der_grenze", "abc\xff", 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Below the limit a text value is the unescaped text without control bytes, or empty when
// it is not UTF-8; ICU's strict conversion decides validity here.
std::string referenz(const std::string& roh) {
    // Validity is judged after unescaping, as in the function under test, because the escapes are
    // part of the file format and not of the text.
    const std::string t = unescapen(roh);
    UErrorCode status = U_ZERO_ERROR;
    int32_t laenge = 0;
    // With no destination buffer ICU only measures. Valid text that is not empty then reports a
    // buffer overflow, which is the good outcome here; other failure codes mean the bytes are not
    // UTF-8.
    u_strFromUTF8(nullptr, 0, &laenge, t.data(), static_cast<int32_t>(t.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return "";
    std::string r;
    // The cast matters: where char is signed, the bytes of a multi-byte character are negative and
    // would be dropped as control bytes.
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) r += c;
    return r;
}

// Compares text_wert with the ICU reference on random byte strings. The reference has no cut, so
// the texts must stay below the limit: at most 39 raw bytes against a limit of 400.
TEST(TextWert, WieDieReferenzUnterDemLimit) {
    std::mt19937 zufall(3);
    const char kBytes[] = "\0\x01\x1f \\tnsq~\x7f\x80\xbf\xc3\xa4\xe2\x82\xac\xed\xa0"
                          "\xf0\x9f\x98\x80\xff";
    // The length is passed explicitly because the list begins with a NUL, which would end a C
    // string at once. Subtracting one leaves out the literal's own terminator.
    const std::string bytes = std::string(kBytes, sizeof kBytes - 1) + "abcdefgh";
    for (int runde = 0; runde < 100000; ++runde) {
        std::string roh;
        const int n = static_cast<int>(zufall() % 40);
        // Three bytes in four are plain letters; the rest come from the list, which holds pieces
        // of escapes, control bytes and parts of UTF-8 sequences. More of them would make nearly
        // all texts invalid and compare little but empty strings.
        for (int i = 0; i < n; ++i)
            roh += zufall() % 4 ? static_cast<char>('a' + zufall() % 26)
                                : bytes[zufall() % bytes.size()];
        ASSERT_EQ(text_wert(mit(roh), "a", "k", 400), referenz(roh)) << roh;
    }
}

// A missing key and a missing section both give an empty text, the same result as a value that is
// not UTF-8.
TEST(TextWert, FehlenderSchluesselIstLeer) {
    const Ini ini = mit("x");
    EXPECT_EQ(text_wert(ini, "a", "fehlt", 10), "");
    EXPECT_EQ(text_wert(ini, "b", "k", 10), "");
}

struct Zahlfall {
    const char* name;
    std::string roh;
    // 7 is the fallback the test passes in, so a 7 in the table means the text was refused. No
    // accepted case has the value 7.
    double erwartet;
    friend void PrintTo(const Zahlfall& f, std::ostream* os) { *os << f.name; }
};

class ZahlWert : public ::testing::TestWithParam<Zahlfall> {};

TEST_P(ZahlWert, Tabelle) {
    // Both ends of the range belong to it: 0 and 1000 are accepted, 1000.0000001 gives the
    // fallback. A value out of range is replaced, not clamped.
    const double r = zahl_wert(mit(GetParam().roh), "a", "k", 7, {0, 1000});
    EXPECT_EQ(r, GetParam().erwartet) << GetParam().roh;
}

// The text passes through the text rules before it is read as a number, so an escaped tab
// disappears and 1.5 remains, while an escaped blank in front is skipped as leading space. Blanks
// behind the number are refused. Overflow gives the fallback, but underflow is accepted as 0.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ZahlWert,
    ::testing::Values(Zahlfall{"exponent", "1e3", 1000}, Zahlfall{"dezimalkomma", "12,5", 7},
                      Zahlfall{"unter_dem_bereich", "-5", 7}, Zahlfall{"leer", "", 7},
                      Zahlfall{"untere_grenze", "0", 0}, Zahlfall{"obere_grenze", "1000", 1000},
                      Zahlfall{"knapp_darueber", "1000.0000001", 7}, Zahlfall{"plus", "+5", 5},
                      Zahlfall{"fuehrendes_leerzeichen", "\\s5", 5},
                      Zahlfall{"fuehrendes_leerzeichen_roh", " 5", 5},
                      Zahlfall{"leerzeichen_danach", "5 ", 7}, Zahlfall{"hexadezimal", "0x10", 16},
                      Zahlfall{"unendlich", "inf", 7}, Zahlfall{"unendlich_lang", "infinity", 7},
                      Zahlfall{"nan", "nan", 7}, Zahlfall{"ueberlauf", "1e999", 7},
                      Zahlfall{"unterlauf_gibt_null", "1e-400", 0},
                      Zahlfall{"punkt_allein", ".", 7}, Zahlfall{"punkt_vorn", ".5", 0.5},
                      Zahlfall{"punkt_hinten", "5.", 5},
                      Zahlfall{"tab_faellt_vorher_weg", "1.5\\t", 1.5},
                      Zahlfall{"vierzig_bytes", std::string(39, '0') + "9", 9},
                      // The text is cut to 40 before it is read: the ninth digit is gone.
                      Zahlfall{"ueber_vierzig_wird_gekuerzt", std::string(40, '0') + "9", 0},
                      Zahlfall{"ungueltiges_utf8", "5\xff", 7}, Zahlfall{"buchstaben", "12a", 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZahlWert, FehlenderSchluesselGibtFallback) {
    EXPECT_EQ(zahl_wert(Ini(), "a", "k", 3.5, {0, 1}), 3.5);
}

TEST(SchalterWert, Tabelle) {
    // 1 and 0 are the recognised values, -1 stands for the fallback. The raw text must match
    // exactly: no trimming, no other case, and no unescaping, so an escaped blank before the 1
    // also gives the fallback.
    const std::pair<const char*, int> faelle[] = {
        {"true", 1},   {"1", 1},   {"false", 0}, {"0", 0},     {"True", -1}, {"yes", -1},
        {" true", -1}, {"1 ", -1}, {"", -1},     {"\\s1", -1}, {"01", -1},
    };
    for (const auto& [roh, erwartet] : faelle) {
        // Both fallbacks are needed: with false alone, a text wrongly read as false would look the
        // same as one that was refused.
        for (bool fallback : {false, true}) {
            const bool r = schalter_wert(mit(roh), "a", "k", fallback);
            EXPECT_EQ(r, erwartet < 0 ? fallback : erwartet == 1) << roh << " " << fallback;
        }
    }
    EXPECT_TRUE(schalter_wert(Ini(), "a", "k", true));
    EXPECT_FALSE(schalter_wert(Ini(), "a", "k", false));
}

TEST(GanzzahlWert, Tabelle) {
    // 555 marks a refused text. Leading white space and a sign are accepted, anything behind the
    // digits is not. An integer is read from the raw text, so an escaped blank is refused here
    // although zahl_wert accepts it. Values beyond 32 bits wrap: 4294967297 is 2^32 + 1 and gives
    // 1, and -2147483649 is one below the smallest int and gives the largest.
    const std::pair<const char*, int> faelle[] = {
        {"12", 12},
        {"-3", -3},
        {"+4", 4},
        {" 7", 7},
        {"\v8", 8},
        {"007", 7},
        {"7 ", 555},
        {"", 555},
        {"-", 555},
        {"abc", 555},
        {"12a", 555},
        {"1.5", 555},
        {"0x10", 555},
        {"\\s5", 555},
        {"4294967297", 1},
        {"-2147483649", 2147483647},
        {"99999999999999999999", -1}, // strtol saturates, then the low 32 bits
    };
    for (const auto& [roh, erwartet] : faelle)
        EXPECT_EQ(ganzzahl_wert(mit(roh), "a", "k", 555), erwartet) << roh;
    // The value is two bytes, 5 and NUL. Reading it as a C string would end at the NUL and accept
    // 5, so the end of the number has to be checked against the string's real length.
    EXPECT_EQ(ganzzahl_wert(mit(std::string("5\0", 2)), "a", "k", 555), 555);
    EXPECT_EQ(ganzzahl_wert(Ini(), "a", "k", 555), 555);
}

// strtod in the C locale, independent of the code under test.
double strtod_c_wert(const std::string& t) {
    // Created once and kept for the whole run. The explicit locale keeps the decimal point a point
    // even where the process locale uses a comma.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(t.c_str(), nullptr, c);
}

// Significant digits of a number text: without sign, point, exponent, leading and trailing
// zeros.
std::size_t ziffern(const std::string& t) {
    // Example: -0.00120 skips the sign, the point and the zeros in front, collects 120, loses the
    // last zero and counts 2. Any form of zero counts 0.
    std::string z;
    for (const char c : t) {
        if (c == 'e') break;
        // A zero counts once another digit stands before it, so the zeros inside 1002 are kept and
        // those in front of 0.001 are not.
        if (c >= '0' && c <= '9' && (c != '0' || !z.empty())) z += c;
    }
    while (!z.empty() && z.back() == '0') z.pop_back();
    return z.size();
}

// Writes each value with zahl_ini and checks that it reads back to the same bits, that the text is
// as short as the standard library's, and that an exponent appears only where fixed notation would
// not fit into the 40 bytes lesezahl accepts.
TEST(ZahlIni, LiestSichGenauZurueckOhneExponent) {
    std::vector<double> werte = {0.0,
                                 -0.0,
                                 1,
                                 -1,
                                 13.9,
                                 0.9622,
                                 1386.61,
                                 5054.5,
                                 1e-7,
                                 1e-5,
                                 1e-4,
                                 0.0001234,
                                 9999999999.0,
                                 9999999999.5,
                                 12345678.125,
                                 1e10,
                                 1e20,
                                 123456789012.0,
                                 0.1 + 0.2,
                                 2.5e-308,
                                 4.9e-324,
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::lowest()};
    // Powers of ten and values just below them, where rounding to too few digits would carry into
    // the next decade.
    for (int e = -30; e <= 30; ++e) {
        werte.push_back(std::pow(10.0, e));
        werte.push_back(-9.99999999951 * std::pow(10.0, e));
        werte.push_back(9.9999999994 * std::pow(10.0, e));
    }
    std::mt19937_64 zufall(7);
    // Each round adds three or four values, so the list ends slightly above 60000.
    while (werte.size() < 60000) {
        const std::uint64_t bits = zufall();
        double x;
        // Random bits cover the whole exponent range, subnormals included, which a uniform
        // distribution over values would hardly reach. NaN and infinity are left out because
        // lesezahl refuses them. Copying the bytes is the defined way to read the bits as a
        // double.
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) werte.push_back(x);
        werte.push_back(static_cast<double>(zufall() % 100000000) / 100.0);
        // Whole numbers from -1e10 up to just below 1e10, then divided by 1 to 1e8 to move the
        // decimal point.
        const auto ganz = static_cast<double>(zufall() % 20000000000) - 1e10;
        werte.push_back(ganz / std::pow(10.0, static_cast<int>(zufall() % 9)));
        // Any digits at the scales the file's values have.
        std::uniform_real_distribution<double> bereich(0, 1);
        // The scale runs from 1e-22 to 1e13, as the random exponent is 0 to 35 less 22.
        werte.push_back(bereich(zufall) * std::pow(10.0, static_cast<int>(zufall() % 36) - 22));
    }
    for (double x : werte) {
        const std::string t = zahl_ini(x);
        SCOPED_TRACE(t);
        double gelesen = 0;
        ASSERT_TRUE(lesezahl(t, gelesen));
        // Bit for bit, so also the sign of zero.
        ASSERT_EQ(std::memcmp(&gelesen, &x, sizeof x), 0);
        // A second reader that shares no code with lesezahl: a writer and a reader wrong in the
        // same way would pass the check above.
        ASSERT_EQ(strtod_c_wert(t), x);
        // The shortest fixed text the standard library gives, where it fits.
        char kurz[400];
        // 400 bytes hold any finite double in fixed form: the largest has 309 integer digits, and
        // the smallest need fewer than 330 characters.
        const auto r = std::to_chars(kurz, kurz + sizeof kurz, x, std::chars_format::fixed);
        if (r.ptr - kurz <= 40) {
            ASSERT_EQ(t, std::string(kurz, r.ptr));
        }
        const double betrag = std::fabs(x);
        // Never more digits than a double needs; from 1e17 on the integer digits of the fixed
        // form are as short as any that reads back.
        if (betrag < 1e17) {
            ASSERT_LE(ziffern(t), 17u);
        }
        // Fixed notation wherever its digits fit in the 40 bytes, which covers every value a
        // reading, a price or a saved period can have.
        if (x == 0 || (betrag >= 1e-20 && betrag < 1e20)) {
            ASSERT_EQ(t.find('e'), std::string::npos);
        }
    }
    // The length decides, not the size: 1e-30 takes 32 bytes and stays fixed, while
    // 1.2345678901234567e-30 would take 48 and gets an exponent.
    struct Fall {
        double x;
        const char* text;
    } faelle[] = {
        {13.9, "13.9"},
        {1386.61, "1386.61"},
        {0.00001, "0.00001"},
        {12345678.125, "12345678.125"},
        {1e10, "10000000000"},
        {-0.0, "-0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-30, "0.000000000000000000000000000001"},
        {1.2345678901234567e-30, "1.2345678901234567e-30"},
        {1e300, "1e+300"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(zahl_ini(f.x), f.text);
}

// strtod in the C locale, as the file's numbers are defined: whole text, finite, 1-40 bytes.
bool strtod_c(const std::string& t, double& wert) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (t.empty() || t.size() > 40) return false;
    char* ende = nullptr;
    const double x = strtod_l(t.c_str(), &ende, c);
    // Comparing the end with the string's size refuses trailing characters and an embedded NUL
    // alike. Overflow shows as infinity and is refused; underflow gives a finite value and is
    // accepted, since errno is not looked at.
    if (ende != t.c_str() + t.size() || !std::isfinite(x)) return false;
    wert = x;
    return true;
}

// Holds lesezahl against strtod_c on chosen texts, random character mixes and plain decimals. Both
// the verdict and the value must agree.
TEST(Lesezahl, WieStrtod) {
    std::mt19937 zufall(11);
    std::vector<std::string> texte = {"-0",
                                      "0.",
                                      ".0",
                                      "-.5",
                                      "+.5",
                                      "1e5",
                                      "1E+05",
                                      " 1",
                                      "\t1",
                                      "0x1p3",
                                      "0X1P-3",
                                      "-0x10",
                                      "infinity",
                                      "-INF",
                                      "NaN",
                                      "nan(12)",
                                      "1e-320",
                                      "1e308",
                                      "1e309",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.1234567890123456789",
                                      "99999999.999999999",
                                      "00000000000000000000001",
                                      "1..2",
                                      "--1",
                                      "1-",
                                      "1 ",
                                      "e5",
                                      "."};
    // The characters that can occur in decimal, exponent and hexadecimal forms, plus a blank.
    // Random mixes are mostly invalid, which tests the refusals.
    const std::string zeichen = "0123456789.-+eE xp";
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        const int n = 1 + static_cast<int>(zufall() % 20);
        // In half of the texts only the fourth character may be something other than a digit, so
        // that enough valid numbers such as 123.45 come up.
        const bool ziffern_nur = zufall() % 2;
        for (int k = 0; k < n; ++k)
            t += ziffern_nur && k != 3 ? static_cast<char>('0' + zufall() % 10)
                                       : zeichen[zufall() % zeichen.size()];
        texte.push_back(t);
    }
    // Plain decimals around the 15-digit limit, the point anywhere.
    for (int i = 0; i < 200000; ++i) {
        const int n = 1 + static_cast<int>(zufall() % 17);
        std::string t = zufall() % 3 ? "" : "-";
        // Ranges from -1 to n: -1 means no point, 0 puts it before the first digit, and n puts it
        // after the last, which the loop does not reach and the line after it adds.
        const int punkt = static_cast<int>(zufall() % (n + 2)) - 1;
        for (int k = 0; k < n; ++k) {
            if (k == punkt) t += '.';
            t += static_cast<char>('0' + zufall() % 10);
        }
        if (punkt == n) t += '.';
        texte.push_back(t);
    }
    for (const std::string& t : texte) {
        // Both start from the same value, so the byte comparison also proves that a refused text
        // leaves the target unchanged.
        double a = 42, b = 42;
        const bool ja = lesezahl(t, a);
        ASSERT_EQ(ja, strtod_c(t, b)) << "[" << t << "]";
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "[" << t << "] " << a << " " << b;
    }
}

TEST(Lesezahl, SchreibtNurBeiErfolg) {
    double w = 42;
    EXPECT_FALSE(lesezahl("", w));
    EXPECT_FALSE(lesezahl("1,5", w));
    // Two bytes, 1 and NUL: refused, although a C string reader would see a complete number.
    EXPECT_FALSE(lesezahl(std::string("1\0", 2), w));
    EXPECT_EQ(w, 42);
    EXPECT_TRUE(lesezahl("1.5", w));
    EXPECT_EQ(w, 1.5);
}

} // namespace
