#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

class QNetworkReply;

namespace Zintra {

// Larger image bodies are refused: an address must not be able to fill the
// memory of the process while it downloads.
inline constexpr qint64 image_download_limit_bytes = 32 * 1024 * 1024;

// Sends the GET for an image address on the services' shared network manager
// (one connection cache for the whole program); a body over the size limit or
// a transfer still running after deadline_ms (widgets give the HTTP services'
// time-out) aborts the reply.
QNetworkReply* start_image_download(const QString& address, int deadline_ms);

// The body of a finished reply; nothing when the transfer failed, was aborted
// or cut short, or the body passed the size limit.
std::optional<QByteArray> image_reply_body(QNetworkReply& reply);

}  // namespace Zintra
