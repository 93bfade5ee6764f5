#include "desktop/tests/support/test_http_server.hpp"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace Zintra::testing {

namespace {

// Whether the buffer holds a whole request: its head and as many body bytes as
// its Content-Length names.
bool is_complete(const QByteArray& buffer) {
    const qsizetype head_end = buffer.indexOf("\r\n\r\n");
    if (head_end < 0) {
        return false;
    }
    return buffer.size() >= head_end + 4 + content_length(buffer.left(head_end));
}

// Sends no more while this much is still waiting to go: a client that reads
// slowly must not make the server buffer without end.
constexpr qint64 unsent_limit_bytes = 256 * 1024;

// Writes the piece on every tick of a timer owned by the socket, so sending
// stops when the client closes the connection.
void send_repeatedly(QTcpSocket* socket, const QByteArray& piece, int interval_ms) {
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, piece] {
        if (socket->state() == QAbstractSocket::ConnectedState &&
            socket->bytesToWrite() < unsent_limit_bytes) {
            socket->write(piece);
        }
    });
    timer->start(interval_ms);
}

}  // namespace

qint64 content_length(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:")) {
            return trimmed.mid(15).trimmed().toLongLong();
        }
    }
    return 0;
}

TestHttpServer::TestHttpServer(Responder responder) : responder_(std::move(responder)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            serve(socket);
        }
    });
}

QByteArray TestHttpServer::url(const QByteArray& path) const {
    return "http://127.0.0.1:" + QByteArray::number(port()) + path;
}

QByteArray TestHttpServer::answer(int status, const QByteArray& reason, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void TestHttpServer::keep_sending(const QByteArray& piece, int interval_ms) {
    piece_ = piece;
    interval_ms_ = interval_ms;
}

void TestHttpServer::serve(QTcpSocket* socket) {
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answered] {
        *buffer += socket->readAll();
        if (*answered || !is_complete(*buffer)) {
            return;
        }
        *answered = true;
        requests_.push_back(*buffer);
        socket->write(responder_(*buffer));
        if (piece_.isEmpty()) {
            socket->disconnectFromHost();
        } else {
            send_repeatedly(socket, piece_, interval_ms_);
        }
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

}  // namespace Zintra::testing
