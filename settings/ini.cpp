// Reading, writing and escaping of the settings document.
#include "settings/ini.h"

#include <cstring>

namespace {

// Only space and tab count; a carriage return does not, so ini_durchgehen has to drop the one of a
// CRLF line end itself.
bool blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

namespace {

// No entry can have this position, so it is free to mean "not found".
constexpr std::size_t kFehlt = static_cast<std::size_t>(-1);

// FNV-1a: keys are a few bytes long, where it beats the general-purpose string hash.
std::size_t streuwert(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The table masks off all but the low bits, so the high ones are folded down into them.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

Ini::Ini(const Ini& o)
    : reihenfolge_(o.reihenfolge_), abschnitte_(o.abschnitte_), index_(o.index_) {
    // The copied index still points at the entries of o, so each pointer is set to this object's
    // own section. The hash tables hold positions, not addresses, and stay valid as copied.
    for (auto& [name, idx] : index_) idx.eintraege = &abschnitte_.find(name)->second;
}

Ini& Ini::operator=(const Ini& o) {
    // Copies first and then moves the copy in, so the pointers are set right in the copy
    // constructor alone. This needs a move assignment; without one the line would call itself
    // endlessly.
    if (this != &o) *this = Ini(o);
    return *this;
}

// Open addressing with linear probing. A place holds the entry's position plus one, 0 meaning
// free. The table size must be a power of two for the mask, and a free place must remain or a
// search for an absent key would not end; eintragen keeps both true.
std::size_t Ini::finden(const Index& idx, std::string_view schluessel, std::size_t h) {
    const std::size_t n = idx.plaetze.size();
    if (n == 0) return kFehlt;
    const Eintraege& e = *idx.eintraege;
    // Wraps round at the end: with 16 places, 15 is followed by 0.
    for (std::size_t i = h & (n - 1);; i = (i + 1) & (n - 1)) {
        const std::uint32_t p = idx.plaetze[i];
        if (p == 0) return kFehlt;
        if (e[p - 1].first == schluessel) return p - 1;
    }
}

// Gives the value still escaped, or null when the section or key is absent, which differs from an
// empty value. The pointer leads into the document, so don't hold it across changes.
const std::string* Ini::roh(const std::string& abschnitt, const std::string& schluessel) const {
    const auto a = index_.find(abschnitt);
    if (a == index_.end()) return nullptr;
    const std::size_t pos = finden(a->second, schluessel, streuwert(schluessel));
    return pos == kFehlt ? nullptr : &(*a->second.eintraege)[pos].second;
}

// A name seen before gives its existing section, so a repeated header adds to the first one and
// the order of first appearance stays.
Ini::Index& Ini::anlegen(const std::string& name) {
    const auto [i, neu] = index_.try_emplace(name);
    if (neu) {
        i->second.eintraege = &abschnitte_.emplace(name, Eintraege{}).first->second;
        reihenfolge_.push_back(name);
    }
    return i->second;
}

void Ini::eintragen(Index& idx, std::string schluessel, std::string roh_wert) {
    Eintraege& e = *idx.eintraege;
    std::vector<std::uint32_t>& plaetze = idx.plaetze;
    const std::size_t h = streuwert(schluessel);
    const std::size_t pos = finden(idx, schluessel, h);
    if (pos != kFehlt) {
        // A repeated key keeps its first place in the order and takes the last value.
        e[pos].second = std::move(roh_wert);
        return;
    }
    e.emplace_back(std::move(schluessel), std::move(roh_wert));
    // At most half full, so probes stay short; growing re-enters every key.
    if (2 * e.size() > plaetze.size()) {
        // The ninth entry, for example, makes 18 > 16 and the table grows to 32 places.
        plaetze.assign(plaetze.empty() ? 16 : 2 * plaetze.size(), 0);
        // Stops before the newest entry, which is entered below in either case.
        for (std::size_t k = 0; k + 1 < e.size(); ++k) {
            std::size_t i = streuwert(e[k].first) & (plaetze.size() - 1);
            while (plaetze[i] != 0) i = (i + 1) & (plaetze.size() - 1);
            plaetze[i] = static_cast<std::uint32_t>(k + 1);
        }
    }
    std::size_t i = h & (plaetze.size() - 1);
    while (plaetze[i] != 0) i = (i + 1) & (plaetze.size() - 1);
    plaetze[i] = static_cast<std::uint32_t>(e.size());
}

void Ini::setze_roh(const std::string& abschnitt, const std::string& schluessel,
                    const std::string& roh_wert) {
    // The value is stored as it is, so it must already be escaped: a line feed in it would split
    // the line when the text is read back.
    eintragen(anlegen(abschnitt), schluessel, roh_wert);
}

void Ini::setze(const std::string& abschnitt, const std::string& schluessel,
                const std::string& wert) {
    eintragen(anlegen(abschnitt), schluessel, escapen(wert));
}

// Stops at the first malformed line, after leser has already received the lines before it, so on
// false the caller must discard what was collected. The views handed on point into text.
bool ini_durchgehen(std::string_view text, IniLeser& leser) {
    bool im_abschnitt = false;
    bool ohne_namen = false; // after a header "[]", which may hold no keys
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t ende = text.find('\n', pos);
        if (ende == std::string_view::npos) ende = text.size();
        std::string_view zeile = text.substr(pos, ende - pos);
        pos = ende + 1;

        // Just one is dropped; a further one belongs to the value, and ini_text counts on that.
        if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
        std::size_t i = 0;
        while (i < zeile.size() && blank(zeile[i])) ++i;
        // A '#' opens a comment only as the first non-blank character; inside a value it is data.
        if (i == zeile.size() || zeile[i] == '#') continue;

        if (zeile[i] == '[') {
            const std::size_t zu = zeile.find(']', i + 1);
            if (zu == std::string_view::npos) return false;
            const std::string_view name = zeile.substr(i + 1, zu - i - 1);
            leser.abschnitt(name);
            im_abschnitt = true;
            ohne_namen = name.empty();
            continue;
        }

        const std::size_t gleich = zeile.find('=', i);
        if (gleich == std::string_view::npos || !im_abschnitt || ohne_namen) return false;
        std::size_t schluessel_ende = gleich;
        while (schluessel_ende > i && blank(zeile[schluessel_ende - 1])) --schluessel_ende;
        // Blanks before the value go, those at its end stay: "a = b " gives the key "a" and the
        // value "b ".
        std::size_t wert_anfang = gleich + 1;
        while (wert_anfang < zeile.size() && blank(zeile[wert_anfang])) ++wert_anfang;
        leser.eintrag(zeile.substr(i, schluessel_ende - i), zeile.substr(wert_anfang));
    }
    return true;
}

// Builds a document from what reading hands on.
class Dokumentleser final : public IniLeser {
  public:
    void abschnitt(std::string_view name) override { aktuell_ = &doc.anlegen(std::string(name)); }
    void eintrag(std::string_view schluessel, std::string_view roh_wert) override {
        // aktuell_ is set by then, as ini_durchgehen refuses a key before the first header.
        Ini::eintragen(*aktuell_, std::string(schluessel), std::string(roh_wert));
    }

