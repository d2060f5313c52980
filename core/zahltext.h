// Locale-neutral number text: the canonical form 1.234.567,89 and a tolerant reader.
#pragma once

#include <string>

namespace gas {

std::string zahl_text(double x, int stellen);
bool zahl_lesen(const std::string& text, double& wert);

} // namespace gas
