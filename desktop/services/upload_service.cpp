/*
 * Carries out a file upload for the app: it checks the URL, asks the user for a file, sends it as
 * a one-part form-data request and hands the outcome to the caller's callback. install_qt_uploader
 * routes ZApp's upload hook into upload_file, and finish_upload runs when the reply finishes. A
 * cancelled dialog or an unopenable file is reported inside the call, while an unfetchable URL
 * goes through qt_post. The file device is a child of the multipart, the multipart of the reply,
 * and the guard of the reply, so deleting the reply frees them all.
 */
#include "desktop/services/upload_service.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>
#include <utility>

#include "desktop/services/deferred_calls.hpp"
#include "desktop/services/network_reply.hpp"
#include "desktop/services/reply_guard.hpp"
#include "desktop/services/upload_file_device.hpp"

namespace Zintra {

namespace {

// cancelled keeps its default, since a server answer is never a cancellation.
UploadResult to_result(HttpResponse response) {
    UploadResult result;
    result.status = response.status;
    result.body = std::move(response.body);
    result.error = std::move(response.error);
    return result;
}

// A report inside the caller's own call, where an exception goes back to it.
void report_now(const ZApp::UploadCallback& done, const UploadResult& result) {
    if (done) {
        done(result);
    }
}

// Quoted header text escaped the way browsers escape form-data names: a quote,
// CR or LF would otherwise end the name or inject further header lines.
QByteArray escape_quoted(const QString& text) {
    QByteArray escaped;
    // Works on UTF-8 bytes; multi-byte characters never match these cases and pass through
    // unchanged, so "a\"b" becomes a%22b.
    for (const char c : text.toUtf8()) {
        switch (c) {
            case '"':
                escaped += "%22";
                break;
            case '\r':
                escaped += "%0D";
                break;
            case '\n':
                escaped += "%0A";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

void install_qt_uploader(ZApp& app) {
    ZApp* zapp = &app;
    app.upload_hook = [zapp](const std::string& method, const std::string& accept,
                             const std::string& url, const ZApp::TextPairs& headers,
                             const std::string& field_name, ZApp::UploadCallback done) {
        upload_file(service_network_manager(), *zapp, method, accept, url, headers, field_name,
                    std::move(done));
    };
}

QString upload_dialog_filter(const std::string& accept) {
    const bool images = accept.find("image/") != std::string::npos;
    const bool videos = accept.find("video/") != std::string::npos;
    if (images && !videos) {
        return QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.gif);;All files (*)");
    }
    if (videos && !images) {
        return QStringLiteral("Videos (*.mp4 *.webm *.mov);;All files (*)");
    }
    return QStringLiteral("All files (*)");
}

// For field "file" and file x".jpg this gives form-data; name="file"; filename="x%22.jpg".
QByteArray upload_content_disposition(const QString& field_name, const QString& file_name) {
    return "form-data; name=\"" + escape_quoted(field_name) + "\"; filename=\"" +
           escape_quoted(file_name) + "\"";
}

void upload_file(QNetworkAccessManager& manager, ZApp& app, const std::string& method,
                 const std::string& accept, const std::string& url, const ZApp::TextPairs& headers,
                 const std::string& field_name, ZApp::UploadCallback done) {
    const QUrl target(QString::fromStdString(url), QUrl::TolerantMode);
    // The URL is checked before the dialog, so the user never picks a file for a request that
    // cannot be sent.
    if (!is_fetchable_url(target)) {
        UploadResult refused;
        refused.error = unfetchable_url_error(target);
        qt_post(&manager, &app, [done = std::move(done), refused] {
            if (done) {
                done(refused);
            }
        });
        return;
    }

    const QString path =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Choose a file"),
                                     QString(), upload_dialog_filter(accept));
    if (path.isEmpty()) {
        UploadResult cancelled;
        cancelled.cancelled = true;
        report_now(done, cancelled);
        return;
    }
    // Only a regular file that opens for reading gets through, giving the multipart a fixed length
    // to announce.
    std::unique_ptr<UploadFileDevice> file = UploadFileDevice::open_file(path);
    if (!file) {
        UploadResult unreadable;
        unreadable.error = "Couldn't open the selected file.";
        report_now(done, unreadable);
        return;
    }

    // The part reads the file as the transfer goes, so a video of gigabytes
    // costs no more memory than a photo; the multipart owns the file.
    const QString file_name = QFileInfo(path).fileName();
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // Ownership moves from the unique_ptr to the multipart through the Qt parent.
    UploadFileDevice* body = file.release();
    body->setParent(multipart);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader,
                   QMimeDatabase().mimeTypeForFileNameAndData(file_name, body).name());
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   upload_content_disposition(QString::fromStdString(field_name), file_name));
    part.setBodyDevice(body);
    multipart->append(part);

    QNetworkRequest request(target);
    for (const auto& [name, value] : headers) {
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    // This time-out counts only idle time; the guard below adds the body bound.
    request.setTransferTimeout(http_transfer_timeout_ms);
    QNetworkReply* reply =
        manager.sendCustomRequest(request, QByteArray::fromStdString(method), multipart);
    // Parented to the reply so the multipart and its file stay alive for the whole transfer and go
    // with the reply.
    multipart->setParent(reply);
    // The answer is bounded like any HTTP body. Its time is not: a large file
    // on a slow line may rightly take longer than any fixed deadline.
    new ReplyGuard(*reply, default_max_body_bytes, 0);
    ZApp* zapp = &app;
    // The reply is the context object, so the connection ends with the reply.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, zapp, done = std::move(done)] { finish_upload(reply, *zapp, done); });
}

void finish_upload(QNetworkReply* reply, ZApp& app, const ZApp::UploadCallback& done) {
    UploadResult result = to_result(read_finished_reply(*reply));
    // findChild searches recursively, so it finds the device beneath the multipart.
    const auto* body = reply->findChild<const UploadFileDevice*>();
    if (body && body->failed()) {
        // A body that was not read to its announced length overrides whatever the server answered.
        result = UploadResult{};
        result.error = "Couldn't read the selected file to its end.";
    }
    // Deferred, since this runs inside the reply's own finished signal.
    reply->deleteLater();
    run_then_notify(&app, [&] {
        if (done) {
            done(result);
        }
    });
}

}  // namespace Zintra
