// Runs a test program under the C library locale named by VENTROLO_TEST_LOCALE, the way
// the application runs once Qt has set the locale from the environment.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class LocaleUmgebung : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* name = std::getenv("VENTROLO_TEST_LOCALE");
        if (name == nullptr || *name == '\0') return;
        if (std::setlocale(LC_ALL, name) == nullptr) {
            std::fprintf(stderr, "locale %s is not installed (tools/setup generates it)\n", name);
            std::abort();
        }
        // Proof that the locale really changes what the C library writes.
        char puffer[16];
        std::snprintf(puffer, sizeof puffer, "%.1f", 1.5);
        ASSERT_STREQ(puffer, "1,5") << "VENTROLO_TEST_LOCALE should use a decimal comma";
    }
};

const auto* const registriert = ::testing::AddGlobalTestEnvironment(new LocaleUmgebung);

} // namespace
