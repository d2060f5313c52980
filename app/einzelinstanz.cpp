// One running program per settings file: a lock beside the file, and a local socket through
// which a later launch asks the running one to come to the front.
#include "app/einzelinstanz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "settings/datei.h"

namespace {

// What a later launch sends, and what the running one answers once its window is in front.
constexpr std::string_view kBitte = "zeigen";
constexpr std::string_view kAntwort = "ok";
// Both lines are a few bytes; a longer one is not ours, and its sender is not waited for.
constexpr std::size_t kZeileMax = 64;

// A running program that holds the lock but is still starting has not listened yet.
constexpr auto kGeduld = std::chrono::seconds(10);
constexpr int kVersuchMs = 1000;

using Uhr = std::chrono::steady_clock;

std::string ordner_von(const std::string& pfad) {
    const auto schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos) return ".";
    return schnitt == 0 ? "/" : pfad.substr(0, schnitt);
}

// Missing folders get mode 0700, as the saver gives them; failures show when the lock is made.
void ordner_anlegen(const std::string& ordner) {
    for (std::size_t i = 1; i < ordner.size(); ++i)
        if (ordner[i] == '/') ::mkdir(ordner.substr(0, i).c_str(), 0700);
    ::mkdir(ordner.c_str(), 0700);
}

QString sperrdatei(const std::string& einstellungen) {
    ordner_anlegen(ordner_von(einstellungen));
    return QString::fromStdString(einstellungen + ".lock");
}

std::string dateiname(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// False when the path does not fit, with its terminating zero, into the address.
bool adresse(const std::string& pfad, sockaddr_un& a) {
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    if (pfad.empty() || pfad.size() >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path, pfad.data(), pfad.size());
    return true;
}

std::string_view getrimmt(std::string_view s) {
    constexpr std::string_view kLeer = " \t\n\v\f\r";
    const auto anfang = s.find_first_not_of(kLeer);
    if (anfang == std::string_view::npos) return {};
    return s.substr(anfang, s.find_last_not_of(kLeer) - anfang + 1);
}

// Waits until fd is ready for what is asked, at most until the deadline.
bool warten(int fd, short was, Uhr::time_point ende) {
    for (;;) {
        const auto rest =
            std::chrono::duration_cast<std::chrono::milliseconds>(ende - Uhr::now()).count();
        if (rest <= 0) return false;
        pollfd p{fd, was, 0};
        const int n = ::poll(&p, 1, static_cast<int>(rest));
        if (n > 0) return (p.revents & was) != 0 || (p.revents & (POLLHUP | POLLERR)) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

// A connection that closes its descriptor however the exchange ends.
struct Sockel {
    int fd = -1;
    ~Sockel() {
        if (fd >= 0) ::close(fd);
    }
};

// The running program's end of the exchange: a connected socket, or false.
bool verbinden(Sockel& s, const sockaddr_un& a, Uhr::time_point ende) {
    s.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s.fd < 0) return false;
    for (;;) {
        if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EINPROGRESS) {
            int fehler = 0;
            socklen_t laenge = sizeof fehler;
            return warten(s.fd, POLLOUT, ende) &&
                   ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &fehler, &laenge) == 0 && fehler == 0;
        }
        // The running program's queue of connections is full: it is busy, not gone.
        if (errno != EAGAIN || Uhr::now() >= ende) return false;
        QThread::msleep(10);
    }
}

bool senden(int fd, std::string_view text, Uhr::time_point ende) {
    while (!text.empty()) {
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!warten(fd, POLLOUT, ende)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// One line, without its end; false on end of stream, a line too long, or the deadline.
bool zeile_lesen(int fd, std::string& zeile, Uhr::time_point ende) {
    zeile.clear();
    for (;;) {
        char puffer[kZeileMax];
        const ssize_t n = ::recv(fd, puffer, sizeof puffer, 0);
        if (n > 0) {
            zeile.append(puffer, static_cast<std::size_t>(n));
            const auto schluss = zeile.find('\n');
            if (schluss != std::string::npos) {
                zeile.resize(schluss);
                return true;
            }
            if (zeile.size() > kZeileMax) return false;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!warten(fd, POLLIN, ende)) return false;
        } else {
            return false;
        }
    }
}

} // namespace

Einzelinstanz::Einzelinstanz(const std::string& einstellungen)
    : ordner_(ordner_von(einstellungen)), sperre_(sperrdatei(einstellungen)) {
    // Only a lock whose process has died counts as stale, however long the program runs.
    sperre_.setStaleLockTime(0);
    name_ = servername(ordner_);
}

Einzelinstanz::~Einzelinstanz() {
    for (Anfrage& a : anfragen_) {
        a.melder->setEnabled(false);
        ::close(a.fd);
    }
    if (hoerer_ >= 0) {
        hoerer_melder_->setEnabled(false);
        ::close(hoerer_);
    }
    // Removed while the lock is still held, so it never takes away a successor's socket.
    if (gebunden_) ::unlink(dateiname(name_).c_str());
}

QString Einzelinstanz::servername(const std::string& ordner) {
    // The same folder reached through another spelling or a link is the same file.
    char echt[PATH_MAX];
    const std::string schluessel = ::realpath(ordner.c_str(), echt) != nullptr ? echt : ordner;
    const QByteArray kennung =
        QCryptographicHash::hash(QByteArray::fromStdString(schluessel), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    // The user's runtime folder is private; the shared temporary folder needs the user id.
    QString basis = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!basis.startsWith(QLatin1Char('/')) || !QFileInfo(basis).isDir()) basis = QDir::tempPath();
    return basis + QStringLiteral("/ventrolo-") + QString::number(::getuid()) + QLatin1Char('-') +
           QString::fromLatin1(kennung);
}

