// The main window: a fixed-size frame whose moves and closing reach the controller.
#pragma once

#include <QMainWindow>
#include <QWindow>

class GasApp;

class GasFenster : public QMainWindow {
    Q_OBJECT

  public:
    explicit GasFenster(GasApp& app);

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
};

// Whether the platform lets an application read and set its window positions.
bool positionen_moeglich();
