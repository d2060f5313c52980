// The invalid-input mark shared by every input field.
#pragma once

class QWidget;

// Shows (fehler) or removes the red rounded border of an invalid input.
void fehler_markieren(QWidget* ansicht, bool fehler);
bool ist_markiert(const QWidget* ansicht);
