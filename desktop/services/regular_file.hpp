#pragma once

#include <QFile>
#include <QString>
#include <memory>

namespace Zintra {

// Opens `path` for reading when it is a regular file (after following links);
// null when it is none or does not open. Opening a FIFO waits for its writer,
// and a device or pipe may never end, so a path from elsewhere (a file the
// user chose, a node's source) is only read this way.
std::unique_ptr<QFile> open_regular_file(const QString& path);

}  // namespace Zintra
