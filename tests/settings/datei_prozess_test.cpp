// Tests of the settings file that need a second process: saves that fail for want of rights or
// space, saves killed halfway, and the log line of a failed save.
#include "settings/datei.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "datei_hilfen.h"

using datei_test::eintraege;
using datei_test::im_kind;
using datei_test::lesen;
using datei_test::schreiben;
using datei_test::Testordner;

namespace {

using Namen = std::vector<std::string>;

// Each line is 10 bytes, such as "A 0000012" and a line break, so 20480 lines give exactly 204800
// bytes. That is well over the 64 KB limits set below, and the running numbers make a cut or mixed
// file show at a definite byte.
std::string grosser_inhalt(char kennung) {
    std::string s;
    for (int i = 0; s.size() < 200 * 1024; ++i) {
        char zeile[32];
        std::snprintf(zeile, sizeof zeile, "%c %07d\n", kennung, i);
        s += zeile;
    }
    return s;
}

// "A", "B", or what the file holds instead, without printing 200 KB.
std::string welcher(const std::string& ist, const std::string& a, const std::string& b) {
    if (ist == a) return "A";
    if (ist == b) return "B";
    // The first byte decides which content the file is compared with; an empty file is compared
    // with A and reported as differing at byte 0.
    const std::string& naechster = !ist.empty() && ist[0] == 'B' ? b : a;
    std::size_t i = 0;
    while (i < ist.size() && i < naechster.size() && ist[i] == naechster[i]) ++i;
    return "neither A nor B: " + std::to_string(ist.size()) + " bytes, differs from " +
           (&naechster == &a ? "A" : "B") + " at byte " + std::to_string(i);
}

// Reads errno, so it has to be called directly after the call that failed, before anything else
// can overwrite the number.
std::string fehlertext(const char* was) {
    return std::string(was) + ": " + std::strerror(errno);
}

// A tmpfs over ordner in a mount namespace of the child's own, gone when the child ends.
std::string eigene_einhaengung(const std::string& ordner, const char* optionen) {
    // A new mount namespace needs privileges that an ordinary user usually lacks. The text
    // returned here then ends up as the reason for skipping the test.
    if (::unshare(CLONE_NEWNS) != 0) return fehlertext("unshare(CLONE_NEWNS)");
    // The new namespace starts with the propagation settings of the old one. Where mounts are
    // shared, the tmpfs would also appear outside the child, so everything below / is made private
    // before anything is mounted.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fehlertext("making / private");
    if (::mount("tmpfs", ordner.c_str(), "tmpfs", 0, optionen) != 0)
        return fehlertext("mounting tmpfs");
    return "";
}

// ---- failing saves ----

struct KindFehlerFall {
    const char* name;
    // The errno value whose strerror text the failed save has to report.
    int fehlernummer;
    // Each returns "" or why the case cannot be set up here.
    std::string (*vor_der_datei)(const std::string& ordner);
    // The set-up is split around the writing of the old file: a mount placed after it would hide
    // the file, while a read-only folder before it would keep the file from being written at all.
    std::string (*nach_der_datei)(const std::string& ordner);
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const KindFehlerFall& f, std::ostream* aus) {
    *aus << f.name;
}

std::string nichts(const std::string&) {
    return "";
}

// Root ignores permission bits, so root's child becomes nobody first.
std::string ohne_schreibrecht(const std::string& ordner) {
    // Without write permission on the folder no temporary file can be created beside the settings
    // file, although the settings file itself stays writable for its owner.
    if (::chmod(ordner.c_str(), 0555) != 0) return fehlertext("chmod");
    if (::geteuid() == 0) {
        // The parent folder comes from mkdtemp with mode 0700 and belongs to root, so nobody could
        // not pass through it. It is opened while the process still has the right to do so.
        const std::string oben = ordner.substr(0, ordner.rfind('/'));
        if (::chmod(oben.c_str(), 0755) != 0) return fehlertext("chmod");
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return fehlertext("becoming nobody");
    }
    // Some systems grant writing despite the mode bits. The save would then succeed, so the case
    // is skipped instead of being reported as a failure.
    if (::access(ordner.c_str(), W_OK) == 0) return "the folder stays writable for this user";
    // A folder further up may shut nobody out as well. The save would then fail for a different
    // reason than the one under test.
    if (::access((ordner + "/einstellungen.ini").c_str(), R_OK) != 0)
        return fehlertext("the test folder is out of reach after dropping privileges");
    return "";
}

std::string tmpfs(const std::string& ordner) {
    return eigene_einhaengung(ordner, "mode=0755");
}

// Relies on tmpfs having run as the first step, since only an existing mount can be remounted. The
// old file is written between the two.
std::string nur_lesbar(const std::string& ordner) {
    if (::mount("tmpfs", ordner.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return fehlertext("remounting read-only");
    return "";
}

// 64 KB hold the short old file but not the 200 KB of the new one, so the disk fills up while the
// new content is being written.
std::string kleines_tmpfs(const std::string& ordner) {
    return eigene_einhaengung(ordner, "size=64k,mode=0755");
}

// Beyond the limit write fails with EFBIG once SIGXFSZ no longer kills the process; the
// first write of the 200 KB comes back short.
std::string dateigroesse_begrenzt(const std::string&) {
    std::signal(SIGXFSZ, SIG_IGN);
    // 65536 bytes against the 204800 to be written. The limit stays in force for the rest of the
    // process, one more reason to set it in a child.
    const rlimit grenze{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &grenze) != 0) return fehlertext("setrlimit");
    return "";
}

class EinstellungsdateiFehlerImKind : public ::testing::TestWithParam<KindFehlerFall> {};

// The child sets up the obstacle, tries the save and reports five fields: the reason for skipping
// or "", the result, the error text, the file's content and the folder's entries. The parent only
// judges them.
TEST_P(EinstellungsdateiFehlerImKind, LaesstDieAlteDateiUndKeinenRest) {
    const KindFehlerFall& f = GetParam();
    Testordner basis;
    ASSERT_FALSE(basis.pfad().empty());
    // A folder below the scratch folder takes the mount or the lost write permission, so the
    // scratch folder itself is not the one being blocked.
    const std::string ordner = basis / "Ventrolo";
    ASSERT_EQ(::mkdir(ordner.c_str(), 0755), 0);
    const std::string pfad = ordner + "/einstellungen.ini";
    const std::string neu = grosser_inhalt('N');

    // Reading back also happens in here, because a tmpfs mounted by the child is invisible to the
    // parent, which would find the bare folder beneath it.
    const auto kind = im_kind([&]() -> std::vector<std::string> {
        if (std::string grund = f.vor_der_datei(ordner); !grund.empty()) return {grund};
        {
            // Plain stdio instead of schreiben, whose assertion would go unheard in the child.
            std::FILE* aus = std::fopen(pfad.c_str(), "w");
            if (aus == nullptr) return {fehlertext("writing the old file")};
            std::fputs("[allgemein]\nsprache=de\n", aus);
            std::fclose(aus);
            ::chmod(pfad.c_str(), 0644);
        }
        if (std::string grund = f.nach_der_datei(ordner); !grund.empty()) return {grund};
        std::string fehler;
        const bool ok = datei_ersetzen(pfad, neu, fehler);
        std::string liste;
        // All names go into one field, so the answer has five fields however many files are left.
        for (const auto& n : eintraege(ordner)) liste += n + "\n";
        return {"", ok ? "true" : "false", fehler, lesen(pfad).value_or("<missing>"), liste};
    });

    ASSERT_TRUE(kind.normal_beendet) << kind.wie_beendet;
    ASSERT_FALSE(kind.felder.empty());
    // A set-up that this machine does not allow is no failure of the save. A child that crashed
    // has already failed the test above.
    if (!kind.felder[0].empty()) GTEST_SKIP() << kind.felder[0];
    ASSERT_EQ(kind.felder.size(), 5u);
    EXPECT_EQ(kind.felder[1], "false");
    EXPECT_EQ(kind.felder[2], std::strerror(f.fehlernummer));
    EXPECT_EQ(kind.felder[3], "[allgemein]\nsprache=de\n");
    EXPECT_EQ(kind.felder[4], "einstellungen.ini\n") << "a temporary file was left";
}

// The second function of a row may depend on the first: nur_lesbar needs the mount made by tmpfs.
// In PlatteVoll the small mount alone is the obstacle, so nothing is left to do after the old file
// is written.
INSTANTIATE_TEST_SUITE_P(
    Faelle, EinstellungsdateiFehlerImKind,
    ::testing::Values(KindFehlerFall{"OrdnerOhneSchreibrecht", EACCES, nichts, ohne_schreibrecht},
                      KindFehlerFall{"NurLesbarEingehaengt", EROFS, tmpfs, nur_lesbar},
                      KindFehlerFall{"DateigroesseBegrenzt", EFBIG, nichts, dateigroesse_begrenzt},
                      KindFehlerFall{"PlatteVoll", ENOSPC, kleines_tmpfs, nichts}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- saves killed halfway ----

class EinstellungsdateiAbbruch : public ::testing::TestWithParam<bool> {};

// A child saves A and B in turn until it is killed at a random moment; every time the file
// must be exactly A or exactly B, and a link must stay a link.
TEST_P(EinstellungsdateiAbbruch, HinterlaesstImmerEineGanzeDatei) {
    const bool ueber_verweis = GetParam();
    Testordner ordner;
    ASSERT_FALSE(ordner.pfad().empty());
    std::string pfad = ordner / "einstellungen.ini";
    // ziel remains the real file while pfad may become a link to it. Saves go through pfad,
    // content is read at ziel, so a link replaced by a plain file cannot pass for a successful
    // save.
    std::string ziel = pfad;
    if (ueber_verweis) {
        ASSERT_EQ(::mkdir((ordner / "cfg").c_str(), 0700), 0);
        ASSERT_EQ(::symlink("../einstellungen.ini", (ordner / "cfg/einstellungen.ini").c_str()), 0);
        pfad = ordner / "cfg/einstellungen.ini";
    }
    const std::string a = grosser_inhalt('A');
    const std::string b = grosser_inhalt('B');
    std::string fehler;
    // The file exists before the first round, so its absence after a kill can only come from a
    // save.
    ASSERT_TRUE(datei_ersetzen(pfad, a, fehler)) << fehler;

    const unsigned saat = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(saat));
    std::mt19937 zufall(saat);
    // Microseconds: the kill comes up to 8 ms after the child's first save is done.
    std::uniform_int_distribution<useconds_t> warten(0, 8000);
    int runden_mit_rest = 0;
    std::size_t eintraege_vorher = eintraege(ordner.pfad()).size();
    int gesehen_b = 0;
    for (int runde = 0; runde < 50; ++runde) {
        int rohr[2];
        ASSERT_EQ(::pipe(rohr), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(rohr[0]);
            std::string f;
            for (unsigned i = 1;; ++i) {
                // Odd rounds write B and even ones A, starting with B because A is already there.
                // A failed save exits with status 1, which the parent tells apart from its own
                // SIGKILL.
                if (!datei_ersetzen(pfad, i % 2 ? b : a, f)) ::_exit(1);
                if (i == 1) ::close(rohr[1]); // tells the parent the loop is running
            }
        }
        ::close(rohr[1]);
        char c;
        // Nothing is ever sent; read returns 0 once the child has closed its end after the first
        // save. The parent has closed its own copy of the write end, or this would wait until the
        // child ended.
        while (::read(rohr[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::close(rohr[0]);
        ::usleep(warten(zufall));
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << runde << ": the saving child stopped by itself";

        const auto ist = lesen(ziel);
        ASSERT_TRUE(ist.has_value()) << "round " << runde << ": the file is missing";
        const std::string w = welcher(*ist, a, b);
        ASSERT_TRUE(w == "A" || w == "B") << "round " << runde << ": " << w;
        gesehen_b += w == "B";
        if (ueber_verweis) {
            struct stat st {};
            ASSERT_EQ(::lstat(pfad.c_str(), &st), 0);
            ASSERT_TRUE(S_ISLNK(st.st_mode)) << "round " << runde << ": the link was replaced";
        }
        const std::size_t eintraege_jetzt = eintraege(ordner.pfad()).size();
        // Counts rounds whose kill left one more name in the folder than the round before, for
        // example 3 after 2. The old count moves along, so a leftover from an earlier round is not
        // counted again.
        runden_mit_rest += eintraege_jetzt > eintraege_vorher;
        eintraege_vorher = eintraege_jetzt;
    }
    // Recorded in the test report without an expectation, since how often a kill lands inside a
    // save depends on timing.
    RecordProperty("rounds_killed_inside_a_save", runden_mit_rest);
    RecordProperty("rounds_ending_with_b", gesehen_b);

    // Called with the link in the second case, it has to find the leftovers beside the target.
    reste_entfernen(pfad);
    EXPECT_EQ(eintraege(ordner.pfad()),
              ueber_verweis ? (Namen{"cfg", "einstellungen.ini"}) : Namen{"einstellungen.ini"});
}

INSTANTIATE_TEST_SUITE_P(Faelle, EinstellungsdateiAbbruch, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "UeberVerweis" : "Datei");
});

// ---- protokoll ----

TEST(EinstellungsdateiProtokoll, SchreibtDieZeileAufDieStandardfehlerausgabe) {
    Testordner ordner;
    ASSERT_FALSE(ordner.pfad().empty());
    const std::string datei = ordner / "stderr";
    const std::string zeile = "Einstellungen nicht gespeichert: Permission denied";
    const auto kind = im_kind([&]() -> std::vector<std::string> {
        const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Descriptor 2 is redirected in the child only, so the test process keeps its own error
        // output.
        if (fd < 0 || ::dup2(fd, 2) < 0) return {fehlertext("redirecting stderr")};
        protokoll(zeile);
        return {""};
    });
    ASSERT_TRUE(kind.normal_beendet) << kind.wie_beendet;
    // A failed redirection puts its reason into the field and fails here; unlike a mount, it needs
    // no special rights.
    ASSERT_EQ(kind.felder, Namen{""});
    EXPECT_EQ(lesen(datei), zeile + "\n");
}

// The child puts its own /dev/log in place, in a mount namespace of its own, and reads what
// the C library sends there.
TEST(EinstellungsdateiProtokoll, SchreibtDieZeileInsSystemprotokoll) {
    const std::string zeile = "Einstellungen nicht gespeichert: No space left on device";
    const auto kind = im_kind([&]() -> std::vector<std::string> {
        // /dev is covered for this child alone, so binding /dev/log below cannot collide with the
        // system's own socket.
        if (std::string grund = eigene_einhaengung("/dev", "mode=0755"); !grund.empty())
            return {grund};
        const int s = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::strcpy(adresse.sun_path, "/dev/log");
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0)
            return {fehlertext("binding /dev/log")};
        // If no message comes, recv gives up after 5 seconds instead of hanging the test.
        const timeval frist{5, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
        ::closelog(); // a connection inherited from the test process would go elsewhere
        const int fd = ::open("/dev/null", O_WRONLY);
        if (fd >= 0) ::dup2(fd, 2);
        protokoll(zeile);
        char puffer[2048];
        const ssize_t n = ::recv(s, puffer, sizeof puffer, 0);
        // The first field stays empty here, so a missing message fails the checks below instead of
        // skipping the test.
        if (n < 0) return {"", fehlertext("nothing arrived")};
        return {"", std::string(puffer, static_cast<std::size_t>(n))};
    });
    ASSERT_TRUE(kind.normal_beendet) << kind.wie_beendet;
    ASSERT_FALSE(kind.felder.empty());
    if (!kind.felder[0].empty()) GTEST_SKIP() << kind.felder[0];
    ASSERT_EQ(kind.felder.size(), 2u);
    const std::string& nachricht = kind.felder[1];
    // <12> is facility LOG_USER (1 * 8) with priority LOG_WARNING (4).
    EXPECT_EQ(nachricht.rfind("<12>", 0), 0u) << nachricht;
    // A time stamp may precede the name and a process number may follow it, so the message is
    // checked piece by piece and not as a whole.
    EXPECT_NE(nachricht.find(" ventrolo"), std::string::npos) << nachricht;
    // Guards the subtraction below, which would wrap around for a message shorter than the line.
    ASSERT_GE(nachricht.size(), zeile.size());
    EXPECT_EQ(nachricht.substr(nachricht.size() - zeile.size()), zeile) << nachricht;
}

} // namespace
