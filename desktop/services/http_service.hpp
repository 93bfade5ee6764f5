#pragma once

#include "app/zapp.hpp"

class QNetworkAccessManager;
class QNetworkReply;

namespace Zintra {

// Installs the Qt HTTP service into ZApp::http_hook; it sends through
// service_network_manager().
void install_qt_http(ZApp& app);

// Sends one request; the callback and then the change notification follow on a
// later turn of the event loop. The transfer is given up when its body passes
// the request's max_body_bytes or when it has not finished within deadline_ms
// (the installed service gives http_transfer_timeout_ms).
void send_http(QNetworkAccessManager& manager, ZApp& app, const HttpRequest& request,
               ZApp::HttpCallback done, int deadline_ms);

// Reports a finished reply to the caller and releases the reply.
void finish_http(QNetworkReply* reply, ZApp& app, const ZApp::HttpCallback& done);

}  // namespace Zintra
