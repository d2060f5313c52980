// Places the settings file and replaces it so that a crash or a power cut leaves either the old
// or the new version on disk.
#include "settings/datei.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <syslog.h>
#include <unistd.h>

namespace {

// Linux gives up after 40 links in a path; a loop of links must fail, not hang.
constexpr int MAX_VERWEISE = 40;

constexpr const char* RESTE_ENDE = ".tmp-";
constexpr std::size_t ZUFALL_LAENGE = 6; // the XXXXXX of mkstemp

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // close reports late write errors (NFS); EINTR still closes the descriptor on Linux.
    int schliessen() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    int fd_;
};

std::string ordner_von(const std::string& pfad) {
    const auto schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos) return ".";
    if (schnitt == 0) return "/";
    return pfad.substr(0, schnitt);
}

std::string name_von(const std::string& pfad) {
    const auto schnitt = pfad.rfind('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

std::string rest_anfang(const std::string& ziel) {
    return "." + name_von(ziel) + RESTE_ENDE;
}

// Follows symbolic links at the last component, so that a link into a synced folder is written
// through and kept. Relative targets count from the link's folder; ".." is left to the kernel,
// which resolves it against the real folder even when folders on the way are links.
bool ziel_aufloesen(const std::string& pfad, std::string& ziel, int& fehlernummer) {
    std::string jetzt = pfad;
    for (int schritt = 0; schritt <= MAX_VERWEISE; ++schritt) {
        struct stat st {};
        if (::lstat(jetzt.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            // A missing file is created; other errors show up when the file is written.
            ziel = jetzt;
            return true;
        }
        std::string verweis(PATH_MAX, '\0');
        for (;;) {
            const ssize_t n = ::readlink(jetzt.c_str(), verweis.data(), verweis.size());
            if (n < 0) {
                fehlernummer = errno;
                return false;
            }
            if (static_cast<std::size_t>(n) < verweis.size()) {
                verweis.resize(static_cast<std::size_t>(n));
                break;
            }
            verweis.resize(verweis.size() * 2);
        }
        if (verweis.empty()) {
            fehlernummer = ENOENT;
            return false;
        }
        if (verweis[0] == '/' || jetzt.find('/') == std::string::npos) {
            jetzt = verweis;
        } else {
            jetzt = jetzt.substr(0, jetzt.rfind('/') + 1) + verweis;
        }
    }
    fehlernummer = ELOOP;
    return false;
}

// Failures are not examined here: an existing folder is fine, and anything else makes
// creating the temporary file fail with the real reason.
void ordner_anlegen(const std::string& ordner) {
    for (std::size_t i = 1; i < ordner.size(); ++i) {
        if (ordner[i] == '/') ::mkdir(ordner.substr(0, i).c_str(), 0700);
    }
    ::mkdir(ordner.c_str(), 0700);
}

// The mode a plain create would give. Linux shows the umask in /proc, which avoids setting it
// for a moment while other threads of the program may create files.
mode_t neue_datei_modus() {
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char zeile[256];
        unsigned maske = 0;
        bool gefunden = false;
        while (!gefunden && std::fgets(zeile, sizeof zeile, f) != nullptr) {
            gefunden = std::sscanf(zeile, "Umask: %o", &maske) == 1;
        }
        std::fclose(f);
        if (gefunden) return 0666 & ~static_cast<mode_t>(maske);
    }
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

int alles_schreiben(int fd, const std::string& inhalt) {
    const char* p = inhalt.data();
    std::size_t rest = inhalt.size();
    while (rest > 0) {
        const ssize_t n = ::write(fd, p, rest);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO; // no progress would loop for ever
        p += n;
        rest -= static_cast<std::size_t>(n);
    }
    return 0;
}

int fsync_bis_fertig(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Makes the rename itself durable. Some file systems (FUSE, network shares) cannot sync a
// folder at all; that is not a lost write.
int ordner_sichern(const std::string& ordner) {
    Fd fd(::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return errno;
    const int r = fsync_bis_fertig(fd.get());
    if (r == EINVAL || r == ENOTSUP || r == ENOSYS) return 0;
    return r;
}

Dateikennung kennung_aus(const struct stat& st) {
    Dateikennung k;
    k.da = true;
    k.geraet = st.st_dev;
    k.knoten = st.st_ino;
    k.groesse = st.st_size;
    k.mzeit_s = st.st_mtim.tv_sec;
    k.mzeit_ns = st.st_mtim.tv_nsec;
    return k;
}

// Writes the temporary file completely and durably; returns 0 or the error number.
int temp_fuellen(Fd& fd, const struct stat* alt, const std::string& inhalt, Dateikennung* neu) {
    if (alt != nullptr) {
        // Running as root must not hand the user's file to root. Best effort: only the owner
        // (or root) may change it, and a refusal leaves our own ids on a file the user owns.
        if (alt->st_uid != ::geteuid() || alt->st_gid != ::getegid()) {
            if (::fchown(fd.get(), alt->st_uid, alt->st_gid) != 0) {
                (void)::fchown(fd.get(), static_cast<uid_t>(-1), alt->st_gid);
            }
        }
    }
    // After fchown, which may clear set-id bits. A file system without POSIX modes (FAT)
    // may refuse; the content matters more than the mode, and mkstemp's 0600 is stricter.
    (void)::fchmod(fd.get(), alt != nullptr ? (alt->st_mode & 07777) : neue_datei_modus());
    if (const int r = alles_schreiben(fd.get(), inhalt)) return r;
    if (const int r = fsync_bis_fertig(fd.get())) return r;
    // The rename keeps the file and its modification time, so this is the version on disk.
    if (neu != nullptr) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) return errno;
        *neu = kennung_aus(st);
        neu->pruefsumme = pruefsumme(inhalt);
    }
    return fd.schliessen();
}

} // namespace

std::string einstellungen_pfad(const char* xdg_config_home, const char* home) {
    std::string basis;
    // Only an absolute path counts: the base directory rules have a relative one ignored.
    if (xdg_config_home != nullptr && *xdg_config_home == '/') {
        basis = xdg_config_home;
    } else {
        if (home != nullptr && *home != '\0') {
            basis = home;
        } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir) {
            basis = pw->pw_dir;
        }
        // Without any home the path starts at "/", so a save fails visibly instead of
        // landing in whatever the working folder happens to be.
        if (basis.empty() || basis.back() != '/') basis += '/';
        basis += ".config";
    }
    if (basis.empty() || basis.back() != '/') basis += '/';
    return basis + "Ventrolo/einstellungen.ini";
}

bool datei_ersetzen(const std::string& pfad, const std::string& inhalt, std::string& fehler,
                    Dateikennung* neu) {
    if (pfad.empty()) {
        fehler = fehlertext(ENOENT);
        return false;
    }
    std::string ziel;
    int nummer = 0;
    if (!ziel_aufloesen(pfad, ziel, nummer)) {
        fehler = fehlertext(nummer);
        return false;
    }
    if (name_von(ziel).empty()) {
        fehler = fehlertext(EISDIR);
        return false;
    }
    const std::string ordner = ordner_von(ziel);
    // Only our own place is created: a link's target lies where the user put it, and its
    // folder may be a synced one that is not there yet.
    if (ziel == pfad) ordner_anlegen(ordner);

    struct stat alt {};
    const bool gibt_es = ::stat(ziel.c_str(), &alt) == 0 && S_ISREG(alt.st_mode);

    // In the target's own folder, so the rename stays on one file system and is atomic.
    std::string temp = ordner + "/" + rest_anfang(ziel) + std::string(ZUFALL_LAENGE, 'X');
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        fehler = fehlertext(errno);
        return false;
    }
    nummer = temp_fuellen(fd, gibt_es ? &alt : nullptr, inhalt, neu);
    if (nummer == 0 && ::rename(temp.c_str(), ziel.c_str()) != 0) nummer = errno;
    if (nummer != 0) {
        ::unlink(temp.c_str());
        fehler = fehlertext(nummer);
        return false;
    }
    // The new content is in place now; a failure here means it may not survive a power cut.
    if (const int r = ordner_sichern(ordner)) {
        fehler = fehlertext(r);
        return false;
    }
    return true;
}

