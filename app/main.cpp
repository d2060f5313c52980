// Ventrolo's entry: the application object, the controller, the event loop.
#include <QApplication>
#include <QLocale>
#include <QScopeGuard>

#ifdef VENTROLO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/einzelinstanz.h"
#include "app/fenster.h"
#include "app/gasapp.h"
#include "app/stil.h"
#include "app/utf8.h"
#include "i18n/anzeige.h"
#include "session/sitzung.h"
#include "settings/datei.h"
#include "settings/laden.h"

int main(int argc, char** argv) {
    // With standard error closed (ventrolo 2>&1 | true) the first warning or log line would end
    // the program; ignored, the write just fails and the line is dropped.
    std::signal(SIGPIPE, SIG_IGN);
    g_waehrung = "EUR";
    // Where fonts come from fontconfig, reading its configuration and caches is the largest part
    // of the toolkit's own start, and only the first text measured needs it: begun here, it
    // runs beside the application object's construction and the reading of the settings file.
    std::jthread schriften([] {
#ifdef VENTROLO_FONTCONFIG
        FcInit();
#endif
    });
    const auto schriften_fertig = [&schriften] {
        if (schriften.joinable()) schriften.join();
    };
    // The lock on the settings file and the file itself are taken beside the application
    // object's construction too. The reading changes nothing in the file's folder; the launch
    // does that once it takes the result over.
    const std::string pfad =
        einstellungen_pfad(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const std::string plattform_locale = str(QLocale::system().name());
    auto instanz = std::make_unique<Einzelinstanz>(pfad);
    Sitzung::Vorgelesen vorab;
    std::jthread vorlesen([&] {
        // Read ahead only under the lock: a program that still holds it may save once more
        // before this one gets it, and that version is the one to open.
        if (instanz->sperreVersuchen())
            vorab = Sitzung::vorlesen(pfad, plattform_locale, heute_jetzt());
    });
    QApplication app(argc, argv);
    // Fontconfig must not be half read while the application object goes: leaving before that
    // (a second launch that handed over) otherwise lost one of its patterns under the leak
    // checker. Declared after the application object, this waits before it is destroyed.
    const auto vor_dem_ende = qScopeGuard(schriften_fertig);
    // The single-instance listener's notifiers belong to the application's event loop, so it
    // goes before the application object; it still holds the lock while the window saves.
    const auto instanz_weg = qScopeGuard([&instanz] { instanz.reset(); });
    QApplication::setStyle(new GasStil);
    QApplication::setApplicationName(QStringLiteral("Ventrolo"));
    QApplication::setDesktopFileName(QStringLiteral("example.quillmoor.Ventrolo"));

    // From here on the lock's state and the catalogue and currency the reading chose are used.
    vorlesen.join();
    if (!instanz->erste()) return 0; // the running program comes to the front instead

    // Declared after the application object, so its windows go while the application still
    // exists: a menu or window that was ever shown holds a native window that needs it.
    GasApp controller;
    QObject::connect(&app, &QApplication::aboutToQuit, &controller,
                     [&controller] { controller.beenden(); });
    controller.starten(pfad, plattform_locale, schriften_fertig, &vorab);
    instanz->fenster(controller._win);
    controller.signaleEinrichten();
    return app.exec() == 0 ? 0 : 1;
}
