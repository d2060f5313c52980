// The real program in processes of its own: a second launch on the same file, the socket that
// reaches the running one (left by a killed program, stalled or foreign clients, a path too
// long), files it must not overwrite (unreadable, damaged behind a link, a link without target,
// someone else's version), and the ways it is ended (a broken standard error, a second Ctrl-C).
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/einzelinstanz.h"
#include "warten.h"

#ifdef VENTROLO_PROGRAMM
namespace {

const std::string kDreiPerioden = "[allgemein]\nsprache=en\n[tarif]\nanbieter=Drei\n"
                                  "[verlauf]\nanzahl=3\n"
                                  "z0=2024-01-01;2024-01-31;1;2;3;4;5\n"
                                  "z1=2024-02-01;2024-02-29;2;3;3;4;5\n"
                                  "z2=2024-03-01;2024-03-31;3;4;3;4;5\n";

std::string lesen(const QString& pfad) {
    std::ifstream ein(pfad.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

void schreiben(const QString& pfad, const std::string& inhalt) {
    std::ofstream(pfad.toStdString(), std::ios::binary) << inhalt;
}

// Names in a folder that begin with anfang.
QStringList mit_anfang(const QString& ordner, const QString& anfang) {
    return QDir(ordner).entryList({anfang + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
}

bool als_root() {
    return ::geteuid() == 0;
}

// Root reads and writes everything, so for rights to count the program runs as nobody.
constexpr uid_t kNiemand = 65534;

void gehoert_niemand(const QString& pfad) {
    if (als_root()) {
        ASSERT_EQ(::lchown(pfad.toLocal8Bit().constData(), kNiemand, kNiemand), 0);
    }
}

// A settings home of the test's own: XDG_CONFIG_HOME, with the folder Ventrolo in it.
struct Heim {
    QTemporaryDir basis;
    Heim() {
        // Others must reach it when the program runs as nobody.
        ::chmod(basis.path().toLocal8Bit().constData(), 0755);
        QDir().mkpath(ordner());
    }
    ~Heim() {
        // Left read-only or someone else's by a test: make it removable again.
        for (const QString& p : {ordner(), basis.path()})
            ::chmod(p.toLocal8Bit().constData(), 0700);
    }
    QString ordner() const { return basis.filePath(QStringLiteral("Ventrolo")); }
    QString datei() const { return ordner() + QStringLiteral("/einstellungen.ini"); }
    QString pfad(const char* teil) const { return basis.filePath(QString::fromUtf8(teil)); }
};

// The real program on that home, offscreen; with ohne_rechte as nobody when the test is root.
class Programm {
  public:
    explicit Programm(const Heim& heim, bool ohne_rechte = false, int fehlerausgabe = -1) {
        auto umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), heim.basis.path());
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (ohne_rechte && als_root()) {
            umgebung.insert(QStringLiteral("HOME"), heim.basis.path());
            umgebung.remove(QStringLiteral("XDG_RUNTIME_DIR")); // root's own
        }
        p_.setProcessEnvironment(umgebung);
        const bool niemand = ohne_rechte && als_root();
        if (niemand) {
            // The build folder may lie where nobody cannot reach it (root's home is 0700), so
            // nobody runs a copy from the test's home.
            programm_ = heim.basis.filePath(QStringLiteral("ventrolo"));
            if (!QFile::exists(programm_))
                QFile::copy(QStringLiteral(VENTROLO_PROGRAMM), programm_);
            ::chmod(programm_.toLocal8Bit().constData(), 0755);
        }
        p_.setChildProcessModifier([niemand, fehlerausgabe] {
            if (fehlerausgabe >= 0) ::dup2(fehlerausgabe, STDERR_FILENO);
            if (niemand && (::setgroups(0, nullptr) != 0 || ::setgid(kNiemand) != 0 ||
                            ::setuid(kNiemand) != 0))
                ::_exit(99);
        });
    }
    ~Programm() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }

    void starten() {
        p_.start(programm_, {});
        ASSERT_TRUE(p_.waitForStarted(5000));
    }
    void signal(int nummer) { ::kill(static_cast<pid_t>(p_.processId()), nummer); }
    bool laeuft() const { return p_.state() != QProcess::NotRunning; }
    // Ended by itself with status 0, not by a signal.
    bool normal_beendet() const {
        return p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
    }
    std::string wie_beendet() const {
        return p_.exitStatus() == QProcess::CrashExit
                   ? "killed by a signal"
                   : "exit status " + std::to_string(p_.exitCode());
    }
    // Everything it wrote to standard error so far.
    const std::string& protokoll() {
        protokoll_ += p_.readAllStandardError().toStdString();
        return protokoll_;
    }
    int wie_oft(const std::string& text) {
        int n = 0;
        const std::string& p = protokoll();
        for (auto i = p.find(text); i != std::string::npos; i = p.find(text, i + 1)) ++n;
        return n;
    }
    QProcess& prozess() { return p_; }

  private:
    QString programm_ = QStringLiteral(VENTROLO_PROGRAMM);
    QProcess p_;
    std::string protokoll_;
};

// The launch rewrites the file in the current layout about 1.2 s after starting.
bool umgeschrieben(const QString& datei) {
    return lesen(datei).find("[zaehler]") != std::string::npos;
}

void beenden(Programm& p) {
    p.signal(SIGTERM);
    ASSERT_TRUE(p.prozess().waitForFinished(10000));
    EXPECT_TRUE(p.normal_beendet()) << p.wie_beendet() << "\n" << p.protokoll();
}

// Runs a program on heim's file until it has saved, then kills it; assertions inside end
// only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void getoetet(const Heim& heim) {
    Programm a(heim);
    a.starten();
    WARTE_BIS_MS(umgeschrieben(heim.datei()), 20000);
    a.signal(SIGKILL);
    ASSERT_TRUE(a.prozess().waitForFinished(5000));
}

// ---- one program per settings file ----

// Otherwise A adds a period, B starts and quits after A: A's period is gone without a word.
TEST(Programm, ASecondLaunchOnTheSameFileHandsOverAndEnds) {
    Heim heim;
    schreiben(heim.datei(), "[allgemein]\nsprache=en\n[tarif]\nanbieter=Erster\n");
    Programm a(heim);
    a.starten();
    WARTE_BIS_MS(umgeschrieben(heim.datei()), 20000);
    const std::string von_a = lesen(heim.datei());

    Programm b(heim);
    b.starten();
    ASSERT_TRUE(b.prozess().waitForFinished(20000)) << "the second launch keeps running";
    EXPECT_TRUE(b.normal_beendet()) << b.wie_beendet() << "\n" << b.protokoll();
    EXPECT_TRUE(a.laeuft());
    EXPECT_EQ(lesen(heim.datei()), von_a) << "the second launch wrote the file";
    beenden(a);
    EXPECT_NE(lesen(heim.datei()).find("anbieter=Erster"), std::string::npos);
}

TEST(Programm, ProgramsOnDifferentFilesRunSideBySide) {
    Heim erstes, zweites;
    Programm a(erstes), b(zweites);
    a.starten();
    b.starten();
    WARTE_BIS_MS(umgeschrieben(erstes.datei()) && umgeschrieben(zweites.datei()), 20000);
    EXPECT_TRUE(a.laeuft());
    EXPECT_TRUE(b.laeuft());
    beenden(a);
    beenden(b);
}

// A program that was killed leaves its lock behind; the next launch takes it over.
TEST(Programm, TheLockOfAKilledProgramIsTakenOver) {
    Heim heim;
    ASSERT_NO_FATAL_FAILURE(getoetet(heim));
    ASSERT_TRUE(QFile::exists(heim.datei() + QStringLiteral(".lock")));
    QFile::remove(heim.datei());

    Programm b(heim);
    b.starten();
    WARTE_BIS_MS(umgeschrieben(heim.datei()), 20000);
    EXPECT_TRUE(b.laeuft());
    beenden(b);
}

// The running one is reached through its socket and raises its window: here the test itself
// is the running program.
TEST(Programm, TheRunningWindowComesToTheFront) {
    Heim heim;
    Einzelinstanz laufend(heim.datei().toStdString());
    ASSERT_TRUE(laufend.erste());
    QWidget fenster;
    fenster.show();
    fenster.showMinimized();
    laufend.fenster(&fenster);
    QSignalSpy geweckt(&laufend, &Einzelinstanz::geweckt);

    Programm b(heim);
    b.starten();
    WARTE_BIS_MS(!b.laeuft(), 20000);
    EXPECT_TRUE(b.normal_beendet()) << b.wie_beendet() << "\n" << b.protokoll();
    EXPECT_EQ(geweckt.count(), 1);
    EXPECT_TRUE(fenster.isVisible());
    EXPECT_FALSE(fenster.isMinimized());
    EXPECT_FALSE(QFile::exists(heim.datei())) << "the second launch loaded and saved";
}

// A second launch finds another program holding the file: it must leave a damaged file where it
// lies and not take the running one's temporary file.
TEST(Programm, ASecondLaunchChangesNothingInTheFolder) {
    Heim heim;
    Einzelinstanz laufend(heim.datei().toStdString());
    ASSERT_TRUE(laufend.erste());
    QSignalSpy geweckt(&laufend, &Einzelinstanz::geweckt);
    const QDir ordner = QFileInfo(heim.datei()).absoluteDir();
    schreiben(heim.datei(), "kaputt\n");
    schreiben(ordner.filePath(QStringLiteral(".einstellungen.ini.tmp-Ab3xY9")), "halb");
    const QStringList vorher = ordner.entryList(QDir::Files | QDir::Hidden, QDir::Name);

    Programm b(heim);
    b.starten();
    WARTE_BIS_MS(!b.laeuft(), 20000);
    EXPECT_TRUE(b.normal_beendet()) << b.wie_beendet() << "\n" << b.protokoll();
    EXPECT_EQ(geweckt.count(), 1);
    EXPECT_EQ(ordner.entryList(QDir::Files | QDir::Hidden, QDir::Name), vorher);
    EXPECT_EQ(lesen(heim.datei()), "kaputt\n");
}

// A program quitting still holds the lock and saves once more while the next launch waits for
// it; that launch opens the file as the lock leaves it, not as it was when the launch began.
TEST(Programm, ALaunchWaitingForTheLockOpensTheFileAsItIsLeft) {
    Heim heim;
    schreiben(heim.datei(), "[allgemein]\nsprache=en\n[tarif]\nanbieter=Vorher\n");
    QLockFile halter(heim.datei() + QStringLiteral(".lock"));
    ASSERT_TRUE(halter.tryLock(0));
    Programm b(heim);
    b.starten();
    QTest::qWait(1500); // b has tried the lock and waits for it
    ASSERT_TRUE(b.laeuft()) << b.wie_beendet() << "\n" << b.protokoll();
    const QString neu = heim.datei() + QStringLiteral(".neu");
    schreiben(neu, "[allgemein]\nsprache=en\n[tarif]\nanbieter=Zuletzt\n");
    ASSERT_EQ(std::rename(neu.toLocal8Bit().constData(), heim.datei().toLocal8Bit().constData()),
              0);
    halter.unlock();
    WARTE_BIS_MS(umgeschrieben(heim.datei()), 20000);
    beenden(b);
    EXPECT_NE(lesen(heim.datei()).find("anbieter=Zuletzt"), std::string::npos)
        << lesen(heim.datei());
    EXPECT_TRUE(mit_anfang(heim.ordner(), QStringLiteral("einstellungen.ini.extern-")).isEmpty())
        << b.protokoll();
}

// A sync tool restores a copy, or an editor changes the file, while the program runs.
TEST(Programm, AVersionSomeoneElseWroteIsKeptBesideTheFile) {
    Heim heim;
    schreiben(heim.datei(), "[allgemein]\nsprache=en\n[tarif]\nanbieter=Laufend\n");
    Programm a(heim);
    a.starten();
    WARTE_BIS_MS(umgeschrieben(heim.datei()), 20000);
    const QString neu = heim.datei() + QStringLiteral(".neu");
    schreiben(neu, kDreiPerioden);
    ASSERT_EQ(std::rename(neu.toLocal8Bit().constData(), heim.datei().toLocal8Bit().constData()),
              0);
    beenden(a);
    const QStringList kopien =
        mit_anfang(heim.ordner(), QStringLiteral("einstellungen.ini.extern-"));
    ASSERT_EQ(kopien.size(), 1) << a.protokoll();
    EXPECT_EQ(lesen(heim.ordner() + QLatin1Char('/') + kopien[0]), kDreiPerioden);
    EXPECT_NE(lesen(heim.datei()).find("anbieter=Laufend"), std::string::npos);
    EXPECT_NE(a.protokoll().find("von außen geändert"), std::string::npos) << a.protokoll();
}

// ---- the socket of the running program ----

// The socket's file for the settings home, as both sides compute it.
std::string sockel_pfad(const Heim& heim) {
    return QFile::encodeName(Einzelinstanz::servername(heim.ordner().toStdString())).toStdString();
}

// An environment variable set (or, with nullptr, removed) for one test.
class Variable {
  public:
    Variable(const char* name, const char* wert) : name_(name) {
        if (const char* alt = std::getenv(name)) alt_ = alt;
        wert != nullptr ? ::setenv(name, wert, 1) : ::unsetenv(name);
    }
    ~Variable() { alt_ ? ::setenv(name_, alt_->c_str(), 1) : ::unsetenv(name_); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> alt_;
};

// A raw client of the running program's socket.
struct Kunde {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ~Kunde() { ::close(fd); }
    bool verbinden(const std::string& pfad) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (pfad.size() >= sizeof a.sun_path) return false;
        std::memcpy(a.sun_path, pfad.data(), pfad.size());
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    bool senden(const std::string& text) {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }
    // True when the other end closed within the time; what it sent before is in erhalten.
    bool geschlossen(int ms, std::string& erhalten) {
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, ms) <= 0) return false;
            char puffer[256];
            const ssize_t n = ::recv(fd, puffer, sizeof puffer, 0);
            if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
            if (n < 0) return false;
            erhalten.append(puffer, static_cast<std::size_t>(n));
        }
    }
};

