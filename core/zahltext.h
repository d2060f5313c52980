// Locale-neutral number text: the canonical form 1.234.567,89 and a tolerant reader.
#pragma once

#include <string>

namespace gas {

// x with stellen decimals, stellen limited to [0, 10]: the exact value rounded like "%.*f" in
// the C locale (ties to even), thousands grouped with points, decimal comma, ASCII minus
// sign, never "-0". x must be finite.
std::string zahl_text(double x, int stellen);

// Reads what a person types: blanks anywhere, an optional leading minus sign, a decimal comma
// (then points are thousands marks) or a decimal point. Writes wert only on success.
bool zahl_lesen(const std::string& text, double& wert);

} // namespace gas
