// Tests of where the settings file lives and how it is replaced, kept and cleaned up on disk.
#include "settings/datei.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "datei_hilfen.h"

using datei_test::eintraege;
using datei_test::lesen;
using datei_test::modus;
using datei_test::schreiben;
using datei_test::Testordner;

namespace {

using Namen = std::vector<std::string>;

// ---- einstellungen_pfad ----

struct PfadFall {
    const char* name;
    // nullptr stands for a variable that is not set, "" for one that is set but empty; both fall
    // back to home.
    const char* xdg;
    const char* home;
    const char* erwartet;
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const PfadFall& f, std::ostream* aus) {
    *aus << f.name;
}

class EinstellungsdateiPfad : public ::testing::TestWithParam<PfadFall> {};

// The values go in as arguments, so the environment of the test process is neither read nor
// changed.
TEST_P(EinstellungsdateiPfad, FolgtXdgUndHome) {
    const PfadFall& f = GetParam();
    EXPECT_EQ(einstellungen_pfad(f.xdg, f.home), f.erwartet);
}

// A trailing slash must not be doubled: "/x/cfg" and "/x/cfg/" lead to the same path.
INSTANTIATE_TEST_SUITE_P(
    Faelle, EinstellungsdateiPfad,
    ::testing::Values(
        PfadFall{"XdgGesetzt", "/x/cfg", "/home/u", "/x/cfg/Ventrolo/einstellungen.ini"},
        PfadFall{"XdgMitSchraegstrichAmEnde", "/x/cfg/", "/home/u",
                 "/x/cfg/Ventrolo/einstellungen.ini"},
        PfadFall{"XdgLeer", "", "/home/u", "/home/u/.config/Ventrolo/einstellungen.ini"},
        PfadFall{"XdgFehlt", nullptr, "/home/u", "/home/u/.config/Ventrolo/einstellungen.ini"},
        PfadFall{"HomeMitSchraegstrichAmEnde", nullptr, "/home/u/",
                 "/home/u/.config/Ventrolo/einstellungen.ini"},
        PfadFall{"XdgGehtVorHome", "/a", "/b", "/a/Ventrolo/einstellungen.ini"},
        // The base directory rules say a relative value is invalid and to be ignored;
        // taken from the working folder, the history would seem to vanish elsewhere.
        PfadFall{"XdgRelativ", "cfg", "/home/u", "/home/u/.config/Ventrolo/einstellungen.ini"},
        PfadFall{"XdgMitPunkt", "./cfg", "/home/u", "/home/u/.config/Ventrolo/einstellungen.ini"},
        PfadFall{"XdgMitTilde", "~/cfg", "/home/u", "/home/u/.config/Ventrolo/einstellungen.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EinstellungsdateiPfadOhneHome, NimmtDieBenutzerdatenbank) {
    const passwd* pw = ::getpwuid(::getuid());
    // Some accounts, such as those in containers, have no usable entry, and then there is no
    // expected path to compare with.
    if (pw == nullptr || pw->pw_dir == nullptr || *pw->pw_dir == '\0')
        GTEST_SKIP() << "this user has no home folder in the user database";
    std::string home = pw->pw_dir;
    // Adds the slash only where it is missing, so a home of "/" gives
    // "/.config/Ventrolo/einstellungen.ini".
    if (home.back() != '/') home += '/';
    const std::string erwartet = home + ".config/Ventrolo/einstellungen.ini";
    // Null and empty values must both lead to the user database.
    EXPECT_EQ(einstellungen_pfad(nullptr, nullptr), erwartet);
    EXPECT_EQ(einstellungen_pfad("", ""), erwartet);
}

// ---- datei_ersetzen: content, folders, modes, owner ----

class Einstellungsdatei : public ::testing::Test {
  protected:
    // The umask is fixed at 022 so that expected modes do not depend on the shell that started the
    // tests. It belongs to the whole process, so TearDown has to put the old one back for the
    // tests that follow.
    void SetUp() override {
        ASSERT_FALSE(ordner.pfad().empty()) << "mkdtemp failed";
        alte_maske = ::umask(022);
    }
    void TearDown() override { ::umask(alte_maske); }

    Testordner ordner;
    // TearDown also runs when SetUp stops at its assertion, before the old mask was read; it then
    // sets this value.
    mode_t alte_maske = 022;
};

struct InhaltFall {
    const char* name;
    // std::string and not const char*, because one case contains null bytes.
    std::string alt;
    std::string neu;
};

void PrintTo(const InhaltFall& f, std::ostream* aus) {
    *aus << f.name;
}

class EinstellungsdateiErsetzen : public Einstellungsdatei,
                                  public ::testing::WithParamInterface<InhaltFall> {};

TEST_P(EinstellungsdateiErsetzen, SchreibtGenauDenNeuenInhalt) {
    const InhaltFall& f = GetParam();
    const std::string pfad = ordner / "einstellungen.ini";
    schreiben(pfad, f.alt);
    // A marker text, so that a successful save that writes to fehler, even just to clear it, is
    // noticed.
    std::string fehler = "unberuehrt";
    ASSERT_TRUE(datei_ersetzen(pfad, f.neu, fehler)) << fehler;
    EXPECT_EQ(fehler, "unberuehrt") << "fehler is only for failures";
    const auto ist = lesen(pfad);
    ASSERT_TRUE(ist.has_value());
    // Size first, then a plain true or false: EXPECT_EQ on the contents could print megabytes when
    // they differ.
    EXPECT_EQ(ist->size(), f.neu.size());
    EXPECT_TRUE(*ist == f.neu) << "content differs";
    EXPECT_EQ(eintraege(ordner.pfad()), Namen{"einstellungen.ini"}) << "temporary file left";
}

// KuerzerAlsVorher would show a tail of the old 10000 bytes if the file were overwritten without
// being cut. MitNullbytes gives its length of 5, since the string would otherwise end after "a".
// The last case has 3145735 bytes, 7 more than a round block size, so a lost final piece would be
// noticed.
INSTANTIATE_TEST_SUITE_P(
    Faelle, EinstellungsdateiErsetzen,
    ::testing::Values(
        InhaltFall{"Ini", "[allgemein]\nsprache=de\n", "[allgemein]\nsprache=fr\nwaehrung=EUR\n"},
        InhaltFall{"KuerzerAlsVorher", std::string(10000, 'x'), "[a]\n"},
        InhaltFall{"Leer", "[a]\nb=c\n", ""},
        InhaltFall{"MitNullbytes", "alt", std::string("a\0b\0\n", 5)},
        InhaltFall{"GroesserAlsJederPuffer", "alt", std::string(3 * 1024 * 1024 + 7, 'z')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Einstellungsdatei, LegtFehlendeOrdnerMit0700An) {
    ::chmod(ordner.pfad().c_str(), 0755);
    // Three levels are missing, so the save has to create a, b and Ventrolo one after another.
    const std::string pfad = ordner / "a/b/Ventrolo/einstellungen.ini";
    std::string fehler;
    ASSERT_TRUE(datei_ersetzen(pfad, "[a]\n", fehler)) << fehler;
    EXPECT_EQ(lesen(pfad), "[a]\n");
    // Under the umask of 022 a folder created with the usual 0777 would show 0755, so 0700 must
    // have been asked for on purpose.
    for (const char* neu : {"a", "a/b", "a/b/Ventrolo"}) {
        EXPECT_EQ(modus(ordner / neu), 0700u) << neu;
    }
    // 0755 was set above because mkdtemp creates the folder with 0700, which would hide a wrongly
    // applied mode.
    EXPECT_EQ(modus(ordner.pfad()), 0755u) << "an existing folder keeps its mode";
    EXPECT_EQ(eintraege(ordner / "a/b/Ventrolo"), Namen{"einstellungen.ini"});
}

class EinstellungsdateiModus : public Einstellungsdatei,
                               public ::testing::WithParamInterface<mode_t> {};

// Test names may contain only letters, digits and underscores and must differ within a suite. The
// mode serves as the name: 0640 gives "0640" and 022 gives "0022".
std::string oktal(const ::testing::TestParamInfo<mode_t>& info) {
    char name[16];
    std::snprintf(name, sizeof name, "0%03o", static_cast<unsigned>(info.param));
    return name;
}

// Under umask 077 a mode taken from the umask or from mkstemp would both show as 0600.
TEST_P(EinstellungsdateiModus, BehaeltDenModusDerAltenDatei) {
    ::umask(077);
    const std::string pfad = ordner / "einstellungen.ini";
    schreiben(pfad, "alt");
    // Set explicitly, because under umask 077 the file was just created with 0600.
    ASSERT_EQ(::chmod(pfad.c_str(), GetParam()), 0);
    std::string fehler;
    ASSERT_TRUE(datei_ersetzen(pfad, "neu", fehler)) << fehler;
    EXPECT_EQ(lesen(pfad), "neu");
    EXPECT_EQ(modus(pfad), GetParam());
}

// 0664 has a group write bit that common umasks remove. 0400 shows that a file its owner may not
// write can still be replaced, since a rename needs rights on the folder and not on the file. 0755
// checks that the execute bits survive.
INSTANTIATE_TEST_SUITE_P(Faelle, EinstellungsdateiModus,
                         ::testing::Values(0640, 0644, 0664, 0400, 0755), oktal);

class EinstellungsdateiNeuerModus : public Einstellungsdatei,
                                    public ::testing::WithParamInterface<mode_t> {};

// A new file gets what a plain create would give under the same umask.
TEST_P(EinstellungsdateiNeuerModus, WieEinGewoehnlichesAnlegen) {
    ::umask(GetParam());
    const std::string vergleich = ordner / "vergleich";
    // 0666 is what ordinary programs ask for when creating a file; the kernel takes the umask off.
    // O_EXCL makes sure that this call really creates the file.
    const int fd = ::open(vergleich.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string pfad = ordner / "einstellungen.ini";
    std::string fehler;
    ASSERT_TRUE(datei_ersetzen(pfad, "neu", fehler)) << fehler;
    // Compared both with a real file and with the calculated mode: umask 027 gives 0666 without
    // 027, which is 0640.
    EXPECT_EQ(modus(pfad), modus(vergleich));
    EXPECT_EQ(modus(pfad), 0666u & ~GetParam());
}

INSTANTIATE_TEST_SUITE_P(Faelle, EinstellungsdateiNeuerModus, ::testing::Values(022, 077, 002, 027),
                         oktal);

// Running the program as root must not turn the user's file into root's.
TEST_F(Einstellungsdatei, BehaeltBesitzerUndGruppe) {
    // Without root the chown below would fail, and there would be no foreign owner to preserve.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
    const std::string pfad = ordner / "einstellungen.ini";
    schreiben(pfad, "alt");
    // 65534 is neither root's user nor root's group, so a replacement file that simply kept its
    // creator's ids would be noticed. The number works without an entry in the user database.
    ASSERT_EQ(::chown(pfad.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(pfad.c_str(), 0640), 0);
    std::string fehler;
    ASSERT_TRUE(datei_ersetzen(pfad, "neu", fehler)) << fehler;
    struct stat st {};
    ASSERT_EQ(::stat(pfad.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(lesen(pfad), "neu");
}

// ---- symbolic links ----

struct VerweisFall {
    const char* name;
    // Links from cfg/einstellungen.ini on; "@" stands for the test folder.
    std::vector<std::pair<std::string, std::string>> verweise;
    // When false, the link points to a file that does not exist yet, in a folder that does; the
    // save then has to create the file.
    bool ziel_da;
};

void PrintTo(const VerweisFall& f, std::ostream* aus) {
    *aus << f.name;
}

class EinstellungsdateiVerweis : public Einstellungsdatei,
                                 public ::testing::WithParamInterface<VerweisFall> {};

TEST_P(EinstellungsdateiVerweis, SchreibtDurchUndBehaeltDenVerweis) {
    const VerweisFall& f = GetParam();
    ASSERT_EQ(::mkdir((ordner / "cfg").c_str(), 0700), 0);
    const std::string ziel = ordner / "sync/ventrolo.ini";
    // 0750 differs from the 0700 given to newly created folders, so a change to the target's
    // folder would show.
    ASSERT_EQ(::mkdir((ordner / "sync").c_str(), 0750), 0);
    if (f.ziel_da) {
        schreiben(ziel, "alt");
        ASSERT_EQ(::chmod(ziel.c_str(), 0640), 0);
    }
    std::vector<std::pair<std::string, std::string>> verweise;
    // wo and text are copies, so replacing "@" does not alter the parameter. "@/sync/ventrolo.ini"
    // becomes the scratch folder's path followed by "/sync/ventrolo.ini".
    for (auto [wo, text] : f.verweise) {
        if (text[0] == '@') text = ordner.pfad() + text.substr(1);
        ASSERT_EQ(::symlink(text.c_str(), (ordner / wo).c_str()), 0) << wo;
        // Keeps the full path and the exact text of each link, to compare with what readlink
        // returns after the save.
        verweise.emplace_back(ordner / wo, text);
    }
    // Taken once the links exist, so any later difference in cfg comes from the save, such as a
    // temporary file created beside the link instead of the target.
    const Namen cfg_vorher = eintraege(ordner / "cfg");

    std::string fehler;
    ASSERT_TRUE(datei_ersetzen(ordner / "cfg/einstellungen.ini", "neu", fehler)) << fehler;

    for (const auto& [wo, text] : verweise) {
        struct stat st {};
        ASSERT_EQ(::lstat(wo.c_str(), &st), 0) << wo;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << wo << " was replaced by a plain file";
        char puffer[4096] = {};
        // readlink adds no terminating null and returns -1 on failure, so the string is built from
        // n; a failure gives "" and does not match.
        const ssize_t n = ::readlink(wo.c_str(), puffer, sizeof puffer - 1);
        EXPECT_EQ(std::string(puffer, n > 0 ? static_cast<std::size_t>(n) : 0), text) << wo;
    }
    EXPECT_EQ(lesen(ziel), "neu");
    // An existing target keeps its 0640; a new one gets 0666 without the umask of 022, which is
    // 0644.
    EXPECT_EQ(modus(ziel), f.ziel_da ? 0640u : 0644u);
    EXPECT_EQ(modus(ordner / "sync"), 0750u);
    EXPECT_EQ(eintraege(ordner / "cfg"), cfg_vorher);
    EXPECT_EQ(eintraege(ordner / "sync"), Namen{"ventrolo.ini"}) << "temporary file left";
}

// A relative link counts from the folder it lies in. In Kette, cfg/einstellungen.ini leads to
// cfg/zwischen.ini, that to weiter.ini one level up, and that by an absolute path to the target.
// All three must still be links afterwards.
INSTANTIATE_TEST_SUITE_P(
    Faelle, EinstellungsdateiVerweis,
    ::testing::Values(
        VerweisFall{"Absolut", {{"cfg/einstellungen.ini", "@/sync/ventrolo.ini"}}, true},
        VerweisFall{"Relativ", {{"cfg/einstellungen.ini", "../sync/ventrolo.ini"}}, true},
        VerweisFall{"Kette",
                    {{"cfg/einstellungen.ini", "zwischen.ini"},
                     {"cfg/zwischen.ini", "../weiter.ini"},
                     {"weiter.ini", "@/sync/ventrolo.ini"}},
                    true},
        VerweisFall{"ZielFehlt", {{"cfg/einstellungen.ini", "../sync/ventrolo.ini"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A synced folder that is not mounted yet must not get a fresh folder, and a file in it,
// that a sync tool may later prefer over the real one.
TEST_F(Einstellungsdatei, LegtKeinenOrdnerEinesVerweiszielsAn) {
    ASSERT_EQ(::mkdir((ordner / "cfg").c_str(), 0700), 0);
    // The relative and the absolute form are resolved differently, so both are tried. Two levels
    // are missing below the scratch folder, sync and Ventrolo.
    for (const char* text : {"../sync/Ventrolo/ventrolo.ini", "@/sync/Ventrolo/ventrolo.ini"}) {
        SCOPED_TRACE(text);
        std::string verweis = text;
        if (verweis[0] == '@') verweis = ordner.pfad() + verweis.substr(1);
        const std::string pfad = ordner / "cfg/einstellungen.ini";
        ::unlink(pfad.c_str());
        ASSERT_EQ(::symlink(verweis.c_str(), pfad.c_str()), 0);
        std::string fehler;
        EXPECT_FALSE(datei_ersetzen(pfad, "neu", fehler));
        EXPECT_EQ(fehler, std::strerror(ENOENT));
        // Neither sync nor a temporary file may appear. Missing folders are created only on the
        // way to a path without a link, as LegtFehlendeOrdnerMit0700An checks.
        EXPECT_EQ(eintraege(ordner.pfad()), (Namen{"cfg"}));
        EXPECT_EQ(eintraege(ordner / "cfg"), Namen{"einstellungen.ini"});
    }
}

// ---- failures that need no second process ----

struct FehlerFall {
    const char* name;
    int fehlernummer;
    // A plain function pointer is enough because the lambdas in the table capture nothing; they
    // get the folder as an argument.
    void (*vorbereiten)(const Testordner&);
    const char* pfad;       // below the test folder
    const char* beobachtet; // folder whose entries must stay as they were
};

void PrintTo(const FehlerFall& f, std::ostream* aus) {
    *aus << f.name;
}

class EinstellungsdateiFehler : public Einstellungsdatei,
                                public ::testing::WithParamInterface<FehlerFall> {};

TEST_P(EinstellungsdateiFehler, LaesstAllesWieEsWar) {
    const FehlerFall& f = GetParam();
    f.vorbereiten(ordner);
    // Taken after the preparation, so whatever vorbereiten created counts as the state to be kept.
    const Namen vorher = eintraege(ordner / f.beobachtet);
    std::string fehler;
    EXPECT_FALSE(datei_ersetzen(ordner / f.pfad, "neu", fehler));
    EXPECT_EQ(fehler, std::strerror(f.fehlernummer));
    EXPECT_EQ(eintraege(ordner / f.beobachtet), vorher);
}

// A file in the place of a folder gives ENOTDIR. In Verweisschleife the two links point at each
// other, so following them never reaches a file and has to end with ELOOP. "." watches the scratch
// folder itself.
INSTANTIATE_TEST_SUITE_P(
    Faelle, EinstellungsdateiFehler,
    ::testing::Values(FehlerFall{"OrdnerIstEineDatei", ENOTDIR,
                                 [](const Testordner& o) { schreiben(o / "datei", "alt"); },
                                 "datei/einstellungen.ini", "."},
                      // The rename fails after the temporary file was written; it must still go.
                      FehlerFall{"ZielIstEinOrdner", EISDIR,
                                 [](const Testordner& o) {
                                     ::mkdir((o / "einstellungen.ini").c_str(), 0700);
                                     schreiben(o / "einstellungen.ini/inhalt", "alt");
                                 },
                                 "einstellungen.ini", "."},
                      FehlerFall{"Verweisschleife", ELOOP,
                                 [](const Testordner& o) {
                                     ::symlink("b.ini", (o / "einstellungen.ini").c_str());
                                     ::symlink("einstellungen.ini", (o / "b.ini").c_str());
                                 },
                                 "einstellungen.ini", "."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- reste_entfernen ----

TEST_F(Einstellungsdatei, ResteEntfernenNimmtNurEigeneTemporaereDateien) {
    // The names that count as leftovers: a dot, the file's name, ".tmp-" and exactly six letters
    // or digits, the form mkstemp produces.
    const Namen unsere = {".einstellungen.ini.tmp-000000", ".einstellungen.ini.tmp-Ab3xY9"};
    const Namen fremde = {
        ".andere.ini.tmp-Ab3xY9",             // another file's
        ".einstellungen.ini.kaputt-20240101", // a damaged file set aside
        ".einstellungen.ini.tmp-Ab3x.9",      // not from mkstemp's alphabet
        ".einstellungen.ini.tmp-Ab3xY",       // too short
        ".einstellungen.ini.tmp-Ab3xY9z",     // too long
        "einstellungen.ini",
        "einstellungen.ini.tmp-Ab3xY9", // no leading dot
        "notizen.txt",
    };
    for (const auto& n : unsere) schreiben(ordner / n, "rest");
    for (const auto& n : fremde) schreiben(ordner / n, "fremd");
    // "Ordner" has six letters, so this name fits the pattern completely; it must stay only
    // because it is a folder.
    ASSERT_EQ(::mkdir((ordner / ".einstellungen.ini.tmp-Ordner").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((ordner / "unten").c_str(), 0700), 0);
    // The name fits here too, but the file lies one level down, and only the settings file's own
    // folder may be cleaned.
    schreiben(ordner / "unten/.einstellungen.ini.tmp-Ab3xY9", "anderswo");

    reste_entfernen(ordner / "einstellungen.ini");

    Namen bleiben = fremde;
    bleiben.push_back(".einstellungen.ini.tmp-Ordner");
    bleiben.push_back("unten");
    // eintraege returns sorted names, so the expected list has to be sorted as well.
    std::sort(bleiben.begin(), bleiben.end());
    EXPECT_EQ(eintraege(ordner.pfad()), bleiben);
    EXPECT_EQ(eintraege(ordner / "unten"), Namen{".einstellungen.ini.tmp-Ab3xY9"});
    EXPECT_EQ(lesen(ordner / "einstellungen.ini"), "fremd");
}

// A save through a link writes its temporary file beside the target, so that is where the
// leftovers of a killed save lie.
TEST_F(Einstellungsdatei, ResteEntfernenSuchtBeimZielDesVerweises) {
    ASSERT_EQ(::mkdir((ordner / "cfg").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((ordner / "sync").c_str(), 0700), 0);
    schreiben(ordner / "sync/ventrolo.ini", "alt");
    // The name is built from the target's name ventrolo.ini, not from the link's name
    // einstellungen.ini, so both folder and pattern have to come from the resolved path.
    schreiben(ordner / "sync/.ventrolo.ini.tmp-q1W2e3", "rest");
    schreiben(ordner / "sync/notizen.txt", "fremd");
    ASSERT_EQ(::symlink("../sync/ventrolo.ini", (ordner / "cfg/einstellungen.ini").c_str()), 0);

    reste_entfernen(ordner / "cfg/einstellungen.ini");

    // The leftover is gone, while the target and the unrelated file beside it stay.
    EXPECT_EQ(eintraege(ordner / "sync"), (Namen{"notizen.txt", "ventrolo.ini"}));
    EXPECT_EQ(eintraege(ordner / "cfg"), Namen{"einstellungen.ini"});
}

} // namespace