// A program killed leaves its socket file; with it still there, the next one could not
// listen and every later launch would wait ten seconds and give up.
TEST(Programm, TheSocketOfAKilledProgramIsReplaced) {
    Heim heim;
    ASSERT_NO_FATAL_FAILURE(getoetet(heim));
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(sockel_pfad(heim).c_str())));

    Einzelinstanz laufend(heim.datei().toStdString());
    ASSERT_TRUE(laufend.erste());
    QSignalSpy geweckt(&laufend, &Einzelinstanz::geweckt);
    Programm b(heim);
    b.starten();
    WARTE_BIS_MS(!b.laeuft(), 20000);
    EXPECT_TRUE(b.normal_beendet()) << b.wie_beendet() << "\n" << b.protokoll();
    EXPECT_EQ(geweckt.count(), 1) << b.protokoll();
}

// The running program reads what a client sent without waiting for the rest: a client that
// stalls must not hold up its window, nor a later launch.
TEST(Programm, ClientsThatStallOrSendGarbageDoNotHoldUpAHandOver) {
    struct Fall {
        const char* name;
        std::string text;
        bool schliesst; // the running program ends the connection
    };
    const Fall faelle[] = {
        {"nothing", "", false},
        {"half a request", "zeig", false},
        {"a long line without end", std::string(4096, 'x'), true},
        {"another request", "hallo\n", true},
        {"zero bytes", std::string("\0\0\0\n", 4), true},
    };
    Heim heim;
    Programm a(heim);
    a.starten();
    WARTE_BIS_MS(umgeschrieben(heim.datei()), 20000);

    std::vector<std::unique_ptr<Kunde>> kunden;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto& k = kunden.emplace_back(std::make_unique<Kunde>());
        ASSERT_TRUE(k->verbinden(sockel_pfad(heim))) << std::strerror(errno);
        ASSERT_TRUE(k->senden(f.text));
    }
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        SCOPED_TRACE(faelle[i].name);
        if (!faelle[i].schliesst) continue;
        std::string erhalten;
        EXPECT_TRUE(kunden[i]->geschlossen(10000, erhalten));
        EXPECT_EQ(erhalten, "") << "answered what it did not understand";
    }

    Programm b(heim);
    b.starten();
    ASSERT_TRUE(b.prozess().waitForFinished(20000));
    EXPECT_TRUE(b.normal_beendet()) << b.wie_beendet();
    EXPECT_EQ(b.protokoll().find("antwortet aber nicht"), std::string::npos) << b.protokoll();
    EXPECT_TRUE(a.laeuft());
    beenden(a);
}

