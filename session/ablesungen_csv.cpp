// Reading meter readings from CSV: guessing the format, reading every line, and pricing the
// periods the readings give.
#include "session/ablesungen_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

#include "core/kalender.h"
#include "core/zeitraum.h"
#include "i18n/anzeige.h"
#include "session/csv.h"
#include "settings/grenzen.h"

namespace {

// Turns the bytes of a CSV file into meter readings and those into priced history entries.
// erkennen tries separators, date forms and columns on a sample and returns a Leseart;
// spalten_erkennen repeats only the column guess. einlesen reads the whole file with that Leseart
// and returns runs of readings that never fall, a preview and the refused lines with their
// reasons. einfuhr_perioden prices the gaps between neighbouring readings of a run, and the last
// two functions compare the resulting spans with the history. The guesses lean on the active
// language's format through fmt(), while einlesen works from its arguments alone.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kProbe = 200;         // records the guesses look at
constexpr std::size_t kMeldeAbstand = 4096; // records between two progress calls
constexpr std::size_t kTextLaenge = 120;    // bytes of a bad line kept for the list

// The mark alone does not settle the form: iso and tmj_minus share the hyphen, and two forms share
// the point. jahr_zuerst tells those pairs apart.
char trennzeichen(Datumsform f) {
    switch (f) {
    case Datumsform::iso:
    case Datumsform::tmj_minus:
        return '-';
    case Datumsform::tmj_strich:
        return '/';
    case Datumsform::tmj_punkt:
    case Datumsform::jmt_punkt:
        return '.';
    }
    // Reached only for a value that none of the cases names; without it control would run off the
    // end of the function.
    return '-';
}

bool jahr_zuerst(Datumsform f) {
    return f == Datumsform::iso || f == Datumsform::jmt_punkt;
}

// Strips blanks and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view ohne_rand(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Up to max ASCII digits; at least min.
bool ziffern(std::string_view s, std::size_t& pos, std::size_t min, std::size_t max, int& wert) {
    std::size_t n = 0;
    int v = 0;
    while (pos < s.size() && n < max && s[pos] >= '0' && s[pos] <= '9') {
        // Callers here allow at most four digits, so v stays at or below 9999 and cannot overflow.
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    // A run longer than max fails as a whole instead of being cut: with max 2, "123" stops after
    // 12, sees the 3 and is refused. pos has moved by then and wert has not, so a caller must give
    // up after a failure.
    if (n < min || (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')) return false;
    wert = v;
    return true;
}

// The form of the active language's dates.
Datumsform eigene_form() {
    const std::string_view muster = fmt().datumsmuster;
    // The year-first patterns are tested at the start of the text, before the general searches.
    // DD-MM-YYYY therefore falls through to the hyphen search, and DD.MM.YYYY to the last line.
    if (muster.rfind("YYYY-", 0) == 0) return Datumsform::iso;
    if (muster.rfind("YYYY.", 0) == 0) return Datumsform::jmt_punkt;
    if (muster.find('/') != std::string_view::npos) return Datumsform::tmj_strich;
    if (muster.find('-') != std::string_view::npos) return Datumsform::tmj_minus;
    return Datumsform::tmj_punkt;
}

// A record without any fields counts as empty too, since all_of is true for an empty range.
bool leer(const csv::Satz& s) {
    return std::all_of(s.felder.begin(), s.felder.end(),
                       [](const std::string& f) { return ohne_rand(f).empty(); });
}

// The records the guesses look at, without empty ones.
std::vector<csv::Satz> probe(std::string_view text, char trenner) {
    // The limit counts kept records, so blank and overlong lines at the top do not use up the
    // sample.
    std::vector<csv::Satz> saetze;
    csv::Leser leser(text, trenner, kMaxZeilenlaenge);
    csv::Satz s;
    while (saetze.size() < kProbe && leser.naechster(s))
        if (!s.zu_lang && !leer(s)) saetze.push_back(s);
    return saetze;
}

// The column is checked before the field is read, so a short row is simply no hit.
bool als_datum(const csv::Satz& s, std::size_t spalte, Datumsform form) {
    int tag = 0;
    return spalte < s.felder.size() && datum_lesen_in(s.felder[spalte], form, tag);
}

// Both decimal marks are tried because the mark is chosen only after the columns are known.
// 1.234.567 fails with the point as decimal mark and passes with the comma.
bool als_zahl(const csv::Satz& s, std::size_t spalte) {
    double w = 0;
    return spalte < s.felder.size() &&
           (stand_lesen(s.felder[spalte], ',', w) || stand_lesen(s.felder[spalte], '.', w));
}

struct Vorschlag {
    Leseart art;
    // Sample records that fit art. Zero means nothing matched and art carries no more than its
    // starting values.
    std::size_t treffer = 0;
};

// The best reading of the sample with this separator.
Vorschlag vorschlag(const std::vector<csv::Satz>& saetze, char trenner, Datumsform bevorzugt,
                    bool nur_diese_form = false) {
    Vorschlag best;
    best.art.trenner = trenner;
    best.art.datum = bevorzugt;
    std::size_t spalten = 0;
    for (const csv::Satz& s : saetze) spalten = std::max(spalten, s.felder.size());
    // Bounds the pair loops below: 32 columns give at most 496 pairs for each date form.
    spalten = std::min<std::size_t>(spalten, 32);

    // The preferred form goes first because a later one has to beat it strictly; with equal counts
    // it stays.
    std::vector<Datumsform> formen = {bevorzugt};
    for (Datumsform f : kDatumsformen)
        if (f != bevorzugt && !nur_diese_form) formen.push_back(f);
    for (Datumsform form : formen) {
        // The export's rows: two dates, the days, two readings.
        std::size_t reihen = 0;
        // Scored before the single pairs. In ten export rows the first date and the day count in
        // column 2 also make ten hits, which is not more than ten, so the period layout stands.
        // Column 2 itself is not tested.
        for (const csv::Satz& s : saetze)
            reihen += s.felder.size() >= 5 && als_datum(s, 0, form) && als_datum(s, 1, form) &&
                      als_zahl(s, 3) && als_zahl(s, 4);
        if (reihen > best.treffer) {
            best.treffer = reihen;
            best.art.datum = form;
            best.art.zeitraeume = true;
            best.art.datum_spalte = 0;
            best.art.stand_spalte = 3;
        }
        for (std::size_t d = 0; d < spalten; ++d) {
            // The reading is looked for only to the right of the date.
            for (std::size_t z = d + 1; z < spalten; ++z) {
                std::size_t n = 0;
                for (const csv::Satz& s : saetze) n += als_datum(s, d, form) && als_zahl(s, z);
                // A tie keeps the export's rows and the earlier columns.
                if (n > best.treffer) {
                    best.treffer = n;
                    best.art.datum = form;
                    best.art.zeitraeume = false;
                    best.art.datum_spalte = d;
                    best.art.stand_spalte = z;
                }
            }
        }
    }
    return best;
}

// The decimal mark the readings show: the later of two marks in one number, a mark that
// stands twice in one number groups thousands, else the one that occurs.
char dezimal_aus(const std::vector<csv::Satz>& saetze, const Leseart& art) {
    int komma = 0, punkt = 0;
    // A period row holds two readings side by side, and both give evidence.
    const std::size_t spalten = art.zeitraeume ? 2 : 1;
    for (const csv::Satz& s : saetze) {
        for (std::size_t k = 0; k < spalten; ++k) {
            const std::size_t spalte = art.stand_spalte + k;
            if (spalte >= s.felder.size()) continue;
            const std::string& f = s.felder[spalte];
            const auto k_pos = f.rfind(','), p_pos = f.rfind('.');
            // Two different marks in one number are strong evidence. In 1.234,5 the comma stands
            // last and gets 10 points, as much as ten numbers with a single mark.
            if (k_pos != std::string::npos && p_pos != std::string::npos) {
                (k_pos > p_pos ? komma : punkt) += 10;
            } else if (k_pos != std::string::npos) {
                (std::count(f.begin(), f.end(), ',') > 1 ? punkt : komma) += 1;
            } else if (p_pos != std::string::npos) {
                (std::count(f.begin(), f.end(), '.') > 1 ? komma : punkt) += 1;
            }
        }
    }
    // Also the way out when no reading has a mark at all, as with whole numbers: the active
    // language decides.
    if (komma == punkt) return fmt().dezimal;
    return komma > punkt ? ',' : '.';
}

// The line a record came from, shortened at a character boundary, for the list of bad lines.
std::string zeilentext(std::string_view datei, std::size_t anfang, std::size_t ende) {
    std::string_view z = datei.substr(anfang, ende - anfang);
    while (!z.empty() && (z.back() == '\n' || z.back() == '\r')) z.remove_suffix(1);
    // What still holds a line break is cut at the first one, so a list entry stays on one line.
    const auto umbruch = z.find_first_of("\r\n");
    if (umbruch != std::string_view::npos) z = z.substr(0, umbruch);
    if (z.size() > kTextLaenge) {
        // z[n] is the first byte left out. While it is a UTF-8 continuation byte the cut would
        // split a character, so n steps back: a three-byte character in bytes 119 to 121 moves the
        // cut from 120 to 119.
        std::size_t n = kTextLaenge;
        while (n > 0 && (static_cast<unsigned char>(z[n]) & 0xC0) == 0x80) --n;
        return csv::utf8_sauber(z.substr(0, n)) + "…";
    }
    return csv::utf8_sauber(z);
}

// Physical lines, counting CRLF, LF and a lone CR as one break each, stopping past grenze.
std::size_t zeilen_zaehlen(std::string_view text, std::size_t grenze) {
    std::size_t n = 0;
    const char* p = text.data();
    const char* const ende = p + text.size();
    while (p < ende && n <= grenze) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(ende - p));
        const char* bis = lf != nullptr ? static_cast<const char*>(lf) : ende;
        // Counts lone CRs before the next LF. A CR directly in front of the LF is skipped here
        // because the LF counts for both, and a CR as the very last byte is not counted.
        for (const char* c = p; c < bis; ++c) n += *c == '\r' && c + 1 < ende && c[1] != '\n';
        if (lf == nullptr) break;
        ++n;
        p = bis + 1;
    }
    // Breaks plus one, so both "a\nb" and "a\n" give 2. Once the count is past grenze it is no
    // longer exact, only too large, which is all the caller tests.
    return n + 1;
}

} // namespace

// Writes what datum_lesen_in reads with the same form, with day and month padded to two digits.
std::string datum_in_form(int tag, Datumsform form) {
    int j = 0, m = 0, t = 0;
    gas::datum_aus(tag, j, m, t);
    const auto zwei = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    const std::string jahr = std::to_string(j);
    const char s = trennzeichen(form);
    if (form == Datumsform::iso) return jahr + s + zwei(m) + s + zwei(t);
    // This form closes with a point as well: 2024.01.31. The reader drops that last point again.
    if (form == Datumsform::jmt_punkt) return jahr + s + zwei(m) + s + zwei(t) + s;
    return zwei(t) + s + zwei(m) + s + jahr;
}

// Accepts the given form and no other, which lets vorschlag count hits per form. tag is written
// only on success.
bool datum_lesen_in(std::string_view text, Datumsform form, int& tag) {
    std::string_view s = ohne_rand(text);
    if (s.size() > 40) return false;
    // A time of day after the date, as portals export it: 2024-01-31T08:00 or 31.01.2024 08:00.
    const auto zeit = s.find_first_of(" T");
    // The first blank or T ends the date. The rest is checked only for its characters and then
    // dropped, so the day is never shifted by a time zone. A date with inner blanks such as 31. 1.
    // 2024 is refused, because the part after the first blank holds another one.
    if (zeit != std::string_view::npos) {
        std::string_view rest = ohne_rand(s.substr(zeit + 1));
        if (!rest.empty() && rest.back() == 'Z') rest.remove_suffix(1);
        if (rest.empty() || !(rest[0] >= '0' && rest[0] <= '9') ||
            rest.find_first_not_of("0123456789:.") != std::string_view::npos)
            return false;
        s = ohne_rand(s.substr(0, zeit));
    }
    const char t = trennzeichen(form);
    if (t == '.' && !s.empty() && s.back() == '.') s.remove_suffix(1);
    std::size_t pos = 0;
    int a = 0, b = 0, c = 0;
    const bool jz = jahr_zuerst(form);
    const auto trenner = [&] {
        if (pos >= s.size() || s[pos] != t) return false;
        ++pos;
        return true;
    };
    // Each call moves pos, so the order of the && chain is the order of the text.
    if (jz) {
        if (!ziffern(s, pos, 4, 4, a) || !trenner() || !ziffern(s, pos, 1, 2, b) || !trenner() ||
            !ziffern(s, pos, 1, 2, c))
            return false;
    } else {
        if (!ziffern(s, pos, 1, 2, a) || !trenner() || !ziffern(s, pos, 1, 2, b) || !trenner())
            return false;
        const std::size_t vorher = pos;
        // The digit count decides the year: two digits get 2000 added, so 24 becomes 2024 and 99
        // becomes 2099, three are refused and four are taken as they stand.
        if (!ziffern(s, pos, 2, 4, c) || pos - vorher == 3) return false;
        if (pos - vorher == 2) c += 2000;
    }
    if (pos != s.size()) return false;
    const int jahr = jz ? a : c, monat = b, tag_im_monat = jz ? c : a;
    // The month is checked before tage_im_monat is called, so that function only sees 1 to 12.
    if (jahr < 1900 || jahr > 2200 || monat < 1 || monat > 12 || tag_im_monat < 1 ||
        tag_im_monat > gas::tage_im_monat(jahr, monat))
        return false;
    tag = gas::tag_aus(jahr, monat, tag_im_monat);
    return true;
}

bool stand_lesen(std::string_view text, char dezimal, double& wert) {
    if (text.size() > 64) return false;
    // The mark that is not the decimal one counts as grouping and is dropped wherever it stands.
    // "1.234" is thus 1234 with a decimal comma and 1.234 with a decimal point.
    const char gruppe = dezimal == ',' ? '.' : ',';
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == gruppe) continue;
        // A multi-byte sequence must be skipped whole, since a leftover byte would fail the digit
        // test. i moves one less than the length because the loop adds the last step; the
        // three-byte case below does the same.
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        if (text.compare(i, 3, "\xE2\x80\xAF") == 0) {
            i += 2;
            continue;
        }
        // from_chars reads only the point as decimal mark, whatever the language.
        s += c == dezimal ? '.' : c;
    }
    if (s.empty() || s.size() > 32 || s == ".") return false;
    // Refuses signs and exponents, which from_chars would otherwise accept: -5 and 1e3 are no
    // readings.
    if (s.find_first_not_of("0123456789.") != std::string::npos) return false;
    if (std::count(s.begin(), s.end(), '.') > 1) return false;
    double v = 0;
    const char* const ende = s.data() + s.size();
    const auto [weiter, fehler] = std::from_chars(s.data(), ende, v);
    if (fehler != std::errc() || weiter != ende || !std::isfinite(v) || v > 99999999) return false;
    wert = v;
    return true;
}

