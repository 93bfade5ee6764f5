// Records and widget creation: one record per rendered node, its widgets by kind, and the
// structure (parent, child order) that patches and overlays navigate.

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <utility>

#include "app/zapp.hpp"
#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/combo_widget.hpp"
#include "desktop/widgets/content_scroll_area.hpp"
#include "desktop/widgets/editor_widget.hpp"
#include "desktop/widgets/icon_widget.hpp"
#include "desktop/widgets/image_widget.hpp"
#include "desktop/widgets/markdown_widget.hpp"
#include "desktop/widgets/max_width_container.hpp"
#include "desktop/widgets/qr_widget.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/video_widget.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {

namespace {

// Transparent over whatever the container paints. The bars are drawn here too: a sheet that
// touches them at all leaves the rest to Qt's bare fallback (framed arrow boxes, whatever the
// theme), so they get a thin grey handle that reads on light and dark fills alike.
constexpr const char* scroll_area_sheet =
    "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
    "QScrollBar:vertical { width: 10px; }"
    "QScrollBar:horizontal { height: 10px; }"
    "QScrollBar::handle { background: rgba(128, 128, 128, 0.55); border-radius: 3px; margin: 2px; }"
    "QScrollBar::handle:vertical { min-height: 24px; }"
    "QScrollBar::handle:horizontal { min-width: 24px; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }";

// Frees the widget of a removed subtree while it stays in its window: unparenting it would
// walk the window's whole focus chain for every removed node. Hidden and out of its layout at
// once, it is deleted when control returns to the event loop, so that no scroll area inside
// is deleted within its own scroll bar's signal. `position` is where it should stand in
// `layout`; a widget found elsewhere is looked for.
void discard_widget(QWidget* outer, QBoxLayout* layout, int position) {
    // The focus goes nowhere rather than on to another field of the window.
    if (QWidget* focus = QApplication::focusWidget();
        focus != nullptr && outer->isAncestorOf(focus)) {
        focus->clearFocus();
    }
    if (layout != nullptr && position >= 0 && position < layout->count() &&
        layout->itemAt(position)->widget() == outer) {
        delete layout->takeAt(position);
    } else {
        take_out_of_layout(outer);
    }
    outer->hide();
    outer->deleteLater();
}

}  // namespace

QString qt_text(const std::string& text) {
    return QString::fromStdString(text);
}

bool is_clickable(int kind) {
    return kind == static_cast<int>(NodeKind::Button) ||
           kind == static_cast<int>(NodeKind::CheckBox);
}

DesktopView::DesktopView(ZApp& application) : app(&application) {}

DesktopView::DNode* DesktopView::find_node(const std::string& path) {
    const auto it = nodes.find(path);
    return it == nodes.end() ? nullptr : &it->second;
}

DesktopView::DNode* DesktopView::find_node_by_widget(QWidget* widget) {
    const auto it = outer_paths.find(widget);
    return it == outer_paths.end() ? nullptr : find_node(it->second);
}

void DesktopView::set_outer(DNode& d, const std::string& path, QWidget* outer) {
    if (d.outer != nullptr) {
        const auto it = outer_paths.find(d.outer);
        if (it != outer_paths.end() && it->second == path) {
            outer_paths.erase(it);
        }
    }
    d.outer = outer;
    if (outer != nullptr) {
        outer_paths[outer] = path;
    }
}

