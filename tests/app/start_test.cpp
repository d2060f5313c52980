// Launch, placement, the saving schedule, and ending the real program with a signal.
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include "fenster_hilfen.h"
#include "warten.h"

namespace {

TEST(Start, AFirstStartShowsTheLaunchValuesAndSavesShortlyAfter) {
    QTemporaryDir ordner;
    const std::string pfad =
        ordner.filePath(QStringLiteral("neu/Ventrolo/einstellungen.ini")).toStdString();
    GasApp a;
    a.heute = [] { return TestFenster::kHeute; };
    a.starten(pfad, "en_GB");
    EXPECT_EQ(a.daten()._anbieter, "Test");
    EXPECT_EQ(a.daten()._tarif.arbeitspreis_ct, 13.9);
    EXPECT_TRUE(a.daten()._tarif.grundpreis_monat);
    EXPECT_EQ(a.daten()._neu_tag, TestFenster::kHeute);
    EXPECT_EQ(a._win->focusWidget(), a._eNeuStand);
    EXPECT_FALSE(a.sitzung().undo_moeglich()) << "the loaded state is the baseline";
    EXPECT_TRUE(a._laedt);
    EXPECT_EQ(a._win->windowTitle(), QStringLiteral("Ventrolo"));
    // 0.8 s to the end of loading, then the 0.4 s save delay.
    WARTE_BIS(a._gespeichert == 1);
    EXPECT_FALSE(a._laedt);
    std::ifstream datei(pfad);
    EXPECT_TRUE(datei.good());
    I18n::instance().set_language("en");
    g_waehrung = "EUR";
}

TEST(Start, TheWindowGetsItsIconRightAfterItsFirstFrame) {
    QApplication::setWindowIcon(QIcon());
    TestFenster f;
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "not before the window has painted";
    WARTE_BIS(!QApplication::windowIcon().isNull());
    const QList<QSize> groessen = QApplication::windowIcon().availableSizes();
    for (int g : {16, 32, 48, 64}) EXPECT_TRUE(groessen.contains(QSize(g, g))) << g;
    // The large sizes are About's; the window system gets none of them.
    EXPECT_FALSE(groessen.contains(QSize(256, 256)));
    EXPECT_FALSE(GasApp::symbol().pixmap(QSize(128, 128)).isNull());
}

TEST(Start, ADamagedFileIsReportedAsSoonAsTheWindowShows) {
    QTemporaryDir ordner;
    const std::string pfad = ordner.filePath(QStringLiteral("einstellungen.ini")).toStdString();
    std::ofstream(pfad) << "sprache=de\n"; // a key before any section
    GasApp a;
    a.starten(pfad, "en_GB");
    EXPECT_TRUE(a._lStatus->text().startsWith(
        QStringLiteral("The settings file was damaged and has been kept as ")))
        << a._lStatus->text().toStdString();
    I18n::instance().set_language("en");
    g_waehrung = "EUR";
}

TEST(Start, SaveRequestsInABurstGiveOneWriteAndQuittingWritesOnce) {
    TestFenster f;
    GasApp& a = f.app;
    a._laedt = false;
    const int vorher = a._gespeichert;
    for (int i = 0; i < 4; ++i) a.speichernBald();
    EXPECT_EQ(a._gespeichert, vorher);
    WARTE_BIS(a._gespeichert == vorher + 1);

    a._laedt = true;
    a.speichernBald(); // dropped while loading, not deferred
    EXPECT_FALSE(a._speichern->isActive());
    a._laedt = false;

    a.speichernBald();
    a.beenden();
    EXPECT_EQ(a._gespeichert, vorher + 2);
    EXPECT_FALSE(a._speichern->isActive()) << "the cancelled timer never fires";
    a.beenden();
    EXPECT_EQ(a._gespeichert, vorher + 2) << "every way out saves exactly once";
}

TEST(Start, ARememberedPositionIsUsedOnlyWhileItLiesOnAScreen) {
    TestFenster f;
    GasApp& a = f.app;
    const QRect v = QGuiApplication::primaryScreen()->availableGeometry();
    struct Fall {
        const char* name;
        double x, y;
        bool angenommen;
    } faelle[] = {
        {"inside", v.x() + 50.0, v.y() + 60.0, true},
        {"20 above the top", v.x() + 50.0, v.y() - 20.0, true},
        {"21 above the top", v.x() + 50.0, v.y() - 21.0, false},
        {"too close to the bottom", v.x() + 50.0, v.y() + v.height() - 100.0, false},
        {"far outside", 50000.0, 50000.0, false},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        f.neu_starten([&c](Daten& d) {
            d._oben_links = {c.x, c.y};
            d._geo_da = true;
        });
        const QPoint p = a._win->pos();
        EXPECT_EQ(p == QPoint(static_cast<int>(c.x), static_cast<int>(c.y)), c.angenommen)
            << p.x() << "," << p.y();
    }
}

#ifdef VENTROLO_PROGRAMM
// Starts the program on a prepared file, waits for its first save, removes the file,
// then ends it with the signal: the file must be written back at exit.
void mit_signal_beenden(int signal) {
    QTemporaryDir ordner;
    const QString ordnerpfad = ordner.filePath(QStringLiteral("Ventrolo"));
    QDir().mkpath(ordnerpfad);
    const QString datei = ordnerpfad + QStringLiteral("/einstellungen.ini");
    std::ofstream(datei.toStdString())
        << "[allgemein]\nsprache=de\nwaehrung=CHF\n[tarif]\nanbieter=Signaltest\n";

    QProcess programm;
    auto umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner.path());
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programm.setProcessEnvironment(umgebung);
    programm.start(QStringLiteral(VENTROLO_PROGRAMM), {});
    ASSERT_TRUE(programm.waitForStarted(5000));
    // The launch rewrites the file in the current layout about 1.2 s after starting.
    const auto umgeschrieben = [&] {
        std::ifstream ein(datei.toStdString());
        const std::string inhalt((std::istreambuf_iterator<char>(ein)), {});
        return inhalt.find("[zaehler]") != std::string::npos;
    };
    WARTE_BIS_MS(umgeschrieben(), 20000);
    QFile::remove(datei);
    ::kill(static_cast<pid_t>(programm.processId()), signal);
    ASSERT_TRUE(programm.waitForFinished(10000));
    EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programm.exitCode(), 0);
    std::ifstream ein(datei.toStdString());
    const std::string inhalt((std::istreambuf_iterator<char>(ein)), {});
    EXPECT_NE(inhalt.find("anbieter=Signaltest"), std::string::npos) << inhalt;
    EXPECT_NE(inhalt.find("waehrung=CHF"), std::string::npos) << inhalt;
    EXPECT_NE(inhalt.find("sprache=de"), std::string::npos) << inhalt;
}

TEST(Start, SigtermEndsTheProgramNormallyAndSaves) {
    mit_signal_beenden(SIGTERM);
}
TEST(Start, SigintEndsTheProgramNormallyAndSaves) {
    mit_signal_beenden(SIGINT);
}
#endif

} // namespace
