#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTcpServer>
#include <string>
#include <vector>

class QTcpSocket;
class QWidget;

namespace Zintra::testing {

// A directory below the committed fixtures, as a path text for the asset lists.
std::string fixture_dir(const char* name);

// The widget painted alone onto a transparent image, so that what it leaves
// unpainted stays transparent.
QImage paint_widget(QWidget& widget);

// Whether two colours agree channel by channel within a small tolerance, which
// antialiasing and premultiplied alpha need.
bool near_color(QColor actual, QColor expected, int tolerance = 3);

// A loopback HTTP server that holds every request until the test answers it,
// so that a test can act while a download is under way.
class HeldHttpServer {
public:
    HeldHttpServer();
    ~HeldHttpServer();

    QByteArray url(const QByteArray& path) const;
    // Requests whose whole head has arrived, answered or not.
    int request_count() const { return request_count_; }
    enum Ending { Close, KeepOpen };
    // Sends the raw answer to every held request; closes them unless asked not to.
    void answer_all(const QByteArray& raw_answer, Ending ending = Close);

private:
    QTcpServer server_;
    std::vector<QTcpSocket*> held_;
    int request_count_ = 0;
};

}  // namespace Zintra::testing
