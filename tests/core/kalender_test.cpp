// Day numbers against an independent calendar, and the fixed date texts and their reader.
#include "core/kalender.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// These are evaluated at compile time, so tag_aus and tage_im_monat must stay constexpr. They pin
// day 0 to 1970-01-01 and make both bounds inclusive: kErsterTag is 1900-01-01 itself and
// kLetzterTag is 2200-12-31 itself.
static_assert(gas::tag_aus(1970, 1, 1) == 0);
static_assert(gas::tag_aus(1900, 1, 1) == gas::kErsterTag);
static_assert(gas::tag_aus(2200, 12, 31) == gas::kLetzterTag);
static_assert(gas::tage_im_monat(2024, 2) == 29);

struct Datum {
    int jahr, monat, tag;
};

// Collects the three output parameters of datum_aus in one value, so a test can compare a day
// number's date field by field.
Datum zerlegt(int tag) {
    Datum d{};
    gas::datum_aus(tag, d.jahr, d.monat, d.tag);
    return d;
}

struct TagFall {
    const char* name;
    Datum datum;
    int tag;
};

// Each row is checked from date to number and from number to date. Years are counted
// astronomically, with a year 0 between -1 and 1. Year 0 has a 29 February, so the last day of
// year -1 (-719529) lies 367 days before 0001-01-01 (-719162).
TEST(Kalender, BekannteTageInBeideRichtungen) {
    const TagFall faelle[] = {
        {"Epoche", {1970, 1, 1}, 0},
        {"Tag vor der Epoche", {1969, 12, 31}, -1},
        {"Schalttag 2000", {2000, 2, 29}, 11016},
        {"Neujahr 2024", {2024, 1, 1}, 19723},
        {"erster lesbarer Tag", {1900, 1, 1}, -25567},
        {"letzter lesbarer Tag", {2200, 12, 31}, 84370},
        {"Jahr 1", {1, 1, 1}, -719162},
        {"Jahr 0 ist ein Schaltjahr", {0, 2, 29}, -719469},
        {"vor dem Jahr 0", {-1, 12, 31}, -719529},
    };
    for (const TagFall& f : faelle) {
        // Adds the row's name to any failure below, since the assertions themselves print only
        // numbers.
        SCOPED_TRACE(f.name);
        EXPECT_EQ(gas::tag_aus(f.datum.jahr, f.datum.monat, f.datum.tag), f.tag);
        const Datum d = zerlegt(f.tag);
        EXPECT_EQ(d.jahr, f.datum.jahr);
        EXPECT_EQ(d.monat, f.datum.monat);
        EXPECT_EQ(d.tag, f.datum.tag);
    }
}

// Every day a date may be typed for, compared with the standard library's calendar.
TEST(Kalender, JederTagVon1900Bis2200WieStdChrono) {
    // Running count that goes up by one per calendar day. Comparing it with the day numbers proves
    // that they have no gap and no repeat across month and year ends.
    int erwartet = gas::kErsterTag;
    for (int j = 1900; j <= 2200; ++j) {
        for (unsigned m = 1; m <= 12; ++m) {
            // The length of the month comes from the standard library and also bounds the day
            // loop, so a wrong tage_im_monat cannot make the loop skip days.
            const year_month_day_last letzter{year{j} / month{m} / last};
            ASSERT_EQ(gas::tage_im_monat(j, static_cast<int>(m)),
                      static_cast<int>(static_cast<unsigned>(letzter.day())))
                << j << "-" << m;
            for (unsigned t = 1; t <= static_cast<unsigned>(letzter.day()); ++t) {
                const int chrono_tag =
                    sys_days{year{j} / month{m} / day{t}}.time_since_epoch().count();
                ASSERT_EQ(chrono_tag, erwartet);
                ASSERT_EQ(gas::tag_aus(j, static_cast<int>(m), static_cast<int>(t)), chrono_tag)
                    << j << "-" << m << "-" << t;
                ++erwartet;
            }
        }
    }
    // The counter has already moved one past the last day visited, hence the minus one.
    EXPECT_EQ(erwartet - 1, gas::kLetzterTag);

    // The opposite direction: each day number in the range is split and compared with the standard
    // library's date.
    for (int z = gas::kErsterTag; z <= gas::kLetzterTag; ++z) {
        const year_month_day ymd{sys_days{days{z}}};
        const Datum d = zerlegt(z);
        ASSERT_EQ(d.jahr, static_cast<int>(ymd.year())) << z;
        ASSERT_EQ(d.monat, static_cast<int>(static_cast<unsigned>(ymd.month()))) << z;
        ASSERT_EQ(d.tag, static_cast<int>(static_cast<unsigned>(ymd.day()))) << z;
    }
}

