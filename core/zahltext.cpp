// Canonical number text and its tolerant reader, both independent of the process locale.
#include "core/zahltext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace gas {

std::string zahl_text(double x, int stellen) {
    const int d = std::clamp(stellen, 0, 10);
    // std::to_chars gives exactly the "%.*f" digits of the C locale, whatever the process
    // locale is. The largest double has 309 integer digits.
    char puffer[400];
    const auto [ende, fehler] =
        std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed, d);
    std::string_view roh(puffer, fehler == std::errc{} ? ende - puffer : 0);

    const bool minus = !roh.empty() && roh.front() == '-';
    if (minus) roh.remove_prefix(1);
    const size_t punkt = roh.find('.');
    const std::string_view ganz = roh.substr(0, punkt);
    const std::string_view nachkomma =
        punkt == std::string_view::npos ? std::string_view{} : roh.substr(punkt + 1);

    std::string text;
    text.reserve(ganz.size() + ganz.size() / 3 + nachkomma.size() + 2);
    for (size_t i = 0; i < ganz.size(); ++i) {
        if (i > 0 && (ganz.size() - i) % 3 == 0) text += '.';
        text += ganz[i];
    }
    // A negative value that rounds to zero is written without its sign.
    const bool null = ganz.find_first_not_of('0') == std::string_view::npos &&
                      nachkomma.find_first_not_of('0') == std::string_view::npos;
    if (minus && !null) text.insert(text.begin(), '-');
    if (!nachkomma.empty()) {
        text += ',';
        text += nachkomma;
    }
    return text;
}

bool zahl_lesen(const std::string& text, double& wert) {
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != '\t') s += c;
    if (s.empty() || s.size() > 32) return false;

    // A comma always wins as the decimal mark; the points are then thousands marks.
    if (s.find(',') != std::string::npos) {
        std::erase(s, '.');
        std::replace(s.begin(), s.end(), ',', '.');
    }
    if (std::count(s.begin(), s.end(), '.') > 1) return false;
    if (s.find('-', 1) != std::string::npos) return false;
    if (s == "-" || s == "." || s == "-.") return false;
    if (!std::all_of(s.begin(), s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }))
        return false;

    // std::from_chars reads like strtod in the C locale, whatever the process locale is.
    double v = 0;
    const char* const ende = s.data() + s.size();
    const auto [weiter, fehler] = std::from_chars(s.data(), ende, v);
    if (fehler != std::errc{} || weiter != ende || !std::isfinite(v)) return false;
    wert = v;
    return true;
}

} // namespace gas
