// The window "Compare tariffs": the household's saved use priced under each offer, and the
// offers' form. A view only: the numbers come from vergleichen, the edits go to the session.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

#include "session/vergleich.h"
#include "settings/daten.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class GasVergleichsFenster : public QDialog {
    Q_OBJECT

  public:
    // The document, read each time the window computes.
    using Quelle = std::function<const Daten*()>;
    // Sends an offer to the session: replace index i, or add at i == the count. False when
    // refused.
    using Setzen = std::function<bool(std::size_t i, const Angebot& a)>;
    using Entfernen = std::function<void(std::size_t i)>;
    // Today as a day number, for the billing year that runs.
    using Heute = std::function<int()>;

    GasVergleichsFenster(Quelle quelle, Setzen setzen, Entfernen entfernen, Heute heute,
                         QWidget* eltern = nullptr);

    // Computes anew and writes every text in the active language and currency.
    void aktualisieren();

    // The views, for the tests.
    QComboBox* _cbSpanne = nullptr; // the last 12 months, then the billing years newest first
    QLabel* _lSpanne = nullptr;
    QTableWidget* _tabelle = nullptr;
    QLineEdit* _eName = nullptr;
    QLineEdit* _eArbeitspreis = nullptr;
    QLineEdit* _eGrundpreis = nullptr;
    QComboBox* _cbGrundJe = nullptr;
    QComboBox* _cbArt = nullptr;
    QLineEdit* _eUst = nullptr;
    QLineEdit* _eBonus = nullptr;
    QLineEdit* _eGarantie = nullptr;
    QPushButton* _bNeu = nullptr;
    QPushButton* _bUebernehmen = nullptr;
    QPushButton* _bEntfernen = nullptr;
    QLabel* _lMeldung = nullptr;

  private:
    void spannenFuellen();
    void rechnen();
    bool formLesen(Angebot& a) const;
    void formFuellen(const Angebot& a);
    void zeileGewaehlt();
    std::size_t gewaehlt() const; // the offer of the selected row, or the count for none

    std::vector<QLabel*> beschriftungen_;
    QLabel* lSpannenwahl_ = nullptr;
    // The span is a view's choice, not kept in the file: a billing year by its first day,
    // none for the last 12 months. A year the history no longer has falls back to those.
    std::optional<int> jahr_von_;
    std::vector<Spanne> jahre_; // the billing years behind the choice's entries after the first
    QPushButton* bSchliessen_ = nullptr;
    Quelle quelle_;
    Setzen setzen_;
    Entfernen entfernen_;
    Heute heute_;
    std::vector<std::size_t> zeilen_; // the offer of each table row after the current tariff
};
