// The saved periods as an item model: the years, newest first, each with its periods in
// history order. Every text is made when a view asks for it.
#pragma once

#include <QAbstractItemModel>
#include <QFont>

#include <cstddef>
#include <string>
#include <vector>

#include "session/rechnung.h"
#include "session/sitzung.h"

class GasVerlaufModell : public QAbstractItemModel {
    Q_OBJECT

  public:
    enum Rolle {
        // A period. Qt::DisplayRole is its dates with the day count, Qt::ToolTipRole the
        // tariff in detail, Qt::AccessibleTextRole everything a reader hears.
        BetragRolle = Qt::UserRole + 1, // the gross amount
        DetailRolle,                    // consumption in m³ and kWh
        TarifRolle,                     // the tariff line
        DaumenRolle,                    // int: 1 the payment covers it, -1 it does not, 0 unchecked
        DaumenTippRolle,                // the thumb's tooltip
        PruefbarRolle, // bool: a payment, once set, checks it (it spans a day or more)
        // A year. Qt::DisplayRole is the year in digits.
        KurzRolle, // the count of its periods and their total
        JahrRolle, // int: the year
    };

    explicit GasVerlaufModell(QObject* eltern = nullptr);

    // The lines of a period as its row shows them, in the active language and currency.
    struct Texte {
        QString zeitraum, betrag, detail, tarif;
    };
    static Texte texte(const Eintrag& e);
    // A year's summary: the count of its periods and their gross total.
    static QString kurz(long anzahl, double summe);

    // The periods and the payment they are checked against, read anew. The model reads
    // verlauf where it stands, without a copy of its own (a share would make the session copy
    // the whole list at its next change): verlauf must outlive the model or the next setzen,
    // and change only as the model is told through folgen.
    void setzen(const Verlauf& verlauf, double abschlag);
    // Follows one command's report; verlauf and abschlag are the document after it. A
    // report that does not fit the periods held reads them anew.
    void folgen(const Verlaufsaenderung& aenderung, const Verlauf& verlauf, double abschlag);

    // Whether a payment is set, so that the periods show whether it covers them.
    bool mitPruefung() const { return abschlag_ > 0; }
    // How many periods there are.
    std::size_t anzahl() const { return gemessen_.size(); }
    // The history index of a period's item; -1 for a year's item or an invalid one.
    int eintrag(const QModelIndex& index) const;
    // The item of the period at history index i; invalid when there is none.
    QModelIndex periode(std::size_t i) const;
    // The year of an item, a year's or a period's; 0 for an invalid one.
    int jahr(const QModelIndex& index) const;
    // The item of a year; invalid when no period ends in it.
    QModelIndex jahrIndex(int jahr) const;
    bool istJahr(const QModelIndex& index) const {
        return index.isValid() && index.internalId() == 0;
    }

    // The widths a list measured for an item, without and with its thumb; -1 until measured.
    struct Breite {
        int ohne = -1;
        int mit = -1;
    };
    // The widths are kept with the items for the font a list draws in; another font, a
    // language or a currency forgets them. They move with their periods, and a reset keeps
    // those of periods whose texts stay the same: neither the new list of a content build
    // nor an undo measures thousands of unchanged periods again.
    void breitenFuer(const QFont& schrift);
    Breite& periodenBreite(std::size_t i) { return gemessen_[i].breite; }
    int& jahrBreite(std::size_t zeile) { return jahre_[zeile].breite; }
    // The widest of a year's periods, kept until one of them changes: a change measures
    // its own year again, not every open period.
    Breite& zeilenBreite(std::size_t zeile) { return jahre_[zeile].zeilen; }

    QModelIndex index(int zeile, int spalte, const QModelIndex& eltern = {}) const override;
    QModelIndex parent(const QModelIndex& kind) const override;
    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    bool hasChildren(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // One year: its periods are [anfang, anfang + anzahl) of the history, never none.
    struct Jahr {
        int jahr = 0;
        std::size_t anfang = 0;
        std::size_t anzahl = 0;
        int breite = -1; // of its strip, as measured by a list
        Breite zeilen;   // the widest of its periods
    };

    // What a period's texts, and so its width, are made of, with the width measured.
    struct Gemessen {
        int von = 0;
        int bis = 0;
        double brutto = 0;
        double stand_von = 0;
        double stand_bis = 0;
        double kwh = 0;
        bool mit_tarif = true;
        gas::Tarif tarif;
        Breite breite;

        Gemessen() = default;
        explicit Gemessen(const Eintrag& e);
        bool gleich(const Eintrag& e) const;
    };

    // The row of year j, or where it would go (years run newest first).
    std::size_t jahrZeile(int j) const;
    // The row of the year holding history index i.
    std::size_t zeileVon(std::size_t i) const;
    void verschieben(std::size_t ab_zeile, std::ptrdiff_t um);
    void kopfGeaendert(std::size_t zeile);
    bool einfuegen(std::size_t i, const Verlauf& verlauf);
    bool entfernen(std::size_t i, const Verlauf& verlauf);
    bool ersetzen(std::size_t i, std::size_t anzahl, const Verlauf& verlauf);
    void abschlagSetzen(double abschlag);

    // The document's entry of the model's period i; none while a reset is under way, and
    // none for the period being removed between the signals of its removal.
    const Eintrag* imDokument(std::size_t i) const;
    QVariant periodeDaten(const Eintrag& e, int rolle) const;
    QVariant jahrDaten(const Jahr& j, int rolle) const;

    const Verlauf* verlauf_ = nullptr; // the document's, read where it stands
    // Between the begin and end signals of an insertion or a removal the rows count the
    // periods before it while the document already holds them after it: from period
    // fenster_ab_ on, the document's index is fenster_um_ further on.
    std::size_t fenster_ab_ = kOhneFenster;
    int fenster_um_ = 0;
    bool setzt_ = false; // between the signals of a reset
    static constexpr std::size_t kOhneFenster = static_cast<std::size_t>(-1);
    double abschlag_ = 0;
    std::vector<Jahr> jahre_;
    std::vector<Gemessen> gemessen_; // one per period, in history order
    QFont breiten_schrift_;
    std::string breiten_texte_; // language and currency the widths were measured in
};
