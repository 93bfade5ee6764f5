// The active video: of the visible videos, the one whose vertical centre lies nearest the
// centre of its visible area plays; the others pause.

#include <QRectF>
#include <QScrollArea>
#include <QTimer>
#include <cmath>
#include <limits>

#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/video_widget.hpp"

namespace Zintra {

namespace {

constexpr int kVideoCheckDelayMs = 50;

QRectF global_rect(const QWidget* widget) {
    return QRectF(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The area a video is seen through: its nearest scroll area's viewport, else its window.
QRectF view_rect(const QWidget* video) {
    for (const QWidget* ancestor = video->parentWidget(); ancestor != nullptr;
         ancestor = ancestor->parentWidget()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(ancestor)) {
            return global_rect(area->viewport());
        }
    }
    return global_rect(video->window());
}

}  // namespace

void DesktopView::schedule_video_check() {
    if (video_check_scheduled || videos.empty()) {
        return;
    }
    video_check_scheduled = true;
    QTimer::singleShot(kVideoCheckDelayMs, root, [this] {
        video_check_scheduled = false;
        update_active_video();
    });
}

void DesktopView::update_active_video() {
    VideoWidget* chosen = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (VideoWidget* video : videos) {
        if (!video->isVisible()) {
            continue;
        }
        const QRectF rect = global_rect(video);
        const QRectF view = view_rect(video);
        if (view.isEmpty() || !view.intersects(rect)) {
            continue;
        }
        // Strictly nearer: on a tie the earlier created video keeps the choice.
        const double distance = std::abs(rect.center().y() - view.center().y());
        if (distance < best) {
            best = distance;
            chosen = video;
        }
    }
    // Playing or pausing may touch the list (a player's signals); work on a copy.
    const std::vector<VideoWidget*> current = videos;
    for (VideoWidget* video : current) {
        const bool active = video == chosen;
        if (video->active == active) {
            continue;
        }
        video->active = active;
        if (!active) {
            if (video->player) {
                video->pause();
            }
        } else if (video->autoplay) {
            video->play();
        }
    }
}

}  // namespace Zintra
