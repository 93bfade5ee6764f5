// Patches: the operations of one render pass applied to the records and widgets, with the
// layout maintenance an Update needs. Spacer and float passes run once per patch list, so a
// patch costs what it touches, not the size of the tree.

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

#include "app/tree_diff.hpp"
#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/combo_widget.hpp"
#include "desktop/widgets/editor_widget.hpp"
#include "desktop/widgets/icon_widget.hpp"
#include "desktop/widgets/markdown_widget.hpp"
#include "desktop/widgets/max_width_container.hpp"
#include "desktop/widgets/media_widget.hpp"
#include "desktop/widgets/qr_widget.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {

namespace {

MaxWidthContainer* as_max_width(QWidget* widget) {
    return dynamic_cast<MaxWidthContainer*>(widget);
}

QScrollArea* scroll_area_of(ZBoxWidget* box) {
    return box->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

// The scroll area scrolls along other axes than the new scroll text asks for.
bool scroll_axes_differ(ZBoxWidget* box, const std::string& scroll) {
    QScrollArea* area = scroll_area_of(box);
    return area != nullptr && scroll_bar_policies_differ(*area, scroll_axes(scroll));
}

}  // namespace

void DesktopView::apply_updates(const std::vector<UpdateOp>& ops) {
    // A nested list (none is expected: renders are coalesced while patching) is finished by
    // the outer one.
    const bool outermost = !patching;
    patching = true;
    for (const UpdateOp& op : ops) {
        switch (static_cast<UpdateKind>(op.kind)) {
            case UpdateKind::Insert:
                insert_node(op);
                break;
            case UpdateKind::Remove:
                remove_node(op.path);
                break;
            case UpdateKind::Update:
                update_node(op);
                break;
            case UpdateKind::Replace:
                // The pass gives the node's real parent and index, so the new subtree takes
                // the old one's place.
                remove_node(op.path);
                insert_node(op);
                break;
            case UpdateKind::SetText:
                if (DNode* d = find_node(op.path); d != nullptr && d->editor != nullptr) {
                    d->editor->set_text(op.node.text);
                }
                break;
        }
    }
    if (!outermost) {
        return;
    }
    std::vector<std::string> touched = std::move(touched_containers);
    touched_containers.clear();
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::string& path : touched) {
        if (DNode* d = find_node(path)) {
            update_spacers(*d);
        }
    }
    show_inserted();
    position_float_bars();
    patching = false;
    schedule_video_check();
}

void DesktopView::note_floating(const RenderNode& node) {
    if (const DNode* d = find_node(node.path);
        d != nullptr && (d->floating_bar || d->floating_side)) {
        floating_paths.insert(node.path);
    }
    for (const RenderNode& child : node.children) {
        note_floating(child);
    }
}

void DesktopView::show_inserted() {
    // Showing a child lays its parent out at once; with the parent's layout held still while
    // the children of one list appear, the parent is laid out once instead of once per child.
    std::vector<QPointer<QLayout>> held;
    for (const auto& [path, outer] : std::exchange(pending_shows, {})) {
        const DNode* d = find_node(path);
        if (outer.isNull() || d == nullptr || d->outer != outer || d->floating_bar ||
            d->floating_side || outer->parentWidget() == nullptr) {
            continue;
        }
        if (QLayout* layout = outer->parentWidget()->layout();
            layout != nullptr && layout->isEnabled()) {
            layout->setEnabled(false);
            held.emplace_back(layout);
        }
        outer->show();
    }
    for (const QPointer<QLayout>& layout : held) {
        layout->setEnabled(true);
        layout->activate();
    }
}

void DesktopView::touch_container(const std::string& path) {
    if (patching) {
        touched_containers.push_back(path);
    } else if (DNode* d = find_node(path)) {
        update_spacers(*d);
    }
}

