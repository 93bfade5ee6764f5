/*
 * Tests the Qt HTTP service against local servers through ZApp::http_hook. The cases cover verbs
 * and bodies, header order, HTTP errors, refused and cut connections, URL schemes, TLS failures,
 * body size bounds, a whole-transfer deadline, and callbacks that are empty or throw. HttpProbe
 * installs the service on its app and records the callback and the change notification as events.
 * This lets the tests check that the response comes before the notification. Answers arrive
 * through the event loop, so the tests wait with probe.finished() or wait_until.
 */
#include "desktop/services/http_service.hpp"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <new>
#include <string>
#include <vector>

#include "desktop/services/network_reply.hpp"
#include "desktop/tests/support/callback_probe.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/support/test_http_server.hpp"

namespace Zintra {
namespace {

using testing::TestHttpServer;
using testing::wait_until;

// One request through the installed hook.
struct HttpProbe : testing::CallbackProbe<HttpResponse> {
    HttpProbe() { install_qt_http(app); }

    void send(const HttpRequest& request) { app.http_hook(request, recorder()); }
};

// The text before the first CR LF, such as "POST /verb HTTP/1.1".
QByteArray request_line(const QByteArray& raw) {
    return raw.left(raw.indexOf("\r\n"));
}
// Everything after the blank line that ends the head. Without such a line, indexOf gives -1, and
// mid(3) returns all but the first three bytes.
QByteArray request_body(const QByteArray& raw) {
    return raw.mid(raw.indexOf("\r\n\r\n") + 4);
}

TEST(HttpService, ChoosesTheVerbAndSendsTheBodyOnlyWhereItBelongs) {
    struct Case {
        std::string method;
        QByteArray verb;
        bool with_body;
    };
    // A body is expected only for POST, PATCH and the lower-case "get". Verbs are matched
    // case-sensitively, so "get" goes out as is and with its body. An empty method becomes GET.
    const std::vector<Case> cases = {
        {"POST", "POST", true}, {"DELETE", "DELETE", false}, {"GET", "GET", false},
        {"", "GET", false},     {"get", "get", true},        {"PATCH", "PATCH", true},
    };
    TestHttpServer server(
        [](const QByteArray&) { return TestHttpServer::answer(200, "OK", "ok"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        HttpProbe probe;
        // Request fields in order: method, URL, headers, body, content type.
        probe.send({c.method, server.url("/verb").toStdString(), {}, "payload", ""});
        ASSERT_TRUE(probe.finished());
        EXPECT_EQ(probe.result->status, 200);
        EXPECT_EQ(probe.result->body, "ok");
        EXPECT_EQ(probe.result->error, "");
        // The server keeps every raw request; back() is the one just sent.
        const QByteArray raw = server.requests().back();
        EXPECT_EQ(request_line(raw), c.verb + " /verb HTTP/1.1");
        EXPECT_EQ(request_body(raw), c.with_body ? QByteArray("payload") : QByteArray());
    }
}

TEST(HttpService, SendsTheContentTypeFirstThenTheHeadersInListOrder) {
    TestHttpServer server([](const QByteArray&) { return TestHttpServer::answer(200, "OK", ""); });
    HttpProbe probe;
    probe.send({"POST",
                server.url("/h").toStdString(),
                {{"X-Second", "2"}, {"X-First", "1"}},
                "{}",
                "application/json"});
    // Read before finished(), while the request still runs. The service must have set a 30000 ms
    // transfer timeout.
    const QNetworkReply* reply = testing::running_reply();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->request().transferTimeout(), 30000);
    ASSERT_TRUE(probe.finished());
    // Lower-cased so that header names match whatever letter case they go out in.
    const QByteArray raw = server.requests().back().toLower();
    const qsizetype type = raw.indexOf("content-type: application/json\r\n");
    const qsizetype second = raw.indexOf("x-second: 2\r\n");
    const qsizetype first = raw.indexOf("x-first: 1\r\n");
    ASSERT_GE(type, 0);
    ASSERT_GE(second, 0);
    ASSERT_GE(first, 0);
    // The content type comes first, then the headers in their list order: X-Second before X-First.
    EXPECT_LT(type, second);
    EXPECT_LT(second, first);
}

TEST(HttpService, AnHttpErrorKeepsItsStatusAndBodyWithoutAnErrorText) {
    TestHttpServer server(
        [](const QByteArray&) { return TestHttpServer::answer(404, "Not Found", "missing"); });
    HttpProbe probe;
    probe.send({"GET", server.url("/none").toStdString(), {}, "", ""});
    ASSERT_TRUE(probe.finished());
    EXPECT_EQ(probe.result->status, 404);
    EXPECT_EQ(probe.result->body, "missing");
    EXPECT_EQ(probe.result->error, "");
    // A 404 is a response, not a failure: the callback still comes before the notification.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"callback", "notify"}));
}

TEST(HttpService, ARefusedConnectionGivesStatusZeroWithAnErrorThenTheNotification) {
    // Listens on a free port and closes at the end of the block, so the port is known and nothing
    // accepts on it.
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    HttpProbe probe;
    probe.send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/", {}, "", ""});
    ASSERT_TRUE(probe.finished());
    EXPECT_EQ(probe.result->status, 0);
    EXPECT_NE(probe.result->error, "");
    EXPECT_EQ(probe.events, (std::vector<std::string>{"callback", "notify"}));
}

TEST(HttpService, AConnectionLostMidBodyIsAFailureNotATruncatedSuccess) {
    TestHttpServer server([](const QByteArray&) {
        // The head announces 100 bytes, but only the 9 bytes of "only part" follow.
        return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part");
    });
    HttpProbe probe;
    probe.send({"GET", server.url("/cut").toStdString(), {}, "", ""});
    ASSERT_TRUE(probe.finished());
    // Status 0 with an error, not a 200 with nine bytes.
    EXPECT_EQ(probe.result->status, 0);
    EXPECT_NE(probe.result->error, "");
}

TEST(HttpService, OnlyHttpAndHttpsUrlsAreFetched) {
    // Other schemes, and text with no scheme, must be refused without any request. They still get
    // status 0, an empty body and an error, followed by the notification.
    for (const std::string url : {"file:///etc/passwd", "data:text/plain,hello", "qrc:/secret.txt",
                                  "ftp://127.0.0.1/x", "no scheme at all"}) {
        SCOPED_TRACE(url);
        HttpProbe probe;
        probe.send({"GET", url, {}, "", ""});
        // Nothing is recorded right after the call: even a refused URL is reported later, through
        // the event loop.
        EXPECT_TRUE(probe.events.empty()) << "answered inside the call";
        ASSERT_TRUE(probe.finished());
        EXPECT_EQ(probe.result->status, 0);
        EXPECT_EQ(probe.result->body, "");
        EXPECT_NE(probe.result->error, "");
        EXPECT_EQ(probe.events, (std::vector<std::string>{"callback", "notify"}));
    }
}

// Answers every request a connection gets with a 200 and counts them.
void answer_requests(QTcpSocket* socket, int* requests) {
    // Answers at the first readyRead, however much of the request has come, then closes. The
    // socket deletes itself once it is disconnected.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [requests, socket] {
        ++*requests;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

// Answers every connection the server hands out once it raises `ready`.
template <typename Signal>
void answer_connections(QTcpServer& server, Signal ready, int* requests) {
    // The lambda holds the server by reference, so the server must outlive the connection. The
    // tests keep it on the stack until they end.
    QObject::connect(&server, ready, &server, [&server, requests] {
        // Drains the queue, because one signal may stand for several pending connections.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            answer_requests(socket, requests);
        }
    });
}

// Fetches https://127.0.0.1:port/ and expects a failure without a status.
void expect_https_failure(quint16 port) {
    HttpProbe probe;
    probe.send({"GET", "https://127.0.0.1:" + std::to_string(port) + "/", {}, "", ""});
    ASSERT_TRUE(probe.finished());
    EXPECT_EQ(probe.result->status, 0);
    EXPECT_NE(probe.result->error, "");
    EXPECT_EQ(probe.result->body, "");
}

TEST(HttpService, AFailedTlsHandshakeIsReportedNotIgnored) {
    // A plain-text server cannot complete the handshake; the request must fail
    // rather than fall back or succeed.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int requests = 0;
    answer_connections(server, &QTcpServer::newConnection, &requests);
    expect_https_failure(server.serverPort());
}

TEST(HttpService, AnHttpUrlThatDoesNotParseIsReportedAsInvalid) {
    HttpProbe probe;
    probe.send({"GET", "http://exa mple.com/", {}, "", ""});
    ASSERT_TRUE(probe.finished());
    EXPECT_EQ(probe.result->status, 0);
    // rfind with position 0 returns 0 only when the error starts with "invalid URL".
    EXPECT_EQ(probe.result->error.rfind("invalid URL", 0), 0u) << probe.result->error;
}

// A self-signed certificate for 127.0.0.1, made for this run only.
bool make_self_signed_certificate(const QString& dir, QSslCertificate& certificate, QSslKey& key) {
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty()) {
        return false;
    }
    QProcess tool;
    tool.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                         "/CN=127.0.0.1", "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem"});
    // Gives up after 30 s or on a non-zero exit; the caller then skips the test.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        return false;
    }
    QFile cert_file(dir + "/cert.pem");
    QFile key_file(dir + "/key.pem");
    if (!cert_file.open(QIODevice::ReadOnly) || !key_file.open(QIODevice::ReadOnly)) {
        return false;
    }
    certificate = QSslCertificate(cert_file.readAll());
    key = QSslKey(key_file.readAll(), QSsl::Rsa);
    return !certificate.isNull() && !key.isNull();
}

