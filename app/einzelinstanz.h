// One running program per settings file: a second launch hands over to the running one, which
// comes to the front, and ends; otherwise the last to quit would save over the other's work.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <list>
#include <optional>
#include <string>

class QSocketNotifier;

class Einzelinstanz : public QObject {
    Q_OBJECT

  public:
    // The lock lies beside the settings file; its folder is created (0700) when missing.
    explicit Einzelinstanz(const std::string& einstellungen);
    ~Einzelinstanz() override;

    // True when this process is the one for the file: it holds the lock (taking over the lock
    // of a process that died), or no lock can be made there and no running one answers.
    // False when a running one was reached and took the request: this process should end.
    bool erste();
    // Makes the first attempt at the lock, on any thread, before erste, which then begins with
    // its result. Making the lock waits for the disk; begun early, that wait runs beside the
    // toolkit's start. True when this process holds the lock from now on.
    bool sperreVersuchen();

    // The window that a later launch brings to the front.
    void fenster(QWidget* w) { fenster_ = w; }

    // The local socket's name for a settings folder, so each file has its own.
    static QString servername(const std::string& ordner);

  signals:
    // A later launch was handed over here.
    void geweckt();

  private:
    // One accepted connection: what it sent so far, until its line is complete.
    struct Anfrage {
        int fd;
        std::string zeile;
        QSocketNotifier* melder;
    };

    bool uebergeben(int wartezeit_ms);
    void zuhoeren();
    void annehmen();
    void lesen(std::list<Anfrage>::iterator a);
    void schliessen(std::list<Anfrage>::iterator a);
    void nachVorne();

    std::string ordner_;
    QString name_;
    QLockFile sperre_;
    std::optional<bool> vorversuch_; // the result of sperreVersuchen, for erste's first round
    int hoerer_ = -1;
    bool gebunden_ = false; // the socket file is this process's, to remove when it ends
    QSocketNotifier* hoerer_melder_ = nullptr;
    std::list<Anfrage> anfragen_;
    QPointer<QWidget> fenster_;
};
