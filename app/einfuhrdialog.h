// The preview of a CSV import: the file's first lines, the guessed format with a way to
// correct each guess, the tariff to price with, what would be added and the lines that cannot
// be read. Nothing changes in the document until the user confirms.
#pragma once

#include <QDialog>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "session/ablesungen_csv.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// Reads the file as einlesen does, with a progress dialog when it takes longer than a
// moment; cancelling gives Dateifehler::abgebrochen.
Einlesung einlesen_mit_fortschritt(QWidget* eltern, std::string_view datei, const Leseart& art,
                                   const std::set<std::size_t>& neue_zaehler = {});

class GasEinfuhrDialog : public QDialog {
    Q_OBJECT

  public:
    GasEinfuhrDialog(std::string datei, Leseart erkannt, Einlesung erste,
                     std::vector<Tarifwahl> wahlen, Verlauf verlauf, std::size_t rohzeilen,
                     QWidget* eltern = nullptr);

    // What the confirmed import takes.
    const Einlesung& einlesung() const { return e_; }
    const Tarifwahl& tarifwahl() const;

    // The views, for the tests.
    QPlainTextEdit* _vorschau = nullptr;
    QComboBox* _cbTrenner = nullptr;
    QComboBox* _cbDezimal = nullptr;
    QComboBox* _cbDatum = nullptr;
    QComboBox* _cbTarif = nullptr;
    QLabel* _lAblesungen = nullptr;
    QLabel* _lPerioden = nullptr;
    QLabel* _lErsetzt = nullptr;
    QLabel* _lFehler = nullptr;
    QTreeWidget* _fehler = nullptr;
    QPushButton* _bImport = nullptr;

    // Bad lines listed at most; the count above the list says how many there are.
    static constexpr int kMaxGelistet = 1000;

  private:
    void gewaehlt(); // a guess was corrected: read the file again
    void neuLesen();
    void anzeigen();
    void zaehlerGeaendert();

    std::string datei_;
    Leseart erkannt_;
    Leseart art_;
    std::set<std::size_t> neue_;
    std::map<std::size_t, std::string> texte_; // the bad lines' texts seen so far
    Einlesung e_;
    std::vector<Tarifwahl> wahlen_;
    Verlauf verlauf_;
    std::size_t rohzeilen_ = 0; // unreadable history lines, which count towards the limit
    bool baut_ = false;
};
