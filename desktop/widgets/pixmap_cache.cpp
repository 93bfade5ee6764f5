/*
 * Keeps pixmaps in a list ordered by last use, with a hash from address to list node, and charges
 * each entry its pixel bytes plus its address. find and insert move an entry to the front and hand
 * out a shared hold. Entries whose hold has expired are evicted from the back while the total
 * exceeds the budget.
 */
#include "desktop/widgets/pixmap_cache.hpp"

#include <iterator>

namespace Zintra {

namespace {

// A 100x100 pixmap of depth 32 with a 20-character address costs 40000 + 40 bytes.
qint64 cost_of(const QString& address, const QPixmap& pixmap) {
    return qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8 +
           qint64(address.size()) * qint64(sizeof(QChar));
}

}  // namespace

PixmapCache::PixmapCache(qint64 budget_bytes) : budget_bytes_(budget_bytes) {}

PixmapCache::Hold PixmapCache::hold_of(Entry& entry) {
    Hold hold = entry.shown.lock();
    if (!hold) {
        // The last widget to let an image go may leave the unshown ones past
        // the budget, with no other image coming to evict them.
        hold = Hold(new const int(0), [self = std::weak_ptr(self_)](const int* token) {
            delete token;
            if (const std::shared_ptr<PixmapCache*> cache = self.lock()) {
                (*cache)->evict_unshown();
            }
        });
        entry.shown = hold;
    }
    return hold;
}

std::optional<PixmapCache::Found> PixmapCache::find(const QString& address) {
    const auto found = by_address_.constFind(address);
    if (found == by_address_.constEnd()) {
        return std::nullopt;
    }
    // splice relinks the node without copying it, so the iterator stored in by_address_ stays
    // valid.
    entries_.splice(entries_.begin(), entries_, *found);
    Entry& entry = entries_.front();
    return Found{entry.pixmap, hold_of(entry)};
}

PixmapCache::Found PixmapCache::insert(const QString& address, const QPixmap& pixmap) {
    std::optional<Found> found = find(address);
    if (!found) {
        entries_.push_front(Entry{address, pixmap, cost_of(address, pixmap), {}});
        by_address_.insert(address, entries_.begin());
        total_bytes_ += entries_.front().cost;
        found = Found{pixmap, hold_of(entries_.front())};
    }
    evict_unshown();
    return *found;
}

bool PixmapCache::contains(const QString& address) const {
    return by_address_.contains(address);
}

void PixmapCache::evict_unshown() {
    if (entries_.empty()) {
        return;
    }
    for (auto it = entries_.end();
         total_bytes_ > budget_bytes_ && std::prev(it) != entries_.begin();) {
        --it;
        if (!it->shown.expired()) {
            continue;
        }
        total_bytes_ -= it->cost;
        by_address_.remove(it->address);
        it = entries_.erase(it);
    }
}

PixmapCache& pixmap_cache() {
    static PixmapCache cache(pixmap_cache_budget_bytes);
    return cache;
}

}  // namespace Zintra
