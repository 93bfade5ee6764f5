#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <functional>
#include <vector>

namespace Zintra::testing {

// The body length that a request head names in its Content-Length, 0 when it
// names none.
qint64 content_length(const QByteArray& head);

// A one-request-per-connection HTTP server on 127.0.0.1 (port 0) that records
// each raw request and answers with the bytes the test gives, then closes; or,
// after keep_sending, goes on sending a body that trickles or never ends.
class TestHttpServer {
public:
    // Gets the whole raw request (head and body); returns the raw answer.
    using Responder = std::function<QByteArray(const QByteArray& request)>;

    explicit TestHttpServer(Responder responder);

    quint16 port() const { return server_.serverPort(); }
    QByteArray url(const QByteArray& path) const;
    const std::vector<QByteArray>& requests() const { return requests_; }

    // A plain answer with a status line, a body and its Content-Length.
    static QByteArray answer(int status, const QByteArray& reason, const QByteArray& body);

    // From now on the connection stays open after the answer, and the piece is
    // sent again every interval_ms (0: as fast as the client takes it) until
    // the client goes away.
    void keep_sending(const QByteArray& piece, int interval_ms);

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    Responder responder_;
    std::vector<QByteArray> requests_;
    QByteArray piece_;
    int interval_ms_ = 0;
};

}  // namespace Zintra::testing
