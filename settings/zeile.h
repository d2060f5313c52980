// One saved period as a line of the history section: semicolon-separated fields.
#pragma once

#include <string>
#include <string_view>

#include "settings/daten.h"

// Reads a line of 7 fields (no tariff) or of 15, 16 or 17 fields (with the tariff). The names
// and, for a 7-field line, the tariff are left as in a default Eintrag. False, with e
// untouched, when any field breaks its rule.
bool zeile_lesen(std::string_view zeile, Eintrag& e);

// 7 fields, or 17 when e carries a tariff.
std::string zeile_schreiben(const Eintrag& e);

// Writes the period lines of a whole history. A tariff stays the same for years, so the fields
// from the tariff on are the previous line's text again while they do not change. The lines
// hold digits, signs, points, exponents, dashes and semicolons only, so they never need
// escaping.
class Zeilenschreiber {
  public:
    // Appends the line of e to aus: the text zeile_schreiben gives.
    void anhaengen(std::string& aus, const Eintrag& e);

  private:
    bool da_ = false;
    gas::Tarif tarif_;
    double abschlag_ = 0;
    std::string tarif_text_; // ";" and the fields from the tariff on, for tarif_ and abschlag_
};

// An offer's prices as one line: unit rate; standing charge; VAT; gross (1/0); monthly
// (1/0); bonus; the guarantee's end as an ISO date or empty. The name is a key of its own.
// False, with a untouched, when any field breaks its rule.
bool angebot_lesen(const std::string& zeile, Angebot& a);
std::string angebot_schreiben(const Angebot& a);
