// The compiled-in message catalogue: the sorted key list and one text table per language.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace i18n_data {

// Lays the message texts out as parallel arrays: index i in KEYS and index i in a VALUES table
// belong to the same message, so one index found by key serves every language. A reader takes a
// Zeile from LANGS and follows its werte pointer to the text at that index. Byte order decides the
// place of a key: month.10 stands between month.1 and month.2, and a base key stands before its
// @few form. SPRACHEN and ANZAHL fix the array sizes, so a new language or key has to be matched
// in the tables.
inline constexpr std::size_t SPRACHEN = 27;

// Sorted by byte value, so lookup is a binary search with strcmp.
inline constexpr const char* KEYS[] = {
    "about.comment",
    "about.dev_build",
    "about.disclaimer",
    "about.disclaimer_title",
    "about.formats",
    "about.version",
    "acc.date_current",
    "acc.date_previous",
    "acc.reading_current",
    "acc.reading_previous",
    "acc.total_year",
    "btn.add",
    "btn.add.tip",
    "btn.cancel",
    "btn.carry",
    "btn.carry.tip",
    "btn.close",
    "btn.remove",
    "btn.remove_m",
    "cal.month_back",
    "cal.month_fwd",
    "cal.month_year",
    "cal.today",
    "cal.year_back",
    "cal.year_fwd",
    "card.costs",
    "card.meter",
    "card.periods",
    "card.tariff",
    "col.date",
    "col.reading",
    "compare.bonus",
    "compare.col.break_even",
    "compare.col.diff",
    "compare.col.diff_month",
    "compare.col.less",
    "compare.col.more",
    "compare.col.year",
    "compare.current",
    "compare.empty",
    "compare.guarantee",
    "compare.new",
    "compare.open",
    "compare.refused",
    "compare.save",
    "compare.span",
    "compare.title",
    "date.placeholder",
    "default.tariff_name",
    "dialog.about",
    "dialog.licenses",
    "dlg.remove_q",
    "entry.detail",
    "entry.no_tariff",
    "entry.tariff_short",
    "f.advance",
    "f.advance.tip",
    "f.base_days",
    "f.base_days.unit",
    "f.base_per",
    "f.base_price",
    "f.calorific",
    "f.calorific.tip",
    "f.energy_price",
    "f.prices_are",
    "f.provider",
    "f.provider.ph",
    "f.range.tip",
    "f.round",
    "f.round.tip",
    "f.tariff",
    "f.tariff.ph",
    "f.vat",
    "f.zfactor",
    "head.default",
    "hint.enter_current",
    "hint.enter_previous",
    "kind.gross",
    "kind.net",
    "language.auto",
    "lic.fulltext",
    "lic.group0",
    "lic.group1",
    "lic.group2",
    "lic.intro",
    "lic.missing",
    "mac.copy",
    "mac.cut",
    "mac.delete",
    "mac.hide",
    "mac.minimize",
    "mac.paste",
    "mac.quit",
    "mac.select_all",
    "mac.window",
    "menu.about",
    "menu.currency",
    "menu.edit",
    "menu.file",
    "menu.help",
    "menu.language",
    "menu.licenses",
    "menu.quit",
    "menu.redo",
    "menu.settings",
    "menu.undo",
    "menu.view",
    "month.1",
    "month.10",
    "month.11",
    "month.12",
    "month.2",
    "month.3",
    "month.4",
    "month.5",
    "month.6",
    "month.7",
    "month.8",
    "month.9",
    "monthly.button",
    "monthly.button.tip",
    "monthly.change",
    "monthly.change.none",
    "monthly.chart",
    "monthly.col.base",
    "monthly.col.days",
    "monthly.col.energy",
    "monthly.col.gross",
    "monthly.col.month",
    "monthly.col.net",
    "monthly.col.per_day",
    "monthly.col.vat",
    "monthly.covered",
    "monthly.covered@few",
    "monthly.covered@many",
    "monthly.covered@one",
    "monthly.covered@two",
    "monthly.covered@zero",
    "monthly.empty",
    "monthly.empty.how",
    "monthly.export",
    "monthly.export.done",
    "monthly.export.failed",
    "monthly.export.title",
    "monthly.filter.png",
    "monthly.filter.svg",
    "monthly.hint",
    "monthly.no_data",
    "monthly.open",
    "monthly.overlap",
    "monthly.overlap@few",
    "monthly.overlap@many",
    "monthly.overlap@one",
    "monthly.overlap@two",
    "monthly.overlap@zero",
    "monthly.partial",
    "monthly.percent",
    "monthly.qty.gross",
    "monthly.qty.kwh",
    "monthly.qty.m3",
    "monthly.quantity",
    "monthly.row.total",
    "monthly.short.1",
    "monthly.short.10",
    "monthly.short.11",
    "monthly.short.12",
    "monthly.short.2",
    "monthly.short.3",
    "monthly.short.4",
    "monthly.short.5",
    "monthly.short.6",
    "monthly.short.7",
    "monthly.short.8",
    "monthly.short.9",
    "monthly.split",
    "monthly.split.days",
    "monthly.split.heating",
    "monthly.split.tip",
    "monthly.sum",
    "monthly.table",
    "monthly.title",
    "monthly.value",
    "monthly.year",
    "per.month",
    "per.year",
    "period.days",
    "period.days@few",
    "period.days@many",
    "period.days@one",
    "period.days@two",
    "period.days@zero",
    "periods.all",
    "periods.empty",
    "periods.total",
    "periods.total@few",
    "periods.total@many",
    "periods.total@one",
    "periods.total@two",
    "periods.total@zero",
    "periods.year_head",
    "periods.year_head@few",
    "periods.year_head@many",
    "periods.year_head@one",
    "periods.year_head@two",
    "periods.year_head@zero",
    "r.base_net",
    "r.consumption",
    "r.energy_net",
    "r.net",
    "r.price_line",
    "r.vat",
    "row.current",
    "row.previous",
    "status.carried",
    "status.external_kept",
    "status.file_broken",
    "status.file_held",
    "status.file_held_broken",
    "status.history_full",
    "status.history_full@few",
    "status.history_full@many",
    "status.history_full@one",
    "status.history_full@two",
    "status.history_full@zero",
    "status.link_missing",
    "status.removed",
    "status.save_failed",
    "status.saved",
    "status.saved_again",
    "status.saved_kept",
    "status.unreadable",
    "status.unreadable@few",
    "status.unreadable@many",
    "status.unreadable@one",
    "status.unreadable@two",
    "status.unreadable@zero",
    "status.updated",
    "sub.gross_period",
    "sub.meter_back",
    "sub.no_base_date",
    "sub.no_base_order",
    "tip.advance_low",
    "tip.advance_ok",
    "tip.base",
    "tip.calorific",
    "tip.energy",
    "tip.vat",
    "unit.ct_kwh_kind",
    "unit.eur_month",
    "unit.eur_month_kind",
    "unit.eur_year",
    "unit.eur_year_kind",
    "wd.1",
    "wd.2",
    "wd.3",
    "wd.4",
    "wd.5",
    "wd.6",
    "wd.7",
    "year.ahead",
    "year.backpay",
    "year.behind",
    "year.bill",
    "year.estimate",
    "year.estimate@few",
    "year.estimate@many",
    "year.estimate@one",
    "year.estimate@two",
    "year.estimate@zero",
    "year.head",
    "year.none",
    "year.paid",
    "year.payment",
    "year.payments",
    "year.refund",
    "year.start",
    "year.title",
    "year.used",
};
// Taken from the array itself, so it cannot drift from the key list. A new key raises it, and a
// table that still has the old rows then ends in an entry with null pointers, which passt_zu_keys
// rejects.
inline constexpr std::size_t ANZAHL = std::size(KEYS);

