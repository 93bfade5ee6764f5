// The yardstick for the program's start-up: a bare Qt Widgets program that
// opens a frameless, translucent window of the demo's size and saves a shot of
// it to ZINTRA_SHOT one millisecond after its event loop starts, then quits.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(1000, 700);
    window.show();
    const QString shot = qEnvironmentVariable("ZINTRA_SHOT");
    QTimer::singleShot(1, &window, [&window, shot] {
        window.grab().save(shot);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