void DesktopView::insert_node(const UpdateOp& op) {
    const RenderNode& node = op.node;
    // A dialog builds the "Modal" nodes of its subtree in place; whatever arrives inside it
    // later stands there too.
    const bool in_dialog = inside_dialog(op.parent);
    if (overlay_form(node.props.overlay) == OverlayForm::Modal && !in_dialog) {
        open_modal(node, op.parent, op.index);
        return;
    }
    QWidget* outer =
        in_dialog ? build_dialog_content(node, op.parent) : build_subtree(node, op.parent);
    insert_into_parent(outer, op.parent, op.index, node);
    DNode* parent = find_node(op.parent);
    // A subtree without a place stays hidden, like the children of a non-container.
    if (op.parent.empty() || (parent != nullptr && parent->children_layout != nullptr)) {
        if (patching) {
            pending_shows.emplace_back(node.path, outer);
        } else {
            outer->show();
        }
    }
    apply_floats(node);
    note_floating(node);
    if (!in_dialog) {
        open_nested_modals(node);
    }
    if (parent != nullptr) {
        touch_container(op.parent);
    }
}

void DesktopView::open_nested_modals(const RenderNode& node) {
    // A dialog does not depend on how its node arrived: the first pass shows a visible modal
    // node as a dialog too, not in its parent's layout.
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        const RenderNode& child = node.children[i];
        if (overlay_form(child.props.overlay) == OverlayForm::Modal) {
            remove_node(child.path);
            open_modal(child, node.path, static_cast<int>(i));
        } else {
            open_nested_modals(child);
        }
    }
}

bool DesktopView::inside_dialog(const std::string& path) {
    // By the recorded parents: a list id may hold '/', so a path's text never tells them. The
    // walk stops at the top, whose path ("") a root of that path records as its own parent too,
    // and takes at most one step per record: whatever the records say, it ends.
    std::string at = path;
    for (std::size_t step = 0; step < nodes.size(); ++step) {
        const DNode* d = find_node(at);
        if (d == nullptr) {
            return false;
        }
        if (modals.contains(at)) {
            return true;
        }
        if (at.empty()) {
            return false;
        }
        at = d->parent;
    }
    return false;
}

void DesktopView::remove_node(const std::string& path) {
    const std::string parent = release_subtree(path);
    if (find_node(parent) != nullptr) {
        touch_container(parent);
    }
}

void DesktopView::rebuild_node(const RenderNode& node, const std::string& path) {
    DNode* d = find_node(path);
    if (d == nullptr) {
        return;
    }
    UpdateOp insert;
    insert.kind = static_cast<int>(UpdateKind::Insert);
    insert.path = path;
    insert.parent = d->parent;
    insert.node = node;
    if (const DNode* p = find_node(d->parent)) {
        const auto& siblings = p->child_paths;
        insert.index =
            static_cast<int>(std::find(siblings.begin(), siblings.end(), path) - siblings.begin());
    }
    remove_node(path);
    insert_node(insert);
}

void DesktopView::update_node(const UpdateOp& op) {
    const std::string& path = op.path;
    DNode* found = find_node(path);
    if (found == nullptr) {
        return;
    }
    DNode& d = *found;
    const RenderNode& n = op.node;
    const RenderProps& props = n.props;

    // A multi-line editor never turns back into a single line; a fresh one does.
    if (d.editor != nullptr && d.editor->is_multiline && !props.multiline) {
        rebuild_node(n, path);
        return;
    }

    const int old_stretch = pixels(d.flex);
    d.flex = props.grow;
    set_opacity(d, props.opacity);

    if (d.box != nullptr) {
        const bool new_intent = d.box->props.intent != props.intent;
        d.box->apply_props(props);
        if (d.children_layout != nullptr) {
            update_container(d, props, path);
            if (new_intent) {
                apply_intent(d, props.intent, path);
            }
        }
    }
    const bool rewrapped = update_wrappers(d, n, path);

    if (d.editor != nullptr) {
        d.editor->apply(props, props.placeholder, n.text, false);
    }
    if (d.combo != nullptr) {
        d.combo->apply(props, n.options, n.selected);
    }
    update_caption(d, n);
    if (d.media != nullptr) {
        d.media->apply_props(props);
        d.media->set_source(props.media_source);
    }
    if (d.qr != nullptr) {
        d.qr->apply_props(props);
    }
    if (d.markdown != nullptr) {
        // Applying the props renders the document: with the new source already in place, an
        // Update renders it once.
        d.markdown->source = qt_text(n.text);
        d.markdown->apply_props(props);
    }
    if (d.icon != nullptr) {
        d.icon->apply_props(props);
    }
    apply_size(d, props);
    // Collapsing works on every widget whose height the view owns; a Markdown widget's height
    // follows its document.
    if (d.markdown == nullptr) {
        set_collapsed(d, path, props.collapsed);
    }
    if (rewrapped || pixels(props.grow) != old_stretch) {
        set_child_stretch(path, d, props.grow);
    }

    const bool was_floating = d.floating_bar || d.floating_side;
    update_overlay(d, n, path);
    if (d.floating_side && !is_float_form(overlay_form(props.overlay))) {
        unfloat_side(d);
    }
    if (d.floating_bar || d.floating_side) {
        floating_paths.insert(path);
    }
    if (was_floating && !d.floating_bar && !d.floating_side) {
        return_to_place(d, n, path);
    }
}

