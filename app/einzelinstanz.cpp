// One running program per settings file: a lock beside the file, and a local socket through
// which a later launch asks the running one to come to the front.
#include "app/einzelinstanz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/datei.h"

namespace {

// What a later launch sends, and what the running one answers once its window is in front.
constexpr char kBitte[] = "zeigen";
constexpr char kAntwort[] = "ok";

// A running program that holds the lock but is still starting has not listened yet.
constexpr auto kGeduld = std::chrono::seconds(10);
constexpr int kVersuchMs = 1000;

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

} // namespace

Einzelinstanz::Einzelinstanz(const std::string& einstellungen)
    : ordner_(ordner_von(einstellungen)), sperre_(sperrdatei(einstellungen)) {
    // Only a lock whose process has died counts as stale, however long the program runs.
    sperre_.setStaleLockTime(0);
    name_ = servername(ordner_);
}

Einzelinstanz::~Einzelinstanz() = default;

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

bool Einzelinstanz::erste() {
    const auto ende = std::chrono::steady_clock::now() + kGeduld;
    for (;;) {
        if (sperre_.tryLock(0)) {
            // A socket left by a program that died would stop listen.
            QLocalServer::removeServer(name_);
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
        if (std::chrono::steady_clock::now() >= ende) {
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
    QLocalSocket s;
    s.connectToServer(name_);
    if (!s.waitForConnected(wartezeit_ms)) return false;
    s.write(kBitte);
    s.write("\n");
    if (!s.waitForBytesWritten(wartezeit_ms)) return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(wartezeit_ms)) return false;
    return s.readLine().trimmed() == kAntwort;
}

void Einzelinstanz::zuhoeren() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        protokoll("Ventrolo: kein lokaler Socket " + name_.toStdString() + ": " +
                  server_->errorString().toStdString());
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (!s->canReadLine()) return;
                if (s->readLine().trimmed() == kBitte) {
                    nachVorne();
                    emit geweckt();
                    s->write(kAntwort);
                    s->write("\n");
                    s->flush();
                }
                s->disconnectFromServer();
            });
        }
    });
}

void Einzelinstanz::nachVorne() {
    QWidget* w = fenster_;
    if (w == nullptr) return;
    w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    w->show();
    w->raise();
    w->activateWindow();
}