// A run of n readings has n - 1 periods, so runs of 3 and 2 give 3. The guard keeps the unsigned
// subtraction from wrapping on an empty run.
std::size_t Einlesung::perioden() const {
    std::size_t n = 0;
    for (const Strecke& s : strecken) n += s.size() > 1 ? s.size() - 1 : 0;
    return n;
}

Leseart erkennen(std::string_view datei) {
    // Left in place, the mark would stick to the first field and keep a date there from being
    // read.
    if (datei.substr(0, kBom.size()) == kBom) datei.remove_prefix(kBom.size());
    Vorschlag best;
    // Starting values, returned when no separator yields a single hit. With a decimal comma the
    // comma is a poor separator, hence the semicolon.
    best.art.trenner = fmt().dezimal == ',' ? ';' : ',';
    best.art.datum = eigene_form();
    std::vector<csv::Satz> gewaehlt;
    // A tab beats the others on a tie, then the semicolon: a comma may be a decimal mark.
    for (const char trenner : {'\t', ';', ','}) {
        std::vector<csv::Satz> saetze = probe(datei, trenner);
        const Vorschlag v = vorschlag(saetze, trenner, eigene_form());
        if (v.treffer > best.treffer) {
            best = v;
            // The sample has to belong to the winning separator, because dezimal_aus looks up the
            // columns of best.art in it.
            gewaehlt = std::move(saetze);
        }
    }
    best.art.dezimal = dezimal_aus(gewaehlt, best.art);
    return best.art;
}

