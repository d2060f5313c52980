// The main window: its moves and its closing reach the controller.
#include "app/fenster.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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

void GasFenster::bildspeicherVorbereiten() {
    if (einblenden_.joinable()) return;
    winId(); // the native window, which show() would make, owns the backing store
    QBackingStore* speicher = backingStore();
    if (speicher == nullptr) return;
    // The first paint keeps a store of the window's size; the first touch of each of its
    // pages costs microseconds, which for a window of this size adds up to milliseconds.
    speicher->resize(size());
#ifdef MADV_POPULATE_WRITE
    const auto* bild = dynamic_cast<const QImage*>(speicher->paintDevice());
    if (bild == nullptr || bild->isNull()) return;
    const auto seite = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto anfang = reinterpret_cast<std::uintptr_t>(bild->constBits()) & ~(seite - 1);
    const auto ende = reinterpret_cast<std::uintptr_t>(bild->constBits()) +
                      static_cast<std::uintptr_t>(bild->sizeInBytes());
    // Populating only maps pages in and leaves their contents alone, so it may run while this
    // thread paints, and it is harmless if the store is replaced meanwhile.
    einblenden_ = std::jthread([anfang, ende] {
        madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_POPULATE_WRITE);
    });
#endif
}

bool positionen_moeglich() {
    // Wayland neither reports nor lets a client choose where its window is.
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}
