#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QtGlobal>
#include <functional>
#include <utility>

namespace Zintra::testing {

// A loopback HTTP server (127.0.0.1, port 0) for one request too large to
// hold: it reads the head, then only counts the body, keeping the body's first
// and last bytes, and answers 200 "stored" once as many bytes as the
// Content-Length names have come.
class BodyCountingServer {
public:
    BodyCountingServer();

    QByteArray url(const QByteArray& path) const;

    qint64 announced_length() const { return announced_length_; }
    qint64 body_bytes() const { return body_bytes_; }
    qint64 zero_bytes() const { return zero_bytes_; }
    QByteArray body_start() const { return body_start_; }
    QByteArray body_end() const { return body_end_; }

    // Called after each arrival of body bytes has been counted.
    void on_arrival(std::function<void()> watcher) { watcher_ = std::move(watcher); }

    // How many bytes of the body's start and end are kept.
    static constexpr qsizetype kept_bytes = 4096;

private:
    void take(class QTcpSocket& socket);
    void count(const QByteArray& body);

    QTcpServer server_;
    QByteArray head_;
    qint64 announced_length_ = -1;
    qint64 body_bytes_ = 0;
    qint64 zero_bytes_ = 0;
    QByteArray body_start_;
    QByteArray body_end_;
    bool answered_ = false;
    std::function<void()> watcher_;
};

}  // namespace Zintra::testing