// Separator, date form and decimal mark are taken from art and kept; the column positions and the
// zeitraeume flag are guessed anew. The last argument stops vorschlag from trying other date
// forms.
Leseart spalten_erkennen(std::string_view datei, const Leseart& art) {
    if (datei.substr(0, kBom.size()) == kBom) datei.remove_prefix(kBom.size());
    Leseart aus = vorschlag(probe(datei, art.trenner), art.trenner, art.datum, true).art;
    aus.dezimal = art.dezimal;
    return aus;
}

// Checks on the whole file come first and return early with fehler set. Period rows become runs as
// they are read, while single readings are collected, sorted by day and then joined. neue_zaehler
// holds the line numbers at which a lower reading may open a new run.
Einlesung einlesen(std::string_view datei, const Leseart& art,
                   const std::set<std::size_t>& neue_zaehler, const Fortschritt& fortschritt) {
    Einlesung e;
    e.art = art;
    if (datei.size() > kMaxBytes) {
        e.fehler = Dateifehler::zu_gross;
        return e;
    }
    const auto anfang = datei.substr(0, 2);
    if (anfang == "\xFF\xFE" || anfang == "\xFE\xFF" ||
        std::memchr(datei.data(), '\0', datei.size()) != nullptr) {
        e.fehler = Dateifehler::kein_text;
        return e;
    }
    // Kept as a number because the reader counts from behind the mark; the progress call adds it
    // back to match datei.size().
    const std::size_t bom = datei.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
    const std::string_view text = datei.substr(bom);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        e.fehler = Dateifehler::leer;
        return e;
    }
    if (zeilen_zaehlen(text, kMaxZeilen) > kMaxZeilen) {
        e.fehler = Dateifehler::zu_viele_zeilen;
        return e;
    }
    for (std::size_t pos = 0; e.vorschau.size() < kVorschauZeilen && pos < text.size();) {
        auto ende = text.find_first_of("\r\n", pos);
        if (ende == std::string_view::npos) ende = text.size();
        e.vorschau.push_back(zeilentext(text, pos, ende));
        // CRLF is stepped over as one break. At the end of the text the comparison finds nothing,
        // pos moves past the end and the loop stops.
        pos = ende + (text.compare(ende, 2, "\r\n") == 0 ? 2 : 1);
    }

    // Fields a row needs at least. The flag adds one for the second column of each pair: date 0
    // and reading 3 with periods need 3 + 1 + 1 = 5.
    const std::size_t spalten = std::max(art.datum_spalte, art.stand_spalte) + 1 + art.zeitraeume;
    std::vector<Ablesewert> werte;
    csv::Leser leser(text, art.trenner, kMaxZeilenlaenge);
    csv::Satz s;
    bool erster = true;
    std::size_t saetze = 0;
    std::size_t vorher = leser.gelesen();
    const auto fehlzeile = [&](Grund g) {
        e.fehlzeilen.push_back({s.zeile, g, zeilentext(text, vorher, leser.gelesen())});
    };
    while (leser.naechster(s)) {
        if (++saetze % kMeldeAbstand == 0 && fortschritt &&
            !fortschritt(leser.gelesen() + bom, datei.size())) {
            // A fresh object is returned, so a cancelled run hands no half-read data to the
            // caller.
            Einlesung abgebrochen;
            abgebrochen.art = art;
            abgebrochen.fehler = Dateifehler::abgebrochen;
            return abgebrochen;
        }
        // Saved first, because the branches below clear erster. Blank lines do not clear it, so
        // column names may follow them.
        const bool kopfzeile_moeglich = erster;
        if (s.zu_lang) {
            erster = false;
            fehlzeile(Grund::zu_lang);
        } else if (!leer(s)) {
            erster = false;
            if (s.felder.size() < spalten) {
                // A first line of column names is no reading.
                if (!(kopfzeile_moeglich && s.felder.size() > 1)) fehlzeile(Grund::felder);
            } else {
                int von = 0, bis = 0;
                double stand_von = 0, stand_bis = 0;
                const bool datum_ok =
                    datum_lesen_in(s.felder[art.datum_spalte], art.datum, von) &&
                    (!art.zeitraeume ||
                     datum_lesen_in(s.felder[art.datum_spalte + 1], art.datum, bis));
                const bool zahl_ok =
                    stand_lesen(s.felder[art.stand_spalte], art.dezimal, stand_von) &&
                    (!art.zeitraeume ||
                     stand_lesen(s.felder[art.stand_spalte + 1], art.dezimal, stand_bis));
                // Only a first row in which both date and number fail passes as column names. If
                // just one of them fails, the row is listed as bad even at the top.
                if (!datum_ok && !zahl_ok && kopfzeile_moeglich) {
                    // column names
                } else if (!datum_ok) {
                    fehlzeile(Grund::datum);
                } else if (!zahl_ok) {
                    fehlzeile(Grund::zahl);
                } else if (!art.zeitraeume) {
                    // Held back, since the lines need not be in date order.
                    werte.push_back({s.zeile, von, stand_von});
                } else if (bis <= von) {
                    // Equal dates are refused here, while equal readings pass as a period without
                    // consumption.
                    fehlzeile(Grund::reihenfolge);
                } else if (stand_bis < stand_von) {
                    fehlzeile(Grund::rueckwaerts);
                } else {
                    // Each row is a run of its own and is not joined with its neighbour, so two
                    // adjoining rows count four readings.
                    e.strecken.push_back({{s.zeile, von, stand_von}, {s.zeile, bis, stand_bis}});
                    e.ablesungen += 2;
                }
            }
        }
        // Moved only after the record is dealt with, because fehlzeile takes it as the start of
        // the current record.
        vorher = leser.gelesen();
    }

    if (!art.zeitraeume) {
        // The sort must be stable: of two readings on one day, the one earlier in the file stays
        // and the later is measured against it.
        std::stable_sort(werte.begin(), werte.end(),
                         [](const Ablesewert& a, const Ablesewert& b) { return a.tag < b.tag; });
        for (const Ablesewert& w : werte) {
            if (e.strecken.empty()) {
                e.strecken.push_back({w});
                continue;
            }
            Strecke& strecke = e.strecken.back();
            // Both references point into e.strecken, and a push_back may move what they refer to.
            // They are taken anew in each round and must not be used after one.
            const Ablesewert& letzte = strecke.back();
            if (w.tag == letzte.tag) {
                // The same reading twice is no fault; two different ones on one day are.
                if (w.stand != letzte.stand)
                    e.fehlzeilen.push_back({w.zeile, Grund::gleicher_tag, {}});
            } else if (w.stand < letzte.stand) {
                // A refused reading stays out of the run, so later ones are still compared with
                // the last accepted one. For 100, 90, 95 both 90 and 95 are refused; with the line
                // of 90 in neue_zaehler, 90 opens a run and 95 joins it.
                if (neue_zaehler.count(w.zeile) > 0)
                    e.strecken.push_back({w});
                else
                    e.fehlzeilen.push_back({w.zeile, Grund::rueckwaerts, {}});
            } else {
                strecke.push_back(w);
            }
        }
        for (const Strecke& st : e.strecken) e.ablesungen += st.size();
    }
    // Faults found after sorting were added behind those found while reading, so the list is put
    // back in line order.
    std::stable_sort(e.fehlzeilen.begin(), e.fehlzeilen.end(),
                     [](const Fehlzeile& a, const Fehlzeile& b) { return a.zeile < b.zeile; });
    // The lines found out of order only after sorting still show their text.
    if (!art.zeitraeume) {
        std::map<std::size_t, std::string> texte;
        for (const Fehlzeile& f : e.fehlzeilen)
            if (f.text.empty()) texte[f.zeile];
        if (!texte.empty()) {
            // The map gives the line numbers in ascending order, so zeile and pos carry on from
            // one entry to the next and the text is walked once.
            std::size_t zeile = 1, pos = 0;
            for (auto& [nr, t] : texte) {
                while (zeile < nr && pos < text.size()) {
                    const auto ende = text.find_first_of("\r\n", pos);
                    if (ende == std::string_view::npos) {
                        pos = text.size();
                        break;
                    }
                    pos = ende + (text.compare(ende, 2, "\r\n") == 0 ? 2 : 1);
                    ++zeile;
                }
                auto ende = text.find_first_of("\r\n", pos);
                if (ende == std::string_view::npos) ende = text.size();
                t = zeilentext(text, pos, ende);
            }
            for (Fehlzeile& f : e.fehlzeilen)
                if (f.text.empty()) f.text = texte[f.zeile];
        }
    }
    return e;
}