TEST(HttpService, AnUntrustedCertificateFailsTheRequestBeforeAnythingIsSent) {
    // The server completes a real handshake; only a client that ignored the
    // certificate error would get as far as sending its request.
    QTemporaryDir dir;
    QSslCertificate certificate;
    QSslKey key;
    // Skipped, not failed, where no TLS back end or no openssl tool is present.
    if (!QSslSocket::supportsSsl() || !make_self_signed_certificate(dir.path(), certificate, key)) {
        GTEST_SKIP() << "no TLS back end or no openssl tool to make a certificate";
    }
    QSslServer server;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int requests = 0;
    // QSslServer queues a connection only after its handshake, so the test waits for
    // pendingConnectionAvailable rather than newConnection.
    answer_connections(server, &QTcpServer::pendingConnectionAvailable, &requests);
    expect_https_failure(server.serverPort());
    // No request reached the server: the client stopped at the certificate.
    EXPECT_EQ(requests, 0);
}

TEST(HttpService, AnEmptyCallbackStillSendsTheNotification) {
    TestHttpServer server([](const QByteArray&) { return TestHttpServer::answer(200, "OK", ""); });
    ZApp app;
    install_qt_http(app);
    int notifications = 0;
    app.change_notification_hook = [&] { ++notifications; };
    // An empty callback: the notification must still come, exactly once.
    app.http_hook({"GET", server.url("/").toStdString(), {}, "", ""}, {});
    EXPECT_TRUE(wait_until([&] { return notifications == 1; }));
}