// The whole range of std::chrono::year, day by day, in the direction day number to date and
// back again.
TEST(Kalender, GanzerChronoBereichHinUndZurueck) {
    // year::min() is -32767 and year::max() is 32767, so this loop covers roughly 24 million days,
    // including negative years.
    const int anfang = sys_days{year::min() / January / 1}.time_since_epoch().count();
    const int ende = sys_days{year::max() / December / 31}.time_since_epoch().count();
    for (int z = anfang; z <= ende; ++z) {
        const year_month_day ymd{sys_days{days{z}}};
        const Datum d = zerlegt(z);
        // Plain comparisons keep the assertion macros out of this very long loop. The first
        // mismatch is reported once and ends the test, instead of flooding the log.
        if (d.jahr != static_cast<int>(ymd.year()) ||
            d.monat != static_cast<int>(static_cast<unsigned>(ymd.month())) ||
            d.tag != static_cast<int>(static_cast<unsigned>(ymd.day())) ||
            gas::tag_aus(d.jahr, d.monat, d.tag) != z) {
            ADD_FAILURE() << "Tag " << z;
            return;
        }
    }
}

// Dates this far out lie beyond std::chrono::year, so no reference calendar is available. The test
// asks instead for a month from 1 to 12, a day that exists in that month, and a way back to
// exactly the same number, which an int overflow on either path would spoil.
TEST(Kalender, RandDesIntBereichs) {
    for (const int z : {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(z);
        const Datum d = zerlegt(z);
        EXPECT_GE(d.monat, 1);
        EXPECT_LE(d.monat, 12);
        EXPECT_GE(d.tag, 1);
        EXPECT_LE(d.tag, gas::tage_im_monat(d.jahr, d.monat));
        EXPECT_EQ(gas::tag_aus(d.jahr, d.monat, d.tag), z);
    }
    const Datum letzter = zerlegt(INT_MAX);
    EXPECT_EQ(letzter.jahr, 5881580);
    EXPECT_EQ(letzter.monat, 7);
    EXPECT_EQ(letzter.tag, 11);
}

// tag_aus accepts days outside the month and counts on from its first day: 2024-03-00 is 29
// February and 2024-01-32 is 1 February. It therefore does not reject impossible dates; whoever
// reads typed text has to check the day against the month.
TEST(Kalender, TagAusIstLinearImTag) {
    EXPECT_EQ(gas::tag_aus(2024, 3, 0), gas::tag_aus(2024, 2, 29));
    EXPECT_EQ(gas::tag_aus(2024, 1, 32), gas::tag_aus(2024, 2, 1));
    EXPECT_EQ(gas::tag_aus(2023, 3, 0), gas::tag_aus(2023, 2, 28));
    const int neujahr = gas::tag_aus(2024, 1, 1);
    // 3000 days either way is more than eight years, so the offsets cross several leap days.
    // Starting from both January and March covers a base before and one after the leap day of
    // 2024.
    for (int k = -3000; k <= 3000; ++k) {
        ASSERT_EQ(gas::tag_aus(2024, 1, 1 + k), neujahr + k) << k;
        ASSERT_EQ(gas::tag_aus(2024, 3, 1 + k), gas::tag_aus(2024, 3, 1) + k) << k;
    }
}

struct MonatFall {
    int jahr, monat, tage;
};

// The February rows cover the whole Gregorian rule: 2024 is a leap year, 1900 and 2100 are not
// because they divide by 100, and 2000 and 2400 are because they divide by 400.
TEST(Kalender, TageImMonat) {
    const MonatFall faelle[] = {
        {2000, 2, 29}, {2024, 2, 29}, {1900, 2, 28}, {2100, 2, 28},  {2023, 2, 28},
        {2400, 2, 29}, {2023, 1, 31}, {2023, 4, 30}, {2023, 12, 31}, {2023, 11, 30},
    };
    for (const MonatFall& f : faelle)
        EXPECT_EQ(gas::tage_im_monat(f.jahr, f.monat), f.tage) << f.jahr << "-" << f.monat;
}

struct TextFall {
    Datum datum;
    const char* text;
    const char* iso;
};

// Both texts have a fixed width here: day and month get two digits and the year four, so year 5 is
// written as 0005.
TEST(Kalender, DatumAlsText) {
    const TextFall faelle[] = {
        {{1970, 1, 1}, "01.01.1970", "1970-01-01"},   {{2024, 2, 29}, "29.02.2024", "2024-02-29"},
        {{2200, 12, 31}, "31.12.2200", "2200-12-31"}, {{999, 12, 31}, "31.12.0999", "0999-12-31"},
        {{5, 3, 7}, "07.03.0005", "0005-03-07"},
    };
    for (const TextFall& f : faelle) {
        const int tag = gas::tag_aus(f.datum.jahr, f.datum.monat, f.datum.tag);
        EXPECT_EQ(gas::datum_text(tag), f.text);
        EXPECT_EQ(gas::datum_iso(tag), f.iso);
    }
}

struct LesenFall {
    const char* name;
    std::string text;
    Datum datum;
};

// The dotted form takes one or two digits for day and month and two or four for the year; ISO
// needs all its digits. Spaces and tabs around the date are ignored, up to a total of 40 bytes (15
// + 10 + 15 in the last row).
TEST(DatumLesen, NimmtGueltigeDaten) {
    const LesenFall faelle[] = {
        {"ISO", "2024-02-29", {2024, 2, 29}},
        {"Punkte", "29.02.2024", {2024, 2, 29}},
        {"kurz mit zweistelligem Jahr", "29.2.24", {2024, 2, 29}},
        {"einstellig mit vierstelligem Jahr", "1.2.2024", {2024, 2, 1}},
        {"führende Nullen", "01.02.2024", {2024, 2, 1}},
        {"Leerzeichen und Tabs außen", " \t 1.2.24\t  ", {2024, 2, 1}},
        {"ISO mit Leerzeichen außen", "  2024-02-01 ", {2024, 2, 1}},
        {"zweistelliges Jahr 99 ist 2099", "1.1.99", {2099, 1, 1}},
        {"zweistelliges Jahr 00 ist 2000", "1.1.00", {2000, 1, 1}},
        {"letzter Tag", "31.12.2200", {2200, 12, 31}},
        {"erster Tag", "01.01.1900", {1900, 1, 1}},
        {"erster Tag ISO", "1900-01-01", {1900, 1, 1}},
        {"genau 40 Bytes",
         std::string(15, ' ') + "2024-02-01" + std::string(15, ' '),
         {2024, 2, 1}},
    };
    for (const LesenFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Lies below kErsterTag (-25567), so a reader that returned true without writing the
        // result could not pass.
        int tag = -99999;
        ASSERT_TRUE(gas::datum_lesen(f.text, tag));
        EXPECT_EQ(tag, gas::tag_aus(f.datum.jahr, f.datum.monat, f.datum.tag));
    }
}

struct AblehnFall {
    const char* name;
    std::string text;
};

// A refused text must return false and leave the output untouched, so a caller keeps its earlier
// value. The 41-byte row (16 + 10 + 15) would be a valid date once trimmed, which shows that the
// limit applies to the untrimmed text. Line breaks are not trimmed, unlike spaces and tabs.
TEST(DatumLesen, LehntAbUndLaesstDenTagStehen) {
    const AblehnFall faelle[] = {
        {"kein Schaltjahr", "2023-02-29"},
        {"April hat 30 Tage", "31.04.2024"},
        {"Monat 13", "1.13.2024"},
        {"Tag 0", "0.1.2024"},
        {"Monat 0", "1.0.2024"},
        {"ISO Monat 00", "2024-00-10"},
        {"dreistelliges Jahr", "1.2.024"},
        {"fünfstelliges Jahr", "1.2.20245"},
        {"einstelliges Jahr", "1.2.4"},
        {"ISO ohne führende Null ist keine ISO-Form", "2024-2-29"},
        {"ISO mit zweistelligem Jahr", "24-02-29"},
        {"Schrägstriche", "1/2/2024"},
        {"Leerzeichen nach dem Punkt", "1. 2.2024"},
        {"Leerzeichen im ISO-Datum", "2024- 2-29"},
        {"führendes Plus", "+1.2.2024"},
        {"Zeichen nach dem Jahr", "1.2.2024x"},
        {"Punkt nach dem Jahr", "1.2.2024."},
        {"dreistelliger Tag", "001.2.2024"},
        {"vor 1900", "31.12.1899"},
        {"nach 2200", "1.1.2201"},
        {"ISO vor 1900", "1899-12-31"},
        {"leer", ""},
        {"nur Leerzeichen", "    "},
        {"nur Tabs", "\t\t"},
        {"Zeilenumbruch danach", "1.2.2024\n"},
        {"Zeilenumbruch davor", "\n1.2.2024"},
        {"fehlendes Jahr", "1.2."},
        {"fehlender Monat", "1..2024"},
        {"nur ein Punkt", "1.2024"},
        {"über 40 Bytes, obwohl fast nur Leerzeichen",
         std::string(16, ' ') + "2024-02-01" + std::string(15, ' ')},
        {"arabisch-indische Ziffern", "\xd9\xa1.\xd9\xa2.2024"},
        {"negatives Jahr", "-1.2.2024"},
    };
    for (const AblehnFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Set afresh for each row, so a write on the failing path is noticed at the row that
        // caused it.
        int tag = 4711;
        EXPECT_FALSE(gas::datum_lesen(f.text, tag));
        EXPECT_EQ(tag, 4711);
    }
}

// Whatever is written in either form reads back as the same day, throughout the readable years.
TEST(DatumLesen, LiestJedenGeschriebenenTagZurueck) {
    for (int z = gas::kErsterTag; z <= gas::kLetzterTag; ++z) {
        int iso = 0, punkte = 0;
        ASSERT_TRUE(gas::datum_lesen(gas::datum_iso(z), iso)) << gas::datum_iso(z);
        ASSERT_TRUE(gas::datum_lesen(gas::datum_text(z), punkte)) << gas::datum_text(z);
        ASSERT_EQ(iso, z);
        ASSERT_EQ(punkte, z);
    }
    // One day outside either bound, 1899-12-31 and 2201-01-01, can still be written but is no
    // longer read, so the round trip holds only within the bounds.
    for (const int z : {gas::kErsterTag - 1, gas::kLetzterTag + 1}) {
        int tag = 4711;
        EXPECT_FALSE(gas::datum_lesen(gas::datum_iso(z), tag)) << gas::datum_iso(z);
        EXPECT_FALSE(gas::datum_lesen(gas::datum_text(z), tag)) << gas::datum_text(z);
        EXPECT_EQ(tag, 4711);
    }
}

// 28 February exists in every year, so only the year varies. The padding in %02d matters: year 4
// has to be typed as 04, because a single digit is refused.
TEST(DatumLesen, ZweistelligeJahreSindDas21Jahrhundert) {
    for (int yy = 0; yy <= 99; ++yy) {
        char text[16];
        std::snprintf(text, sizeof text, "28.2.%02d", yy);
        int tag = 0;
        ASSERT_TRUE(gas::datum_lesen(text, tag)) << text;
        EXPECT_EQ(tag, gas::tag_aus(2000 + yy, 2, 28)) << text;
    }
}

} // namespace

