/*
 * Turns finished Qt replies into HttpResponse records and decides which URLs the services fetch.
 * read_reply checks the reply's ReplyGuard first, keeps status and body for errors Qt derived from
 * an HTTP status, and turns every other error into status 0 with text. read_finished_reply wraps
 * it, so a failed allocation becomes an error response. service_network_manager gives the HTTP and
 * upload services one manager, made on first use.
 */
#include "desktop/services/network_reply.hpp"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>
#include <new>

#include "desktop/services/reply_guard.hpp"

namespace Zintra {

namespace {

// The errors Qt raises for an HTTP error status that the server sent whole;
// every other error is a failure of the transfer itself.
bool is_http_status_error(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ProtocolInvalidOperationError:
        case QNetworkReply::AuthenticationRequiredError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::ContentAccessDenied:
        case QNetworkReply::ContentNotFoundError:
        case QNetworkReply::ContentOperationNotPermittedError:
        case QNetworkReply::ContentConflictError:
        case QNetworkReply::ContentGoneError:
        case QNetworkReply::UnknownContentError:
        case QNetworkReply::InternalServerError:
        case QNetworkReply::OperationNotImplementedError:
        case QNetworkReply::ServiceUnavailableError:
        case QNetworkReply::UnknownServerError:
            return true;
        default:
            return false;
    }
}

HttpResponse read_reply(QNetworkReply& reply) {
    HttpResponse outcome;
    // A refused reply returns status 0 and no body, without reading what arrived.
    if (const ReplyGuard* guard = ReplyGuard::of(reply)) {
        outcome.error = guard->refusal(reply);
        if (!outcome.error.empty()) {
            return outcome;
        }
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome.status = status.isValid() ? status.toInt() : 0;
    outcome.body = reply.readAll().toStdString();
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError) {
        return outcome;
    }
    // For example, a 404 gives ContentNotFoundError with status 404 and is returned with its body
    // and no error; such an error without any status falls through as a transport failure.
    if (outcome.status != 0 && is_http_status_error(error)) {
        return outcome;
    }
    // The body read so far is kept; for a connection lost mid-body, a status of 200 becomes 0 and
    // the error text marks the reply as failed.
    outcome.status = 0;
    outcome.error = reply.errorString().toStdString();
    // An empty error would read as success, so a fixed text is used when Qt gives none.
    if (outcome.error.empty()) {
        outcome.error = "network failure";
    }
    return outcome;
}

}  // namespace

QNetworkAccessManager& service_network_manager() {
    static QPointer<QNetworkAccessManager> manager;
    if (manager.isNull()) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return *manager;
}

HttpResponse read_finished_reply(QNetworkReply& reply) {
    try {
        return read_reply(reply);
    } catch (const std::bad_alloc&) {
        // Copying a body the memory cannot hold fails the request, not the program.
        HttpResponse failed;
        failed.error = "out of memory reading the response";
        return failed;
    }
}

bool is_fetchable_url(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so "HTTPS" is accepted.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::string unfetchable_url_error(const QUrl& url) {
    // An http address that does not parse must not be reported as a wrong scheme.
    if (!url.isValid()) {
        return "invalid URL: " + url.errorString().toStdString();
    }
    const QString scheme = url.scheme();
    // A bare relative path such as "files/a.txt" parses as valid with no scheme and gets this
    // text.
    if (scheme.isEmpty()) {
        return "URL has no http or https scheme";
    }
    return "unsupported URL scheme \"" + scheme.toStdString() +
           "\": only http and https are fetched";
}

}  // namespace Zintra