// Another user must not raise this user's window: the socket file is this user's alone, and
// past it (where a file's mode is not enforced) the running program asks who connected.
TEST(Programm, AnotherUsersRequestIsRefused) {
    if (!als_root()) GTEST_SKIP() << "needs root to connect as another user";
    enum Ergebnis { kAntwort = 0, kOhneAntwort = 1, kVerboten = 2, kAnders = 3 };
    struct Fall {
        const char* name;
        bool fremd;     // the client runs as nobody
        bool fuer_alle; // the test opens the socket file to everyone first
        Ergebnis erwartet;
    };
    const Fall faelle[] = {
        {"the same user", false, false, kAntwort},
        {"another user", true, false, kVerboten},
        {"another user past the file's mode", true, true, kOhneAntwort},
    };
    Heim heim;
    const QString laufzeit = heim.pfad("laufzeit");
    ASSERT_TRUE(QDir().mkpath(laufzeit));
    ASSERT_EQ(::chmod(laufzeit.toLocal8Bit().constData(), 0755), 0);
    Variable xdg("XDG_RUNTIME_DIR", laufzeit.toLocal8Bit().constData());
    Einzelinstanz laufend(heim.datei().toStdString());
    ASSERT_TRUE(laufend.erste());
    const std::string pfad = sockel_pfad(heim);
    struct stat st {};
    ASSERT_EQ(::stat(pfad.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the socket is open to others";
    EXPECT_EQ(st.st_uid, ::getuid());

    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(::chmod(pfad.c_str(), f.fuer_alle ? 0666 : 0600), 0);
        QSignalSpy geweckt(&laufend, &Einzelinstanz::geweckt);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            if (f.fremd && (::setgroups(0, nullptr) != 0 || ::setgid(kNiemand) != 0 ||
                            ::setuid(kNiemand) != 0))
                ::_exit(99);
            Kunde k;
            if (!k.verbinden(pfad)) ::_exit(errno == EACCES ? kVerboten : kAnders);
            std::string erhalten;
            if (!k.senden("zeigen\n") || !k.geschlossen(5000, erhalten)) ::_exit(kAnders);
            ::_exit(erhalten == "ok\n" ? kAntwort : erhalten.empty() ? kOhneAntwort : kAnders);
        }
        int status = 0;
        WARTE_BIS_MS(::waitpid(kind, &status, WNOHANG) == kind, 10000);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), f.erwartet);
        EXPECT_EQ(geweckt.count(), f.erwartet == kAntwort ? 1 : 0);
    }
}