QWidget* DesktopView::create_widget(const RenderNode& node, const std::string& parent) {
    const std::string& path = node.path;
    // Two siblings of one name share a path: the later one takes the place, and the earlier
    // one's widgets must not stay behind without a record.
    if (nodes.count(path) != 0) {
        release_subtree(path);
    }

    const RenderProps& props = node.props;
    DNode d;
    d.kind = node.kind;
    d.flex = props.grow;
    d.parent = parent;

    switch (static_cast<NodeKind>(node.kind)) {
        case NodeKind::Text: {
            WrapLabel* label = make_label(node, default_text_pixel_size);
            label->setWordWrap(props.wrap);
            d.widget = label;
            d.label = label;
            break;
        }
        case NodeKind::Icon: {
            auto* icon = new IconWidget(props.source);
            icon->apply_props(props);
            d.widget = icon;
            d.icon = icon;
            break;
        }
        case NodeKind::Editor: {
            auto* editor = new EditorWidget();
            editor->setObjectName(qt_text(node.name));
            editor->apply_props(props);
            editor->apply(props, props.placeholder, node.text, true);
            // A text the user typed before this widget existed (the node was rebuilt) wins
            // over the node's own text.
            if (app->inputs.count(path) != 0) {
                editor->set_text(app->input_value(path));
            }
            editor->change_callback = [this, path](const std::string& text) {
                on_edit_input(path, text);
            };
            d.widget = editor;
            d.box = editor;
            d.editor = editor;
            break;
        }
        case NodeKind::Image: {
            auto* image = new ImageWidget(props);
            d.widget = image;
            d.media = image;
            break;
        }
        case NodeKind::Video: {
            auto* video = new VideoWidget();
            video->apply_props(props);
            video->set_source(props.media_source);
            videos.push_back(video);
            QObject::connect(video, &QObject::destroyed, root, [this, video] {
                videos.erase(std::remove(videos.begin(), videos.end(), video), videos.end());
            });
            d.widget = video;
            d.media = video;
            break;
        }
        case NodeKind::Markdown: {
            auto* markdown = new MarkdownWidget();
            // As an Update does: applying the props renders the source already in place, once.
            markdown->source = qt_text(node.text);
            markdown->apply_props(props);
            d.widget = markdown;
            d.markdown = markdown;
            break;
        }
        case NodeKind::QR: {
            auto* qr = new QrWidget();
            qr->apply_props(props);
            d.widget = qr;
            d.qr = qr;
            break;
        }
        case NodeKind::ComboBox: {
            auto* combo = new ComboWidget();
            combo->setObjectName(qt_text(node.name));
            combo->apply_props(props);
            combo->apply(props, node.options, node.selected);
            combo->select_callback = [this, path](const std::string& value) {
                on_combo_select(path, value);
            };
            d.widget = combo;
            d.box = combo;
            d.combo = combo;
            break;
        }
        case NodeKind::Box:
        case NodeKind::Button:
        case NodeKind::CheckBox:
        case NodeKind::Link:
        case NodeKind::Host:
        case NodeKind::Scanner:
        default: {
            auto* box = new ZBoxWidget();
            box->setObjectName(qt_text(node.name));
            box->apply_props(props);
            set_window_behaviour(*box, window_intent(props.intent));
            QWidget* content = props.scroll.empty() ? box : make_scroll_area(box, props);
            auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, content);
            apply_children_layout(*layout, props, d.is_row);
            note_container_props(d, props);
            d.has_flex_child =
                std::any_of(node.children.begin(), node.children.end(), [&](const RenderNode& c) {
                    // The stretch the child will get, as the spacer updates read it, so
                    // that a grow below 1 (no stretch at all) never drops the spacers. A
                    // child that floats or opens as a dialog stretches nothing here.
                    const OverlayForm form = overlay_form(c.props.overlay);
                    return pixels(c.props.grow) > 0 &&
                           !(d.is_row && wants_max_width_container(c.props)) &&
                           !is_float_form(form) && (form != OverlayForm::Modal || building_dialog);
                });
            int leading = 0;
            justify_stretches(d.scroll, d.justify, d.has_flex_child, leading, d.trailing_stretch);
            layout->addStretch(leading);
            d.lead_items = 1;
            if (is_clickable(node.kind)) {
                box->click_callback = click_action(props.intent, path);
                box->setCursor(Qt::PointingHandCursor);
                if (!node.text.empty()) {
                    WrapLabel* caption = make_caption(node);
                    layout->addWidget(caption, 0, cross_alignment(d.is_row, d.align));
                    d.label = caption;
                    d.lead_items = 2;
                }
            }
            d.widget = box;
            d.box = box;
            d.children_layout = layout;
            break;
        }
    }

    QWidget* outer = wrap_in_margin(d, props);
    // A side sheet takes its maximum width when it floats.
    if (wants_max_width_container(props)) {
        outer = new MaxWidthContainer(outer, pixels(props.max_width));
    }

    DNode& stored = nodes[path] = std::move(d);
    set_outer(stored, path, outer);
    apply_size(stored, props);
    if (props.collapsed) {
        stored.collapsed = true;
        fold_height(stored.widget);
    }
    stored.own_opacity = props.opacity;
    stored.effective_opacity = parent_opacity(parent) * props.opacity;
    if (stored.effective_opacity < 1) {
        apply_opacity(stored);
    }
    return outer;
}

QWidget* DesktopView::build_subtree(const RenderNode& node, const std::string& parent) {
    QWidget* outer = create_widget(node, parent);
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        const RenderNode& child = node.children[i];
        QWidget* child_outer = build_subtree(child, node.path);
        if (!node.path.empty()) {
            insert_into_parent(child_outer, node.path, static_cast<int>(i), child);
        } else if (root_layout != nullptr) {
            root_layout->addWidget(child_outer);
        }
    }
    if (DNode* d = find_node(node.path); d != nullptr && d->children_layout != nullptr) {
        d->children_layout->addStretch(d->trailing_stretch);
    }
    return outer;
}

QWidget* DesktopView::build_dialog_content(const RenderNode& node, const std::string& parent) {
    const bool outside = std::exchange(building_dialog, true);
    QWidget* outer = build_subtree(node, parent);
    building_dialog = outside;
    return outer;
}

