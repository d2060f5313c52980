// libFuzzer target: bytes as a user's actions at the window, sent as the session's commands; the
// document they make is saved and loaded back, and must come back equal and save to the same
// bytes again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include "fuzz/dokument.h"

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
        (std::filesystem::temp_directory_path() / "ventrolo-fuzz-dokument-XXXXXX").string();
    if (::mkdtemp(vorlage.data()) == nullptr) std::abort();
    g_ordner = vorlage;
    std::atexit(aufraeumen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    dokument::Wahl wahl(std::string_view(reinterpret_cast<const char*>(daten), groesse));
    Sitzung s;
    dokument::oeffnen(s, g_ordner + "/einstellungen.ini");
    dokument::handeln(wahl, s);
    const std::string fehler = dokument::pruefen(s.daten(), g_ordner);
    if (!fehler.empty()) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}
