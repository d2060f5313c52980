// The user's document: everything the settings file holds, shared by loading, saving
// and the application model.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/tarif.h"

// A closed numeric range, used by loading and by the input fields.
struct Bereich {
    double min = 0;
    double max = 0;
};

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
    // wert written in the regional format active now.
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
    std::string _sprache;
    std::string _waehrung = "EUR";
    std::string _meldung_start;
    Punkt _oben_links;
    bool _geo_da = false;
};
