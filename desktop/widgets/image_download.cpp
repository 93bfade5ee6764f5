#include "desktop/widgets/image_download.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <exception>

#include "desktop/services/network_reply.hpp"
#include "desktop/services/reply_guard.hpp"

namespace Zintra {

QNetworkReply* start_image_download(const QString& address, int deadline_ms) {
    QNetworkRequest request(QUrl(address, QUrl::TolerantMode));
    request.setTransferTimeout(http_transfer_timeout_ms);
    QNetworkReply* reply = service_network_manager().get(request);
    new ReplyGuard(*reply, image_download_limit_bytes, deadline_ms);
    return reply;
}

std::optional<QByteArray> image_reply_body(QNetworkReply& reply) {
    // Qt reports a body cut short of its announced length as an error, so only
    // a whole body is decoded.
    const ReplyGuard* guard = ReplyGuard::of(reply);
    if (reply.error() != QNetworkReply::NoError || guard == nullptr ||
        !guard->refusal(reply).empty()) {
        return std::nullopt;
    }
    try {
        return reply.readAll();
    } catch (const std::exception&) {
        // A body the memory cannot hold is an image that does not decode; the
        // exception must not unwind into Qt's event loop.
        return std::nullopt;
    }
}

}  // namespace Zintra
