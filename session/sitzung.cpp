// The commands of the user's actions, the undo history with its merge rule, and the tariff
// card's field table.
#include "session/sitzung.h"

#include "core/kalender.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

#include "core/kalender.h"
#include "core/waehrung.h"
#include "i18n/anzeige.h"
#include "i18n/i18n.h"
#include "session/ablesungen_csv.h"
#include "session/rechnung.h"
#include "settings/datei.h"
#include "settings/grenzen.h"
#include "settings/speichern.h"
#include "settings/werte.h"

namespace {

// An empty text counts as blank too, since the search then finds nothing.
bool nur_leerraum(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A reading whose text no longer reads as its number in the active format (it was typed
// in another language) shows the number in the active format instead.
void lesbar_machen(Zaehlerstand& stand) {
    double gelesen = 0;
    // The comparison is exact: the text must read back as the very number stored. A text that is
    // no number is left as typed.
    if (stand.zahl && !(zahl_lesen(stand.text, gelesen) && gelesen == stand.wert))
        stand = Zaehlerstand::aus_wert(stand.wert);
}

// Replaces weg, which stands from index ab on, with dazu.
void ersetzen(Verlauf::Liste& liste, std::size_t ab, const std::vector<Eintrag>& weg,
              const std::vector<Eintrag>& dazu) {
    // Overwrites the part both lists share, then erases or inserts the difference. With three
    // entries in weg and one in dazu, one is overwritten and two are erased. Only the size of weg
    // is used, so the caller must make sure those entries really stand at ab.
    const auto anfang = liste.begin() + static_cast<std::ptrdiff_t>(ab);
    const std::size_t gleich = std::min(weg.size(), dazu.size());
    std::copy_n(dazu.begin(), gleich, anfang);
    const auto rest = anfang + static_cast<std::ptrdiff_t>(gleich);
    if (weg.size() > gleich)
        liste.erase(rest, rest + static_cast<std::ptrdiff_t>(weg.size() - gleich));
    else
        liste.insert(rest, dazu.begin() + static_cast<std::ptrdiff_t>(gleich), dazu.end());
}

// The report for refused input. It undoes nothing, so a command must return it before it touches
// the document.
Bericht abgelehnt(std::string grund) {
    Bericht b;
    b.angenommen = false;
    b.grund = std::move(grund);
    return b;
}

// The report after undo, redo or a change of language or currency, where the whole display may
// differ: it asks for all parts, the whole history and a save.
Bericht neu_aufbauen() {
    Bericht b;
    b.teile = Bericht::kAlles;
    b.verlauf.art = Verlaufsaenderung::Art::alles;
    b.speichern = true;
    b.status = std::string();
    return b;
}

} // namespace

// A steady clock does not jump when the system time is set, so the merge window in geaendert stays
// right. The value has no meaning as a time of day; use differences only.
double monotone_sekunden() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// vorher_ has to match the document from the start, because the first recorded change stores it as
// the state to return to.
Sitzung::Sitzung(Uhr uhr) : uhr_(std::move(uhr)) {
    startwerte(d_);
    vorher_ = erfassen();
}

namespace {

// The presets, the file and the history in order: what opening a file reads.
bool lesen(Daten& d, const std::string& pfad, const std::string& plattform_locale, int heute,
           bool nur_lesen) {
    // Starts from an empty document with the presets, so nothing of a previously opened one
    // remains.
    d = Daten();
    startwerte(d);
    d._pfad = pfad;
    LadeUmgebung u;
    // The day is fixed by the caller rather than asked again, so loading works with the same day
    // that oeffnen compares.
    u.heute = [heute] { return heute; };
    u.plattform_locale = plattform_locale;
    // This reaches beyond d: the language and currency handed over here become the active ones for
    // the whole program, in a read ahead as well.
    u.auswahl = [](const std::string& sprache, const std::string& waehrung) {
        I18n::instance().set_language(sprache);
        g_waehrung = waehrung;
    };
    u.nur_lesen = nur_lesen;
    if (!laden(d, u)) return false;
    const Verlauf::Liste& liste = d._verlauf.liste();
    // Sorted only when needed. The year search in summe relies on this order, and the commands
    // that change the history keep it.
    if (!std::is_sorted(liste.begin(), liste.end(), frueher_im_verlauf)) {
        auto& l = d._verlauf.aendern();
        std::sort(l.begin(), l.end(), frueher_im_verlauf);
    }
    return true;
}

} // namespace

// Reads into a document of its own with nur_lesen set. Locale and day are kept next to the result
// so that oeffnen can tell whether it still fits.
Sitzung::Vorgelesen Sitzung::vorlesen(const std::string& pfad, const std::string& plattform_locale,
                                      int heute) {
    Vorgelesen v;
    v.plattform_locale = plattform_locale;
    v.heute = heute;
    v.vollstaendig = lesen(v.d, pfad, plattform_locale, heute, true);
    return v;
}

void Sitzung::oeffnen(const std::string& pfad, const std::string& plattform_locale,
                      Vorgelesen* vorab) {
    const int tag = heute();
    // The read-ahead document is taken over only if it is complete and path, locale and day all
    // agree. One read before midnight and opened after it is read again.
    if (vorab != nullptr && vorab->vollstaendig && vorab->d._pfad == pfad &&
        vorab->plattform_locale == plattform_locale && vorab->heute == tag) {
        d_ = std::move(vorab->d);
        // The read ahead ran with nur_lesen set, so this step on pfad comes here, once its result
        // is taken.
        reste_entfernen(pfad);
    } else {
        lesen(d_, pfad, plattform_locale, tag, false);
    }
    // The stored steps hold states and list positions of the previous document and would damage
    // the new one. The snapshot is taken after loading, so the first undo leads back to the state
    // just opened.
    undo_.clear();
    redo_.clear();
    offen_.clear();
    vorher_ = erfassen();
    letzte_quelle_.clear();
}

Speicherbericht Sitzung::speichern() {
    // The leading colons pick the free function; without them the name would mean this method.
    return ::speichern(d_);
}

// Goes past geaendert, so moving the window makes no undo step.
void Sitzung::position_merken(Punkt oben_links) {
    d_._oben_links = oben_links;
    d_._geo_da = true;
}

// The part of the document that a step stores whole, filled by position in the order of Stand's
// fields. The history is absent: steps keep just its changed runs, so a keystroke copies no long
// list. Language, currency and the monthly split are absent too, so undo leaves them alone.
Stand Sitzung::erfassen() const {
    return Stand{d_._tarif,     d_._abschlag,  d_._anbieter,   d_._tarifname,
                 d_._alt_stand, d_._neu_stand, d_._alt_tag,    d_._neu_tag,
                 d_._angebote,  d_._jahr_tag,  d_._jahr_monat, d_._zahlungen};
}

// The counterpart of erfassen: a field added to one must be added to the other, or undo loses it.
// The history has to be put right separately, as appUndo and appRedo do.
void Sitzung::anwenden(const Stand& s) {
    d_._tarif = s.tarif;
    d_._abschlag = s.abschlag;
    d_._anbieter = s.anbieter;
    d_._tarifname = s.tarifname;
    d_._alt_stand = s.alt_stand;
    d_._neu_stand = s.neu_stand;
    d_._alt_tag = s.alt_tag;
    d_._neu_tag = s.neu_tag;
    d_._angebote = s.angebote;
    d_._jahr_tag = s.jahr_tag;
    d_._jahr_monat = s.jahr_monat;
    d_._zahlungen = s.zahlungen;
    // The snapshot may date from before a change of language, so its texts are checked against the
    // active format. vorher_ is taken afterwards, to match what the document now holds.
    lesbar_machen(d_._alt_stand);
    lesbar_machen(d_._neu_stand);
    vorher_ = erfassen();
    letzte_quelle_.clear();
}

// Records a change already made: d_ holds the new state, vorher_ the old one, offen_ the history
// runs exchanged since the last call. Calling it before the change would store a step without
// effect.
void Sitzung::geaendert(const std::string& quelle, bool zusammenfassen) {
    const double jetzt = uhr_();
    // Typing 1, 12, 123 into one field with short pauses makes one step: the first call stores the
    // state before, the next two join it. The time is renewed at each call, so it is the pause
    // between two keystrokes that counts, not the length of the run.
    const bool zusammen =
        zusammenfassen && quelle == letzte_quelle_ && jetzt - letzte_zeit_ < kZusammenfassen;
    if (!zusammen) {
        undo_.push_back({vorher_, std::move(offen_)});
        // Past the limit the oldest step is dropped. A new change also ends the redo chain, whose
        // steps apply to a state that has now been left. Merging need not clear it: undo and redo
        // empty letzte_quelle_, so the first change after them lands here.
        if (undo_.size() > kMaxSchritte) undo_.pop_front();
        redo_.clear();
    } else if (!undo_.empty()) {
        // The step returns to the state before the whole run, history changes included.
        auto& verlauf = undo_.back().verlauf;
        verlauf.insert(verlauf.end(), std::make_move_iterator(offen_.begin()),
                       std::make_move_iterator(offen_.end()));
    }
    // Needed after merging above all, where the moved entries still stand in the list as empty
    // shells and would otherwise enter the next step.
    offen_.clear();
    vorher_ = erfassen();
    // A change that does not merge leaves no source behind, so the next one starts its own step
    // even if it has the same name.
    letzte_quelle_ = zusammenfassen ? quelle : std::string();
    letzte_zeit_ = jetzt;
}

// Replaces anzahl entries from ab on and notes both sides in offen_. The caller must follow with
// aufgezeichnet so that the exchange joins an undo step. References and iterators into the history
// may be invalid afterwards; ab plus anzahl must lie within the list.
void Sitzung::verlauf_tauschen(std::size_t ab, std::size_t anzahl, std::vector<Eintrag> neu) {
    auto& liste = d_._verlauf.aendern();
    const auto anfang = liste.begin() + static_cast<std::ptrdiff_t>(ab);
    Austausch a{ab, {anfang, anfang + static_cast<std::ptrdiff_t>(anzahl)}, std::move(neu)};
    ersetzen(liste, ab, a.alt, a.neu);
    offen_.push_back(std::move(a));
}

void Sitzung::verlauf_ergaenzen(Verlauf::Liste neu) {
    const Verlauf::Liste& alt = d_._verlauf.liste();
    // Both lists in history order, the new one holding every old entry's place: a walk over
    // both finds the runs of replaced and added entries, each at its place in the new list,
    // which is where it applies once the runs before it are applied.
    std::vector<Austausch> laeufe;
    // i walks the old list, j the new one. Old C, A and new C, B, A: C matches, B opens a run at
    // 1, A matches and closes it. The result is one run that inserts B at index 1.
    std::size_t i = 0, j = 0;
    bool im_lauf = false;
    const auto gleiche_tage = [](const Eintrag& a, const Eintrag& b) {
        return a.von == b.von && a.bis == b.bis;
    };
    for (; j < neu.size(); ++j) {
        const bool da = i < alt.size() && gleiche_tage(alt[i], neu[j]);
        if (da && alt[i] == neu[j]) {
            im_lauf = false;
            ++i;
            continue;
        }
        if (!im_lauf) laeufe.push_back({j, {}, {}});
        im_lauf = true;
        // Same dates but other values: the old entry goes into the run as well, so undo can bring
        // it back.
        if (da) laeufe.back().alt.push_back(alt[i++]);
        laeufe.back().neu.push_back(neu[j]);
    }
    // Old entries left over mean that the walk found no partner for them. The lists are copied
    // here, before the move below empties neu and overwrites the list alt refers to.
    if (i != alt.size()) laeufe = {{0, alt, neu}}; // not such a change: the whole list
    for (Austausch& a : laeufe) offen_.push_back(std::move(a));
    d_._verlauf.aendern() = std::move(neu);
}

// The common end of the undoable commands. The document must already hold the new values, since
// geaendert takes its next snapshot from it.
Bericht Sitzung::aufgezeichnet(const std::string& quelle, bool zusammenfassen, unsigned teile) {
    geaendert(quelle, zusammenfassen);
    Bericht b;
    b.teile = teile;
    b.speichern = true;
    return b;
}

Bericht Sitzung::standGetippt(Seite seite, const std::string& text) {
    // A pasted tab or line break would be dropped by the next load: the document drops it now.
    (seite == Seite::alt ? d_._alt_stand : d_._neu_stand) =
        Zaehlerstand::getippt(ohne_steuerzeichen(text));
    // Each side has its own source name, so typing in one field and then in the other gives two
    // steps.
    return aufgezeichnet(seite == Seite::alt ? "stand.alt" : "stand.neu", true, Bericht::kKosten);
}

Bericht Sitzung::namenGetippt(const std::string& anbieter, const std::string& tarifname) {
    d_._anbieter = name_aus_eingabe(anbieter);
    d_._tarifname = name_aus_eingabe(tarifname);
    // Both names share one source: changing them in quick succession is undone together.
    return aufgezeichnet("namen", true, Bericht::kKosten);
}

// A blank text means no payment and is stored as 0. Text that is no number is refused without a
// reason, a number out of range with the permitted range; in both cases the document keeps its old
// payment.
Bericht Sitzung::abschlagGetippt(const std::string& text) {
    double v = 0;
    const bool leer = nur_leerraum(text);
    if (!leer && !zahl_lesen(text, v)) return abgelehnt("");
    if (!leer && !(std::isfinite(v) && v >= kAbschlag.min && v <= kAbschlag.max))
        return abgelehnt(
            I18n::instance().trf("f.range.tip", {zahl(kAbschlag.min, 0), zahl(kAbschlag.max, 0)}));
    // The comparison also turns minus zero into plain zero.
    d_._abschlag = leer || v == 0 ? 0 : v;
    // Saved periods without a payment of their own are checked against this one, so the history's
    // display depends on it, though its entries do not change.
    Bericht b = aufgezeichnet("abschlag", true, Bericht::kVerlauf);
    b.verlauf.art = Verlaufsaenderung::Art::abschlag;
    return b;
}

Bericht Sitzung::feldGetippt(TarifFeld feld, const std::string& text) {
    double gelesen = 0;
    if (!zahl_lesen(text, gelesen)) return abgelehnt("");
    // From here on v is in the stored unit, in which the range is given too. Where the currency
    // has no subunit, a typed 0.12 becomes 12.
    const double v = gelesen * faktor(feld);
    const Bereich b = bereich(feld);
    // Written as a negated condition so that a value that is not a number fails it and is refused.
    if (!(std::isfinite(v) && b.min <= v && v <= b.max)) return abgelehnt(bereich_text(feld));
    gas::Tarif& t = d_._tarif;
    switch (feld) {
    case TarifFeld::arbeitspreis:
        t.arbeitspreis_ct = v;
        break;
    case TarifFeld::grundpreis:
        t.grundpreis_jahr = v;
        break;
    case TarifFeld::brennwert:
        t.brennwert = v;
        break;
    case TarifFeld::zustandszahl:
        t.zustandszahl = v;
        break;
    case TarifFeld::ust:
        t.ust_prozent = v;
        break;
    case TarifFeld::tage_jahr:
        // Days are whole: 365.6 is stored as 366. The range check above comes first, so the
        // conversion to int gets a bounded value.
        t.tage_jahr = static_cast<int>(std::lround(v));
        break;
    }
    // The number in the name keeps the fields apart, so keystrokes in different fields do not
    // merge.
    return aufgezeichnet("feld." + std::to_string(static_cast<int>(feld)), true, Bericht::kKosten);
}

// Starts the next period where the last one ended: the current reading and its date become the
// previous ones, today becomes the current date and the new reading is blank. It needs a valid
// reading and a set date, else the next period would have no start.
Bericht Sitzung::weiter() {
    double neu = 0;
    if (!stand_gueltig(d_._neu_stand, neu) || d_._neu_tag <= 0) return abgelehnt("");
    // Kept for the status text, because _neu_tag is overwritten below.
    const int t = d_._neu_tag;
    d_._alt_tag = t;
    d_._neu_tag = heute();
    d_._alt_stand = d_._neu_stand;
    d_._neu_stand = Zaehlerstand();
    Bericht b = aufgezeichnet("weiter", false, Bericht::kZaehler | Bericht::kKosten);
    b.status = I18n::instance().trf("status.carried", {datum(t)});
    return b;
}

Bericht Sitzung::schalter(bool brutto, bool runden, bool monat) {
    gas::Tarif& t = d_._tarif;
    // The switches come as a full set; if none differs there is no step and nothing to save.
    if (brutto == t.preise_brutto && runden == t.kwh_runden && monat == t.grundpreis_monat)
        return {};
    unsigned teile = Bericht::kKosten | Bericht::kEinheiten;
    t.preise_brutto = brutto;
    t.kwh_runden = runden;
    if (monat != t.grundpreis_monat) {
        t.grundpreis_monat = monat;
        // The amount stays what the bill says, now counted per month or per year; it may
        // leave the field's range, which only typing checks.
        t.grundpreis_jahr = monat ? t.grundpreis_jahr / 12 : t.grundpreis_jahr * 12;
        // Set only when the amount itself was converted, for example from 120 a year to 10 a
        // month, so the field needs a new text.
        teile |= Bericht::kGrundpreis;
    }
    return aufgezeichnet("schalter", false, teile);
}

// Takes the day without comparing it with the other date; rechnung reports a reversed pair through
// in_ordnung. Choosing the day already set records nothing.
Bericht Sitzung::datumSetzen(Seite seite, int tag) {
    int& ziel = seite == Seite::alt ? d_._alt_tag : d_._neu_tag;
    if (tag == ziel) return {};
    ziel = tag;
    return aufgezeichnet("datum", false, Bericht::kZaehler | Bericht::kKosten);
}

Bericht Sitzung::hinzufuegen() {
    // e below refers to this local result, not to the history, so it stays valid when the list
    // changes.
    const Rechnung r = rechnung(d_);
    if (!r.gueltig) return abgelehnt("");
    const Eintrag& e = r.eintrag;
    const Verlauf::Liste& liste = d_._verlauf.liste();
    const auto gleich = [&e](const Eintrag& x) { return x.von == e.von && x.bis == e.bis; };
    const auto erstes = std::find_if(liste.begin(), liste.end(), gleich);
    const bool ersetzt = erstes != liste.end();
    // Loading reads no more history lines than this: a period beyond would be lost at the
    // next start. A period already there is still updated.
    if (!ersetzt && verlauf_voll(d_)) {
        const auto n = static_cast<long>(kMaxPerioden);
        Bericht b = abgelehnt("");
        b.status =
            I18n::instance().trp("status.history_full", n, {zahl(static_cast<double>(n), 0)});
        return b;
    }
    const auto index = [&liste](auto i) { return static_cast<std::size_t>(i - liste.begin()); };
    using Art = Verlaufsaenderung::Art;
    Verlaufsaenderung aenderung;
    // Every entry with the same two dates is this period; all of them take the new values.
    // The history is kept in order, so those stand together and a new period goes straight
    // to its place: the step changes one run of entries. A list out of order is sorted whole.
    if (!std::is_sorted(liste.begin(), liste.end(), frueher_im_verlauf)) {
        Verlauf::Liste neu = liste;
        for (Eintrag& x : neu)
            if (gleich(x)) x = e;
        if (!ersetzt) neu.push_back(e);
        std::sort(neu.begin(), neu.end(), frueher_im_verlauf);
        verlauf_tauschen(0, liste.size(), std::move(neu));
        aenderung = {Art::alles, 0, 0};
    } else if (ersetzt) {
        const auto ende = std::find_if_not(erstes, liste.end(), gleich);
        const auto anzahl = static_cast<std::size_t>(ende - erstes);
        // Position and count are worked out before the exchange, which may invalidate erstes and
        // ende. They describe the run for the display.
        aenderung = {Art::ersetzt, index(erstes), anzahl};
        verlauf_tauschen(index(erstes), anzahl, std::vector<Eintrag>(anzahl, e));
    } else {
        // Finds the first entry that belongs after e. With periods ending in 2024 and 2022, one
        // ending in 2023 goes to index 1.
        const auto stelle = std::upper_bound(liste.begin(), liste.end(), e, frueher_im_verlauf);
        aenderung = {Art::eingefuegt, index(stelle), 1};
        verlauf_tauschen(index(stelle), 0, {e});
    }
    Bericht b = aufgezeichnet("hinzu", false, Bericht::kVerlauf);
    b.status = I18n::instance().trf(ersetzt ? "status.updated" : "status.saved",
                                    {zeitraum_kurz(e.von, e.bis)});
    b.jahr_oeffnen = jahr_von(e.bis);
    b.verlauf = aenderung;
    return b;
}

// Looks the period up by its dates, not by a position that may have shifted. If it is gone,
// nothing is recorded; otherwise the first match is removed.
Bericht Sitzung::entfernen(int von, int bis) {
    const Verlauf::Liste& liste = d_._verlauf.liste();
    const auto es = std::find_if(liste.begin(), liste.end(),
                                 [&](const Eintrag& e) { return e.von == von && e.bis == bis; });
    if (es == liste.end()) return {};
    const auto k = static_cast<std::size_t>(es - liste.begin());
    verlauf_tauschen(k, 1, {});
    Bericht b = aufgezeichnet("entfernen", false, Bericht::kVerlauf);
    b.status = I18n::instance().trf("status.removed", {zeitraum_kurz(von, bis)});
    b.verlauf = {Verlaufsaenderung::Art::entfernt, k, 1};
    return b;
}

Bericht Sitzung::importieren(const Einlesung& e, const Tarifwahl& t) {
    const std::vector<Eintrag> neue = einfuhr_perioden(e, t);
    if (neue.empty()) return abgelehnt("");
    // Loading reads no more history lines than the limit: rather than lose periods at the
    // next start, an import that would pass it adds nothing.
    if (einfuhr_zu_viele(d_, neue)) {
        const auto n = static_cast<long>(kMaxPerioden);
        Bericht b = abgelehnt("");
        b.status =
            I18n::instance().trp("status.history_full", n, {zahl(static_cast<double>(n), 0)});
        return b;
    }
    // The last period with given dates wins, as adding them one after the other would.
    std::map<std::pair<int, int>, std::size_t> zuletzt;
    // A later index overwrites an earlier one. If periods 0 and 2 share their dates and 1 differs,
    // the map holds 2 and 1, and the status counts two imported periods, not three.
    for (std::size_t i = 0; i < neue.size(); ++i) zuletzt[{neue[i].von, neue[i].bis}] = i;
    std::vector<bool> verwendet(neue.size(), false);
    // Works on a copy, because verlauf_ergaenzen needs the old list unchanged to find the
    // differences.
    Verlauf::Liste liste = d_._verlauf.liste();
    for (Eintrag& alt : liste) {
        const auto es = zuletzt.find({alt.von, alt.bis});
        if (es == zuletzt.end()) continue;
        alt = neue[es->second];
        // Marks the periods that replaced an entry, so the loop below adds just those with new
        // dates.
        verwendet[es->second] = true;
    }
    for (const auto& [datum, i] : zuletzt)
        if (!verwendet[i]) liste.push_back(neue[i]);
    // verlauf_ergaenzen compares both lists in history order, so the sort has to come first.
    std::sort(liste.begin(), liste.end(), frueher_im_verlauf);
    verlauf_ergaenzen(std::move(liste));
    // front is valid since an empty import was refused above. The latest end date decides which
    // year is opened.
    int neuestes = neue.front().bis;
    for (const Eintrag& n : neue) neuestes = std::max(neuestes, n.bis);
    Bericht b = aufgezeichnet("import", false, Bericht::kVerlauf);
    b.status = I18n::instance().trf("status.imported", {std::to_string(zuletzt.size())});
    b.jahr_oeffnen = jahr_von(neuestes);
    return b;
}

// An index equal to the list's size adds an offer, a smaller one replaces, a larger one is
// refused. The entries in _angebote_roh count towards the limit as well, so they can use up places
// that the list does not show.
Bericht Sitzung::angebotSetzen(std::size_t i, const Angebot& angebot) {
    auto& liste = d_._angebote;
    const bool neu = i == liste.size();
    if (i > liste.size() || (neu && liste.size() + d_._angebote_roh.size() >= kMaxAngebote))
        return abgelehnt("");
    // Both comparisons fail for a value that is not a number, so it is refused like one out of
    // range.
    const auto im_bereich = [](double x, double max) { return x >= 0 && x <= max; };
    if (!im_bereich(angebot.arbeitspreis_ct, 1000) || !im_bereich(angebot.grundpreis, 100000) ||
        !im_bereich(angebot.ust_prozent, 100) || !im_bereich(angebot.bonus, 100000) ||
        angebot.garantie_bis < 0 || angebot.garantie_bis > gas::kLetzterTag)
        return abgelehnt("");
    Angebot a = angebot;
    a.name = name_aus_eingabe(a.name);
    // Compared after the name has been cleaned, so an edit that cleaning takes back makes no step.
    if (!neu && liste[i] == a) return {};
    if (neu)
        liste.push_back(std::move(a));
    else
        liste[i] = std::move(a);
    return aufgezeichnet("angebot", false, Bericht::kAngebote);
}

// An index past the end changes nothing. The offers are part of the snapshot, so undo restores the
// list without an Austausch.
Bericht Sitzung::angebotEntfernen(std::size_t i) {
    if (i >= d_._angebote.size()) return {};
    d_._angebote.erase(d_._angebote.begin() + static_cast<std::ptrdiff_t>(i));
    return aufgezeichnet("angebot", false, Bericht::kAngebote);
}

// The split is saved but gets no undo step, matching its absence from Stand.
Bericht Sitzung::aufteilungGewaehlt(gas::Aufteilung aufteilung) {
    if (aufteilung == d_._aufteilung) return {};
    d_._aufteilung = aufteilung;
    Bericht b;
    b.speichern = true;
    return b;
}

// Checked for validity first, then for a difference: an invalid day is reported as refused, the
// date already set as no change.
Bericht Sitzung::jahresbeginnGesetzt(int tag, int monat) {
    if (!jahresbeginn_gueltig(tag, monat)) {
        Bericht b;
        b.angenommen = false;
        return b;
    }
    if (tag == d_._jahr_tag && monat == d_._jahr_monat) return {};
    d_._jahr_tag = tag;
    d_._jahr_monat = monat;
    return aufgezeichnet("jahresbeginn", false, Bericht::kVerlauf);
}

// Accepts 11 or 12 payments a year and refuses other numbers without a reason text.
Bericht Sitzung::zahlungenGesetzt(int zahlungen) {
    if (zahlungen != 11 && zahlungen != 12) {
        Bericht b;
        b.angenommen = false;
        return b;
    }
    if (zahlungen == d_._zahlungen) return {};
    d_._zahlungen = zahlungen;
    return aufgezeichnet("zahlungen", false, Bericht::kVerlauf);
}

Bericht Sitzung::spracheGewaehlt(const std::string& code) {
    if (code == d_._sprache) return {};
    d_._sprache = code;
    I18n::instance().set_language(code);
    // The readings keep their numbers, now written in the new format. That is no edit
    // and the switch is not undoable; the fields are new, so no keystroke merges across.
    for (Zaehlerstand* s : {&d_._alt_stand, &d_._neu_stand})
        if (s->zahl) *s = Zaehlerstand::aus_wert(s->wert);
    // Without the new snapshot, the next step would store the readings' texts in the former
    // format.
    vorher_ = erfassen();
    letzte_quelle_.clear();
    return neu_aufbauen();
}

Bericht Sitzung::waehrungGewaehlt(const std::string& code) {
    if (code == d_._waehrung || !gas::waehrung_bekannt(code)) return {};
    d_._waehrung = code; // every stored amount keeps its number
    // The session's own field methods read _waehrung, while the report texts use g_waehrung; both
    // have to change together. vorher_ stays valid, as the snapshot holds no currency.
    g_waehrung = code;
    letzte_quelle_.clear();
    return neu_aufbauen();
}

// Takes back the history runs first, then the remaining fields. The step moves to redo_ with the
// state captured before anwenden overwrites it.
Bericht Sitzung::appUndo() {
    if (undo_.empty()) return {};
    Schritt s = std::move(undo_.back());
    undo_.pop_back();
    if (!s.verlauf.empty()) {
        auto& liste = d_._verlauf.aendern();
        // Backwards, because each position counts on the list left by the runs before it. neu and
        // alt change places: what was put in goes out again.
        for (auto a = s.verlauf.rbegin(); a != s.verlauf.rend(); ++a)
            ersetzen(liste, a->ab, a->neu, a->alt);
    }
    redo_.push_back({erfassen(), std::move(s.verlauf)});
    anwenden(s.stand);
    return neu_aufbauen();
}

Bericht Sitzung::appRedo() {
    if (redo_.empty()) return {};
    Schritt s = std::move(redo_.back());
    redo_.pop_back();
    if (!s.verlauf.empty()) {
        auto& liste = d_._verlauf.aendern();
        // Forwards this time, in the order the runs were first made, so their positions fit again.
        for (const Austausch& a : s.verlauf) ersetzen(liste, a.ab, a.alt, a.neu);
    }
    undo_.push_back({erfassen(), std::move(s.verlauf)});
    anwenden(s.stand);
    return neu_aufbauen();
}

Bereich Sitzung::bereich(TarifFeld feld) {
    // Loading's own ranges, so whatever a field takes reads back.
    switch (feld) {
    case TarifFeld::arbeitspreis:
        return kArbeitspreisCt;
    case TarifFeld::grundpreis:
        return kGrundpreis;
    case TarifFeld::brennwert:
        return kBrennwert;
    case TarifFeld::zustandszahl:
        return kZustandszahl;
    case TarifFeld::ust:
        return kUstProzent;
    case TarifFeld::tage_jahr:
        return kTageJahr;
    }
    return {};
}

// The decimals a field is written with. For the energy price they depend on the currency, for the
// other fields they are fixed.
int Sitzung::stellen(TarifFeld feld) const {
    switch (feld) {
    case TarifFeld::arbeitspreis:
        return gas::preis_stellen(gas::waehrung(d_._waehrung));
    case TarifFeld::grundpreis:
        return 2;
    case TarifFeld::brennwert:
        return 3;
    case TarifFeld::zustandszahl:
        return 4;
    case TarifFeld::ust:
        return 1;
    case TarifFeld::tage_jahr:
        return 0;
    }
    return 0;
}

// How many stored units make one typed unit. The energy price is stored in hundredths; a currency
// without a subunit shows it in the main unit, hence 100.
double Sitzung::faktor(TarifFeld feld) const {
    const bool ohne_untereinheit = *gas::waehrung(d_._waehrung).untereinheit == '\0';
    return feld == TarifFeld::arbeitspreis && ohne_untereinheit ? 100 : 1;
}

// Gives the number as stored, without faktor, so it is not yet what the field shows.
double tarifwert(const gas::Tarif& t, TarifFeld feld) {
    switch (feld) {
    case TarifFeld::arbeitspreis:
        return t.arbeitspreis_ct;
    case TarifFeld::grundpreis:
        return t.grundpreis_jahr;
    case TarifFeld::brennwert:
        return t.brennwert;
    case TarifFeld::zustandszahl:
        return t.zustandszahl;
    case TarifFeld::ust:
        return t.ust_prozent;
    case TarifFeld::tage_jahr:
        return t.tage_jahr;
    }
    return 0;
}

double Sitzung::wert(TarifFeld feld) const {
    return tarifwert(d_._tarif, feld);
}

std::string Sitzung::feldtext(TarifFeld feld) const {
    // The reverse of feldGetippt, which multiplies by the same factor: a stored 12 is shown as
    // 0.12 where the factor is 100.
    return zahl_feld(wert(feld) / faktor(feld), stellen(feld));
}

std::string Sitzung::bereich_text(TarifFeld feld) const {
    const double f = faktor(feld);
    const Bereich b = bereich(feld);
    const double unten = b.min / f;
    // A lower limit between 0 and 1 would read as 0 without decimals. It gets three, or five when
    // the factor has made it smaller still: 0.01 divided by 100 is 0.0001, which three decimals
    // would hide.
    const int d = (unten > 0 && unten < 1) ? (f > 1 ? 5 : 3) : 0;
    return I18n::instance().trf("f.range.tip", {zahl(unten, d), zahl(b.max / f, 0)});
}