void DesktopView::update_container(DNode& d, const RenderProps& props, const std::string& path) {
    const bool was_row = d.is_row;
    const std::string old_align = d.align;
    if (props.scroll.empty() == d.scroll || (d.scroll && scroll_axes_differ(d.box, props.scroll))) {
        rebuild_container_layout(d, props);
    }
    QBoxLayout* layout = d.children_layout;
    apply_children_layout(*layout, props, d.is_row);
    note_container_props(d, props);

    // Children's stretches follow their own updates; only a new axis or alignment changes
    // how every child stands.
    if (d.is_row != was_row || d.align != old_align) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            QWidget* widget = item->widget();
            if (widget == nullptr) {
                continue;
            }
            if (MaxWidthContainer* container = as_max_width(widget)) {
                if (container->capped != d.is_row) {
                    container->set_capped(d.is_row);
                }
                item->setAlignment({});
                if (const DNode* child = find_node_by_widget(widget)) {
                    layout->setStretch(i, d.is_row ? 0 : pixels(child->flex));
                }
            } else {
                item->setAlignment(cross_alignment(d.is_row, d.align));
            }
            // The layout item keeps the size limits it worked out under the old alignment
            // (an aligned axis has none) until its widget's geometry changes.
            widget->updateGeometry();
        }
        layout->invalidate();
        // A bar floating over this box stands outside its layout and follows the axis here.
        recap_floating_bars(d, path);
    }
    touch_container(path);
}

void DesktopView::recap_floating_bars(const DNode& host, const std::string& host_path) {
    for (const std::string& path : floating_paths) {
        DNode* bar = find_node(path);
        if (bar != nullptr && bar->floating_bar && bar->host_path == host_path &&
            cap_floating_bar(*bar, host)) {
            place_again(*bar);
        }
    }
}

void DesktopView::apply_intent(DNode& d, const std::string& intent, const std::string& path) {
    // What a container made with this intent gets: window moves, window resizes, or clicks.
    ZBoxWidget* box = d.box;
    set_window_behaviour(*box, window_intent(intent));
    if (is_clickable(d.kind)) {
        std::function<void()> callback = click_action(intent, path);
        // This pass may run inside the box's own click callback: it is replaced once that
        // call has returned.
        QMetaObject::invokeMethod(
            box, [box, callback] { box->click_callback = callback; }, Qt::QueuedConnection);
        box->setCursor(Qt::PointingHandCursor);
    }
}

bool DesktopView::update_wrappers(DNode& d, const RenderNode& node, const std::string& path) {
    const RenderProps& props = node.props;
    MaxWidthContainer* container = as_max_width(d.outer);
    if (has_margin(props) != (d.margin_wrapper != nullptr) ||
        wants_max_width_container(props) != (container != nullptr)) {
        rewrap_child(d, node, path);
        return true;
    }
    if (d.margin_wrapper != nullptr) {
        apply_margin(d.margin_wrapper, props);
    }
    if (container != nullptr && container->max_width != pixels(props.max_width)) {
        container->set_max_width(pixels(props.max_width));
    }
    return false;
}

