// CSV text as RFC 4180 writes it: fields quoted where they must be, and records read back with
// quoted separators, quotes and line breaks intact.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

// A field, in quotes when it holds the separator, a quote, a line break or blanks at either
// end (which spreadsheet programs would drop); quotes inside are doubled.
std::string feld(std::string_view text, char trenner);

// A record: the fields joined by the separator and ended with CRLF.
std::string zeile(const std::vector<std::string>& felder, char trenner);

// Numbers as the file writes them: no grouping, dezimal as the decimal mark, at most stellen
// decimals with trailing zeros dropped; with stellen < 0 the shortest text that reads back as
// the same double. Independent of the process locale.
std::string zahl(double x, int stellen, char dezimal);
// Exactly stellen decimals.
std::string zahl_fest(double x, int stellen, char dezimal);

struct Satz {
    std::size_t zeile = 0; // physical line the record starts on, from 1
    std::vector<std::string> felder;
    bool zu_lang = false; // longer than the limit: felder is empty
};

// Reads records one after the other. A record ends at an unquoted line break (CRLF, LF or a
// lone CR); a field that starts with a quote runs to the closing quote, "" standing for one
// quote. Work and memory are bounded by the limit: a longer record is reported as too long
// and skipped, and an open quote that runs past the limit costs only the line it opened on.
class Leser {
  public:
    Leser(std::string_view text, char trenner, std::size_t grenze = 4096);

    // The next record; false at the end of the text.
    bool naechster(Satz& satz);
    std::size_t gelesen() const { return pos_; } // bytes consumed so far

  private:
    void zeile_beenden(); // skips to just past the next line break
    bool zeilenende(std::size_t i) const;

    std::string_view text_;
    char trenner_;
    std::size_t grenze_;
    std::size_t pos_ = 0;
    std::size_t zeile_ = 1;
};

// Text that is not valid UTF-8 shown with U+FFFD in place of each bad byte.
std::string utf8_sauber(std::string_view text);

} // namespace csv
