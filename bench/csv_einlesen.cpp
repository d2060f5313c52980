// Importing 10,000 meter readings from CSV: guessing the format, reading every line and the
// import command with its undo step, against the goal of one second; beside it the bare
// conversion of the same numbers and dates as the reference, and the longest stretch between
// two progress reports, which is how long the window would not answer. The history keeps at
// most 5,000 periods, so the full import takes 10,000 readings as 5,000 rows of the plain
// export (two readings each); 10,000 daily readings in a row are read and priced as well,
// which the import then refuses as too many periods.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/kalender.h"
#include "i18n/i18n.h"
#include "session/ablesungen_csv.h"
#include "session/sitzung.h"
#include "settings/grenzen.h"

namespace {

constexpr int kAblesungen = 10000;
constexpr int kRunden = 9;
constexpr double kZielMs = 1000;
constexpr double kAntwortMs = 50; // the longest the window may go without events

double jetzt_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    I18n::instance().set_language("de");
    // Daily readings in a spreadsheet's German export, with a column of notes.
    std::string datei = "\xEF\xBB\xBF"
                        "Datum;Zählerstand;Notiz\r\n";
    const int start = gas::tag_aus(1995, 1, 1);
    for (int i = 0; i < kAblesungen; ++i) {
        int j = 0, m = 0, t = 0;
        gas::datum_aus(start + i, j, m, t);
        datei += (t < 10 ? "0" : "") + std::to_string(t) + "." + (m < 10 ? "0" : "") +
                 std::to_string(m) + "." + std::to_string(j) + ";" + std::to_string(10000 + i * 3) +
                 "," + std::to_string(i % 1000) + ";\"abgelesen, \"\"Keller\"\"\"\r\n";
    }

    // The same 10,000 readings as 5,000 periods of the plain export.
    std::string zeilen = "From,To,Days,Reading from (m³),Reading to (m³)\r\n";
    for (int i = 0; i + 1 < kAblesungen; i += 2)
        zeilen += gas::datum_iso(start + i) + "," + gas::datum_iso(start + i + 1) + ",1," +
                  std::to_string(10000 + i * 3) + "," + std::to_string(10003 + i * 3) + "\r\n";

    std::vector<double> gesamt, referenz, stille, reihe;
    std::size_t reihe_perioden = 0;
    std::size_t perioden = 0;
    for (int runde = 0; runde < kRunden; ++runde) {
        Sitzung s([] { return 0.0; });
        s.oeffnen("/nonexistent/ventrolo-bench/einstellungen.ini", "de_DE");
        I18n::instance().set_language("de");
        double letzte = jetzt_ms(), laengste = 0;
        const double anfang = letzte;
        const Leseart art = erkennen(datei);
        const Einlesung e = einlesen(datei, art, {}, [&](std::size_t, std::size_t) {
            const double t = jetzt_ms();
            laengste = std::max(laengste, t - letzte);
            letzte = t;
            return true;
        });
        const Bericht b = s.importieren(e, tarifwahlen(s.daten())[0]);
        const double ende = jetzt_ms();
        laengste = std::max(laengste, ende - letzte);
        if (b.angenommen || e.perioden() != kAblesungen - 1) {
            std::fprintf(stderr, "the daily readings were not read, or not refused\n");
            return 1;
        }
        reihe.push_back(ende - anfang);
        reihe_perioden = e.perioden();

        Sitzung leer([] { return 0.0; });
        leer.oeffnen("/nonexistent/ventrolo-bench/einstellungen.ini", "de_DE");
        const double a2 = jetzt_ms();
        letzte = a2;
        const Einlesung e2 = einlesen(zeilen, erkennen(zeilen), {}, [&](std::size_t, std::size_t) {
            const double t = jetzt_ms();
            laengste = std::max(laengste, t - letzte);
            letzte = t;
            return true;
        });
        const Bericht b2 = leer.importieren(e2, tarifwahlen(leer.daten())[0]);
        const double e2ende = jetzt_ms();
        laengste = std::max(laengste, e2ende - letzte);
        if (!b2.angenommen) {
            std::fprintf(stderr, "the import was refused\n");
            return 1;
        }
        perioden = leer.daten()._verlauf.size();
        gesamt.push_back(e2ende - a2);
        stille.push_back(laengste);

        // The reference: the same dates and numbers converted without any CSV around them.
        const double r0 = jetzt_ms();
        double summe = 0;
        for (std::size_t pos = datei.find('\n'); pos + 1 < datei.size();
             pos = datei.find('\n', pos + 1)) {
            int tag = 0;
            gas::datum_lesen(datei.substr(pos + 1, 10), tag);
            double w = 0;
            std::from_chars(datei.data() + pos + 12, datei.data() + pos + 17, w);
            summe += w + tag;
        }
        referenz.push_back(jetzt_ms() - r0);
        if (summe < 0) std::printf("%f\n", summe); // keeps the loop from being dropped
    }
    const double t = median(gesamt), r = median(referenz), l = median(stille), d = median(reihe);
    std::printf("import of %d readings, median of %d runs:\n"
                "  as %zu export rows (%zu bytes), guess + read + import command into %zu "
                "periods  %7.1f ms  (goal %.0f ms: %.3f of it)\n"
                "  as daily readings (%zu bytes), guess + read + price %zu periods (refused "
                "over %zu)  %7.1f ms  (goal %.0f ms: %.3f of it)\n"
                "  reference: bare conversion of the daily file  %7.1f ms  (import %.1f times "
                "that)\n"
                "  longest stretch without events  %7.1f ms  (goal %.0f ms: %.3f of it)\n",
                kAblesungen, kRunden, perioden, zeilen.size(), perioden, t, kZielMs, t / kZielMs,
                datei.size(), reihe_perioden, kMaxPerioden, d, kZielMs, d / kZielMs, r,
                r > 0 ? t / r : 0.0, l, kAntwortMs, l / kAntwortMs);
    return t <= kZielMs && d <= kZielMs && l <= kAntwortMs && perioden == kMaxPerioden ? 0 : 1;
}