std::vector<Tarifwahl> tarifwahlen(const Daten& d) {
    // The current tariff goes in without a condition, so the list is never empty and starts with
    // it.
    std::vector<Tarifwahl> liste = {{d._tarif, d._anbieter, d._tarifname, d._abschlag}};
    for (const Eintrag& e : d._verlauf) {
        if (!e.mit_tarif) continue;
        const Tarifwahl w{e.tarif, e.anbieter, e.tarifname, e.abschlag};
        if (std::find(liste.begin(), liste.end(), w) == liste.end()) liste.push_back(w);
        // The 50 include the current tariff. The limit also keeps the linear search for duplicates
        // short.
        if (liste.size() >= 50) break;
    }
    return liste;
}

std::vector<Eintrag> einfuhr_perioden(const Einlesung& e, const Tarifwahl& t) {
    std::vector<Eintrag> liste;
    liste.reserve(e.perioden());
    std::vector<gas::Ablesung> ablesungen;
    for (const Strecke& s : e.strecken) {
        // Emptied for each run, so no period is priced across the gap between two runs.
        ablesungen.clear();
        for (const Ablesewert& w : s) ablesungen.push_back({w.tag, w.stand, t.tarif.brennwert});
        // The run is in date order with one reading per day, so period i lies between
        // readings i and i + 1.
        const std::vector<gas::Posten> posten = gas::zeitraeume(ablesungen, t.tarif);
        // s[i + 1] stays in range only while zeitraeume returns fewer items than the run has
        // readings.
        for (std::size_t i = 0; i < posten.size(); ++i) {
            const gas::Posten& p = posten[i];
            liste.push_back({s[i].tag, s[i + 1].tag, s[i].stand, s[i + 1].stand, p.kwh, p.netto,
                             p.brutto, true, t.tarif, t.anbieter, t.tarifname, t.abschlag});
        }
    }
    return liste;
}

