#pragma once

#include <QString>
#include <string>

#include "app/service_records.hpp"

class QNetworkAccessManager;
class QNetworkReply;
class QObject;
class QUrl;

namespace Zintra {

class ZApp;

// The time-out of every HTTP request and upload. Qt aborts a transfer in which
// no bytes move for this long; HTTP requests and image downloads are also
// given up when the whole transfer takes longer (ReplyGuard).
inline constexpr int http_transfer_timeout_ms = 30000;

// The network manager the HTTP and upload services share, so that they share
// one connection cache: a child of the application object, created on first
// use and made again should it have been destroyed.
QNetworkAccessManager& service_network_manager();

// Reads a finished reply. An error that Qt derived from the HTTP status itself
// (404, 500, ...) keeps the status and leaves the error empty; any transport
// failure (refused, time-out, connection lost mid-body) reports status 0 with
// the error, so a truncated body never passes for a success. A reply that its
// ReplyGuard refused, or whose body the memory cannot hold, reports status 0,
// no body and the reason.
HttpResponse read_finished_reply(QNetworkReply& reply);

// The services fetch only http and https URLs; others would read local files,
// resources or inline data on the caller's behalf.
bool is_fetchable_url(const QUrl& url);
// The error text for a URL that is_fetchable_url refuses.
std::string unfetchable_url_error(const QUrl& url);

}  // namespace Zintra
