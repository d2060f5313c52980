// The main window: its moves and its closing reach the controller.
#include "app/fenster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>

#include "app/gasapp.h"

GasFenster::GasFenster(GasApp& app) : app_(app) {
    setWindowTitle(QStringLiteral("Ventrolo"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
}

void GasFenster::moveEvent(QMoveEvent* ereignis) {
    QMainWindow::moveEvent(ereignis);
    app_.windowDidMove();
}

void GasFenster::closeEvent(QCloseEvent* ereignis) {
    ereignis->accept();
    QApplication::quit(); // closing the one window ends the application, which saves
}

void GasFenster::paintEvent(QPaintEvent* ereignis) {
    QMainWindow::paintEvent(ereignis);
    if (gemalt_) return;
    gemalt_ = true;
    emit erstesBild();
}

bool positionen_moeglich() {
    // Wayland neither reports nor lets a client choose where its window is.
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}
