/*
 * Opens only what is a regular file, and also refuses a handle that still reports itself
 * sequential once opened.
 */
#include "desktop/services/regular_file.hpp"

#include <QFileInfo>

namespace Zintra {

std::unique_ptr<QFile> open_regular_file(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly) || file->isSequential()) {
        return nullptr;
    }
    return file;
}

}  // namespace Zintra
