/*
 * Each accepted socket's readyRead feeds take(), which gathers the request head until its blank
 * line and then passes every later byte to count(). The head, the counts and the answered flag
 * belong to the server, not to a socket, so together they cover a single request across all
 * connections.
 */
#include "desktop/tests/support/body_counting_server.hpp"

#include <QHostAddress>
#include <QTcpSocket>

#include "desktop/tests/support/test_http_server.hpp"

namespace Zintra::testing {

BodyCountingServer::BodyCountingServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { take(*socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QByteArray BodyCountingServer::url(const QByteArray& path) const {
    return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + path;
}

void BodyCountingServer::take(QTcpSocket& socket) {
    QByteArray arrived = socket.readAll();
    if (announced_length_ < 0) {
        head_ += arrived;
        const qsizetype head_end = head_.indexOf("\r\n\r\n");
        if (head_end < 0) {
            return;
        }
        // Bytes after the blank line in the same read are already body: a read ending
        // "\r\n\r\nabc" leaves arrived as "abc" and head_ without it.
        arrived = head_.mid(head_end + 4);
        head_.truncate(head_end + 4);
        announced_length_ = content_length(head_);
    }
    count(arrived);
    if (!answered_ && body_bytes_ >= announced_length_) {
        answered_ = true;
        socket.write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nstored");
        socket.disconnectFromHost();
    }
}

void BodyCountingServer::count(const QByteArray& body) {
    body_bytes_ += body.size();
    zero_bytes_ += body.count('\0');
    if (body_start_.size() < kept_bytes) {
        body_start_ += body.left(kept_bytes - body_start_.size());
    }
    // Appends this arrival's last bytes to the kept end, then trims it: with 4096 already kept and
    // 10 new bytes, the 4106 bytes shrink to the newest 4096.
    body_end_ = (body_end_ + body.right(kept_bytes)).right(kept_bytes);
    if (watcher_ && !body.isEmpty()) {
        watcher_();
    }
}

}  // namespace Zintra::testing
