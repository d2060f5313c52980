// Launch, placement, the saving schedule, and ending the real program with a signal.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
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

// A stale "Saving failed" would tell the user the data is lost when it is safe again.
TEST(Start, ASaveAfterAFailureSaysThatSavingWorksAgain) {
    TestFenster f;
    GasApp& a = f.app;
    // A folder with something in it where the file should be: the save cannot replace it,
    // root's neither.
    const QString pfad = QString::fromStdString(f.pfad());
    ASSERT_TRUE(QFile::remove(pfad));
    ASSERT_TRUE(QDir().mkpath(pfad + QStringLiteral("/im_weg")));
    a.speichernJetzt();
    EXPECT_TRUE(a._lStatus->text().startsWith(QStringLiteral("Saving failed: ")))
        << a._lStatus->text().toStdString();
    ASSERT_TRUE(QDir(pfad).removeRecursively());
    a.speichernJetzt();
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Saved again: your changes are safe."));
    a.status("Saved: 01/01/2024 – 01/02/2024");
    a.speichernJetzt();
    EXPECT_EQ(a._lStatus->text(), QStringLiteral("Saved: 01/01/2024 – 01/02/2024"))
        << "an ordinary save leaves the status line alone";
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
// The terminal that started the program was closed.
TEST(Start, SighupEndsTheProgramNormallyAndSaves) {
    mit_signal_beenden(SIGHUP);
}

// An X server of the test's own, for driving the real program's menus with real keys;
// xdotool types them. Without a pointer window manager the keys go where the pointer is.
class EigenesX {
  public:
    // Empty when the server runs; otherwise why the test cannot use one.
    QString starten() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return QStringLiteral("Xvfb is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return QStringLiteral("xdotool is not installed");
        // The server picks a free display and writes its number to the given descriptor.
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                             QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1280x1024x24")});
        if (!server_.waitForStarted(5000)) return QStringLiteral("Xvfb does not start");
        QByteArray zeile;
        while (!zeile.contains('\n') && server_.waitForReadyRead(10000))
            zeile += server_.readAllStandardOutput();
        bool ok = false;
        const int nummer = zeile.trimmed().toInt(&ok);
        if (!ok) return QStringLiteral("Xvfb names no display");
        anzeige_ = QStringLiteral(":") + QString::number(nummer);
        return {};
    }

    ~EigenesX() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        server_.waitForFinished(5000);
    }

    const QString& anzeige() const { return anzeige_; }

    // Runs xdotool on this display and returns what it printed.
    QString xdotool(const QStringList& argumente) const {
        QProcess p;
        auto umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("DISPLAY"), anzeige_);
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral("xdotool"), argumente);
        p.waitForFinished(5000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The visible windows of a process: the main window, and a menu while one is open.
    int fenster_von(qint64 pid) const {
        const QString liste = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(pid)});
        return liste.isEmpty() ? 0 : static_cast<int>(liste.split(u'\n').size());
    }

  private:
    QProcess server_;
    QString anzeige_;
};

// Quitting after a menu was open: the controller went down after the application, and
// its menus' destructors crashed the program after the file was written. Quitting after a
// window of ours was closed: without a window manager the keyboard went to nobody, and
// Ctrl+Q with it.
TEST(Start, QuittingAfterAMenuWasOpenEndsNormallyAndSaves) {
    struct Fall {
        const char* name;
        const char* menue;  // the menu opened first
        QStringList tasten; // typed then; after Return the window that opens is waited for
    } faelle[] = {
        {"the menu's Quit entry", "alt+f", {QStringLiteral("q")}},
        {"Escape, then Ctrl+Q", "alt+f", {QStringLiteral("Escape"), QStringLiteral("ctrl+q")}},
        {"Compare tariffs opened and closed, then Ctrl+Q",
         "alt+v",
         {QStringLiteral("Down"), QStringLiteral("Return"), QStringLiteral("Escape"),
          QStringLiteral("ctrl+q")}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EigenesX x;
        const QString warum = x.starten();
        if (!warum.isEmpty()) GTEST_SKIP() << str(warum);

        QTemporaryDir ordner; // an empty configuration: a first start
        const QString datei = ordner.filePath(QStringLiteral("Ventrolo/einstellungen.ini"));
        QProcess programm;
        auto umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner.path());
        umgebung.insert(QStringLiteral("DISPLAY"), x.anzeige());
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        umgebung.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        // Under the leak checker: libdbus, which the X11 platform opens to look for a
        // desktop-wide menu bar, keeps a buffer it never frees. It is not ours to find.
        const QString ausnahmen = ordner.filePath(QStringLiteral("lsan.supp"));
        std::ofstream(ausnahmen.toStdString()) << "leak:libdbus-1.so\n";
        umgebung.insert(QStringLiteral("LSAN_OPTIONS"),
                        QStringLiteral("suppressions=") + ausnahmen);
        programm.setProcessEnvironment(umgebung);
        // The pointer stays off the window, which opens in the screen's middle: a tooltip
        // is a window too and would be counted as the menu.
        x.xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        programm.start(QStringLiteral(VENTROLO_PROGRAMM), {});
        ASSERT_TRUE(programm.waitForStarted(5000));
        const qint64 pid = programm.processId();
        WARTE_BIS_MS(x.fenster_von(pid) >= 1, 30000);
        // The first save after the start; the file is removed so that only quitting can
        // bring it back.
        WARTE_BIS_MS(QFile::exists(datei), 30000);
        QFile::remove(datei);

        ASSERT_EQ(x.fenster_von(pid), 1);
        const QString fenster =
            x.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--pid"), QString::number(pid)});
        // Onto the header line, which has no tooltip: the keys go where the pointer is.
        x.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), fenster,
                   QStringLiteral("100"), QStringLiteral("45")});
        x.xdotool({QStringLiteral("key"), QString::fromLatin1(fall.menue)});
        WARTE_BIS_MS(x.fenster_von(pid) == 2, 10000); // the menu is open
        for (const QString& taste : fall.tasten) {
            x.xdotool({QStringLiteral("key"), taste});
            if (taste == QStringLiteral("Return")) {
                WARTE_BIS_MS(
                    !x.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QStringLiteral("^Compare tariffs$")})
                         .isEmpty(),
                    10000);
            }
            if (taste == QStringLiteral("Escape")) {
                WARTE_BIS(x.fenster_von(pid) == 1);
            }
        }

        ASSERT_TRUE(programm.waitForFinished(10000)) << "the program did not quit";
        const std::string fehler = programm.readAllStandardError().toStdString();
        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit) << "it crashed: " << fehler;
        EXPECT_EQ(programm.exitCode(), 0) << fehler;
        EXPECT_TRUE(QFile::exists(datei)) << "quitting writes the file";
    }
}
#endif

} // namespace
