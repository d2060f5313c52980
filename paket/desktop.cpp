// The desktop entry of the installed program, written from the catalogue's own texts.
#include "paket/desktop.h"

#include <algorithm>
#include <vector>

#include "i18n/i18n.h"

namespace {

// Searched terms a user may type in a launcher; the catalogue names them on the cards.
constexpr const char* kStichwoerter[] = {"card.meter", "f.energy_price", "f.base_price",
                                         "f.calorific", "card.tariff"};

std::string stichwoerter(const I18n& t) {
    std::string aus;
    for (const char* key : kStichwoerter) aus += desktop_wert(t.tr(key), true) + ';';
    // The unit is the same word in every language.
    return aus + "kWh;";
}

// The untranslated line carries English, the catalogue's fallback language.
void zeile(std::string& aus, const char* name, const std::string& code, const std::string& wert) {
    aus += name;
    if (code != "en") aus += '[' + code + ']';
    aus += '=' + wert + '\n';
}

} // namespace

std::string desktop_wert(std::string_view text, bool liste) {
    std::string aus;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            aus += "\\\\";
            break;
        case '\n':
            aus += "\\n";
            break;
        case '\t':
            aus += "\\t";
            break;
        case '\r':
            aus += "\\r";
            break;
        case ';':
            aus += liste ? "\\;" : ";";
            break;
        case ' ':
            aus += i == 0 ? "\\s" : " ";
            break;
        default:
            aus += c;
        }
    }
    return aus;
}

std::string desktop_eintrag() {
    I18n& t = I18n::instance();
    const std::string vorher = t.setting;
    std::vector<Sprache> sprachen = I18n::available();
    // English first, so each key opens with its untranslated line.
    std::stable_partition(sprachen.begin(), sprachen.end(),
                          [](const Sprache& s) { return s.code == "en"; });

    std::string generisch, kommentar, worte;
    for (const Sprache& s : sprachen) {
        t.set_language(s.code);
        zeile(generisch, "GenericName", s.code, desktop_wert(t.tr("head.default"), false));
        zeile(kommentar, "Comment", s.code, desktop_wert(t.tr("about.comment"), false));
        zeile(worte, "Keywords", s.code, stichwoerter(t));
    }
    t.set_language(vorher);

    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=Ventrolo\n" +
           generisch + kommentar + worte +
           "Icon=example.quillmoor.Ventrolo\n"
           "Exec=ventrolo\n"
           "TryExec=ventrolo\n"
           "Terminal=false\n"
           "Categories=Office;Finance;\n"
           // One window per settings file: a second start only raises it, so launchers need
           // not offer a new window. The validator here does not know SingleMainWindow yet.
           "X-GNOME-SingleWindow=true\n";
}
