// Ventrolo's entry: the application object, the controller, the event loop.
#include <QApplication>
#include <QLocale>

#include <cstdlib>

#include "app/gasapp.h"
#include "i18n/anzeige.h"
#include "settings/datei.h"

int main(int argc, char** argv) {
    g_waehrung = "EUR";
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ventrolo"));
    QApplication::setDesktopFileName(QStringLiteral("example.quillmoor.Ventrolo"));

    static GasApp controller;
    QObject::connect(&app, &QApplication::aboutToQuit, &controller, [] { controller.beenden(); });
    controller.starten(einstellungen_pfad(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                       str(QLocale::system().name()));
    controller.signaleEinrichten();
    return app.exec() == 0 ? 0 : 1;
}
