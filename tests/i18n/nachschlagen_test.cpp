// Lookup of catalogue texts: tr, trf and trp with their fallbacks.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "i18n/i18n_data.h"
#include "testhilfe.h"

namespace {

using testhilfe::Festgelegt;

class Nachschlagen : public Festgelegt {};

// Over every language and key: the language's own text, else English, else the key.
TEST_F(Nachschlagen, TrWaehltEigenenTextSonstEnglischSonstSchluessel) {
    for (std::size_t s = 0; s < i18n_data::SPRACHEN; ++s) {
        const auto& zeile = i18n_data::LANGS[s];
        I18n::instance().set_language(zeile.code);
        for (std::size_t k = 0; k < i18n_data::ANZAHL; ++k) {
            const char* key = i18n_data::KEYS[k];
            const char* eigen = zeile.werte[k].text;
            const char* englisch = i18n_data::VALUES_en[k].text;
            const char* erwartet = *eigen ? eigen : *englisch ? englisch : key;
            EXPECT_EQ(I18n::instance().tr(key), erwartet) << zeile.code << " " << key;
        }
    }
}

TEST_F(Nachschlagen, UnbekannterSchluesselKommtSelbstZurueck) {
    // Around the ends of the sorted list and between neighbours, and a prefix of a key.
    for (const char* key : {"", "a", "zzz", "btn", "btn.add.", "menu.undo@one", "Status.saved"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(I18n::instance().tr(key), key);
    }
    EXPECT_STREQ(I18n::instance().tr("status.saved"), "Saved: %s");
    EXPECT_STREQ(I18n::instance().tr("wd.7"), "Su");
    EXPECT_STREQ(I18n::instance().tr("about.comment"),
                 "Converts meter readings into kWh and costs, just like the gas bill.");
}

struct Fall {
    const char* name;
    const char* key;
    std::initializer_list<std::string> args;
    const char* erwartet;
};

TEST_F(Nachschlagen, TrfFuelltPlatzhalterInReihenfolge) {
    const Fall faelle[] = {
        {"one argument", "status.saved", {"x"}, "Saved: x"},
        {"missing argument drops the placeholder", "status.saved", {}, "Saved: "},
        {"surplus argument is ignored", "status.saved", {"a", "b"}, "Saved: a"},
        {"double percent sign", "tip.vat", {"19"}, "VAT 19 %"},
        {"two arguments in order", "about.version", {"1.0", "42"}, "Version 1.0  ·  Build 42"},
        {"money placeholders stay",
         "entry.tariff_short",
         {"1", "2", "3", "4"},
         "1 {CT}/kWh 2 · 3 4"},
        {"%d takes text too", "cal.month_year", {"May", "2024"}, "May 2024"},
        {"argument text is not scanned again", "status.saved", {"%s %%"}, "Saved: %s %%"},
        // An unknown key is its own text and is filled the same way.
        {"unknown key is filled", "nicht.da %s", {"x"}, "nicht.da x"},
        {"lone percent sign", "50% von %s", {"x"}, "50% von x"},
        {"percent sign at the end", "100%", {}, "100%"},
        {"percent before placeholder", "%%s und %%%s", {"x"}, "%s und %x"},
        {"unknown key with too few", "%s-%d", {"a"}, "a-"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(I18n::instance().trf(f.key, f.args), f.erwartet);
    }
}

struct PluralFall {
    const char* name;
    const char* key;
    long n;
    std::initializer_list<std::string> args;
    const char* erwartet;
};

TEST_F(Nachschlagen, TrpEnglisch) {
    const PluralFall faelle[] = {
        {"one", "period.days", 1, {"1"}, "(1\u00a0day)"},
        {"two", "period.days", 2, {"2"}, "(2\u00a0days)"},
        {"zero", "period.days", 0, {"0"}, "(0\u00a0days)"},
        {"minus one counts as one", "period.days", -1, {"-1"}, "(-1\u00a0day)"},
        {"twenty-one", "period.days", 21, {"21"}, "(21\u00a0days)"},
        {"n only selects the form", "period.days", 1, {"7"}, "(7\u00a0day)"},
        {"two placeholders", "periods.total", 1, {"€5.00", "1"}, "Total: €5.00  ·  1\u00a0period"},
        {"order of placeholders", "periods.year_head", 3, {"3", "€9.00"}, "3\u00a0periods · €9.00"},
        // The @one text has a placeholder, no argument is given: the English base text.
        {"count mismatch takes the English base", "period.days", 1, {}, "(\u00a0days)"},
        {"unknown key", "gibt.es.nicht", 1, {}, "gibt.es.nicht"},
    };
    for (const PluralFall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(I18n::instance().trp(f.key, f.n, f.args), f.erwartet);
    }
}

// A made-up Czech table whose gaps and faults exercise every fallback.
class GemachteTabelle : public Festgelegt {
  protected:
    void SetUp() override {
        Festgelegt::SetUp();
        I18nTestzugang::aktiv("cs", tabelle_.data());
    }
    std::vector<i18n_data::Text> tabelle_ = testhilfe::tabelle({
        {"status.removed", "Odstraněno: %s"},
        {"tip.vat", "DPH %s %s %%"},
        {"about.version", "Verze %s"},
        {"period.days", "(%d dní)"},
        {"period.days@one", "(%d den)"},
        {"periods.total", "Celkem: %s · %d období"},
        {"periods.total@few", "Celkem: %s"},
        {"status.unreadable@one", "jeden"},
        {"status.unreadable@many", "mnoho"},
    });
};

TEST_F(GemachteTabelle, TrFaelltAufEnglischZurueck) {
    EXPECT_STREQ(I18n::instance().tr("status.removed"), "Odstraněno: %s");
    EXPECT_STREQ(I18n::instance().tr("status.saved"), "Saved: %s");
}

TEST_F(GemachteTabelle, TrfNimmtBeiFalscherAnzahlEnglisch) {
    const Fall faelle[] = {
        {"own text", "status.removed", {"x"}, "Odstraněno: x"},
        {"empty text gives English", "status.saved", {"x"}, "Saved: x"},
        {"too many placeholders in the translation", "tip.vat", {"21"}, "VAT 21 %"},
        {"too few placeholders in the translation",
         "about.version",
         {"1", "2"},
         "Version 1  ·  Build 2"},
        // Here the argument count fits the translation, so the translation is used.
        {"count fits the translation", "about.version", {"1"}, "Verze 1"},
        {"mismatch with English too", "tip.vat", {}, "VAT  %"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(I18n::instance().trf(f.key, f.args), f.erwartet);
    }
}

TEST_F(GemachteTabelle, TrpWaehltVarianteOhneEnglischenErsatz) {
    const PluralFall faelle[] = {
        {"variant one", "period.days", 1, {"1"}, "(1 den)"},
        // Czech says few for 3, but the variant is empty: the Czech base, not English.
        {"missing variant keeps the base", "period.days", 3, {"3"}, "(3 dní)"},
        {"other", "period.days", 5, {"5"}, "(5 dní)"},
        {"zero is other in Czech", "period.days", 0, {"0"}, "(0 dní)"},
        // The few variant lacks the count: the whole English base text instead.
        {"faulty variant gives the English base",
         "periods.total",
         2,
         {"x", "2"},
         "Total: x  ·  2\u00a0periods"},
        {"empty one variant keeps the own base",
         "periods.total",
         1,
         {"x", "1"},
         "Celkem: x · 1 období"},
        {"one variant without placeholder", "status.unreadable", 1, {}, "jeden"},
        // The table's many text is never reached: Czech has no such category.
        {"category the rule never gives",
         "status.unreadable",
         5,
         {"5"},
         "5\u00a0saved periods could not be read; they stay unchanged in the file."},
    };
    for (const PluralFall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(I18n::instance().trp(f.key, f.n, f.args), f.erwartet);
    }
}

} // namespace