namespace {

// The reference text takes its date from datum_aus, so this compares the formatting only; whether
// the date is right is settled by the calendar tests.
TEST(DatumIso, GleichDemPrintfFormat) {
    // Every day from well before 1900 to beyond 2200, and the years outside four digits.
    const auto printf_form = [](int tag) {
        int j = 0, m = 0, t = 0;
        gas::datum_aus(tag, j, m, t);
        char puffer[32];
        std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d", j, m, t);
        return std::string(puffer);
    };
    for (int tag = gas::tag_aus(1600, 1, 1); tag <= gas::tag_aus(2400, 12, 31); ++tag)
        ASSERT_EQ(gas::datum_iso(tag), printf_form(tag)) << tag;
    // Here %04d is a minimum width that includes the sign: year -1 gives -001-12-31, 999 gives
    // 0999-05-06, and 10000 grows to five digits. datum_iso has to match each of these, although
    // datum_lesen refuses such years.
    for (int tag : {gas::tag_aus(-1, 12, 31), gas::tag_aus(0, 1, 1), gas::tag_aus(999, 5, 6),
                    gas::tag_aus(9999, 12, 31), gas::tag_aus(10000, 1, 1)})
        EXPECT_EQ(gas::datum_iso(tag), printf_form(tag)) << tag;
}

} // namespace