void reste_entfernen(const std::string& pfad) {
    std::string ziel;
    int nummer = 0;
    if (pfad.empty() || !ziel_aufloesen(pfad, ziel, nummer)) return;
    const std::string ordner = ordner_von(ziel);
    const std::string anfang = rest_anfang(ziel);
    DIR* d = ::opendir(ordner.c_str());
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != anfang.size() + ZUFALL_LAENGE || name.compare(0, anfang.size(), anfang))
            continue;
        bool unser_muster = true;
        for (std::size_t i = anfang.size(); i < name.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            unser_muster = unser_muster && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                                            (c >= 'A' && c <= 'Z'));
        }
        struct stat st {};
        if (unser_muster && ::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(d), name.c_str(), 0);
        }
    }
    ::closedir(d);
}

std::string fehlertext(int fehlernummer) {
    return std::generic_category().message(fehlernummer);
}

std::size_t pruefsumme(const std::string& inhalt) {
    return std::hash<std::string_view>{}(inhalt);
}

Lesen datei_lesen(const std::string& pfad, std::string& inhalt, Dateikennung& kennung,
                  int& fehlernummer) {
    // Non-blocking, so that a FIFO in the file's place cannot stop the launch.
    Fd fd(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        fehlernummer = errno;
        // A plain file where a folder should be means there is no settings file either.
        return errno == ENOENT || errno == ENOTDIR ? Lesen::fehlt : Lesen::fehler;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        fehlernummer = errno;
        return Lesen::fehler;
    }
    if (!S_ISREG(st.st_mode)) return Lesen::keine_datei;
    std::string text;
    if (st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
    char puffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.get(), puffer, sizeof puffer);
        if (n > 0) {
            text.append(puffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // Using the part read so far would let the next save drop the rest.
            fehlernummer = errno;
            return Lesen::fehler;
        }
    }
    kennung = kennung_aus(st);
    kennung.pruefsumme = pruefsumme(text);
    inhalt = std::move(text);
    return Lesen::gelesen;
}

