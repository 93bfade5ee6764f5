// Effective opacity: each node shows the product of its own opacity and its ancestors'. The
// widgets paint with the value themselves; no graphics effect is involved.

#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/icon_widget.hpp"
#include "desktop/widgets/media_widget.hpp"
#include "desktop/widgets/qr_widget.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {

double DesktopView::parent_opacity(const std::string& parent) const {
    const auto it = nodes.find(parent);
    return it == nodes.end() ? 1.0 : it->second.effective_opacity;
}

void DesktopView::set_opacity(DNode& d, double own) {
    d.own_opacity = own;
    const double effective = parent_opacity(d.parent) * own;
    if (effective == d.effective_opacity) {
        return;
    }
    d.effective_opacity = effective;
    apply_opacity(d);
    refresh_descendant_opacity(d);
}

void DesktopView::refresh_descendant_opacity(const DNode& d) {
    for (const std::string& path : d.child_paths) {
        DNode* child = find_node(path);
        if (child == nullptr) {
            continue;
        }
        // A child whose product is unchanged leaves its whole subtree unchanged too.
        const double effective = d.effective_opacity * child->own_opacity;
        if (effective != child->effective_opacity) {
            child->effective_opacity = effective;
            apply_opacity(*child);
            refresh_descendant_opacity(*child);
        }
    }
}

void DesktopView::apply_opacity(DNode& d) {
    const double e = d.effective_opacity;
    if (d.icon != nullptr && d.icon->opacity != e) {
        d.icon->opacity = e;
        d.icon->update();
    }
    if (d.box != nullptr && d.box->opacity != e) {
        d.box->opacity = e;
        d.box->update();
    }
    if (d.label != nullptr && d.label->opacity != e) {
        d.label->opacity = e;
        d.label->apply_color();
    }
    if (d.media != nullptr && d.media->opacity != e) {
        d.media->opacity = e;
        d.media->update();
    }
    if (d.qr != nullptr && d.qr->opacity != e) {
        d.qr->opacity = e;
        d.qr->update();
    }
}

}  // namespace Zintra
