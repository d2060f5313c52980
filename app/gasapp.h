// The application controller: the window and every card built in it, showing the session's
// document and sending the user's actions to it as commands.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/berichtdruck.h"
#include "app/utf8.h"
#include "session/sitzung.h"

class QAction;
class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QIcon;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QRadioButton;
class QGridLayout;
class QSocketNotifier;
class QTimer;
class QUrl;
class QWidget;
class GasAusfuhrDialog;
class GasDatumFeld;
class GasEinfuhrDialog;
class GasFenster;
class GasJahrZeile;
class GasMonatsFenster;
class GasVergleichsFenster;
class GasVerlaufListe;
class GasVerlaufModell;

// One registered numeric field of the tariff card and the tariff value it edits.
struct Feld {
    QLineEdit* feld = nullptr;
    TarifFeld art = TarifFeld::arbeitspreis;
};

// A menu entry or title and where its text comes from, for rewriting it in place.
struct Menuetext {
    QPointer<QAction> aktion;
    std::function<QString()> text;
};

class GasApp : public QObject {
    Q_OBJECT

  public:
    explicit GasApp(Uhr uhr = monotone_sekunden);
    ~GasApp() override;

    // --- Launch, lifecycle and signals (gasapp_start.cpp) ---
    // The start-up sequence once the event loop runs; pfad is the settings file. vor_dem_fenster
    // runs once the file is read, before the window measures its first text. vorab is the file
    // read ahead (Sitzung::vorlesen), taken over when it still fits.
    void starten(const std::string& pfad, const std::string& plattform_locale,
                 const std::function<void()>& vor_dem_fenster = {},
                 Sitzung::Vorgelesen* vorab = nullptr);
    // Every way out ends here: remember the position, cancel a pending save, save once.
    void beenden();
    void signaleEinrichten();
    // Days since 1970 of the local date now; tests may replace it before starten.
    std::function<int()> heute;

    // The document the window shows; every change goes through the session's commands.
    const Sitzung& sitzung() const { return _sitzung; }
    const Daten& daten() const { return _sitzung.daten(); }
    // Refreshes what a command changed, schedules the save it asks for, shows its status.
    void zeigen(const Bericht& b);
    // Runs one command on the session and shows what it changed.
    void befehl(const std::function<Bericht(Sitzung&)>& tun) { zeigen(tun(_sitzung)); }

    // --- Saving schedule (gasapp_speichern.cpp) ---
    void speichernBald();
    void speichernJetzt();
    static constexpr int kSpeichernMs = 400;

    // --- Window, header and status line (gasapp_fenster.cpp) ---
    void inhaltBauen();
    void fensterPlatzieren();
    void geometrieMerken();
    void windowDidMove();
    void fokusAufStand();
    // After undo or redo: the focus goes to the field of what changed since vorher.
    void fokusAufAenderung(const Stand& vorher);
    // What the user can change and undo, as the document holds it now.
    Stand stand() const;
    void status(const std::string& text);

    // --- Input fields and validation (gasapp_eingabe.cpp) ---
    QLineEdit* eingabe(const std::string& text, int breite, bool rechts, const char* platzhalter);
    void zahlfeldIn(std::vector<QWidget*>& zeile, const std::string& name, TarifFeld art,
                    const std::string& einheit, QLabel** einheitLabel);
    void textGeaendert(QLineEdit* feld);

    // --- Meter card and carry-over (gasapp_zaehler.cpp) ---
    QWidget* zaehler();
    void zaehlerZeigen(); // the dates and readings as the document holds them
    void weiter();

    // --- Recalculation and costs card (gasapp_kosten.cpp) ---
    void aktualisieren();
    void jahrAktualisieren();
    // The same shortly after the last edit: the billing year prices the whole history, which
    // with thousands of periods costs more than a keystroke may.
    void jahrBald();
    static constexpr int kJahrMs = 150;
    void jahrFelderBauen(QGridLayout* gitter, int zeile, int spalten);
    void jahresbeginnGewaehlt();
    QWidget* ergebnisKarte();

    // --- Tariff card (gasapp_tarif.cpp) ---
    QWidget* tarifKarte();
    void schalter();
    void schalterGp();
    void einheitenSetzen();

    // --- Date entry and calendar (gasapp_kalender.cpp) ---
    void kalenderOeffnen(GasDatumFeld* feld, Seite seite);
    void kalenderSchliessen();
    void datumGeklickt(int tag);
    void datumHeute();
    void datumSetzen(int tag);
    void popoverDidClose(QWidget* pop);

    // --- Saved periods (gasapp_verlauf.cpp) ---
    QWidget* verlaufKarte();
    void verlaufAnzeigen(); // reads the history anew, as every content build does
    void verlaufFolgen(const Verlaufsaenderung& aenderung); // what one command changed
    void verlaufGezeigt(bool jahre_und_summe);
    void jahreAufklappen(); // the years open as the user chose, else by the default rule
    void auswaehlen(int k); // the period at history index k, -1 none
    void auswahlGeaendert();
    void jahreFuellen();
    void jahrGewaehlt();
    void summeAktualisieren();
    void hinzufuegen();
    void entfernen(); // asks first; the answer arrives later

    // --- Consumption by month (gasapp_monate.cpp) ---
    // Opens the window, or brings it to the front when it is open.
    void monateOeffnen();
    // Brings an open window up to date with the history, the language and the currency.
    void monateAktualisieren();
    QPointer<GasMonatsFenster> _monate;

    // --- Compare tariffs (gasapp_vergleich.cpp) ---
    void vergleichOeffnen();
    // Brings an open window up to date with the history, the offers and the language.
    void vergleichAktualisieren();
    QPointer<GasVergleichsFenster> _vergleich;

