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
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &GasFenster::fokusGewechselt);
}

// A window manager gives the keyboard back to the main window when a dialog or window of
// ours closes; without one the X server gives it to nobody, and Ctrl+Q or any shortcut
// would go nowhere. Only the closing of the window that has the keyboard counts: one
// closed while another program has it is left so.
void GasFenster::fokusGewechselt(QWindow* neu) {
    disconnect(schliessen_);
    if (neu == nullptr || neu == windowHandle() || neu->type() == Qt::Popup ||
        neu->type() == Qt::ToolTip)
        return;
    schliessen_ = connect(neu, &QWindow::visibleChanged, this, [this, neu](bool sichtbar) {
        if (sichtbar || !isVisible() || isMinimized()) return;
        QWindow* jetzt = QGuiApplication::focusWindow();
        if (jetzt == nullptr || jetzt == neu) activateWindow();
    });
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
