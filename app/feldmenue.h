// The context menu of the window's text fields, in the catalogue's language.
#pragma once

class GasApp;
class QLineEdit;
class QMenu;

// Puts the catalogue's menu in place of the toolkit's own, whose texts are English and
// whose Undo works on the field's text history instead of the model's.
void feldmenue_einrichten(GasApp& app, QLineEdit* feld);

// The menu for the field as it is now: the model's Undo and Redo, then the field's Cut,
// Copy, Paste, Delete and Select All, each enabled as the toolkit's own menu would be.
// It belongs to the field; the caller shows it.
QMenu* feldmenue(GasApp& app, QLineEdit* feld);
