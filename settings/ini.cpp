// Reading, writing and escaping of the settings document.
#include "settings/ini.h"

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

const std::string* Ini::roh(const std::string& abschnitt, const std::string& schluessel) const {
    const auto a = abschnitte_.find(abschnitt);
    if (a == abschnitte_.end()) return nullptr;
    const Index& idx = index_.find(abschnitt)->second;
    const auto k = idx.find(schluessel);
    if (k == idx.end()) return nullptr;
    return &a->second[k->second].second;
}

Ini::Ziel Ini::anlegen(const std::string& name) {
    auto a = abschnitte_.find(name);
    if (a == abschnitte_.end()) {
        a = abschnitte_.emplace(name, Eintraege{}).first;
        reihenfolge_.push_back(name);
    }
    return {&a->second, &index_[name]};
}

void Ini::eintragen(Ziel z, std::string schluessel, std::string roh_wert) {
    const auto [k, neu] = z.index->try_emplace(schluessel, z.eintraege->size());
    if (neu)
        z.eintraege->emplace_back(std::move(schluessel), std::move(roh_wert));
    else
        (*z.eintraege)[k->second].second = std::move(roh_wert);
}

void Ini::setze_roh(const std::string& abschnitt, const std::string& schluessel,
                    const std::string& roh_wert) {
    eintragen(anlegen(abschnitt), schluessel, roh_wert);
}

void Ini::setze(const std::string& abschnitt, const std::string& schluessel,
                const std::string& wert) {
    eintragen(anlegen(abschnitt), schluessel, escapen(wert));
}

bool ini_lesen(std::string_view text, Ini& ini) {
    Ini doc;
    Ini::Ziel aktuell{nullptr, nullptr};
    bool ohne_namen = false; // after a header "[]", which may hold no keys
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t ende = text.find('\n', pos);
        if (ende == std::string_view::npos) ende = text.size();
        std::string_view zeile = text.substr(pos, ende - pos);
        pos = ende + 1;

        if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
        std::size_t i = 0;
        while (i < zeile.size() && blank(zeile[i])) ++i;
        if (i == zeile.size() || zeile[i] == '#') continue;

        if (zeile[i] == '[') {
            const std::size_t zu = zeile.find(']', i + 1);
            if (zu == std::string_view::npos) return false;
            const std::string name(zeile.substr(i + 1, zu - i - 1));
            aktuell = doc.anlegen(name);
            ohne_namen = name.empty();
            continue;
        }

        const std::size_t gleich = zeile.find('=', i);
        if (gleich == std::string_view::npos || aktuell.eintraege == nullptr || ohne_namen)
            return false;
        std::size_t schluessel_ende = gleich;
        while (schluessel_ende > i && blank(zeile[schluessel_ende - 1])) --schluessel_ende;
        std::size_t wert_anfang = gleich + 1;
        while (wert_anfang < zeile.size() && blank(zeile[wert_anfang])) ++wert_anfang;
        Ini::eintragen(aktuell, std::string(zeile.substr(i, schluessel_ende - i)),
                       std::string(zeile.substr(wert_anfang)));
    }
    ini = std::move(doc);
    return true;
}

std::string ini_text(const Ini& ini) {
    std::string text;
    for (const std::string& name : ini.reihenfolge()) {
        if (!text.empty()) text += '\n';
        text += '[';
        text += name;
        text += "]\n";
        for (const auto& [schluessel, wert] : ini.abschnitte().at(name)) {
            text += schluessel;
            text += '=';
            text += wert;
            // The reader drops one carriage return at the end of a line, so a raw value that
            // ends with one (a kept history line of a file with doubled line ends) gets a
            // second one; otherwise every save would shorten it.
            if (!wert.empty() && wert.back() == '\r') text += '\r';
            text += '\n';
        }
    }
    return text;
}

std::string escapen(std::string_view wert) {
    std::string aus;
    aus.reserve(wert.size());
    for (std::size_t i = 0; i < wert.size(); ++i) {
        const char c = wert[i];
        switch (c) {
        case '\t':
            aus += "\\t";
            break;
        case '\n':
            aus += "\\n";
            break;
        case '\r':
            aus += "\\r";
            break;
        case '\\':
            aus += "\\\\";
            break;
        // Only a leading space needs protection: the reader strips blanks before a value.
        case ' ':
            aus += i == 0 ? "\\s" : " ";
            break;
        default:
            aus += c;
        }
    }
    return aus;
}

std::string unescapen(std::string_view roh) {
    std::string aus;
    aus.reserve(roh.size());
    for (std::size_t i = 0; i < roh.size(); ++i) {
        const char c = roh[i];
        if (c != '\\' || i + 1 == roh.size()) {
            aus += c;
            continue;
        }
        switch (roh[i + 1]) {
        case 't':
            aus += '\t';
            break;
        case 'n':
            aus += '\n';
            break;
        case 'r':
            aus += '\r';
            break;
        case 's':
            aus += ' ';
            break;
        case '\\':
            aus += '\\';
            break;
        default:
            aus += c;
            aus += roh[i + 1];
        }
        ++i;
    }
    return aus;
}