// sun_path holds 108 bytes: a longer temporary folder must not stop the program, nor overflow.
TEST(Programm, ASocketPathTooLongIsLoggedAndTheProgramRuns) {
    Heim heim;
    const QString lang = heim.pfad("tmp/") + QString(120, QLatin1Char('t'));
    ASSERT_TRUE(QDir().mkpath(lang));
    Variable xdg("XDG_RUNTIME_DIR", nullptr);
    Variable tmp("TMPDIR", lang.toLocal8Bit().constData());
    Programm p(heim);
    p.starten();
    WARTE_BIS_MS(umgeschrieben(heim.datei()), 20000);
    EXPECT_TRUE(p.laeuft());
    EXPECT_NE(p.protokoll().find("kein lokaler Socket"), std::string::npos) << p.protokoll();
    beenden(p);
}

// ---- files that were not read ----

// Folder not writable, file not readable: once the user repairs the rights while the program
// runs, the next save must not replace the file with the presets.
TEST(Programm, AnUnreadableFileIsNeverSavedOver) {
    Heim heim;
    schreiben(heim.datei(), kDreiPerioden);
    ASSERT_EQ(::chmod(heim.datei().toLocal8Bit().constData(), 0000), 0);
    ASSERT_EQ(::chmod(heim.ordner().toLocal8Bit().constData(), 0555), 0);
    Programm p(heim, true);
    p.starten();
    // Loading and the save 1.2 s after the start are both held back.
    WARTE_BIS_MS(p.wie_oft("zurückgehalten") >= 2, 20000);
    EXPECT_NE(p.protokoll().find("nicht lesbar ("), std::string::npos) << p.protokoll();

    // The user makes the folder and the file theirs again.
    for (const QString& pfad : {heim.ordner(), heim.datei()}) gehoert_niemand(pfad);
    ASSERT_EQ(::chmod(heim.ordner().toLocal8Bit().constData(), 0700), 0);
    ASSERT_EQ(::chmod(heim.datei().toLocal8Bit().constData(), 0600), 0);
    beenden(p);
    const QStringList kopien =
        mit_anfang(heim.ordner(), QStringLiteral("einstellungen.ini.kaputt-"));
    ASSERT_EQ(kopien.size(), 1) << p.protokoll();
    EXPECT_EQ(lesen(heim.ordner() + QLatin1Char('/') + kopien[0]), kDreiPerioden);
}

