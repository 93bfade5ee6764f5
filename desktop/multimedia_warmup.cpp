/*
 * Loads the media back end on a side thread. A player with its sink and output is kept alive
 * inside a local event loop. That loop ends after the warm-up time or, checked every 50 ms, once
 * the thread is asked to stop, which start_warmup_thread arranges at application quit.
 */
#include "desktop/multimedia_warmup.hpp"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QVideoSink>
#include <memory>

namespace Zintra {

namespace {

constexpr int warmup_duration_ms = 1500;
constexpr int interruption_poll_ms = 50;
constexpr int stop_wait_ms = 3000;

}  // namespace

void multimedia_warmup() {
    auto player = std::make_unique<QMediaPlayer>();
    auto sink = std::make_unique<QVideoSink>();
    auto output = std::make_unique<QAudioOutput>();
    player->setVideoSink(sink.get());
    player->setAudioOutput(output.get());

    auto loop = std::make_unique<QEventLoop>();
    QTimer::singleShot(warmup_duration_ms, loop.get(), &QEventLoop::quit);
    auto poll = std::make_unique<QTimer>();
    // The poll timer belongs to this thread, so its timeouts are delivered by the loop below, and
    // a stop request is seen within one poll interval.
    QObject::connect(poll.get(), &QTimer::timeout, loop.get(),
                     [event_loop = loop.get()] { warmup_poll_interruption(*event_loop); });
    poll->start(interruption_poll_ms);
    loop->exec();

    // The order the objects depend on each other: the player last.
    poll.reset();
    loop.reset();
    output.reset();
    sink.reset();
    player.reset();
}

void warmup_poll_interruption(QEventLoop& loop) {
    if (QThread::currentThread()->isInterruptionRequested()) {
        loop.quit();
    }
}

void stop_warmup_thread(QThread* thread) {
    thread->requestInterruption();
    // The wait is bounded, so a warm-up still running after it does not hold up quitting.
    thread->wait(stop_wait_ms);
}

QPointer<QThread> start_warmup_thread() {
    QThread* thread = QThread::create(multimedia_warmup);
    thread->setObjectName(QStringLiteral("zintra-mm-warmup"));
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread,
                     [thread] { stop_warmup_thread(thread); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
    return thread;
}

}  // namespace Zintra
