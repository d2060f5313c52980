// Prints the day-count texts of three languages with rich plural rules, for reading in
// the test log.
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "testhilfe.h"

namespace {

using testhilfe::Festgelegt;

// Looks up one text per language and count through the active language and checks that it contains
// the formatted number; the wording itself is left to the reader of the log.
class Pluraltexte : public Festgelegt {};

TEST_F(Pluraltexte, TageAufDeutschPolnischIrisch) {
    for (const char* code : {"de", "pl", "ga"}) {
        I18n::instance().set_language(code);
        ASSERT_EQ(I18n::instance().code, code);
        // In Polish these counts reach three forms: 1 is one, 2 and 22 are few, 5 is many.
        for (const long n : {1L, 2L, 5L, 22L}) {
            const std::string zahltext = zahl(static_cast<double>(n), 0);
            const std::string text = I18n::instance().trp("period.days", n, {zahltext});
            SCOPED_TRACE(std::string(code) + " " + zahltext);
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text.find(zahltext), std::string::npos) << text;
            std::cout << code << " " << n << " (" << I18n::plural_category(code, n) << "): " << text
                      << "\n";
        }
    }
}

} // namespace
