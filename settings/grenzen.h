// The range of every number the settings file stores, shared by loading and the input fields,
// so that whatever the window accepts reads back unchanged; and the size of the history.
#pragma once

#include <cstddef>

#include "core/kalender.h"
#include "settings/daten.h"

inline constexpr Bereich kArbeitspreisCt{0, 1000};
// The standing charge as typed, per year or per month.
inline constexpr Bereich kGrundpreis{0, 100000};
// Switching from month to year multiplies the amount by twelve without a check (the bill's
// amount stays what it is), so a yearly one reaches twelve times the largest monthly one.
inline constexpr Bereich kGrundpreisJahr{0, 12 * kGrundpreis.max};
inline constexpr Bereich kUstProzent{0, 100};
inline constexpr Bereich kBrennwert{0.001, 100};
inline constexpr Bereich kZustandszahl{0.001, 10};
inline constexpr Bereich kTageJahr{1, 366};
inline constexpr Bereich kAbschlag{0, 100000};
inline constexpr Bereich kBonus{0, 100000}; // an offer's one-time bonus, gross
inline constexpr Bereich kStand{0, 99999999};

// What the stored standing charge may be: a monthly amount as typed, a yearly one also
// after switching from month to year.
constexpr Bereich grundpreis_bereich(bool monatlich) {
    return monatlich ? kGrundpreis : kGrundpreisJahr;
}

// A saved period's kWh and money, both signs. The largest the window produces: the whole
// meter range at the highest calorific value and correction factor; its energy at the highest
// unit rate plus the largest yearly standing charge over 1900 to 2200 at one day per year,
// doubled by 100 % VAT.
inline constexpr double kMaxKwh = 1e11;
inline constexpr double kMaxBetrag = 1e13;
static_assert(kStand.max * kBrennwert.max * kZustandszahl.max <= kMaxKwh);
static_assert(2 * (kMaxKwh * kArbeitspreisCt.max / 100 +
                   kGrundpreisJahr.max * (gas::kLetzterTag - gas::kErsterTag) / kTageJahr.min) +
                  0.02 <=
              kMaxBetrag);

// Saved periods and kept unreadable lines together: loading reads no more history lines.
inline constexpr std::size_t kMaxPerioden = 5000;

// True when the history takes no further period (an existing one can still be updated).
inline bool verlauf_voll(const Daten& d) {
    return d._verlauf.size() + d._verlauf_roh.size() >= kMaxPerioden;
}
