#include "desktop/widgets/background_decode.hpp"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <utility>

namespace Zintra {

void decode_in_background(std::function<QImage()> decode, std::function<void(QImage)> done) {
    auto promise = std::make_shared<QPromise<QImage>>();
    // The watcher lives on the GUI thread and goes with the application
    // object; the future tells it of the result however the threads race.
    auto* watcher = new QFutureWatcher<QImage>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         const QFuture<QImage> future = watcher->future();
                         done(future.resultCount() > 0 ? future.result() : QImage());
                     });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, decode = std::move(decode)] {
        QImage image;
        try {
            image = decode();
        } catch (const std::exception&) {
            // An image the memory cannot hold is one that does not decode; an
            // exception must not end the pool's thread.
        }
        promise->addResult(std::move(image));
        promise->finish();
    });
}

}  // namespace Zintra
