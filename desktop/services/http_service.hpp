#pragma once

#include "app/zapp.hpp"

class QNetworkAccessManager;
class QNetworkReply;

namespace Zintra {

// Installs the Qt HTTP service into ZApp::http_hook; it sends through
// service_network_manager().
void install_qt_http(ZApp& app);

// Sends one request; the callback and then the change notification follow on a
// later turn of the event loop.
void send_http(QNetworkAccessManager& manager, ZApp& app, const HttpRequest& request,
               ZApp::HttpCallback done);

// Reports a finished reply to the caller and releases the reply.
void finish_http(QNetworkReply* reply, ZApp& app, const ZApp::HttpCallback& done);

}  // namespace Zintra
