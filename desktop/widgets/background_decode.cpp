#include "desktop/widgets/background_decode.hpp"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <stop_token>
#include <utility>

namespace Zintra {

namespace {

// Drops the decodes still queued when it goes with the application object, and
// asks those running to stop: nobody would see them, and a page of large images
// would otherwise hold up the exit for as long as all of them take. Those
// running are waited for until they return.
class DecodePool : public QThreadPool {
public:
    using QThreadPool::QThreadPool;
    ~DecodePool() override {
        stop_.request_stop();
        clear();
    }

    std::stop_token stop_token() const { return stop_.get_token(); }

private:
    std::stop_source stop_;
};

DecodePool& decode_pool() {
    static QPointer<DecodePool> pool;
    if (pool.isNull()) {
        pool = new DecodePool(QCoreApplication::instance());
    }
    return *pool;
}

}  // namespace

void decode_in_background(std::function<QImage(std::stop_token)> decode,
                          std::function<void(QImage)> done) {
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
    DecodePool& pool = decode_pool();
    pool.start([promise, decode = std::move(decode), stop = pool.stop_token()] {
        QImage image;
        try {
            image = decode(stop);
        } catch (const std::exception&) {
            // An image the memory cannot hold is one that does not decode; an
            // exception must not end the pool's thread.
        }
        promise->addResult(std::move(image));
        promise->finish();
    });
}

}  // namespace Zintra
