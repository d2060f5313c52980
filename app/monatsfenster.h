// The window "Consumption by month": the chart of a year against the year before, its totals
// and a table with the same numbers, month by month.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

#include "core/monatsbilanz.h"
#include "session/verlauf_csv.h"
#include "session/jahr.h"

class GasAusfuhrDialog;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class GasJahrBalken;
class GasMonatsDiagramm;
class GasMonatsModell;

class GasMonatsFenster : public QDialog {
    Q_OBJECT

  public:
    // The saved periods, read each time the window computes its months.
    using Quelle = std::function<std::vector<gas::Periode>()>;

    GasMonatsFenster(Quelle quelle, gas::Aufteilung aufteilung, QWidget* eltern = nullptr);
    ~GasMonatsFenster() override;

    // Computes the months anew from the source and writes every text in the active language
    // and currency; the controller calls it whenever the history or the language changes.
    void aktualisieren();

    enum Groesse { kwh = 0, m3 = 1, brutto = 2 };

    gas::Aufteilung aufteilung() const { return aufteilung_; }
    // The user chose another split; the controller keeps it in the settings file.
    std::function<void(gas::Aufteilung)> aufteilungGewaehlt;
    // Asks where to export to, the file dialog unless a test puts its own here; an empty
    // answer cancels.
    std::function<QString(const QString& vorschlag)> dateiFragen;
    // Writes the chart as PNG or, for a name ending in .svg, as SVG; the file is replaced
    // whole or not at all. The result is reported in the window's status line.
    bool exportieren(const QString& pfad);
    // The table of the chosen year as CSV: the flavour is asked first, then the file through
    // dateiFragen, as the main window's export does. The file is replaced whole or not at all.
    void tabelleExportieren();
    bool tabelleSchreiben(const QString& pfad, CsvArt art);
    // The billing year, computed when the window is; none leaves its section hidden.
    std::function<Jahresbilanz()> jahrQuelle;
    // Only the billing year's section anew: readings and tariff change it, not the months.
    void jahrZeigen();

    // The views, for the controller's tests.
    QComboBox* _cbJahr = nullptr;
    QComboBox* _cbGroesse = nullptr;
    QComboBox* _cbAufteilung = nullptr;
    QPushButton* _bExport = nullptr;
    QPushButton* _bCsv = nullptr;
    QPointer<GasAusfuhrDialog> _ausfuhr;
    QLabel* _lSumme = nullptr;
    QLabel* _lVergleich = nullptr;
    QLabel* _lHinweis = nullptr;
    QLabel* _lLeer = nullptr;
    QLabel* _lLeerWie = nullptr;
    QLabel* _lMeldung = nullptr;
    QStackedWidget* _stapel = nullptr;
    GasMonatsDiagramm* _diagramm = nullptr;
    QTableView* _tabelle = nullptr;
    // The billing year's section: heading, its balance and forecast, the months' bars.
    QLabel* _lJahrTitel = nullptr;
    QLabel* _lJahrText = nullptr;
    GasJahrBalken* _jahrBalken = nullptr;

  private:
    void anzeigen(); // the chosen year and quantity, from the last computation
    void exportFragen();

    QLabel* lJahr_ = nullptr;
    QLabel* lGroesse_ = nullptr;
    QLabel* lAufteilung_ = nullptr;
    QPushButton* bSchliessen_ = nullptr;
    Quelle quelle_;
    gas::Aufteilung aufteilung_;
    gas::Monatsbilanz bilanz_;
    std::size_t gespeichert_ = 0; // saved periods at the last computation
    GasMonatsModell* modell_ = nullptr;
    bool baut_ = false; // the combos are being filled: their signals change nothing
};
