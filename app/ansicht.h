// The small view helpers every card is built with: labels, the card frame, button actions.
#pragma once

#include <QFrame>
#include <QLabel>

#include <functional>
#include <string>

class QAbstractButton;
class QLayout;

// The frame of a card: a rounded border and a faint background, both taken from the
// palette when painted, so a switch between light and dark follows without a rebuild.
class GasKarte : public QFrame {
    Q_OBJECT

  public:
    explicit GasKarte(QWidget* eltern = nullptr);

  protected:
    void paintEvent(QPaintEvent* ereignis) override;
};

// A plain label; long text is clipped, not wrapped.
QLabel* label(const std::string& text);
// label in the secondary text colour.
QLabel* klein(const std::string& text);
// A wrapping secondary label; breite 0 wraps at whatever width the layout gives it.
QLabel* umbruch(const std::string& text, int breite);
// Attaches a label to the field it names: the label becomes its buddy (a catalogue "_"
// gives the Alt mnemonic) and its text the field's accessible name.
void beschriften(QLabel* name, QWidget* feld);
// The accessible description of a field: its unit and its allowed range, one a line;
// either may be empty.
void beschreiben(QWidget* feld, const std::string& einheit, const std::string& bereich);
// A card with a bold secondary title above its content.
GasKarte* karte(const std::string& titel, QWidget* inhalt);
// Wraps a layout in a plain widget without margins.
QWidget* huelle(QLayout* layout);
// Runs the callback when the button is pressed, for as long as the button lives.
void aktion(QAbstractButton* knopf, std::function<void()> rueckruf);
// The text colour of secondary labels: the label colour, faded.
void sekundaer(QWidget* w);
// Sizes are device-independent pixels, as points are on other desktops.
// The application font, bold, at the given size (0 keeps the size).
QFont fett(int groesse = 0);
// The application font at the given size.
QFont schrift(int groesse);