// The head of a 200 answer; a length of -1 announces none.
QByteArray ok_head(qint64 length) {
    QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    if (length >= 0) {
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    return head + "\r\n";
}

struct BodyCase {
    const char* name;
    qint64 max_body_bytes;
    QByteArray answer;
    QByteArray then_keep_sending;  // empty: the server closes after the answer
    // Passed to keep_sending together with then_keep_sending.
    int interval_ms;
    int status;
    qsizetype body_size;
    std::string error;
    // HEAD only for the case whose answer announces a body it never sends.
    const char* method = "GET";
};

TEST(HttpService, ABodyPastTheRequestsBoundEndsTheTransferAsAFailure) {
    const QByteArray full(1000, 'x');
    const QByteArray endless(64 * 1024, 'x');
    const std::string over_1000 = "response body larger than 1000 bytes";
    // With a bound of 1000, exactly 1000 bytes still succeed. 1001 bytes fail, whether announced
    // or counted without a length. The "left open" case announces 1 << 30 bytes and then sends one
    // byte every 1000 ms, so only the announced length can end it early. The endless cases keep
    // sending 64 KiB.
    const std::vector<BodyCase> cases = {
        {"exactly the bound", 1000, ok_head(1000) + full, "", 0, 200, 1000, ""},
        {"announced past it", 1000, ok_head(1001) + full + "x", "", 0, 0, 0, over_1000},
        {"past it without a length", 1000, ok_head(-1) + full + "x", "", 0, 0, 0, over_1000},
        {"announced past it, left open", 1000, ok_head(1 << 30) + "x", "x", 1000, 0, 0, over_1000},
        {"endless", 1000, ok_head(-1), endless, 0, 0, 0, over_1000},
        {"endless, default bound", default_max_body_bytes, ok_head(-1), endless, 0, 0, 0,
         "response body larger than " + std::to_string(default_max_body_bytes) + " bytes"},
        // The answer to a HEAD announces a body it never sends.
        {"a HEAD announcing more", 1000, ok_head(5000), "", 0, 200, 0, "", "HEAD"},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&c](const QByteArray&) { return c.answer; });
        if (!c.then_keep_sending.isEmpty()) {
            server.keep_sending(c.then_keep_sending, c.interval_ms);
        }
        HttpProbe probe;
        HttpRequest request{c.method, server.url("/body").toStdString(), {}, "", ""};
        request.max_body_bytes = c.max_body_bytes;
        probe.send(request);
        // Waits up to 20000 ms for both the callback and the notification, slow cases included.
        ASSERT_TRUE(wait_until([&] { return probe.events.size() == 2; }, 20000));
        EXPECT_EQ(probe.result->status, c.status);
        // A failure carries no body at all, not the bytes read before the bound was passed.
        EXPECT_EQ(static_cast<qsizetype>(probe.result->body.size()), c.body_size);
        EXPECT_EQ(probe.result->error, c.error);
        EXPECT_EQ(probe.events, (std::vector<std::string>{"callback", "notify"}));
    }
}