// Only the pair of dates is compared, so a span with other readings or another tariff still counts
// as replaced.
std::size_t einfuhr_ersetzt(const Verlauf& verlauf, const std::vector<Eintrag>& neue) {
    std::vector<std::pair<int, int>> da;
    da.reserve(verlauf.size());
    for (const Eintrag& e : verlauf) da.emplace_back(e.von, e.bis);
    std::sort(da.begin(), da.end());
    std::vector<std::pair<int, int>> gezaehlt;
    for (const Eintrag& e : neue)
        if (std::binary_search(da.begin(), da.end(), std::make_pair(e.von, e.bis)))
            gezaehlt.emplace_back(e.von, e.bis);
    // Sorted because unique removes only neighbouring duplicates. A span that stands twice in neue
    // counts once.
    std::sort(gezaehlt.begin(), gezaehlt.end());
    return static_cast<std::size_t>(std::unique(gezaehlt.begin(), gezaehlt.end()) -
                                    gezaehlt.begin());
}

bool einfuhr_zu_viele(const Verlauf& verlauf, std::size_t rohzeilen,
                      const std::vector<Eintrag>& neue) {
    std::vector<std::pair<int, int>> verschieden;
    verschieden.reserve(neue.size());
    for (const Eintrag& e : neue) verschieden.emplace_back(e.von, e.bis);
    std::sort(verschieden.begin(), verschieden.end());
    const auto n = static_cast<std::size_t>(std::unique(verschieden.begin(), verschieden.end()) -
                                            verschieden.begin());
    // Spans not yet in the history. einfuhr_ersetzt counts a subset of the same distinct spans, so
    // the unsigned subtraction cannot wrap.
    const std::size_t dazu = n - einfuhr_ersetzt(verlauf, neue);
    // With 10 stored entries, 2 rohzeilen and 5 distinct spans of which 3 are stored, 10 + 2 + 2 =
    // 14 is compared. Exactly kMaxPerioden is still allowed.
    return verlauf.size() + rohzeilen + dazu > kMaxPerioden;
}
