// The main window: a fixed-size frame whose moves and closing reach the controller.
#pragma once

#include <QMainWindow>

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
    GasApp& app_;
    bool gemalt_ = false;
};

// Whether the platform lets an application read and set its window positions.
bool positionen_moeglich();
