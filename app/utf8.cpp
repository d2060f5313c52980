// UTF-8 text of the lower layers to Qt strings and back.
#include "app/utf8.h"

QString q(const std::string& text) {
    const QByteArray roh(text.data(), static_cast<qsizetype>(text.size()));
    QString s = QString::fromUtf8(roh);
    // Qt turns invalid UTF-8 into replacement characters; show nothing instead.
    if (s.contains(QChar::ReplacementCharacter) && s.toUtf8() != roh) return QString();
    return s;
}

QString q(const char* text) {
    return text ? q(std::string(text)) : QString();
}

std::string str(const QString& text) {
    const QByteArray b = text.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}
