#include "desktop/services/http_service.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "desktop/services/deferred_calls.hpp"
#include "desktop/services/network_reply.hpp"
#include "desktop/services/reply_guard.hpp"

namespace Zintra {

namespace {

QNetworkReply* send_with_verb(QNetworkAccessManager& manager, const QNetworkRequest& request,
                              const HttpRequest& http) {
    const QByteArray body = QByteArray::fromStdString(http.body);
    if (http.method == "POST") {
        return manager.post(request, body);
    }
    if (http.method == "HEAD") {
        // Qt knows that the answer to a HEAD has no body only when sent as one.
        return manager.head(request);
    }
    if (http.method == "DELETE") {
        return manager.deleteResource(request);
    }
    if (http.method == "GET" || http.method.empty()) {
        return manager.get(request);
    }
    return manager.sendCustomRequest(request, QByteArray::fromStdString(http.method), body);
}

}  // namespace

void install_qt_http(ZApp& app) {
    ZApp* zapp = &app;
    app.http_hook = [zapp](const HttpRequest& request, ZApp::HttpCallback done) {
        send_http(service_network_manager(), *zapp, request, std::move(done),
                  http_transfer_timeout_ms);
    };
}

void send_http(QNetworkAccessManager& manager, ZApp& app, const HttpRequest& request,
               ZApp::HttpCallback done, int deadline_ms) {
    const QUrl url(QString::fromStdString(request.url), QUrl::TolerantMode);
    if (!is_fetchable_url(url)) {
        HttpResponse refused;
        refused.error = unfetchable_url_error(url);
        // Answered on a later turn like every other failure, so the caller
        // never sees its callback run inside its own call.
        qt_post(&manager, &app, [done = std::move(done), refused] {
            if (done) {
                done(refused);
            }
        });
        return;
    }
    QNetworkRequest qrequest(url);
    // Qt gives up on a connection that falls idle; the guard below bounds the whole transfer.
    qrequest.setTransferTimeout(http_transfer_timeout_ms);
    if (!request.content_type.empty()) {
        qrequest.setHeader(QNetworkRequest::ContentTypeHeader,
                           QString::fromStdString(request.content_type));
    }
    for (const auto& [name, value] : request.headers) {
        qrequest.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    QNetworkReply* reply = send_with_verb(manager, qrequest, request);
    new ReplyGuard(*reply, request.max_body_bytes, deadline_ms);
    ZApp* zapp = &app;
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, zapp, done = std::move(done)] { finish_http(reply, *zapp, done); });
}

void finish_http(QNetworkReply* reply, ZApp& app, const ZApp::HttpCallback& done) {
    const HttpResponse response = read_finished_reply(*reply);
    reply->deleteLater();
    run_then_notify(&app, [&] {
        if (done) {
            done(response);
        }
    });
}

}  // namespace Zintra
