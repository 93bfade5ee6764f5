/*
 * Provides helpers shared by the widget tests: a fixture path, a widget painted alone, a tolerant
 * colour compare, and a loopback HTTP server that never answers on its own. The server counts a
 * request once its head is complete and keeps the socket in held_ until answer_all writes to it;
 * the destructor aborts any sockets still held.
 */
#include "desktop/tests/widgets/media_test_support.hpp"

#include <QPainter>
#include <QTcpSocket>
#include <QWidget>
#include <cstdlib>

namespace Zintra::testing {

std::string fixture_dir(const char* name) {
    return std::string(ZINTRA_WIDGET_FIXTURES) + "/" + name;
}

QImage paint_widget(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing only DrawChildren leaves out the window background, so unpainted pixels stay
    // transparent.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool near_color(QColor actual, QColor expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

HeldHttpServer::HeldHttpServer() {
    // Port 0 lets the system choose a free port, which url() reads back through serverPort().
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Each connection keeps its bytes in a "head" property on its own socket, so no
            // per-connection map is needed; once the blank line has arrived, later reads are
            // ignored and the socket is counted and held only once.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A GET has no body: the request is whole at its blank line.
                if (socket->property("head").toByteArray().contains("\r\n\r\n")) {
                    return;
                }
                const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
                socket->setProperty("head", head);
                if (head.contains("\r\n\r\n")) {
                    ++request_count_;
                    held_.push_back(socket);
                }
            });
        }
    });
}

HeldHttpServer::~HeldHttpServer() {
    for (QTcpSocket* socket : held_) {
        socket->abort();
    }
}

QByteArray HeldHttpServer::url(const QByteArray& path) const {
    return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + path;
}

void HeldHttpServer::answer_all(const QByteArray& raw_answer, Ending ending) {
    for (QTcpSocket* socket : held_) {
        socket->write(raw_answer);
        if (ending == Close) {
            socket->disconnectFromHost();
        }
    }
    // With KeepOpen the sockets stay held, so a later answer_all writes to the same requests
    // again.
    if (ending == Close) {
        held_.clear();
    }
}

}  // namespace Zintra::testing