TEST(HttpService, ATransferThatKeepsTricklingIsGivenUpAtItsDeadline) {
    // One byte every 100 ms never leaves the connection idle, yet the whole
    // body would take 100 s.
    TestHttpServer server([](const QByteArray&) { return ok_head(1000) + "x"; });
    // One byte every 100 ms after the first, so 1000 bytes would take about 100 s.
    server.keep_sending("x", 100);
    HttpProbe probe;
    // Calls send_http directly to give the whole transfer a 400 ms deadline.
    send_http(service_network_manager(), probe.app,
              {"GET", server.url("/slow").toStdString(), {}, "", ""}, probe.recorder(), 400);
    ASSERT_TRUE(probe.finished());
    EXPECT_EQ(probe.result->status, 0);
    EXPECT_EQ(probe.result->body, "");
    EXPECT_EQ(probe.result->error, "no complete response within 400 ms");
}

TEST(HttpService, ACallbackThatThrowsDoesNotUnwindIntoTheEventLoop) {
    TestHttpServer server([](const QByteArray&) { return TestHttpServer::answer(200, "OK", ""); });
    // A fetched URL and a refused file URL, so both ways of reporting meet the throwing callback.
    for (const std::string& url : {server.url("/").toStdString(), std::string("file:///x")}) {
        SCOPED_TRACE(url);
        ZApp app;
        install_qt_http(app);
        int notifications = 0;
        app.change_notification_hook = [&] { ++notifications; };
        app.http_hook({"GET", url, {}, "", ""},
                      [](const HttpResponse&) { throw std::bad_alloc(); });
        // The single notification shows the exception was caught before it could unwind into the
        // event loop.
        EXPECT_TRUE(wait_until([&] { return notifications == 1; }));
    }
}

}  // namespace
}  // namespace Zintra
