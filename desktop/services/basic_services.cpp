#include "desktop/services/basic_services.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>

namespace Zintra {

void qt_open_url(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::TolerantMode));
}

void qt_set_clipboard_text(const std::string& text) {
    // Without a GUI application object there is no clipboard to reach.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
    }
}

}  // namespace Zintra
