#pragma once

#include <QObject>
#include <QtGlobal>
#include <string>

class QNetworkReply;

namespace Zintra {

// Bounds what a server can make the program hold or wait for in one reply: the
// body, counted as it arrives, and the time of the whole transfer (Qt's own
// transfer time-out counts only idle time, which a server sending a byte now
// and then never lets pass). A child of the reply; it aborts the reply when a
// bound is passed and keeps the reason for the reply's reader.
class ReplyGuard : public QObject {
    Q_OBJECT

public:
    // A deadline_ms of 0 or less sets no deadline.
    ReplyGuard(QNetworkReply& reply, qint64 max_body_bytes, int deadline_ms);

    // The guard watching the reply, or null when it has none.
    static const ReplyGuard* of(const QNetworkReply& reply);

    // Why the reply is refused, or "" while it keeps within its bounds. A body
    // whose last piece passed the bound is refused here even though it came too
    // late to abort.
    std::string refusal(const QNetworkReply& reply) const;

private:
    void refuse(QNetworkReply& reply, std::string reason);
    std::string body_refusal() const;

    qint64 max_body_bytes_;
    std::string refusal_;
};

}  // namespace Zintra
