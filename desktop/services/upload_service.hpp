#pragma once

#include <QByteArray>
#include <QString>
#include <string>

#include "app/zapp.hpp"

class QNetworkAccessManager;
class QNetworkReply;

namespace Zintra {

// Installs the Qt upload service into ZApp::upload_hook; it sends through
// service_network_manager().
void install_qt_uploader(ZApp& app);

// The file chooser's name filter for an accept text such as "image/png,video/mp4".
QString upload_dialog_filter(const std::string& accept);

// The Content-Disposition value of the upload's one form-data part. The field
// and file names are escaped so that neither can end the quoted text or the
// header line.
QByteArray upload_content_disposition(const QString& field_name, const QString& file_name);

// Asks for a file and sends it as one multipart form-data part. A cancelled
// choice or an unreadable file is reported inside the call, without a change
// notification; everything else later, followed by the change notification.
void upload_file(QNetworkAccessManager& manager, ZApp& app, const std::string& method,
                 const std::string& accept, const std::string& url, const ZApp::TextPairs& headers,
                 const std::string& field_name, ZApp::UploadCallback done);

// Reports a finished upload to the caller and releases the reply.
void finish_upload(QNetworkReply* reply, ZApp& app, const ZApp::UploadCallback& done);

}  // namespace Zintra
