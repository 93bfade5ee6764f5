#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QtGlobal>
#include <list>
#include <memory>
#include <optional>

namespace Zintra {

// Downloaded images by address, so that an address is fetched once however
// many widgets show it. The images no widget shows are kept, the most recently
// used first, only while all images together cost at most the budget; an image
// a widget shows stays whatever it costs, and so does the most recently used
// one, for whoever asks for it next. Images shown past the budget go as soon
// as nobody shows them any more, not only when another image comes.
class PixmapCache {
public:
    // Keeps its entry from being evicted for as long as a copy of it lives.
    // The last copy to go evicts, so holds go on the thread that uses the cache.
    using Hold = std::shared_ptr<const void>;

    struct Found {
        QPixmap pixmap;
        Hold hold;
    };

    explicit PixmapCache(qint64 budget_bytes);
    // The index holds iterators into the cache's own list.
    PixmapCache(const PixmapCache&) = delete;
    PixmapCache& operator=(const PixmapCache&) = delete;

    // The image of an address, counted as just used; its hold is shared by
    // everyone who shows it.
    std::optional<Found> find(const QString& address);
    // Stores the image of an address, unless the cache has one already (two
    // downloads of one address may both finish): the one cached is found as by
    // `find`, so that one copy is shown. Then evicts the least recently used
    // images that nobody holds until the budget is met again; the image found
    // is the most recently used, and dropping its hold at once leaves it cached
    // for whoever asks next.
    Found insert(const QString& address, const QPixmap& pixmap);

    bool contains(const QString& address) const;
    // What the cached images cost together: their pixels' bytes and addresses.
    qint64 total_bytes() const { return total_bytes_; }

private:
    struct Entry {
        QString address;
        QPixmap pixmap;
        qint64 cost = 0;
        std::weak_ptr<const void> shown;
    };
    using Entries = std::list<Entry>;

    Hold hold_of(Entry& entry);
    // Evicts the least recently used images nobody holds, all but the most
    // recently used one, until the budget is met.
    void evict_unshown();

    qint64 budget_bytes_;
    qint64 total_bytes_ = 0;
    Entries entries_;  // most recently used first
    QHash<QString, Entries::iterator> by_address_;
    // Lets a hold that goes after the cache leave it alone.
    std::shared_ptr<PixmapCache*> self_ = std::make_shared<PixmapCache*>(this);
};

// What the downloaded images that no widget shows may cost together.
inline constexpr qint64 pixmap_cache_budget_bytes = qint64(64) * 1024 * 1024;

// The process-wide cache of downloaded images, with that budget: created on
// first use.
PixmapCache& pixmap_cache();

}  // namespace Zintra