void DesktopView::update_caption(DNode& d, const RenderNode& node) {
    if (d.kind == static_cast<int>(NodeKind::Text)) {
        if (d.label != nullptr) {
            update_label(*d.label, node, default_text_pixel_size);
            if (d.label->wordWrap() != node.props.wrap) {
                d.label->setWordWrap(node.props.wrap);
            }
        }
        return;
    }
    if (!is_clickable(d.kind) || d.children_layout == nullptr) {
        return;
    }
    // A caption exists exactly while the text is not empty, as in a freshly built button.
    if (node.text.empty()) {
        if (d.label != nullptr) {
            d.children_layout->removeWidget(d.label);
            d.label->setParent(nullptr);
            d.label->deleteLater();
            d.label = nullptr;
            d.lead_items = 1;
        }
        return;
    }
    if (d.label != nullptr) {
        update_label(*d.label, node, default_caption_pixel_size);
        return;
    }
    WrapLabel* caption = make_caption(node);
    if (d.effective_opacity != 1) {
        caption->opacity = d.effective_opacity;
        caption->apply_color();
    }
    d.children_layout->insertWidget(1, caption, 0, cross_alignment(d.is_row, d.align));
    caption->show();
    d.label = caption;
    d.lead_items = 2;
}

void DesktopView::return_to_place(DNode& d, const RenderNode& node, const std::string& path) {
    DNode* p = find_node(d.parent);
    if (p == nullptr || p->children_layout == nullptr || d.outer == nullptr) {
        return;
    }
    QBoxLayout* layout = p->children_layout;
    if (const int current = layout->indexOf(d.outer); current >= 0) {
        delete layout->takeAt(current);
    }
    const auto& siblings = p->child_paths;
    const int index =
        static_cast<int>(std::find(siblings.begin(), siblings.end(), path) - siblings.begin());
    place_child(*p, d.outer, layout_position(*p, index), node.props);
    d.outer->show();
    // A side sheet took no maximum-width wrapper while it floated.
    if (update_wrappers(d, node, path)) {
        set_child_stretch(path, d, node.props.grow);
    }
    touch_container(d.parent);
}

// The parent comes from the record: a list id may hold '/', so the path cannot tell it.
void DesktopView::set_child_stretch(const std::string& /*path*/, DNode& d, double grow) {
    DNode* p = find_node(d.parent);
    if (p == nullptr || p->children_layout == nullptr || d.outer == nullptr) {
        return;
    }
    const int index = p->children_layout->indexOf(d.outer);
    if (index < 0) {
        return;
    }
    const bool capped_in_row = p->is_row && as_max_width(d.outer) != nullptr;
    p->children_layout->setStretch(index, capped_in_row ? 0 : pixels(grow));
    touch_container(d.parent);
}

void DesktopView::rebuild_container_layout(DNode& d, const RenderProps& props) {
    if (d.box == nullptr || d.children_layout == nullptr || d.widget == nullptr) {
        return;
    }
    std::vector<QWidget*> kept;
    while (QLayoutItem* item = d.children_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->setParent(nullptr);
            kept.push_back(widget);
        }
        delete item;
    }

    delete d.children_layout;
    d.children_layout = nullptr;
    if (QScrollArea* area = scroll_area_of(d.box)) {
        // This may run inside the area's own scroll-bar signal: the area dies later, and it
        // is unparented now so that no look-up of the box's scroll area finds it again.
        QScrollBar* bar = area->verticalScrollBar();
        scroll_values.erase(bar);
        bar->disconnect(root);
        area->setParent(nullptr);
        area->deleteLater();
    }
    delete d.box->layout();

    QWidget* content = props.scroll.empty() ? d.box : make_scroll_area(d.box, props);
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, content);
    apply_children_layout(*layout, props, d.is_row);
    d.children_layout = layout;
    d.scroll = !props.scroll.empty();

    int leading = 0;
    justify_stretches(d.scroll, d.justify, d.has_flex_child, leading, d.trailing_stretch);
    layout->addStretch(leading);
    d.lead_items = d.label != nullptr ? 2 : 1;
    for (QWidget* widget : kept) {
        const bool capped = as_max_width(widget) != nullptr;
        const DNode* child = find_node_by_widget(widget);
        const int stretch = (capped && d.is_row) || child == nullptr ? 0 : pixels(child->flex);
        layout->addWidget(widget, stretch,
                          capped ? Qt::Alignment() : cross_alignment(d.is_row, d.align));
        widget->show();
    }
    layout->addStretch(d.trailing_stretch);
    if (content != d.box) {
        content->show();
        scroll_area_of(d.box)->show();
    }
}

