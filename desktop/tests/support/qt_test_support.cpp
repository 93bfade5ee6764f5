/*
 * Registers one global test environment that, before any test, points HOME, the XDG folders and
 * QSettings at a temporary directory, picks the offscreen platform unless one is set, and builds
 * the single QApplication; it destroys them after the run. The helpers drive that application's
 * event loop: wait_until and spin_for pump events and deferred deletions, on_next_modal polls for
 * a dialog opened later, and running_reply looks up the one unfinished network reply.
 */
#include "desktop/tests/support/qt_test_support.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <memory>

#include "desktop/widgets/raster_image.hpp"

namespace Zintra::testing {

namespace {

// One application object and one throw-away home for the whole test run, so
// that saved settings and the documents folder never are the user's own.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid());
        const QByteArray home = home_->path().toUtf8();
        // The environment and settings paths are set before the QApplication is built, so the
        // application starts up already seeing the throw-away home and platform.
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/config");
        qputenv("XDG_DATA_HOME", home + "/data");
        qputenv("XDG_CACHE_HOME", home + "/cache");
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QDir(home_->path()).mkpath("Documents");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           home_->path() + "/config");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home_->path() + "/config");
        QCoreApplication::setOrganizationName("zintra-tests");
        QCoreApplication::setApplicationName("desktop-tests");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // As start-up does.
        limit_image_reader_allocations();
    }

    void TearDown() override {
        // The application is destroyed while the temporary home still exists; then the directory
        // is removed.
        app_.reset();
        home_.reset();
    }

    static QString home() { return home_ ? home_->path() : QString(); }

private:
    // QApplication keeps the argc reference and argv it is given, so they live in the environment,
    // which outlives app_.
    int argc_ = 1;
    char name_[16] = "desktop_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
    static inline std::unique_ptr<QTemporaryDir> home_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool wait_until(const std::function<bool()>& condition, int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Deletions queued by deleteLater() are delivered explicitly each round, so those objects
        // go away while waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void spin_for(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
}

void on_next_modal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(QCoreApplication::instance());
    // The counter is shared so that the copied, non-mutable lambda can count its tries; 500 tries
    // at 10 ms give about five seconds.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, action = std::move(action)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog appeared";
        }
    });
    // Call this before the code that opens the dialog: its exec() blocks, and the timer then fires
    // inside the dialog's own event loop.
    timer->start(10);
}

QNetworkReply* running_reply() {
    QNetworkReply* found = nullptr;
    // Returns null when no reply, or more than one, is still running.
    for (QNetworkReply* reply : QCoreApplication::instance()->findChildren<QNetworkReply*>()) {
        if (!reply->isFinished()) {
            if (found) {
                return nullptr;
            }
            found = reply;
        }
    }
    return found;
}

bool write_test_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray png_bytes(QColor color, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString test_home() {
    return QtEnvironment::home();
}

}  // namespace Zintra::testing
