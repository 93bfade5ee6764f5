#include "desktop/services/reply_guard.hpp"

#include <QNetworkReply>
#include <QTimer>
#include <QVariant>
#include <utility>

namespace Zintra {

namespace {

bool is_head(const QNetworkReply& reply) {
    return reply.operation() == QNetworkAccessManager::HeadOperation;
}

}  // namespace

ReplyGuard::ReplyGuard(QNetworkReply& reply, qint64 max_body_bytes, int deadline_ms)
    : QObject(&reply), max_body_bytes_(max_body_bytes) {
    QNetworkReply* watched = &reply;
    // The announced length refuses a large body before it arrives; the running
    // count catches a body that announces none. The count is taken on every
    // arrival rather than from downloadProgress, which Qt skips when data comes
    // quickly. Nothing is read before the end, so what is buffered is what came.
    connect(watched, &QNetworkReply::metaDataChanged, this, [this, watched] {
        // The answer to a HEAD announces the length of a body it never sends.
        if (is_head(*watched)) {
            return;
        }
        const QVariant length = watched->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > max_body_bytes_) {
            refuse(*watched, body_refusal());
        }
    });
    connect(watched, &QNetworkReply::readyRead, this, [this, watched] {
        if (watched->bytesAvailable() > max_body_bytes_) {
            refuse(*watched, body_refusal());
        }
    });
    if (deadline_ms > 0) {
        QTimer::singleShot(deadline_ms, this, [this, watched, deadline_ms] {
            refuse(*watched, "no complete response within " + std::to_string(deadline_ms) + " ms");
        });
    }
}

const ReplyGuard* ReplyGuard::of(const QNetworkReply& reply) {
    return reply.findChild<ReplyGuard*>(QString(), Qt::FindDirectChildrenOnly);
}

std::string ReplyGuard::refusal(const QNetworkReply& reply) const {
    if (refusal_.empty() && reply.bytesAvailable() > max_body_bytes_) {
        return body_refusal();
    }
    return refusal_;
}

void ReplyGuard::refuse(QNetworkReply& reply, std::string reason) {
    if (reply.isFinished() || !refusal_.empty()) {
        return;
    }
    // The reason is kept first: aborting finishes the reply at once.
    refusal_ = std::move(reason);
    reply.abort();
}

std::string ReplyGuard::body_refusal() const {
    return "response body larger than " + std::to_string(max_body_bytes_) + " bytes";
}

}  // namespace Zintra
