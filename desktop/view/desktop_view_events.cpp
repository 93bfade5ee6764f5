// Events: user input and window changes become ZApp calls, and each trigger decides whether
// the next render pass runs at once or coalesced on a zero-delay timer.

#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "app/zapp.hpp"
#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra {

void DesktopView::render_now() {
    // A pass inside a patch list would work on a half-patched view: it follows the list.
    if (patching) {
        schedule_rebuild();
        return;
    }
    ++render_passes;
    apply_updates(app->update());
}

void DesktopView::schedule_rebuild() {
    if (render_scheduled) {
        return;
    }
    render_scheduled = true;
    QTimer::singleShot(0, root, [this] {
        render_scheduled = false;
        render_now();
    });
}

void set_window_behaviour(ZBoxWidget& box, WindowIntent intent) {
    box.window_drag = intent == WindowIntent::Drag;
    box.window_resize = intent == WindowIntent::Resize;
    box.setMouseTracking(box.window_resize);
    // A resize box shows the cursor of the edge under the pointer.
    if (box.window_resize) {
        box.unsetCursor();
    } else {
        box.setCursor(Qt::ArrowCursor);
    }
}

std::function<void()> DesktopView::click_action(const std::string& intent,
                                                const std::string& path) {
    if (window_intent(intent) != WindowIntent::None) {
        return [this, intent] { on_window_action(intent); };
    }
    return [this, path] { on_node_click(path); };
}

void DesktopView::on_node_click(const std::string& path) {
    app->dispatch_event(path, "click");
    render_now();
}

void DesktopView::on_window_action(const std::string& intent) {
    QWidget* window = root != nullptr ? root->window() : nullptr;
    if (window == nullptr) {
        return;
    }
    switch (window_intent(intent)) {
        case WindowIntent::Minimize:
            window->showMinimized();
            break;
        case WindowIntent::Maximize:
            if (window->isMaximized()) {
                window->showNormal();
            } else {
                window->showMaximized();
            }
            break;
        case WindowIntent::Close:
            window->close();
            break;
        case WindowIntent::None:
        case WindowIntent::Drag:
        case WindowIntent::Resize:
        case WindowIntent::Other:
            break;
    }
}

void DesktopView::on_edit_input(const std::string& path, const std::string& text) {
    app->dispatch_event(path, "input:" + text);
    // A burst of keystrokes costs one pass.
    schedule_rebuild();
}

void DesktopView::on_combo_select(const std::string& path, const std::string& value) {
    app->dispatch_event(path, "select:" + value);
    render_now();
}

void DesktopView::on_root_resized(int width) {
    for (auto& [path, modal] : modals) {
        modal.backdrop->setGeometry(root->rect());
    }
    // Both reports are made, width first, whatever the first one answers.
    const bool width_class = app->set_window_width(static_cast<double>(width));
    const bool height = app->set_window_height(static_cast<double>(root->height()));
    if (width_class || height) {
        render_now();
    }
    // Every resize, rendered or not.
    position_float_bars();
}

void DesktopView::on_root_maximized(bool maximized) {
    if (app->set_maximized(maximized)) {
        render_now();
    }
}

void DesktopView::on_app_changed() {
    schedule_rebuild();
}

void DesktopView::on_scroll_changed(QScrollBar* bar, int value) {
    int& stored = scroll_values[bar];
    const int old = stored;
    stored = value;
    if (value != old) {
        // Moving bars shift the content under the scroll area: that movement is no user
        // scrolling and is never reported, not even afterwards.
        const bool bar_animates =
            std::any_of(floating_paths.begin(), floating_paths.end(), [this](const auto& path) {
                const DNode* d = find_node(path);
                return d != nullptr && d->floating_bar && d->float_animating;
            });
        if (!bar_animates && app->on_scroll(static_cast<double>(value - old))) {
            render_now();
        }
    }
    schedule_video_check();
}

}  // namespace Zintra
