// Plural categories of whole numbers per catalogue language.
#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "i18n/i18n_data.h"

namespace {

// Checks I18n::plural_category from three sides: exact answers for chosen pairs of language and
// number, the set of categories that turns up over a long run of counts, and two properties that
// hold across the catalogue's languages. The language code is passed with the call, so no test
// here sets an active language or depends on another having run. The table pins single values at
// the edges of the rules, while the two loops catch a rule that goes wrong between them.
struct Fall {
    const char* code;
    long n;
    const char* erwartet;
};

TEST(Plural, KategorieJeSpracheUndZahl) {
    // Many rows sit on either side of a boundary. Polish 22 is few but 112 is many, because the
    // last two digits 12 overrule the final 2; Romanian 119 is few and 120 is other, because 19
    // and 20 remain after division by 100. LONG_MIN has no positive counterpart in a two's
    // complement long, so a rule that simply negated its argument would overflow there.
    const Fall faelle[] = {
        {"en", 1, "one"},        {"en", -1, "one"},        {"en", 0, "other"},
        {"en", 2, "other"},      {"en", 21, "other"},      {"de", 1, "one"},
        {"hu", 1, "one"},        {"nb", 0, "other"},       {"fr", 0, "one"},
        {"fr", 1, "one"},        {"fr", 2, "other"},       {"fr", -1, "one"},
        {"cs", 0, "other"},      {"cs", 1, "one"},         {"cs", 4, "few"},
        {"cs", 5, "other"},      {"cs", 22, "other"},      {"sk", 2, "few"},
        {"sk", 102, "other"},    {"pl", 1, "one"},         {"pl", 2, "few"},
        {"pl", 5, "many"},       {"pl", 12, "many"},       {"pl", 22, "few"},
        {"pl", 0, "many"},       {"pl", 112, "many"},      {"pl", 1001, "many"},
        {"pl", 21, "many"},      {"pl", -3, "few"},        {"hr", 1, "one"},
        {"hr", 11, "other"},     {"hr", 21, "one"},        {"hr", 22, "few"},
        {"hr", 12, "other"},     {"hr", 25, "other"},      {"hr", 0, "other"},
        {"ro", 0, "few"},        {"ro", 1, "one"},         {"ro", 2, "few"},
        {"ro", 19, "few"},       {"ro", 20, "other"},      {"ro", 100, "other"},
        {"ro", 101, "few"},      {"ro", 102, "few"},       {"ro", 119, "few"},
        {"ro", 120, "other"},    {"ro", 201, "few"},       {"ro", -101, "few"},
        {"ro", 1001, "few"},     {"sl", 1, "one"},         {"sl", 101, "one"},
        {"sl", 2, "two"},        {"sl", 102, "two"},       {"sl", 3, "few"},
        {"sl", 104, "few"},      {"sl", 5, "other"},       {"sl", 11, "other"},
        {"lt", 1, "one"},        {"lt", 11, "other"},      {"lt", 21, "one"},
        {"lt", 2, "few"},        {"lt", 12, "other"},      {"lt", 10, "other"},
        {"lt", 29, "few"},       {"lt", 0, "other"},       {"lv", 0, "zero"},
        {"lv", 10, "zero"},      {"lv", 11, "zero"},       {"lv", 1, "one"},
        {"lv", 21, "one"},       {"lv", 2, "other"},       {"lv", 111, "zero"},
        {"mt", 0, "few"},        {"mt", 1, "one"},         {"mt", 2, "few"},
        {"mt", 10, "few"},       {"mt", 11, "many"},       {"mt", 19, "many"},
        {"mt", 20, "other"},     {"mt", 102, "few"},       {"mt", 101, "other"},
        {"ga", 1, "one"},        {"ga", 2, "two"},         {"ga", 3, "few"},
        {"ga", 6, "few"},        {"ga", 7, "many"},        {"ga", 10, "many"},
        {"ga", 11, "other"},     {"ga", 0, "other"},       {"ga", 102, "other"},
        {"is", 1, "one"},        {"is", 11, "other"},      {"is", 21, "one"},
        {"is", 31, "one"},       {"is", 111, "other"},     {"is", 0, "other"},
        {"xx", 1, "other"},      {"", 1, "other"},         {"EN", 1, "other"},
        {"en_GB", 1, "other"},   {"pl", LONG_MIN, "many"}, {"en", LONG_MIN, "other"},
        {"lt", LONG_MAX, "few"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.code) + " " + std::to_string(f.n));
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(I18n::plural_category(f.code, f.n), f.erwartet);
    }
}

// The categories each language uses, gathered over many counts.
TEST(Plural, KategorienJeSprache) {
    using Menge = std::set<std::string>;
    // The set says nothing about which number gets which form: French uses one for 0 too,
    // Icelandic for 21.
    const Menge eins = {"one", "other"};
    const Menge wenige = {"one", "few", "other"};
    const struct {
        const char* code;
        Menge kategorien;
    } faelle[] = {
        {"bg", eins},
        {"da", eins},
        {"de", eins},
        {"el", eins},
        {"en", eins},
        {"es", eins},
        {"et", eins},
        {"fi", eins},
        {"hu", eins},
        {"it", eins},
        {"lb", eins},
        {"nb", eins},
        {"nl", eins},
        {"pt", eins},
        {"sv", eins},
        {"fr", eins},
        {"is", eins},
        {"cs", wenige},
        {"hr", wenige},
        {"lt", wenige},
        {"ro", wenige},
        {"sk", wenige},
        {"pl", {"one", "few", "many"}},
        {"mt", {"one", "few", "many", "other"}},
        {"sl", {"one", "two", "few", "other"}},
        {"lv", {"zero", "one", "other"}},
        {"ga", {"one", "two", "few", "many", "other"}},
        {"xx", {"other"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.code);
        Menge gefunden;
        for (long n = 0; n <= 1000; ++n) gefunden.insert(I18n::plural_category(f.code, n));
        // Fails on a surplus category as well as on a missing one, so Polish must not yield other
        // for a whole number.
        EXPECT_EQ(gefunden, f.kategorien);
    }
}

// Whole-domain properties: the sign never matters, and from 20 on only the last two
// digits do.
TEST(Plural, VorzeichenUndHunderterperiode) {
    std::set<std::string> codes = {"xx"};
    for (const auto& zeile : i18n_data::LANGS) codes.insert(zeile.code);
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        for (long n = 0; n <= 10000; ++n) {
            // Held as a string so that the assertions below compare text.
            const std::string k = I18n::plural_category(code, n);
            ASSERT_EQ(k, I18n::plural_category(code, -n)) << n;
            // Below 20 the period does not hold: Romanian 1 is one but 101 is few, and Irish 2 is
            // two but 102 is other.
            if (n >= 20) {
                // A failed ASSERT ends the whole test, so the languages after the first bad one
                // are not checked in that run.
                ASSERT_EQ(k, I18n::plural_category(code, n + 100)) << n;
            }
        }
    }
}

} // namespace
