#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

namespace Zintra {

// The process-wide cache of downloaded images by address: created on first use
// and never emptied, so an address is fetched once however many widgets show it.
QHash<QString, QPixmap>& pixmap_cache();

}  // namespace Zintra
