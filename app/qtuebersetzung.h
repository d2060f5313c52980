// The toolkit's own texts (calendar tooltips, standard dialogs, key names) in the
// catalogue's language.
#pragma once

#include <string>

class QObject;

// Installs Qt's translation for the catalogue language code from the system's Qt
// translations, in place of the one installed before. Without a file for that language
// the toolkit's texts stay English, which is no error. The translator is a child of
// besitzer and is removed with it. Returns whether a translation is installed.
bool qt_uebersetzung_setzen(QObject& besitzer, const std::string& code);
