#pragma once

#include <QPixmap>
#include <QString>
#include <QtGlobal>

class QNetworkReply;

namespace Zintra {

// Larger image bodies are refused: an address must not be able to fill the
// memory of the process through the never-emptied cache.
inline constexpr qint64 image_download_limit_bytes = 32 * 1024 * 1024;

// Sends the GET for an image address on the services' shared network manager
// (one connection cache for the whole program); a body over the size limit or
// a transfer still running after deadline_ms (widgets give the HTTP services'
// time-out) aborts the reply.
QNetworkReply* start_image_download(const QString& address, int deadline_ms);

// The image of a finished reply; null when the transfer failed, was aborted or
// cut short, the body passed the size limit, or the bytes are no raster image.
QPixmap decode_image_reply(QNetworkReply& reply);

}  // namespace Zintra
