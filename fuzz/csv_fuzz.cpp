// libFuzzer target: arbitrary bytes as a file of meter readings, read with every choice.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/csv_pruefung.h"
#include "i18n/i18n.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The language the corpus replay in the tests pins.
    I18n::instance().set_language("de");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view eingabe(reinterpret_cast<const char*>(daten), groesse);
    const std::string fehler = csv_pruefung::pruefen(eingabe);
    if (!fehler.empty()) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}
