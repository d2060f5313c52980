// Saves that could lose data: a file that was not read, a link without target, a version that
// someone else wrote; and the report once saving works again.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/datei.h"
#include "settings/grenzen.h"
#include "settings/speichern.h"
#include "tests/settings/datei_hilfen.h"
#include "tests/settings/einstellungen_hilfen.h"

namespace {

using datei_test::eintraege;
using datei_test::im_kind;
using einstellungen_test::Ordner;
using einstellungen_test::Umgebung;

// Three periods of history, compared byte for byte below: a kept copy must equal this text
// exactly, so a file that was parsed and written anew would not pass for one that was kept.
const std::string kDreiPerioden = "[verlauf]\nanzahl=3\n"
                                  "z0=2024-01-01;2024-01-31;1;2;3;4;5\n"
                                  "z1=2024-02-01;2024-02-29;2;3;3;4;5\n"
                                  "z2=2024-03-01;2024-03-31;3;4;3;4;5\n";

// The names in ordner that begin with anfang.
std::vector<std::string> mit_anfang(const std::string& ordner, const std::string& anfang) {
    std::vector<std::string> namen;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the rest of the name.
    for (const std::string& n : eintraege(ordner))
        if (n.rfind(anfang, 0) == 0) namen.push_back(n);
    return namen;
}

// The time of the fixed launch, so names of kept files are known.
std::tm jetzt() {
    // The fixed time is 2024-02-01 09:30:15, which gives kept files the suffix 20240201-093015.
    // Saves in one test all share it.
    return rundreise::umgebung().jetzt();
}

// Loads into a fresh Daten and drops the result of the load. Tests that expect a bad read see it
// in the state left in d, such as _datei.sperre and _meldung_start.
Daten geladen(const std::string& pfad) {
    Daten d;
    rundreise::geladen(pfad, d);
    return d;
}

// Each test gets its own folder, with no settings file in it until the test writes one. The
// language is set to English because the tests compare whole message texts.
class Zurueckhalten : public ::testing::Test {
  protected:
    std::string pfad() const { return ordner / "einstellungen.ini"; }
    Umgebung umgebung{"en"};
    Ordner ordner;
};

TEST_F(Zurueckhalten, EineBeschaedigteDateiBleibtBisSieBeiseitegelegtIst) {
    // A non-empty folder of the backup's name makes setting aside fail.
    const std::string blockade = pfad() + rundreise::kStempel;
    ASSERT_EQ(::mkdir(blockade.c_str(), 0700), 0);
    ASSERT_TRUE(rundreise::schreiben(blockade + "/x", ""));
    // The periods after the mark are intact, so overwriting this file would lose real data.
    const std::string kaputt = "\xEF\xBB\xBF" + kDreiPerioden; // a byte-order mark
    ASSERT_TRUE(rundreise::schreiben(pfad(), kaputt));
    Daten d = geladen(pfad());
    // Without this lock the saves below would be ordinary ones and the test would prove nothing,
    // so it stops here.
    ASSERT_EQ(d._datei.sperre, Sperre::kaputt);

    ::testing::internal::CaptureStderr();
    Speicherbericht b = speichern(d, jetzt());
    const std::string protokoll = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(b.gespeichert);
    // A held save repeats the message shown at the start, so the reason stays visible for as long
    // as nothing is written.
    EXPECT_EQ(b.meldung, d._meldung_start);
    EXPECT_NE(protokoll.find("zurückgehalten"), std::string::npos) << protokoll;
    EXPECT_EQ(rundreise::datei(pfad()), kaputt);

    // Once the way is free, the next save sets it aside and then writes.
    std::filesystem::remove_all(blockade);
    // The same d is used again: the lock set by loading must end through a save, without reading
    // the file anew. The time is unchanged too, so the backup takes exactly the name that the
    // folder blocked before.
    b = speichern(d, jetzt());
    EXPECT_TRUE(b.gespeichert);
    EXPECT_EQ(rundreise::datei(blockade), kaputt);
    EXPECT_EQ(b.meldung, "Saved again. The settings file that could not be read has been kept as " +
                             blockade + ".");
    EXPECT_EQ(rundreise::datei(pfad()), einstellungen_text(d));
    EXPECT_EQ(speichern(d, jetzt()).meldung, "") << "an ordinary save reports nothing";
}

// Root reads any file, so root's child becomes nobody; the files are nobody's then.
std::string ohne_rechte(const std::string& ordner) {
    // Returns an empty string on success, otherwise the step that failed, which the caller turns
    // into the reason for skipping. An ordinary user is already bound by file rights and needs no
    // change.
    if (::geteuid() != 0) return "";
    // Opens the folder above ordner: for "/tmp/a/Ventrolo" that is "/tmp/a". Without search
    // permission there, nobody could not reach the files at all.
    if (::chmod(ordner.substr(0, ordner.rfind('/')).c_str(), 0755) != 0) return "chmod";
    // The owner must change while the process is still root, and nobody must own both entries to
    // be able to chmod them later.
    for (const std::string& p : {ordner, ordner + "/einstellungen.ini"})
        if (::chown(p.c_str(), 65534, 65534) != 0) return "chown";
    // The user id goes last: once it is given up, the process may no longer change its groups or
    // group id. The change cannot be undone, which is why it happens in a child process.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        return "becoming nobody";
    return "";
}

TEST_F(Zurueckhalten, EineUnlesbareDateiImNurLesbarenOrdnerWirdNieUeberschrieben) {
    const std::string basis = ordner / "Ventrolo";
    ASSERT_EQ(::mkdir(basis.c_str(), 0700), 0);
    const std::string datei = basis + "/einstellungen.ini";
    ASSERT_TRUE(rundreise::schreiben(datei, kDreiPerioden));

    // The child reports through strings that the parent checks by index. Field 0 is the reason to
    // skip and is empty when the test ran; an early return carries that field alone.
    const auto kind = im_kind([&]() -> std::vector<std::string> {
        if (std::string grund = ohne_rechte(basis); !grund.empty()) return {grund};
        ::chmod(datei.c_str(), 0000);
        ::chmod(basis.c_str(), 0500);
        // A process with extra privileges may read a file of mode 0000. Then the read would not
        // fail and there would be nothing to test.
        if (::access(datei.c_str(), R_OK) == 0) return {"the file stays readable for this user"};
        Daten d = geladen(datei);
        // Copied before the first save, so that field 1 shows what loading alone reported.
        const std::string start = d._meldung_start;
        const Speicherbericht zurueck = speichern(d, jetzt());
        // The user repairs the rights while the program runs.
        ::chmod(basis.c_str(), 0700);
        ::chmod(datei.c_str(), 0600);
        // Has to be read after the rights are restored, or the read itself would fail, and before
        // the second save, which replaces the file.
        const bool unberuehrt = rundreise::datei(datei) == kDreiPerioden;
        const Speicherbericht danach = speichern(d, jetzt());
        std::string kopien;
        // Joining the contents also checks the number of copies: no copy gives an empty string and
        // two give the text twice, so only a single complete copy equals kDreiPerioden.
        for (const std::string& n : mit_anfang(basis, "einstellungen.ini.kaputt-"))
            kopien += rundreise::datei(basis + "/" + n).value_or("?");
        return {"",
                start,
                zurueck.gespeichert ? "saved" : "held",
                zurueck.meldung,
                unberuehrt ? "untouched" : "changed",
                danach.gespeichert ? "saved" : "held",
                kopien,
                rundreise::datei(datei).value_or("<missing>") == einstellungen_text(d) ? "ours"
                                                                                       : "?"};
    });
    ASSERT_TRUE(kind.normal_beendet) << kind.wie_beendet;
    ASSERT_FALSE(kind.felder.empty());
    // Must come before the size check, since a skipped run returns one field instead of eight.
    if (!kind.felder[0].empty()) GTEST_SKIP() << kind.felder[0];
    ASSERT_EQ(kind.felder.size(), 8u);
    const std::string gesperrt = "The settings file could not be read (" +
                                 std::string(std::strerror(EACCES)) +
                                 "). Saving is held back so that it is not overwritten.";
    EXPECT_EQ(kind.felder[1], gesperrt);
    EXPECT_EQ(kind.felder[2], "held");
    EXPECT_EQ(kind.felder[3], gesperrt);
    EXPECT_EQ(kind.felder[4], "untouched");
    EXPECT_EQ(kind.felder[5], "saved");
    EXPECT_EQ(kind.felder[6], kDreiPerioden) << "the three periods are kept beside the file";
    EXPECT_EQ(kind.felder[7], "ours");
}

TEST_F(Zurueckhalten, EinVerweisOhneZielBekommtNichtsBisEsDaIst) {
    // The link texts are relative to the folder holding the link: from cfg, "../sync/Ventrolo"
    // leads to sync/Ventrolo in the test folder. In the first case the file itself is the link, in
    // the second a folder on the way to it.
    struct Fall {
        const char* name;
        const char* verweis_ort; // below the test folder
        const char* verweis;
        const char* pfad;
        const char* ziel; // the file the save writes once the target is there
    } faelle[] = {
        {"file link", "cfg/einstellungen.ini", "../sync/Ventrolo/ventrolo.ini",
         "cfg/einstellungen.ini", "sync/Ventrolo/ventrolo.ini"},
        {"folder link", "cfg/Ventrolo", "../sync/Ventrolo", "cfg/Ventrolo/einstellungen.ini",
         "sync/Ventrolo/einstellungen.ini"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Ordner o;
        ASSERT_EQ(::mkdir((o / "cfg").c_str(), 0700), 0);
        ASSERT_EQ(::symlink(f.verweis, (o / f.verweis_ort).c_str()), 0);
        ::testing::internal::CaptureStderr();
        Daten d = geladen(o / f.pfad);
        const Speicherbericht b = speichern(d, jetzt());
        const std::string protokoll = ::testing::internal::GetCapturedStderr();
        // The division binds before the plus signs, so the path is joined first. The message names
        // the target with its ".." unresolved, as in cfg/../sync/Ventrolo.
        const std::string erwartet = "The settings file is a link to " + o / "cfg/" + f.verweis +
                                     ", which is not there. Saving is held back until it is.";
        EXPECT_EQ(d._meldung_start, erwartet);
        EXPECT_FALSE(b.gespeichert);
        EXPECT_EQ(b.meldung, erwartet);
        EXPECT_NE(protokoll.find("Verweisziel fehlt"), std::string::npos) << protokoll;
        // Creating the missing folders would put a file where the synced one is still to appear.
        EXPECT_EQ(eintraege(o.pfad()), std::vector<std::string>{"cfg"}) << "no folder created";

        // The synced folder appears with the real file: it is kept, then ours is written.
        ASSERT_EQ(::mkdir((o / "sync").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((o / "sync/Ventrolo").c_str(), 0700), 0);
        ASSERT_TRUE(rundreise::schreiben(o / f.ziel, kDreiPerioden));
        const Speicherbericht danach = speichern(d, jetzt());
        EXPECT_TRUE(danach.gespeichert);
        // The copy is named after the target and lies beside it, not beside the link: the first
        // case looks for "ventrolo.ini.extern-" in sync/Ventrolo.
        const std::string name = f.ziel + std::string(".extern-");
        const auto kopien = mit_anfang(o / "sync/Ventrolo", name.substr(name.rfind('/') + 1));
        ASSERT_EQ(kopien.size(), 1u);
        EXPECT_EQ(rundreise::datei(o / "sync/Ventrolo/" + kopien[0]), kDreiPerioden);
        EXPECT_EQ(danach.meldung,
                  "The settings file was changed by another program; that version is kept as " +
                      o / "sync/Ventrolo/" + kopien[0] + ", and yours has been saved.");
        EXPECT_EQ(rundreise::datei(o / f.ziel), einstellungen_text(d));
        // lstat looks at the link itself, where stat would follow it and report the target. A save
        // that renamed its new file over the link would leave a regular file here.
        struct stat st {};
        ASSERT_EQ(::lstat((o / f.verweis_ort).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
    }
}

TEST_F(Zurueckhalten, EineFremdeFassungBleibtNebenDerDatei) {
    struct Fall {
        const char* name;
        // What someone else does to the file after the program read it.
        void (*aendern)(const std::string& pfad, const std::string& gelesen);
        // True if the foreign version holds something that would be lost. Identical bytes, an
        // empty file and a missing one leave nothing to keep.
        bool behalten;
    } faelle[] = {
        {"a copy restored over it",
         [](const std::string& p, const std::string&) {
             // Writing beside the file and renaming swaps in a different file, whereas the next
             // case alters the existing one. Both must be noticed.
             ASSERT_TRUE(rundreise::schreiben(p + ".neu", kDreiPerioden));
             ASSERT_EQ(std::rename((p + ".neu").c_str(), p.c_str()), 0);
         },
         true},
        {"an editor writing in place",
         [](const std::string& p, const std::string& gelesen) {
             ASSERT_TRUE(rundreise::schreiben(p, gelesen + "[fremd]\nx=1\n"));
         },
         true},
        {"the same bytes written again",
         [](const std::string& p, const std::string& gelesen) {
             // This too is a new file, but with the bytes that were read, so a changed file
             // identity alone must not lead to a copy.
             ASSERT_TRUE(rundreise::schreiben(p + ".neu", gelesen));
             ASSERT_EQ(std::rename((p + ".neu").c_str(), p.c_str()), 0);
         },
         false},
        {"emptied",
         [](const std::string& p, const std::string&) { ASSERT_TRUE(rundreise::schreiben(p, "")); },
         false},
        {"removed",
         [](const std::string& p, const std::string&) { ASSERT_EQ(::unlink(p.c_str()), 0); },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Ordner o;
        const std::string p = o / "einstellungen.ini";
        const std::string anfang = "[allgemein]\nsprache=en\n";
        ASSERT_TRUE(rundreise::schreiben(p, anfang));
        Daten d = geladen(p);
        // Has to run between loading and saving, so that d still describes the earlier state of
        // the file.
        f.aendern(p, anfang);
        ::testing::internal::CaptureStderr();
        const Speicherbericht b = speichern(d, jetzt());
        const std::string protokoll = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(b.gespeichert);
        EXPECT_EQ(rundreise::datei(p), einstellungen_text(d));
        const auto kopien = mit_anfang(o.pfad(), "einstellungen.ini.extern-");
        if (!f.behalten) {
            EXPECT_TRUE(kopien.empty());
            EXPECT_EQ(b.meldung, "");
            continue;
        }
        ASSERT_EQ(kopien.size(), 1u);
        EXPECT_EQ(kopien[0], "einstellungen.ini.extern-20240201-093015");
        // Guards against keeping the wrong side: the copy must not be the text that was just
        // saved.
        EXPECT_NE(rundreise::datei(o / kopien[0]), einstellungen_text(d));
        EXPECT_NE(b.meldung.find("that version is kept as " + o / kopien[0]), std::string::npos)
            << b.meldung;
        EXPECT_NE(protokoll.find("von außen geändert"), std::string::npos) << protokoll;
        // Our own write is known: the next save keeps nothing more.
        EXPECT_EQ(speichern(d, jetzt()).meldung, "");
        EXPECT_EQ(mit_anfang(o.pfad(), "einstellungen.ini.extern-").size(), 1u);
    }
}

TEST_F(Zurueckhalten, EineDateiVorDemErstenSpeichernIstFremd) {
    Daten d = geladen(pfad()); // no file: a first start
    // Loading found no file, so whatever exists at the first save was written by someone else,
    // even though there is no earlier version to compare it with.
    ASSERT_TRUE(rundreise::schreiben(pfad(), kDreiPerioden));
    const Speicherbericht b = speichern(d, jetzt());
    EXPECT_TRUE(b.gespeichert);
    const auto kopien = mit_anfang(ordner.pfad(), "einstellungen.ini.extern-");
    ASSERT_EQ(kopien.size(), 1u);
    EXPECT_EQ(rundreise::datei(ordner / kopien[0]), kDreiPerioden);
}

TEST_F(Zurueckhalten, NachEinemFehlerSagtDasSpeichernDassEsWiederGeht) {
    // A file where the folder should be makes every save fail, root's too.
    ASSERT_TRUE(rundreise::schreiben(ordner / "Ventrolo", "im Weg"));
    Daten d = geladen(ordner / "Ventrolo/einstellungen.ini");
    ::testing::internal::CaptureStderr();
    // Two rounds show that a repeated failure is reported each time and not just once.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(speichern(d, jetzt()).meldung,
                  "Saving failed: " + std::string(std::strerror(ENOTDIR)));
    ASSERT_EQ(::unlink((ordner / "Ventrolo").c_str()), 0);
    const Speicherbericht b = speichern(d, jetzt());
    const std::string protokoll = ::testing::internal::GetCapturedStderr();
    // Removing the obstacle leaves no Ventrolo folder, so this save has to create it. That differs
    // from a dangling link, behind which nothing is created.
    EXPECT_TRUE(b.gespeichert);
    EXPECT_EQ(b.meldung, "Saved again: your changes are safe.");
    EXPECT_NE(protokoll.find("wieder gespeichert"), std::string::npos) << protokoll;
    // The recovery is announced once; after that a save is silent again.
    EXPECT_EQ(speichern(d, jetzt()).meldung, "");
}

// Both kinds of line count towards one limit of 5000, which is already full when reached: 4999 + 1
// is full, 4998 + 1 is not. Unreadable lines alone can fill it as well.
TEST(Verlaufsgrenze, ZaehltGespeicherteUndUnlesbareZeilen) {
    struct Fall {
        std::size_t perioden, unlesbar;
        bool voll;
    } faelle[] = {{0, 0, false},   {4999, 0, false}, {5000, 0, true},
                  {4999, 1, true}, {0, 5000, true},  {4998, 1, false}};
    for (const Fall& f : faelle) {
        Daten d;
        d._verlauf = Verlauf(Verlauf::Liste(f.perioden));
        d._verlauf_roh.resize(f.unlesbar);
        EXPECT_EQ(verlauf_voll(d), f.voll) << f.perioden << " + " << f.unlesbar;
    }
}

} // namespace