// The link's folder is read-only, so setting the link aside fails; the file it points to
// must not get the presets (three periods to none) without a word.
TEST(Programm, ADamagedFileBehindALinkIsSetAsideWhereItLies) {
    Heim heim;
    const QString sync = heim.pfad("sync");
    QDir().mkpath(sync);
    const QString ziel = sync + QStringLiteral("/einstellungen.ini");
    const std::string kaputt = "\xEF\xBB\xBF" + kDreiPerioden; // a byte-order mark
    schreiben(ziel, kaputt);
    for (const QString& pfad : {sync, ziel}) gehoert_niemand(pfad);
    ASSERT_EQ(::symlink(ziel.toLocal8Bit().constData(), heim.datei().toLocal8Bit().constData()), 0);
    ASSERT_EQ(::chmod(heim.ordner().toLocal8Bit().constData(), 0555), 0);

    Programm p(heim, true);
    p.starten();
    WARTE_BIS_MS(umgeschrieben(ziel), 20000);
    beenden(p);
    const QStringList kopien = mit_anfang(sync, QStringLiteral("einstellungen.ini.kaputt-"));
    ASSERT_EQ(kopien.size(), 1) << p.protokoll();
    EXPECT_EQ(lesen(sync + QLatin1Char('/') + kopien[0]), kaputt);
    EXPECT_TRUE(QFileInfo(heim.datei()).isSymLink()) << "the link stays";
}