// One catalogue entry. The key stands beside its text so a reviewer sees both;
// every table repeats KEYS in order, which passt_zu_keys checks at compile time.
struct Text {
    // Compared by content with the key at the same index of KEYS; the pointers themselves may
    // differ.
    const char* key;
    // An empty string passes the check below, a null pointer does not.
    const char* text;
};

// The array comes by reference with its bound in the type, so a plain pointer such as Zeile::werte
// cannot be passed. The check needs the table's contents, so at compile time it can only run where
// the table is defined, not on the extern declarations below.
constexpr bool passt_zu_keys(const Text (&tabelle)[ANZAHL]) {
    // Rows are compared index by index, so two swapped rows fail although both keys exist. The
    // null tests must stay in front of the comparison, because building a string_view from a null
    // pointer is undefined.
    for (std::size_t i = 0; i < ANZAHL; ++i)
        if (tabelle[i].key == nullptr || tabelle[i].text == nullptr ||
            std::string_view(tabelle[i].key) != KEYS[i])
            return false;
    // Equality with KEYS is all this proves. The sort order of KEYS is not tested here, so a new
    // key has to be put in its byte-order place by hand.
    return true;
}

// One language. The row owns nothing: in LANGS its members point to string literals and to a table
// with static lifetime, so copying a row is cheap and the copy stays valid.
struct Zeile {
    // The sort key of LANGS, two lower-case letters in every row.
    const char* code;
    // The name in the language itself, so it needs no entry in the catalogue.
    const char* name;
    // First entry of a VALUES table. The array bound is lost in the pointer, so a reader must keep
    // the index below ANZAHL.
    const Text* werte;
};

// Without extern, a const array at namespace scope would be local to its source file and LANGS
// could not refer to it. The written bound makes a definition with another size an error wherever
// this header is included. A new language takes a declaration here, a row in LANGS and a higher
// SPRACHEN.
extern const Text VALUES_bg[ANZAHL];
extern const Text VALUES_cs[ANZAHL];
extern const Text VALUES_da[ANZAHL];
extern const Text VALUES_de[ANZAHL];
extern const Text VALUES_el[ANZAHL];
extern const Text VALUES_en[ANZAHL];
extern const Text VALUES_es[ANZAHL];
extern const Text VALUES_et[ANZAHL];
extern const Text VALUES_fi[ANZAHL];
extern const Text VALUES_fr[ANZAHL];
extern const Text VALUES_ga[ANZAHL];
extern const Text VALUES_hr[ANZAHL];
extern const Text VALUES_hu[ANZAHL];
extern const Text VALUES_is[ANZAHL];
extern const Text VALUES_it[ANZAHL];
extern const Text VALUES_lb[ANZAHL];
extern const Text VALUES_lt[ANZAHL];
extern const Text VALUES_lv[ANZAHL];
extern const Text VALUES_mt[ANZAHL];
extern const Text VALUES_nb[ANZAHL];
extern const Text VALUES_nl[ANZAHL];
extern const Text VALUES_pl[ANZAHL];
extern const Text VALUES_pt[ANZAHL];
extern const Text VALUES_ro[ANZAHL];
extern const Text VALUES_sk[ANZAHL];
extern const Text VALUES_sl[ANZAHL];
extern const Text VALUES_sv[ANZAHL];

// Sorted by code; the order of the language menu.
extern const Zeile LANGS[SPRACHEN];

} // namespace i18n_data
