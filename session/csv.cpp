// Writing and reading CSV fields, independent of the process locale.
#include "session/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace csv {

namespace {

// Runs on finished digits, after rounding: -0.004 with two decimals arrives as "-0.00" and leaves
// as "0.00". The zero test knows only point and comma as marks, so with another mark the sign
// would stay.
std::string dezimal_setzen(std::string s, char dezimal) {
    std::replace(s.begin(), s.end(), '.', dezimal);
    // A value that rounds to zero carries no sign, as on screen.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.,", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

} // namespace

std::string feld(std::string_view text, char trenner) {
    const bool quoten =
        text.find_first_of(std::string{trenner, '"', '\n', '\r'}) != std::string_view::npos ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoten) return std::string(text);
    std::string aus = "\"";
    for (const char c : text) {
        // A quote goes out twice, so a"b becomes "a""b", which Leser::naechster turns back into
        // a"b.
        if (c == '"') aus += '"';
        aus += c;
    }
    aus += '"';
    return aus;
}

std::string zeile(const std::vector<std::string>& felder, char trenner) {
    std::string aus;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        if (i > 0) aus += trenner;
        aus += feld(felder[i], trenner);
    }
    aus += "\r\n";
    return aus;
}

std::string zahl(double x, int stellen, char dezimal) {
    if (!std::isfinite(x)) return {};
    // The largest double has 309 digits before the point, so sign and digits fit with some 90
    // bytes left for decimals. If more are asked for, to_chars reports an error and the result is
    // an empty text.
    char puffer[400];
    const auto r =
        stellen < 0
            ? std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed)
            : std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed, stellen);
    std::string s(puffer, r.ec == std::errc() ? r.ptr : puffer);
    // Zeros are dropped only behind a point: 3 with two decimals goes from "3.00" to "3." to "3",
    // while 100 without decimals keeps its zeros. The test also keeps back() off an empty text.
    if (stellen > 0 && s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // The mark is set last because the trimming above looks for a point.
    return dezimal_setzen(std::move(s), dezimal);
}

std::string zahl_fest(double x, int stellen, char dezimal) {
    if (!std::isfinite(x)) return {};
    char puffer[400];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed,
                                 std::max(stellen, 0));
    return dezimal_setzen(std::string(puffer, r.ec == std::errc() ? r.ptr : puffer), dezimal);
}

Leser::Leser(std::string_view text, char trenner, std::size_t grenze)
    : text_(text), trenner_(trenner), grenze_(grenze) {}

bool Leser::zeilenende(std::size_t i) const {
    return text_[i] == '\n' || text_[i] == '\r';
}

void Leser::zeile_beenden() {
    while (pos_ < text_.size() && !zeilenende(pos_)) ++pos_;
    if (pos_ < text_.size()) {
        // CRLF is stepped over as one break, so the line number rises by one, not two.
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++zeile_;
    }
}

// Scans with the local i and moves pos_ and zeile_ only once the record is complete, so that
// zu_lang can still go back to its start. An empty line gives one empty field; a break at the very
// end of the text adds no further record.
bool Leser::naechster(Satz& satz) {
    if (pos_ >= text_.size()) return false;
    satz.zeile = zeile_;
    satz.felder.clear();
    satz.zu_lang = false;
    const std::size_t anfang = pos_;
    const std::size_t n = text_.size();
    const auto zu_lang = [&] {
        // Only the line the record opened on is given up; reading goes on after it.
        pos_ = anfang;
        zeile_ = satz.zeile;
        zeile_beenden();
        satz.felder.clear();
        satz.zu_lang = true;
        return true;
    };
    std::size_t i = pos_;
    std::size_t zeilen_im_satz = 0;
    std::string f;
    for (;;) {
        f.clear();
        // A quote is special only as the first character of a field; in ab"c it is ordinary text.
        if (i < n && text_[i] == '"') {
            ++i;
            for (;;) {
                // Checked at each step, so a stray quote in a large file stops the scan just past
                // the limit instead of running to the end of the text.
                if (i - anfang > grenze_) return zu_lang();
                if (i >= n) break; // an open quote at the end keeps what it has
                const char c = text_[i];
                if (c == '"') {
                    if (i + 1 < n && text_[i + 1] == '"') {
                        f += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (c == '\r' || c == '\n') {
                    // Any break inside quotes is stored as a single \n, and CRLF counts as one
                    // physical line.
                    if (c == '\r' && i + 1 < n && text_[i + 1] == '\n') ++i;
                    ++zeilen_im_satz;
                    f += '\n';
                    ++i;
                    continue;
                }
                f += c;
                ++i;
            }
        }
        // Unquoted text, or what follows a closing quote, up to the separator or line end.
        while (i < n && text_[i] != trenner_ && !zeilenende(i)) {
            if (i - anfang > grenze_) return zu_lang();
            f += text_[i++];
        }
        // Also catches records the loops above never measure, such as a long run of bare
        // separators.
        if (i - anfang > grenze_) return zu_lang();
        satz.felder.push_back(f);
        // A separator always opens another field, so "a;" at the end of a line gives "a" and an
        // empty one.
        if (i < n && text_[i] == trenner_) {
            ++i;
            continue;
        }
        break;
    }
    pos_ = i;
    zeile_ += zeilen_im_satz;
    if (pos_ < n) {
        if (text_[pos_] == '\r' && pos_ + 1 < n && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++zeile_;
    }
    return true;
}

std::string utf8_sauber(std::string_view text) {
    std::string aus;
    aus.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Stays 0 for bytes that cannot start a character: continuation bytes, C0, C1 and F5
        // upwards. kleinster is the least value that needs this length, which exposes overlong
        // forms.
        std::size_t laenge = 0;
        char32_t kleinster = 0;
        if (c < 0x80)
            laenge = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            laenge = 2, kleinster = 0x80;
        else if (c >= 0xE0 && c <= 0xEF)
            laenge = 3, kleinster = 0x800;
        else if (c >= 0xF0 && c <= 0xF4)
            laenge = 4, kleinster = 0x10000;
        bool gut = laenge > 0 && i + laenge <= text.size();
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        char32_t wert = laenge == 1 ? c : c & (0x7F >> laenge);
        for (std::size_t k = 1; gut && k < laenge; ++k) {
            const auto folge = static_cast<unsigned char>(text[i + k]);
            gut = (folge & 0xC0) == 0x80;
            wert = (wert << 6) | (folge & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no UTF-8 either.
        gut = gut && wert >= kleinster && wert <= 0x10FFFF && !(wert >= 0xD800 && wert <= 0xDFFF);
        if (gut) {
            aus.append(text.substr(i, laenge));
            i += laenge;
        } else {
            aus += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character right after a broken sequence is
            // still found; a cut-off E2 82 gives two replacement marks.
            ++i;
        }
    }
    return aus;
}

} // namespace csv