    Ini doc;

  private:
    Ini::Index* aktuell_ = nullptr;
};

bool ini_lesen(std::string_view text, Ini& ini) {
    Dokumentleser leser;
    // Reads into a separate document, so ini stays unchanged when the text is malformed.
    if (!ini_durchgehen(text, leser)) return false;
    ini = std::move(leser.doc);
    return true;
}

std::string ini_text(const Ini& ini) {
    std::size_t laenge = 0;
    for (const auto& [name, eintraege] : ini.abschnitte()) {
        // Brackets, line feed and the blank line between sections; below, the equals sign, the
        // line feed and a possible second carriage return. The sum is an upper bound, so the text
        // is allocated once.
        laenge += name.size() + 4;
        for (const auto& [k, w] : eintraege) laenge += k.size() + w.size() + 3;
    }
    std::string text;
    text.reserve(laenge);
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

namespace {

// True when the bytes hold a tab, a line feed, a carriage return or a backslash; eight bytes
// at a time, as saving escapes some 15,000 values that almost never need it.
bool zu_escapen(std::string_view s) {
    constexpr std::uint64_t kEins = 0x0101010101010101ull, kHoch = 0x8080808080808080ull;
    // A zero byte borrows and gets its high bit set, while ~v rules out bytes that had it already.
    // The XOR below turns the byte sought into zero: 0x09 ^ 0x09 for a tab.
    const auto null_darin = [](std::uint64_t v) { return ((v - kEins) & ~v & kHoch) != 0; };
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t v;
        // Copied because the text need not be aligned for a 64-bit read.
        std::memcpy(&v, s.data() + i, 8);
        if (null_darin(v ^ (0x09 * kEins)) || null_darin(v ^ (0x0A * kEins)) ||
            null_darin(v ^ (0x0D * kEins)) || null_darin(v ^ (0x5C * kEins)))
            return true;
    }
    for (; i < s.size(); ++i)
        if (s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\\') return true;
    return false;
}

} // namespace

std::string escapen(std::string_view wert) {
    std::string aus;
    escapen_in(aus, wert);
    return aus;
}

// Appends to aus without clearing it. A value of space, a, tab, b becomes \sa\tb: the space is
// replaced first, then "a" is copied as a run, the tab replaced and "b" added at the end.
void escapen_in(std::string& aus, std::string_view wert) {
    const bool leerzeichen = !wert.empty() && wert[0] == ' ';
    if (!leerzeichen && !zu_escapen(wert)) {
        aus.append(wert);
        return;
    }
    std::size_t i = 0;
    // Only a leading space needs protection: the reader strips blanks before a value.
    if (leerzeichen) {
        aus += "\\s";
        i = 1;
    }
    // Start of the run not yet copied; everything before it is already in aus.
    std::size_t stueck = i;
    for (; i < wert.size(); ++i) {
        const char c = wert[i];
        const char* ersatz = c == '\t'   ? "\\t"
                             : c == '\n' ? "\\n"
                             : c == '\r' ? "\\r"
                             : c == '\\' ? "\\\\"
                                         : nullptr;
        if (ersatz == nullptr) continue;
        aus.append(wert.substr(stueck, i - stueck));
        aus += ersatz;
        stueck = i + 1;
    }
    aus.append(wert.substr(stueck));
}

std::string unescapen(std::string_view roh) {
    std::string aus;
    aus.reserve(roh.size());
    std::size_t i = 0;
    while (i < roh.size()) {
        const std::size_t j = roh.find('\\', i);
        aus.append(roh.substr(i, j == std::string_view::npos ? j : j - i));
        if (j == std::string_view::npos) break;
        // A lone backslash at the end stays as it is; the check must precede the access to roh[j +
        // 1].
        if (j + 1 == roh.size()) {
            aus += '\\';
            break;
        }
        switch (roh[j + 1]) {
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
            // An unknown escape is kept whole, backslash included, so nothing of the value is
            // lost.
            aus.append(roh.substr(j, 2));
        }
        // Skips both characters, so an escaped backslash followed by n gives a backslash and an n,
        // not a line feed.
        i = j + 2;
    }
    return aus;
}
