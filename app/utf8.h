// UTF-8 text of the lower layers to Qt strings and back.
#pragma once

#include <QString>

#include <string>

// UTF-8 text to a Qt string and back; text that is not valid UTF-8 gives an empty string.
QString q(const std::string& text);
QString q(const char* text);
std::string str(const QString& text);
