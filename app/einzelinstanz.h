// One running program per settings file: a second launch hands over to the running one, which
// comes to the front, and ends; otherwise the last to quit would save over the other's work.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class QLocalServer;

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

    // The window that a later launch brings to the front.
    void fenster(QWidget* w) { fenster_ = w; }

    // The local socket's name for a settings folder, so each file has its own.
    static QString servername(const std::string& ordner);

  signals:
    // A later launch was handed over here.
    void geweckt();

  private:
    bool uebergeben(int wartezeit_ms);
    void zuhoeren();
    void nachVorne();

    std::string ordner_;
    QString name_;
    QLockFile sperre_;
    std::unique_ptr<QLocalServer> server_;
    QPointer<QWidget> fenster_;
};
