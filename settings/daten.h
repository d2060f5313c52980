// The user's document: everything the settings file holds, shared by loading, saving
// and the application model.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/monatsbilanz.h"
#include "core/tarif.h"
#include "settings/dateistand.h"

// A closed numeric range, used by loading and by the input fields.
struct Bereich {
    double min = 0;
    double max = 0;
};

// A first day of the billing year: one that every year has (1 to 28 February).
constexpr bool jahresbeginn_gueltig(int tag, int monat) noexcept {
    constexpr int n[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return monat >= 1 && monat <= 12 && tag >= 1 && tag <= n[monat - 1];
}

// One saved period with the tariff in force when it was saved.
struct Eintrag {
    int von = 0;
    int bis = 0;
    double stand_von = 0;
    double stand_bis = 0;
    double kwh = 0;
    double netto = 0;
    double brutto = 0;
    bool mit_tarif = true;
    gas::Tarif tarif;
    std::string anbieter;
    std::string tarifname;
    double abschlag = 0;

    bool operator==(const Eintrag&) const = default;
};

// History order: later end first, then later start first.
inline bool frueher_im_verlauf(const Eintrag& a, const Eintrag& b) {
    if (a.bis != b.bis) return a.bis > b.bis;
    return a.von > b.von;
}

// A history line of the file that could not be read, kept verbatim (still escaped).
struct Rohzeile {
    std::string zeile;
    std::string anbieter_roh;
    std::string tarif_roh;
    bool hat_anbieter = false;
    bool hat_tarif = false;

    bool operator==(const Rohzeile&) const = default;
};

// A meter reading as typed, with the number it read as in the format active when typed.
// Keeping both means a later language switch or undo never reads the text in another
// format: "5054,5" typed in German stays 54.5 m³ above 5000, whatever is active later.
struct Zaehlerstand {
    std::string text;
    double wert = 0;
    bool zahl = false; // text read as a number

    // text read in the regional format active now.
    static Zaehlerstand getippt(const std::string& text);
    // wert written in the regional format active now, with every digit, no grouping and no
    // exponent, so that reading the text gives exactly wert.
    static Zaehlerstand aus_wert(double wert);

    bool operator==(const Zaehlerstand&) const = default;
};

struct Punkt {
    double x = 0;
    double y = 0;

    bool operator==(const Punkt&) const = default;
};

// The saved periods. Copies of a document (a view's, a test's) share one list and the first
// change after a copy detaches it (copy on write); the behaviour is that of a plain value.
class Verlauf {
  public:
    using Liste = std::vector<Eintrag>;

    Verlauf() = default;
    Verlauf(Liste liste) : d_(std::make_shared<Liste>(std::move(liste))) {}

    const Liste& liste() const { return d_ ? *d_ : leer(); }
    Liste& aendern() {
        if (!d_)
            d_ = std::make_shared<Liste>();
        else if (d_.use_count() > 1)
            d_ = std::make_shared<Liste>(*d_);
        return *d_;
    }

    std::size_t size() const { return liste().size(); }
    bool empty() const { return liste().empty(); }
    const Eintrag& operator[](std::size_t i) const { return liste()[i]; }
    Liste::const_iterator begin() const { return liste().begin(); }
    Liste::const_iterator end() const { return liste().end(); }

    // True when both share one list: no comparison of the entries needed.
    bool teilt_mit(const Verlauf& o) const { return d_ == o.d_; }
    bool operator==(const Verlauf& o) const { return teilt_mit(o) || liste() == o.liste(); }

  private:
    static const Liste& leer() {
        static const Liste l;
        return l;
    }
    std::shared_ptr<Liste> d_;
};

// Another supplier's tariff to price the household's own use with. Prices are read as the
// tariff's: net or gross by preise_brutto, the standing charge per month by grundpreis_monat.
struct Angebot {
    std::string name;
    double arbeitspreis_ct = 0;
    double grundpreis = 0;
    double ust_prozent = 19;
    bool preise_brutto = true;
    bool grundpreis_monat = false;
    double bonus = 0;     // gross, paid once in the first year
    int garantie_bis = 0; // day number of the price guarantee's end, 0 none; a note only

    bool operator==(const Angebot&) const = default;
};

// At most this many offers, readable or not, are kept.
inline constexpr std::size_t kMaxAngebote = 20;

// An offer line of the file that could not be read, kept verbatim (still escaped).
struct Rohangebot {
    std::string zeile;
    std::string name_roh;
    bool hat_name = false;

    bool operator==(const Rohangebot&) const = default;
};

// The part of the application's model that the settings file holds.
struct Daten {
    std::string _pfad;
    gas::Tarif _tarif;
    double _abschlag = 0;
    std::string _anbieter;
    std::string _tarifname;
    int _alt_tag = 0;
    int _neu_tag = 0;
    Zaehlerstand _alt_stand;
    Zaehlerstand _neu_stand;
    Verlauf _verlauf;
    std::vector<Rohzeile> _verlauf_roh;
    std::vector<Angebot> _angebote;
    std::vector<Rohangebot> _angebote_roh;
    std::string _sprache;
    std::string _waehrung = "EUR";
    gas::Aufteilung _aufteilung = gas::Aufteilung::tage; // how the months window splits periods
    // The billing year: its first day (a date every year has, so never 29 February) and the
    // payments the supplier charges in it.
    int _jahr_tag = 1;
    int _jahr_monat = 1;
    int _zahlungen = 12; // 11 or 12
    std::string _meldung_start;
    Punkt _oben_links;
    bool _geo_da = false;
    // Not the user's data: the file on disk as loading and the saves found it.
    Dateistand _datei;
};
