// The start-up reference: the least a Qt Widgets program does before its first frame.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Ventrolo"));
    label.show();
    return app.exec();
}