// A synced folder that is not there yet must not get a fresh folder and presets file that a
// sync tool may prefer over the real one; saving waits until the target is there.
TEST(Programm, ALinkWithoutTargetGetsNoFolderAndSavesOnceItIsThere) {
    Heim heim;
    const QString ziel = heim.pfad("sync/Ventrolo/einstellungen.ini");
    ASSERT_EQ(::symlink(ziel.toLocal8Bit().constData(), heim.datei().toLocal8Bit().constData()), 0);
    Programm p(heim);
    p.starten();
    WARTE_BIS_MS(p.wie_oft("Verweisziel fehlt") >= 2, 20000);
    EXPECT_FALSE(QFileInfo::exists(heim.pfad("sync"))) << "the target's folder was created";

    // The synced folder arrives with the real file: it is kept, then the program's state saved.
    QDir().mkpath(heim.pfad("sync/Ventrolo"));
    schreiben(ziel, kDreiPerioden);
    beenden(p);
    EXPECT_TRUE(QFileInfo(heim.datei()).isSymLink());
    EXPECT_TRUE(umgeschrieben(ziel));
    const QStringList kopien =
        mit_anfang(heim.pfad("sync/Ventrolo"), QStringLiteral("einstellungen.ini.extern-"));
    ASSERT_EQ(kopien.size(), 1) << p.protokoll();
    EXPECT_EQ(lesen(heim.pfad("sync/Ventrolo/") + kopien[0]), kDreiPerioden);
}

// ---- the way out ----

// ventrolo 2>&1 | true: the log line of the first failed save would raise SIGPIPE.
TEST(Programm, AClosedStandardErrorDoesNotEndTheProgram) {
    Heim heim;
    ASSERT_EQ(::chmod(heim.ordner().toLocal8Bit().constData(), 0555), 0);
    int rohr[2];
    ASSERT_EQ(::pipe2(rohr, O_CLOEXEC), 0);
    Programm p(heim, true, rohr[1]);
    p.starten();
    ::close(rohr[0]); // nobody reads any more
    ::close(rohr[1]);
    // The first save fails about 1.2 s after the start and logs; the program must live on.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !p.laeuft(); }, 3000)) << p.wie_beendet();
    if (!p.laeuft()) return;
    beenden(p);
}

// A second Ctrl-C right after the first must not cut the exit save short.
TEST(Programm, ASecondSignalAtOnceWaitsForTheExitSave) {
    Heim heim;
    std::string datei = "[allgemein]\nsprache=en\n[tarif]\nanbieter=Zweimal\n[verlauf]\n"
                        "anzahl=5000\n";
    for (int i = 0; i < 5000; ++i)
        datei += "z" + std::to_string(i) + "=2024-01-01;2024-01-31;1;2;3;4;5\n";
    schreiben(heim.datei(), datei);
    Programm p(heim);
    p.starten();
    WARTE_BIS_MS(umgeschrieben(heim.datei()), 20000);
    QFile::remove(heim.datei());
    p.signal(SIGINT);
    ::usleep(1000);
    p.signal(SIGINT);
    ASSERT_TRUE(p.prozess().waitForFinished(10000));
    EXPECT_TRUE(p.normal_beendet()) << p.wie_beendet();
    const std::string gespeichert = lesen(heim.datei());
    EXPECT_NE(gespeichert.find("anbieter=Zweimal"), std::string::npos);
    EXPECT_NE(gespeichert.find("\nz4999="), std::string::npos);
}

} // namespace
#endif