bool Einzelinstanz::sperreVersuchen() {
    vorversuch_ = sperre_.tryLock(0);
    return *vorversuch_;
}

bool Einzelinstanz::erste() {
    const auto ende = Uhr::now() + kGeduld;
    for (;;) {
        const bool gesperrt = vorversuch_ ? *vorversuch_ : sperre_.tryLock(0);
        vorversuch_.reset();
        if (gesperrt) {
            // A socket left by a program that died would stop listen.
            ::unlink(dateiname(name_).c_str());
            zuhoeren();
            return true;
        }
        if (sperre_.error() != QLockFile::LockFailedError) {
            // No lock can be made here (a read-only folder, a link without target): a running
            // program may still be reached; else this one runs, reachable in turn.
            if (uebergeben(kVersuchMs)) return false;
            zuhoeren();
            return true;
        }
        if (uebergeben(kVersuchMs)) return false;
        if (Uhr::now() >= ende) {
            qint64 pid = 0;
            QString rechner, programm;
            sperre_.getLockInfo(&pid, &rechner, &programm);
            protokoll("Ventrolo läuft schon für " + ordner_ + " (Prozess " + std::to_string(pid) +
                      "), antwortet aber nicht");
            return false;
        }
        QThread::msleep(100);
    }
}

bool Einzelinstanz::uebergeben(int wartezeit_ms) {
    sockaddr_un a;
    if (!adresse(dateiname(name_), a)) return false;
    const auto frist = std::chrono::milliseconds(wartezeit_ms);
    Sockel s;
    if (!verbinden(s, a, Uhr::now() + frist)) return false;
    std::string bitte(kBitte);
    bitte += '\n';
    if (!senden(s.fd, bitte, Uhr::now() + frist)) return false;
    std::string antwort;
    return zeile_lesen(s.fd, antwort, Uhr::now() + frist) && getrimmt(antwort) == kAntwort;
}

void Einzelinstanz::zuhoeren() {
    const std::string pfad = dateiname(name_);
    const auto scheitern = [&](const char* was) {
        protokoll("Ventrolo: kein lokaler Socket " + pfad + ": " + was);
        if (hoerer_ >= 0) ::close(hoerer_);
        hoerer_ = -1;
    };
    sockaddr_un a;
    if (!adresse(pfad, a)) return scheitern("Pfad zu lang");
    hoerer_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (hoerer_ < 0) return scheitern(std::strerror(errno));
    // Only this user may connect. Linux gives the socket's file the mode set here, so it is
    // never open to others, not even until the chmod after bind that serves other systems;
    // where a socket file's mode is not enforced on connect, the peer check in annehmen holds.
    ::fchmod(hoerer_, 0600);
    if (::bind(hoerer_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        return scheitern(std::strerror(errno));
    gebunden_ = true;
    ::chmod(pfad.c_str(), 0600);
    if (::listen(hoerer_, 16) != 0) return scheitern(std::strerror(errno));
    hoerer_melder_ = new QSocketNotifier(hoerer_, QSocketNotifier::Read, this);
    connect(hoerer_melder_, &QSocketNotifier::activated, this, &Einzelinstanz::annehmen);
}

void Einzelinstanz::annehmen() {
    for (;;) {
        const int fd = ::accept4(hoerer_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return; // EAGAIN: all taken; anything else comes back with the next notification
        }
        // Another user's process must not raise this user's window or learn that it runs.
        ucred wer{};
        socklen_t laenge = sizeof wer;
        const bool bekannt = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &wer, &laenge) == 0;
        if (!bekannt || wer.uid != ::getuid()) {
            if (bekannt)
                protokoll("Ventrolo: Anfrage von Benutzer " + std::to_string(wer.uid) +
                          " abgewiesen");
            ::close(fd);
            continue;
        }
        auto* melder = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        const auto a = anfragen_.insert(anfragen_.end(), Anfrage{fd, {}, melder});
        connect(melder, &QSocketNotifier::activated, this, [this, a] { lesen(a); });
    }
}

// Reads what is there without waiting for more, so a sender that stalls or sends garbage
// never holds up the window.
void Einzelinstanz::lesen(std::list<Anfrage>::iterator a) {
    char puffer[kZeileMax];
    for (;;) {
        const ssize_t n = ::recv(a->fd, puffer, sizeof puffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n <= 0) return schliessen(a);
        a->zeile.append(puffer, static_cast<std::size_t>(n));
        const auto schluss = a->zeile.find('\n');
        if (schluss == std::string::npos) {
            if (a->zeile.size() > kZeileMax) return schliessen(a);
            continue;
        }
        if (getrimmt(std::string_view(a->zeile).substr(0, schluss)) == kBitte) {
            nachVorne();
            emit geweckt();
            std::string antwort(kAntwort);
            antwort += '\n';
            // Into an empty socket buffer this never blocks; a reader gone is no matter.
            ::send(a->fd, antwort.data(), antwort.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        return schliessen(a);
    }
}

void Einzelinstanz::schliessen(std::list<Anfrage>::iterator a) {
    // Called from the notifier's own signal: it goes once that has returned.
    a->melder->setEnabled(false);
    a->melder->deleteLater();
    ::close(a->fd);
    anfragen_.erase(a);
}

void Einzelinstanz::nachVorne() {
    QWidget* w = fenster_;
    if (w == nullptr) return;
    w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    w->show();
    w->raise();
    w->activateWindow();
}
