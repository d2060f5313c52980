// libFuzzer target: arbitrary bytes as the settings file, loaded, saved and loaded again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include "fuzz/rundreise.h"

namespace {

std::string g_ordner;

void aufraeumen() {
    std::error_code ec;
    if (!g_ordner.empty()) std::filesystem::remove_all(g_ordner, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The same language and locale as the corpus replay in the tests.
    ::unsetenv("LANGUAGE");
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    ::unsetenv("LC_MONETARY");
    ::unsetenv("LANG");
    I18n::set_preferred_languages([] { return std::vector<std::string>{"en"}; });
    std::string vorlage =
        (std::filesystem::temp_directory_path() / "ventrolo-fuzz-XXXXXX").string();
    if (::mkdtemp(vorlage.data()) == nullptr) std::abort();
    g_ordner = vorlage;
    std::atexit(aufraeumen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view eingabe(reinterpret_cast<const char*>(daten), groesse);
    const std::string fehler = rundreise::pruefen(eingabe, g_ordner);
    if (!fehler.empty()) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}