    // --- Menus, undo and redo, switching (gasapp_menue.cpp) ---
    // Builds the menu bar once; on later calls it only rewrites it, see menueTexte.
    void menueBauen();
    // Writes every menu text in the active language, the marks of the language and the
    // currency lists and the enabled states anew.
    void menueTexte();
    void menueZustand(); // enables Undo and Redo as the stacks allow
    void appUndo();
    void appRedo();
    void spracheGewaehlt(const std::string& code);
    void waehrungGewaehlt(const std::string& code);

    // --- Data in and out: CSV export and import, the year report (gasapp_daten.cpp) ---
    void csvExportieren(); // asks for the flavour, then for the file
    void csvImportieren(); // asks for the file, then shows the preview
    void berichtDrucken(); // the print preview
    void pdfExportieren();
    // Asks for a file to save to (speichern) or to open; an empty answer cancels. Unset, the
    // platform's file dialog; tests put their own here.
    std::function<QString(bool speichern, const QString& vorschlag, const QString& filter)>
        dateiFragen;
    QPointer<GasAusfuhrDialog> _ausfuhr;
    QPointer<GasEinfuhrDialog> _einfuhr;
    QString _ordner; // where the last file was chosen

    // --- About dialog (gasapp_ueber.cpp) ---
    void ueber();
    // The application icon, from the PNGs embedded in the program, in every size.
    static QIcon symbol();
    // The window's icon: the sizes window managers draw beside a title or in a task list, so
    // the start decodes little; launchers and switchers take the installed theme's icon that
    // the desktop entry names.
    static QIcon fenstersymbol();
    // Opens an address with the system's handler; tests put their own in its place.
    std::function<bool(const QUrl&)> adresseOeffnen;
    // The licences dialog (gasapp_lizenzen.cpp), and where it finds the licence file: an empty
    // result means none is installed. Unset, it looks beside the program; tests set it.
    void lizenzen();
    std::function<QString()> lizenzdatei;

    // The window and its views; every content build replaces the views.
    GasFenster* _win = nullptr;
    QLabel* _lKopf = nullptr;
    QLabel* _lStatus = nullptr;
    std::vector<Feld> _felder;

    // Meter card.
    GasDatumFeld* _eAltDatum = nullptr;
    GasDatumFeld* _eNeuDatum = nullptr;
    QLineEdit* _eAltStand = nullptr;
    QLineEdit* _eNeuStand = nullptr;
    QPushButton* _bWeiter = nullptr;

    // Costs card.
    QLabel* _lBetrag = nullptr;
    QLabel* _lBetragSub = nullptr;
    QLabel* _rM3 = nullptr;
    QLabel* _rAp = nullptr;
    QLabel* _rGp = nullptr;
    QLabel* _rNetto = nullptr;
    QLabel* _rUst = nullptr;
    QLabel* _rPreis = nullptr;

    // Tariff card.
    QLineEdit* _eAnbieter = nullptr;
    QLineEdit* _eTarif = nullptr;
    QLineEdit* _eAbschlag = nullptr;
    QRadioButton* _rbNetto = nullptr;
    QRadioButton* _rbBrutto = nullptr;
    QRadioButton* _rbJahr = nullptr;
    QRadioButton* _rbMonat = nullptr;
    QCheckBox* _cbRunden = nullptr;
    QLabel* _lApEinheit = nullptr;
    QLabel* _lGpEinheit = nullptr;

    // Calendar popup.
    QPointer<QWidget> _pop;
    QPointer<QCalendarWidget> _picker;
    std::optional<Seite> _datumZiel;
    QPointer<GasDatumFeld> _datumFeld;
    int _pickerMonat = 0;

    // Saved periods card: the model lives as long as the controller, the list as its card.
    GasVerlaufModell* _mVerlauf = nullptr;
    QPointer<GasVerlaufListe> _lvVerlauf;
    QPushButton* _bHinzu = nullptr;
    QPushButton* _bEntfernen = nullptr;
    QComboBox* _cbJahr = nullptr;
    QLabel* _lSumme = nullptr;
    GasJahrZeile* _lJahr = nullptr; // the billing year's balance and forecast
    // The tariff card's billing year: first day and month, payments a year.
    QComboBox* _sbJahrTag = nullptr;
    QComboBox* _cbJahrMonat = nullptr;
    QComboBox* _cbZahlungen = nullptr;

    // What the saved-periods list shows: the year of the total (0 all years, -1 not chosen
    // yet), the years the user opened or closed or an add opened (the others follow the
    // default rule), the selected row's index into the history (-1 none).
    int _summe_jahr = -1;
    std::map<int, bool> _jahr_offen;
    int _ausgewaehlt = -1;

    // Menus.
    std::vector<Menuetext> _menuetexte; // every entry and title with a catalogue text
    QMenu* _mSprachen = nullptr;
    QMenu* _mWaehrungen = nullptr;
    QAction* _aUndo = nullptr;
    QAction* _aRedo = nullptr;
    QObject* _tastenfilter = nullptr; // sends Undo and Redo typed in a field to the model

    // Lifecycle. _baut: the content is being built, so the fields' signals are no edits;
    // _laedt: from the launch until 0.8 s after it and during a build, no save is scheduled
    // and window moves are not remembered.
    Sitzung _sitzung;
    bool _baut = false;
    bool _laedt = false;
    QTimer* _speichern = nullptr;
    QTimer* _jahr = nullptr;
    int _gespeichert = 0; // writes so far, successful or not
    bool _beendet = false;
    std::string _plattform_locale;
    std::unique_ptr<QSocketNotifier> _signale;
};

// The standing charge's unit text for a tariff: per month or per year, net or gross
// (gasapp_tarif.cpp).
std::string gp_einheit(const gas::Tarif& tarif);
