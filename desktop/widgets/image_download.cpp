#include "desktop/widgets/image_download.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "desktop/services/network_reply.hpp"

namespace Zintra {

namespace {

bool over_limit(qint64 bytes) {
    return bytes > image_download_limit_bytes;
}

}  // namespace

QNetworkReply* start_image_download(const QString& address) {
    QNetworkRequest request(QUrl(address, QUrl::TolerantMode));
    request.setTransferTimeout(http_transfer_timeout_ms);
    QNetworkReply* reply = service_network_manager().get(request);
    // The announced length refuses a large body before it arrives; the running
    // count catches a body that announces none. The count is taken on every
    // arrival rather than from downloadProgress, which Qt skips when data comes
    // quickly. Nothing is read before the end, so what is buffered is what came.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && over_limit(length.toLongLong())) {
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (over_limit(reply->bytesAvailable())) {
            reply->abort();
        }
    });
    return reply;
}

QPixmap decode_image_reply(QNetworkReply& reply) {
    // Qt reports a body cut short of its announced length as an error, so only
    // a whole body is decoded; one that passed the limit in its last arrival,
    // too late to abort, is refused here.
    if (reply.error() != QNetworkReply::NoError || over_limit(reply.bytesAvailable())) {
        return {};
    }
    QPixmap pixmap;
    pixmap.loadFromData(reply.readAll());
    return pixmap;
}

}  // namespace Zintra
