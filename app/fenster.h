// The main window: a fixed-size frame whose moves and closing reach the controller.
#pragma once

#include <QMainWindow>
#include <QWindow>

#include <thread>

class GasApp;

class GasFenster : public QMainWindow {
    Q_OBJECT

  public:
    explicit GasFenster(GasApp& app);

    // Makes the window's pixel memory at its final size before it is shown and maps that
    // memory in beside the showing, so the first frame does not wait for the kernel page by
    // page. Changes nothing that is drawn.
    void bildspeicherVorbereiten();

  signals:
    // Sent once, while the window paints its first frame.
    void erstesBild();

  protected:
    void moveEvent(QMoveEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    void fokusGewechselt(QWindow* neu);

    GasApp& app_;
    bool gemalt_ = false;
    QMetaObject::Connection schliessen_; // to the closing of the window with the keyboard
    std::jthread einblenden_;            // maps the pixel memory in; joined before the window goes
};

// Whether the platform lets an application read and set its window positions.
bool positionen_moeglich();
