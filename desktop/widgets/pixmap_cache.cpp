#include "desktop/widgets/pixmap_cache.hpp"

namespace Zintra {

QHash<QString, QPixmap>& pixmap_cache() {
    static QHash<QString, QPixmap> cache;
    return cache;
}

}  // namespace Zintra