Dateikennung kennung_jetzt(const std::string& pfad) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return kennung_aus(st);
}

std::string verweisziel(const std::string& pfad) {
    std::string ziel;
    int nummer = 0;
    if (!ziel_aufloesen(pfad, ziel, nummer)) return pfad;
    // The folder without links and "..", so messages name the place where the file really is.
    char echt[PATH_MAX];
    if (::realpath(ordner_von(ziel).c_str(), echt) == nullptr) return ziel;
    const std::string ordner = echt;
    return (ordner == "/" ? ordner : ordner + "/") + name_von(ziel);
}

bool verweis_ohne_ziel(const std::string& pfad, std::string& ziel) {
    // Each part of the path from the front: a missing plain part is a first start, a link
    // that points to nothing is a place that is not there yet.
    for (std::size_t ende = pfad.find('/', 1);; ende = pfad.find('/', ende + 1)) {
        const std::string teil = pfad.substr(0, ende);
        struct stat st {};
        if (::lstat(teil.c_str(), &st) != 0) return false;
        if (S_ISLNK(st.st_mode) && ::stat(teil.c_str(), &st) != 0 && errno == ENOENT) {
            std::string verweis(PATH_MAX, '\0');
            const ssize_t n = ::readlink(teil.c_str(), verweis.data(), verweis.size());
            verweis.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            ziel =
                !verweis.empty() && verweis[0] != '/' ? ordner_von(teil) + "/" + verweis : verweis;
            return true;
        }
        if (ende == std::string::npos) return false;
    }
}

bool kopie_behalten(const std::string& pfad, const std::string& kopie, std::string& fehler) {
    if (::link(pfad.c_str(), kopie.c_str()) == 0) return true;
    // FAT and some network or FUSE file systems have no second names: copy.
    if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EOPNOTSUPP &&
        errno != EMLINK) {
        fehler = fehlertext(errno);
        return false;
    }
    std::string inhalt;
    Dateikennung k;
    int nummer = 0;
    if (datei_lesen(pfad, inhalt, k, nummer) != Lesen::gelesen) {
        fehler = fehlertext(nummer != 0 ? nummer : EINVAL);
        return false;
    }
    Fd fd(::open(kopie.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        fehler = fehlertext(errno);
        return false;
    }
    nummer = alles_schreiben(fd.get(), inhalt);
    if (nummer == 0) nummer = fsync_bis_fertig(fd.get());
    if (nummer == 0) nummer = fd.schliessen();
    if (nummer != 0) {
        ::unlink(kopie.c_str());
        fehler = fehlertext(nummer);
        return false;
    }
    return true;
}

void protokoll(const std::string& zeile) {
    // Opened on every call: cheap, and the identity survives a closelog elsewhere.
    ::openlog("ventrolo", LOG_PID, LOG_USER);
    ::syslog(LOG_WARNING, "%s", zeile.c_str());
    std::fwrite(zeile.data(), 1, zeile.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
