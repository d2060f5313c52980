// The toolkit's own texts (calendar tooltips, standard dialogs, key names) in the
// catalogue's language.
#include "app/qtuebersetzung.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/utf8.h"

bool qt_uebersetzung_setzen(QObject& besitzer, const std::string& code) {
    const QString name = QStringLiteral("qtbase");
    auto* uebersetzer = besitzer.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    if (uebersetzer == nullptr) {
        uebersetzer = new QTranslator(&besitzer);
        uebersetzer->setObjectName(name);
    }
    QCoreApplication::removeTranslator(uebersetzer);
    // Exactly this language's file: a search by locale would give Portuguese the
    // Brazilian file, and a missing file would fall back to other names.
    const QString datei = QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                          QStringLiteral("/qtbase_") + q(code) + QStringLiteral(".qm");
    if (!QFileInfo::exists(datei) || !uebersetzer->load(datei)) return false;
    return QCoreApplication::installTranslator(uebersetzer);
}
