// Texts that a native review mended, pinned per language so they cannot slip back: the
// Slovenian and Latvian counts, the French correction factor and its spacing, and the
// Romanian counts ending in 01 to 19.
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "testhilfe.h"

namespace {

using testhilfe::Festgelegt;

struct Zaehlfall {
    const char* key;
    long n;
    const char* erwartet;
};

// The text for a count, filled as the window fills it: the count as digits and, where the
// text has one, a money amount beside it.
std::string zaehltext(const std::string& key, long n) {
    const I18n& t = I18n::instance();
    const std::string zahl = std::to_string(n);
    if (key == "periods.total") return t.trp(key.c_str(), n, {"9,99 €", zahl});
    if (key == "periods.year_head") return t.trp(key.c_str(), n, {zahl, "9,99 €"});
    return t.trp(key.c_str(), n, {zahl});
}

void pruefe_zaehltexte(const char* code, std::initializer_list<Zaehlfall> faelle) {
    I18n::instance().set_language(code);
    ASSERT_EQ(I18n::instance().code, code);
    for (const Zaehlfall& f : faelle) {
        SCOPED_TRACE(std::string(code) + " " + f.key + " " + std::to_string(f.n));
        EXPECT_EQ(zaehltext(f.key, f.n), f.erwartet);
    }
}

class GepruefteTexte : public Festgelegt {};

// 3 and 4 (and 103, 104) take the nominative plural "dnevi"; from 5 the genitive "dni".
TEST_F(GepruefteTexte, SlowenischeTageNachDreiUndVier) {
    pruefe_zaehltexte("sl", {
                                {"period.days", 1, "(1\u00a0dan)"},
                                {"period.days", 2, "(2\u00a0dneva)"},
                                {"period.days", 3, "(3\u00a0dnevi)"},
                                {"period.days", 4, "(4\u00a0dnevi)"},
                                {"period.days", 5, "(5\u00a0dni)"},
                                {"period.days", 103, "(103\u00a0dnevi)"},
                                {"period.days", 111, "(111\u00a0dni)"},
                            });
}

// Counts ending in 0 or in 11 to 19 take the genitive plural; 1, 21, … the singular.
TEST_F(GepruefteTexte, LettischeNullkategorieImGenitiv) {
    pruefe_zaehltexte(
        "lv", {
                  {"period.days", 0, "(0\u00a0dienu)"},
                  {"period.days", 10, "(10\u00a0dienu)"},
                  {"period.days", 30, "(30\u00a0dienu)"},
                  {"period.days", 115, "(115\u00a0dienu)"},
                  {"period.days", 21, "(21\u00a0diena)"},
                  {"period.days", 29, "(29\u00a0dienas)"},
                  {"periods.total", 20, "Kopā: 9,99 €  ·  20\u00a0periodu"},
                  {"periods.total", 2, "Kopā: 9,99 €  ·  2\u00a0periodi"},
                  {"periods.year_head", 10, "10\u00a0periodu · 9,99 €"},
                  {"status.unreadable", 12,
                   "12\u00a0saglabāto periodu neizdevās nolasīt; tie failā paliek nemainīti."},
                  {"status.unreadable", 3,
                   "3\u00a0saglabātos periodus neizdevās nolasīt; tie failā paliek nemainīti."},
              });
}

// 101, 201, … take the form without "de", like 2 to 19; 20 and 100 keep it.
TEST_F(GepruefteTexte, RumaenischeZahlenAufEinsBisNeunzehn) {
    pruefe_zaehltexte("ro", {
                                {"period.days", 1, "(1\u00a0zi)"},
                                {"period.days", 19, "(19\u00a0zile)"},
                                {"period.days", 20, "(20\u00a0de\u00a0zile)"},
                                {"period.days", 100, "(100\u00a0de\u00a0zile)"},
                                {"period.days", 101, "(101\u00a0zile)"},
                                {"period.days", 119, "(119\u00a0zile)"},
                                {"period.days", 120, "(120\u00a0de\u00a0zile)"},
                                {"periods.year_head", 201, "201\u00a0perioade · 9,99 €"},
                            });
}

// The field holds the volume correction (about 0.97), not the bill's whole m³-to-kWh factor
// that French and Belgian bills call "coefficient de conversion"; numbers stay with units.
TEST_F(GepruefteTexte, FranzoesischerKorrekturfaktorUndFesteLeerzeichen) {
    I18n& t = I18n::instance();
    t.set_language("fr");
    ASSERT_EQ(t.code, "fr");
    EXPECT_STREQ(t.tr("f.zfactor"), "Coefficient de correction");
    for (const char* key : {"f.calorific.tip", "tip.calorific"}) {
        SCOPED_TRACE(key);
        const std::string text = t.tr(key);
        EXPECT_NE(text.find("coefficient de correction"), std::string::npos) << text;
        EXPECT_EQ(text.find("conversion"), std::string::npos) << text;
    }
    const struct {
        std::string text;
        const char* erwartet;
    } faelle[] = {
        {t.trf("tip.calorific", {"11,2", "0,9622"}),
         "Pouvoir calorifique 11,2\u00a0kWh/m³ · coefficient de correction 0,9622"},
        {t.trf("entry.detail", {"12,5", "120"}), "12,5\u00a0m³ · 120\u00a0kWh"},
        {t.trf("r.price_line", {"10,50", "10,7"}),
         "10,50\u00a0{CT}/kWh TTC  ·  1\u00a0m³ = 10,7\u00a0kWh"},
        {t.trf("entry.tariff_short", {"10,50", "TTC", "12,00", "{CUR}/mois"}),
         "10,50\u00a0{CT}/kWh TTC · 12,00\u00a0{CUR}/mois"},
        {t.trf("tip.vat", {"5,5"}), "TVA 5,5\u00a0%"},
    };
    for (const auto& f : faelle) EXPECT_EQ(f.text, f.erwartet);
}

} // namespace