int DesktopView::link_child(const std::string& parent, int index, const std::string& path) {
    if (DNode* d = find_node(path)) {
        d->parent = parent;
    }
    // A root whose path is the top ("") has the top as its parent, yet it is not its own child:
    // a walk down from it would meet it again without end.
    DNode* p = parent == path ? nullptr : find_node(parent);
    if (p == nullptr) {
        return -1;
    }
    std::vector<std::string>& children = p->child_paths;
    const int at = std::clamp(index, 0, static_cast<int>(children.size()));
    children.insert(children.begin() + at, path);
    for (OutsideChild& child : p->outside) {
        if (child.index >= at) {
            ++child.index;
        }
    }
    return at;
}

int DesktopView::unlink_child(DNode& parent, const std::string& path) {
    std::vector<std::string>& children = parent.child_paths;
    const auto it = std::find(children.begin(), children.end(), path);
    if (it == children.end()) {
        return -1;
    }
    const int at = static_cast<int>(it - children.begin());
    children.erase(it);
    std::erase_if(parent.outside, [at](const OutsideChild& child) { return child.index == at; });
    for (OutsideChild& child : parent.outside) {
        if (child.index > at) {
            --child.index;
        }
    }
    return at;
}

void DesktopView::set_outside(DNode& parent, const std::string& path, bool outside) {
    auto& list = parent.outside;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const OutsideChild& child) { return child.path == path; });
    if (!outside) {
        if (it != list.end()) {
            list.erase(it);
        }
        return;
    }
    const auto& children = parent.child_paths;
    const auto at = std::find(children.begin(), children.end(), path);
    if (it == list.end() && at != children.end()) {
        list.push_back(OutsideChild{path, static_cast<int>(at - children.begin())});
    }
}

void DesktopView::insert_into_parent(QWidget* outer, const std::string& parent, int index,
                                     const RenderNode& node) {
    const int at = link_child(parent, index, node.path);
    if (parent.empty()) {
        if (root_layout != nullptr) {
            root_layout->addWidget(outer);
        }
        return;
    }
    DNode* p = find_node(parent);
    if (p == nullptr || p->children_layout == nullptr) {
        return;
    }
    place_child(*p, outer, layout_position(*p, at), node.props);
}

QWidget* DesktopView::make_scroll_area(ZBoxWidget* box, const RenderProps& props) {
    auto* box_layout = new QVBoxLayout(box);
    box_layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new ContentScrollArea(box);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(scroll_area_sheet);
    area->viewport()->setAutoFillBackground(false);
    const ScrollAxes axes = scroll_axes(props.scroll);
    set_scroll_bar_policies(*area, axes);
    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    area->setWidget(content);
    box_layout->addWidget(area);
    if (scrolls_vertically(axes)) {
        QScrollBar* bar = area->verticalScrollBar();
        scroll_values[bar] = bar->value();
        QObject::connect(bar, &QScrollBar::valueChanged, root,
                         [this, bar](int value) { on_scroll_changed(bar, value); });
    }
    return content;
}

std::vector<std::string> DesktopView::subtree_paths(const std::string& path) const {
    std::vector<std::string> paths;
    std::vector<std::string> pending{path};
    while (!pending.empty()) {
        std::string next = std::move(pending.back());
        pending.pop_back();
        const auto it = nodes.find(next);
        if (it == nodes.end()) {
            continue;
        }
        const auto& children = it->second.child_paths;
        pending.insert(pending.end(), children.rbegin(), children.rend());
        paths.push_back(std::move(next));
    }
    return paths;
}

void DesktopView::forget_scroll_bar(const DNode& d) {
    if (!d.scroll || d.box == nullptr) {
        return;
    }
    if (auto* area = d.box->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
        scroll_values.erase(area->verticalScrollBar());
    }
}

std::string DesktopView::release_subtree(const std::string& path) {
    close_modal(path);
    DNode* top = find_node(path);
    if (top == nullptr) {
        return {};
    }
    const std::string parent = top->parent;
    QWidget* outer = top->outer;
    const std::vector<std::string> paths = subtree_paths(path);
    for (const std::string& p : paths) {
        DNode& d = nodes.at(p);
        stop_animations(d);
        release_float(d);
        close_modal(p);
        forget_scroll_bar(d);
        set_outer(d, p, nullptr);
    }
    // Where the node stands in its parent's layout follows from its place in the child order.
    QBoxLayout* layout = nullptr;
    int position = -1;
    if (DNode* p = find_node(parent)) {
        const bool in_layout =
            p->children_layout != nullptr &&
            std::none_of(p->outside.begin(), p->outside.end(),
                         [&](const OutsideChild& child) { return child.path == path; });
        const int index = unlink_child(*p, path);
        if (in_layout && index >= 0) {
            layout = p->children_layout;
            position = layout_position(*p, index);
        }
    }
    for (const std::string& p : paths) {
        nodes.erase(p);
    }
    if (outer != nullptr) {
        discard_widget(outer, layout, position);
    }
    return parent;
}

}  // namespace Zintra