void DesktopView::rewrap_child(DNode& d, const RenderNode& node, const std::string& path) {
    if (d.outer == nullptr || d.widget == nullptr) {
        return;
    }
    if (d.floating_bar) {
        rewrap_bar(d, node, path);
        return;
    }
    if (d.floating_side) {
        rewrap_side(d, node, path);
        return;
    }
    // A dialog's node stands in the dialog's layout, not in its parent's.
    const auto modal = modals.find(path);
    DNode* p = modal == modals.end() ? find_node(d.parent) : nullptr;
    QBoxLayout* layout = nullptr;
    if (modal != modals.end()) {
        layout = qobject_cast<QBoxLayout*>(modal->second.dialog->layout());
    } else if (d.parent.empty()) {
        layout = root_layout;
    } else if (p != nullptr) {
        layout = p->children_layout;
    }
    if (layout == nullptr) {
        return;
    }
    const int position = layout->indexOf(d.outer);
    if (position < 0) {
        return;
    }
    const int stretch = layout->stretch(position);
    const RenderProps& props = node.props;
    // As a fresh insertion places it: a maximum-width container takes no alignment.
    const Qt::Alignment alignment = wants_max_width_container(props) || p == nullptr
                                        ? Qt::Alignment()
                                        : cross_alignment(p->is_row, p->align);

    delete layout->takeAt(position);
    QWidget* outer = wrap_again(d, props, p != nullptr && p->is_row);
    set_outer(d, path, outer);
    layout->insertWidget(position, outer, stretch, alignment);
    d.widget->show();
    outer->show();
}

void DesktopView::rewrap_bar(DNode& d, const RenderNode& node, const std::string& path) {
    DNode* host = find_node(d.host_path);
    if (host == nullptr || host->box == nullptr) {
        return;
    }
    // The bar's fading belongs to its outermost widget, which changes here.
    d.outer->setGraphicsEffect(nullptr);
    QWidget* outer = wrap_again(d, node.props, false);
    set_outer(d, path, outer);
    cap_floating_bar(d, *host);
    outer->setParent(host->box);
    d.bar_effect = new QGraphicsOpacityEffect(outer);
    outer->setGraphicsEffect(d.bar_effect);
    follow_bar_size(outer);
    d.widget->show();
    outer->show();
    place_bar(d, d.bar_progress);
    outer->setVisible(d.bar_progress < 1);
}

void DesktopView::rewrap_side(DNode& d, const RenderNode& node, const std::string& path) {
    DNode* host = find_node(d.host_path);
    if (host == nullptr || host->box == nullptr) {
        return;
    }
    QWidget* outer = wrap_again(d, node.props, false);
    set_outer(d, path, outer);
    outer->setParent(host->box);
    d.widget->show();
    outer->show();
    place_side(d, d.side_progress);
    update_side_visibility(d);
}

QWidget* DesktopView::wrap_again(DNode& d, const RenderProps& props, bool capped) {
    QWidget* old_outer = d.outer;
    if (MaxWidthContainer* container = as_max_width(old_outer)) {
        // The dying container must not lay out a widget that is no longer its own.
        container->child->removeEventFilter(container);
    }
    d.widget->setParent(nullptr);
    d.margin_wrapper = nullptr;
    if (old_outer != d.widget) {
        old_outer->setParent(nullptr);
        old_outer->deleteLater();
    }

    QWidget* outer = wrap_in_margin(d, props);
    if (wants_max_width_container(props)) {
        auto* container = new MaxWidthContainer(outer, pixels(props.max_width));
        if (capped) {
            container->set_capped(true);
        }
        outer = container;
    }
    return outer;
}

}  // namespace Zintra
