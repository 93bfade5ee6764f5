// Creating the view: the root window, the first render pass, and the hooks that close the
// render cycle.

#include "desktop/view/desktop_view.hpp"

#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra {

QWidget* make_desktop_view(ZApp& app) {
    // The view lives as long as the process; held here, it stays reachable to the end.
    static std::vector<std::unique_ptr<DesktopView>> views;
    views.push_back(std::make_unique<DesktopView>(app));
    return views.back()->build();
}

QWidget* DesktopView::build() {
    root = new RootContainer();
    root_layout = new QVBoxLayout(root);
    root_layout->setContentsMargins(0, 0, 0, 0);
    // The content never sizes the window: heights relative to the window's height are measured
    // against the size the user or the screen gave it, and a window that grew to fit them would
    // make them taller again, pass after pass.
    root_layout->setSizeConstraint(QLayout::SetNoConstraint);

    // With no previous tree the pass is one Insert of the whole tree.
    ++render_passes;
    apply_updates(app->update());

    root->resize_callback = [this](int width) { on_root_resized(width); };
    root->maximized_callback = [this](bool maximized) { on_root_maximized(maximized); };
    // Installed only now: the first pass is not a change notification.
    app->change_notification_hook = [this] { on_app_changed(); };
    return root;
}

}  // namespace Zintra
