// The desktop entry of the installed program, written from the catalogue's own texts.
#pragma once

#include <string>
#include <string_view>

// One value of a desktop entry: backslash, line breaks, tabs and a leading space escaped.
// In a list (Keywords) the separator ";" is escaped as well.
std::string desktop_wert(std::string_view text, bool liste);

// The whole entry: name, generic name, comment and keywords in every catalogue language.
std::string desktop_eintrag();
