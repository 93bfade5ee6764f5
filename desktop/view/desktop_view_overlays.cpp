// Overlays: "Modal" nodes open as dialogs over the darkened main window; bars float along the
// bottom edge of their parent's box and side sheets along its right edge over a scrim, both
// sliding by a progress from 0 (shown) to 1 (hidden).

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QScreen>
#include <QVariantAnimation>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "desktop/view/desktop_view_private.hpp"
#include "desktop/view/dialog_layout.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/max_width_container.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra {

namespace {

constexpr int kFloatAnimationMs = 200;

void lower_count(DesktopView::DNode* host) {
    if (host != nullptr) {
        host->floating_children = std::max(0, host->floating_children - 1);
    }
}

// Hears the requests of floating bars to be laid out again: standing in no layout, a bar would
// keep the height it had when it was last placed while its content grows or shrinks.
class BarSizeFollower : public QObject {
public:
    BarSizeFollower(QObject* parent, std::function<void(QWidget*)> follow)
        : QObject(parent), follow(std::move(follow)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The bar's own layout has taken the request already: its hint is the new one. A bar
        // without a layout (a Markdown text fitting its height) resizes itself instead; placed
        // again at the same size, it hears nothing more.
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* bar = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::LayoutRequest ||
            (event->type() == QEvent::Resize && bar->layout() == nullptr)) {
            follow(bar);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget*)> follow;
};

// A fully opaque effect draws its widget straight onto the device it is painting, through a
// second painter on it, which an effect further down (a bar floating inside a bar) cannot
// begin beside. An effect therefore works only while it makes its widget see-through.
void set_effect_opacity(QGraphicsOpacityEffect* effect, double opacity) {
    effect->setOpacity(opacity);
    effect->setEnabled(opacity < 1);
}

// Where a dialog stands along one axis: centred over the window, then moved into the screen's
// available area, so a dialog wider than a window at the screen's edge is not cut by that edge.
// A dialog larger than the screen keeps its start (its title) in view.
int centred_within(int window_start, int window_extent, int extent, int area_start,
                   int area_extent) {
    const int centred = window_start + (window_extent - extent) / 2;
    return std::max(area_start, std::min(centred, area_start + area_extent - extent));
}

void centre_over(QWidget* dialog, QWidget* window) {
    const QRect area = window->geometry();
    const QScreen* screen = window->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : area;
    dialog->move(
        centred_within(area.x(), area.width(), dialog->width(), available.x(), available.width()),
        centred_within(area.y(), area.height(), dialog->height(), available.y(),
                       available.height()));
}

// Keeps a dialog where, and as large as, a dialog opened now would stand: centred over the
// main window when its content gives it a new size, and with its room taken again when the
// main window shows (a dialog of the first pass opens before the window has its size and
// place) or changes its size. A dialog whose size stays the same stays where it stood.
class KeepOverWindow : public QObject {
public:
    KeepOverWindow(QWidget* dialog, DialogLayout* layout, QWidget* window)
        : QObject(dialog), dialog_(dialog), layout_(layout), window_(window) {
        dialog->installEventFilter(this);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Resize) {
            centre();
        } else if (watched == window_ && event->type() == QEvent::Resize) {
            // The room a dialog opened now would get: narrower with the window, and wider
            // again when it widens or maximizes.
            layout_->set_room(dialog_room(window_));
        } else if (watched == window_ && event->type() == QEvent::Show) {
            // The platform places the window only once it shows.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!window_.isNull()) {
                        layout_->set_room(dialog_room(window_));
                    }
                    centre();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void centre() {
        if (!window_.isNull()) {
            centre_over(dialog_, window_);
        }
    }

    QWidget* dialog_;       // the parent: this filter dies with it
    DialogLayout* layout_;  // the dialog's own
    QPointer<QWidget> window_;
};

}  // namespace

void DesktopView::open_modal(const RenderNode& node, const std::string& parent, int index) {
    // Building first: a dialog already open for this path closes with its old record.
    QWidget* content = build_dialog_content(node, parent);
    link_child(parent, index, node.path);
    if (DNode* p = find_node(parent)) {
        set_outside(*p, node.path, true);
    }

    auto* backdrop = new QWidget(root);
    backdrop->setStyleSheet("background-color: rgba(0, 0, 0, 0.5);");
    backdrop->setGeometry(root->rect());
    backdrop->show();
    backdrop->raise();

    auto* dialog = new QWidget(root, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new DialogLayout(dialog);
    layout->set_room(dialog_room(root->window()));
    layout->addWidget(content);
    dialog->adjustSize();

    centre_over(dialog, root->window());
    new KeepOverWindow(dialog, layout, root->window());
    dialog->show();
    modals[node.path] = ModalOverlay{dialog, backdrop};
    // Bars and side sheets float inside a dialog as they do anywhere else, and as an Update
    // that makes one of its nodes float would float it.
    apply_floats(node);
    note_floating(node);
}

void DesktopView::close_modal(const std::string& path) {
    const auto it = modals.find(path);
    if (it == modals.end()) {
        return;
    }
    it->second.backdrop->deleteLater();
    it->second.dialog->deleteLater();
    modals.erase(it);
}

void DesktopView::apply_floats(const RenderNode& node) {
    if (DNode* d = find_node(node.path)) {
        const OverlayForm form = overlay_form(node.props.overlay);
        if (is_bar_form(form)) {
            start_bar(*d, form, node.props.offset_y);
        } else if (form == OverlayForm::SideSheet) {
            float_side(*d, node.path, node.props.offset_x, node.props.max_width);
        }
    }
    for (const RenderNode& child : node.children) {
        apply_floats(child);
    }
}

void DesktopView::start_bar(DNode& d, OverlayForm form, double progress) {
    if (d.floating_bar) {
        return;
    }
    // The form is fixed when floating starts; a later change to another bar form keeps it.
    d.is_sheet = is_sheet_form(form);
    d.is_modal_sheet = form == OverlayForm::ModalSheet;
    float_bar(d, progress);
}

void DesktopView::float_bar(DNode& d, double progress) {
    DNode* host = find_node(d.parent);
    if (host == nullptr || host->box == nullptr || d.outer == nullptr || d.floating_bar) {
        return;
    }
    d.host_path = d.parent;
    cap_floating_bar(d, *host);
    follow_host_size(*host, d.host_path);
    take_out_of_layout(d.outer);
    if (const auto it = outer_paths.find(d.outer); it != outer_paths.end()) {
        set_outside(*host, it->second, true);
    }
    d.outer->setParent(host->box);
    // Its stretch left the layout with it: a grow must not keep the host's spacers down.
    touch_container(d.host_path);
    if (d.bar_effect == nullptr) {
        d.bar_effect = new QGraphicsOpacityEffect(d.outer);
        d.outer->setGraphicsEffect(d.bar_effect);
    }
    d.outer->show();
    d.outer->raise();
    d.floating_bar = true;
    d.float_animating = false;
    ++host->floating_children;
    follow_bar_size(d.outer);
    place_bar(d, progress);
    d.outer->setVisible(d.bar_progress < 1);
}

bool DesktopView::cap_floating_bar(DNode& bar, const DNode& host) {
    // A sheet spans the host's width.
    const bool capped = host.is_row && !bar.is_sheet;
    auto* container = dynamic_cast<MaxWidthContainer*>(bar.outer);
    if (container == nullptr || container->capped == capped) {
        return false;
    }
    container->set_capped(capped);
    return true;
}

void DesktopView::follow_bar_size(QWidget* outer) {
    if (bar_follower == nullptr) {
        bar_follower = new BarSizeFollower(root, [this](QWidget* bar) {
            if (DNode* d = find_node_by_widget(bar); d != nullptr && d->floating_bar) {
                place_again(*d);
            }
        });
    }
    // Installed again, a filter only moves to the front: a bar has it once.
    outer->installEventFilter(bar_follower);
}

void DesktopView::place_bar(DNode& d, double progress) {
    DNode* host = find_node(d.host_path);
    if (host == nullptr || host->box == nullptr || d.outer == nullptr) {
        return;
    }
    const int inset = host->border_inset;
    const int width = host->box->width() - 2 * inset;
    const int for_width = d.outer->hasHeightForWidth() ? d.outer->heightForWidth(width) : 0;
    // Within the bar's own height limits, as a layout would place it: a bar of a fixed
    // height and no content still stands on the bottom edge.
    int height = std::clamp(for_width > 0 ? for_width : d.outer->sizeHint().height(),
                            d.outer->minimumHeight(),
                            std::max(d.outer->minimumHeight(), d.outer->maximumHeight()));
    const int bottom = host->box->height() - inset;
    d.outer->setGeometry(inset, bottom - height + pixels(height * progress), width, height);
    // A bar that fits its height to its width (a Markdown text) takes its new height while it
    // is resized: it stands, and keeps its room, at that height, not at the one it had.
    if (d.outer->height() != height) {
        height = d.outer->height();
        d.outer->move(inset, bottom - height + pixels(height * progress));
    }
    d.outer->raise();
    d.bar_progress = progress;
    if (d.bar_effect != nullptr) {
        set_effect_opacity(d.bar_effect, 1 - progress);
    }
    set_bar_margin(d, d.is_sheet ? 0 : pixels((1 - progress) * height));
}

void DesktopView::set_bar_margin(DNode& d, int extra) {
    d.bar_room = extra;
    DNode* host = find_node(d.host_path);
    if (host == nullptr || host->children_layout == nullptr) {
        return;
    }
    // Bars of one host stand on the same edge: the content keeps clear of the tallest.
    int room = 0;
    for (const std::string& path : floating_paths) {
        const DNode* bar = find_node(path);
        if (bar != nullptr && bar != &d && bar->floating_bar && bar->host_path == d.host_path) {
            room = std::max(room, bar->bar_room);
        }
    }
    room = std::max(room, extra);
    const QMargins margins = host->children_layout->contentsMargins();
    host->children_layout->setContentsMargins(margins.left(), margins.top(), margins.right(),
                                              room + host->base_bottom_margin);
}

void DesktopView::float_side(DNode& d, const std::string& path, double progress, double max_width) {
    DNode* host = find_node(d.parent);
    if (host == nullptr || host->box == nullptr || d.outer == nullptr || d.floating_side) {
        return;
    }
    d.host_path = d.parent;
    d.side_max_width = max_width;
    follow_host_size(*host, d.host_path);
    take_out_of_layout(d.outer);
    set_outside(*host, path, true);
    d.outer->setParent(host->box);
    touch_container(d.host_path);
    d.outer->show();

    auto* scrim = new ZBoxWidget(host->box);
    RenderProps scrim_props;
    scrim_props.fill = "#80000000";
    scrim->apply_props(scrim_props);
    scrim->click_callback = [this, path] { on_node_click(path); };
    auto* scrim_effect = new QGraphicsOpacityEffect(scrim);
    scrim->setGraphicsEffect(scrim_effect);
    scrim->show();

    d.scrim = scrim;
    d.scrim_effect = scrim_effect;
    d.floating_side = true;
    d.float_animating = false;
    ++host->floating_children;
    place_side(d, progress);
    update_side_visibility(d);
}

void DesktopView::place_side(DNode& d, double progress) {
    DNode* host = find_node(d.host_path);
    if (host == nullptr || host->box == nullptr || d.outer == nullptr) {
        return;
    }
    const int inset = host->border_inset;
    const int inner_width = std::max(0, host->box->width() - 2 * inset);
    const int inner_height = std::max(0, host->box->height() - 2 * inset);
    const int capped = pixels(d.side_max_width);
    const int width = d.side_max_width > 0 && capped < inner_width ? capped : inner_width;
    d.outer->setGeometry(inner_width + inset - width + pixels(width * progress), inset, width,
                         inner_height);
    d.side_progress = progress;
    d.outer->raise();
    if (d.scrim != nullptr) {
        d.scrim->setGeometry(inset, inset, inner_width, inner_height);
        d.scrim->stackUnder(d.outer);
        set_effect_opacity(d.scrim_effect, 1 - progress);
    }
}

void DesktopView::update_side_visibility(DNode& d) {
    const bool shown = d.side_progress < 1;
    if (d.scrim != nullptr) {
        d.scrim->setVisible(shown);
    }
    if (d.outer != nullptr) {
        d.outer->setVisible(shown);
    }
}

void DesktopView::animate_bar(const std::string& path, double from, double to) {
    animate_progress(path, from, to, false);
}

void DesktopView::animate_side(const std::string& path, double from, double to) {
    animate_progress(path, from, to, true);
}

void DesktopView::animate_progress(const std::string& path, double from, double to, bool side) {
    DNode* d = find_node(path);
    if (d == nullptr || d->outer == nullptr) {
        return;
    }
    // One animation per node: the new one takes over from wherever the old one stood.
    stop_animation(d->float_anim);
    d->outer->setVisible(true);
    if (side && d->scrim != nullptr) {
        d->scrim->setVisible(true);
    }
    d->float_animating = true;

    auto* animation = new QVariantAnimation(root);
    animation->setDuration(kFloatAnimationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    d->float_anim = animation;

    // Each step looks the record up again: a node removed meanwhile, or re-created at the
    // same path, is not this animation's any more.
    auto current = [this, path, animation]() -> DNode* {
        DNode* node = find_node(path);
        if (node == nullptr || node->float_anim != animation) {
            return nullptr;
        }
        return node;
    };
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [this, current, side](const QVariant& value) {
                         DNode* node = current();
                         if (node == nullptr) {
                             return;
                         }
                         if (side && node->floating_side) {
                             place_side(*node, value.toDouble());
                         } else if (!side && node->floating_bar) {
                             place_bar(*node, value.toDouble());
                         }
                     });
    QObject::connect(animation, &QAbstractAnimation::finished, animation,
                     [this, current, side, to] {
                         DNode* node = current();
                         if (node == nullptr) {
                             return;
                         }
                         node->float_anim = nullptr;
                         node->float_animating = false;
                         if (side && node->floating_side) {
                             place_side(*node, to);
                             update_side_visibility(*node);
                         } else if (!side && node->floating_bar) {
                             place_bar(*node, to);
                             node->outer->setVisible(node->bar_progress < 1);
                         }
                     });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DesktopView::place_again(DNode& d) {
    if (d.float_animating) {
        return;  // the animation's next step places it
    }
    if (d.floating_bar) {
        place_bar(d, d.bar_progress);
        if (d.outer != nullptr) {
            d.outer->setVisible(d.bar_progress < 1);
        }
    } else if (d.floating_side) {
        place_side(d, d.side_progress);
        update_side_visibility(d);
    }
}

void DesktopView::position_float_bars() {
    // Over the floating records only: this runs on every frame of a collapse animation.
    for (auto it = floating_paths.begin(); it != floating_paths.end();) {
        DNode* d = find_node(*it);
        if (d == nullptr || !(d->floating_bar || d->floating_side)) {
            it = floating_paths.erase(it);
            continue;
        }
        place_again(*d);
        ++it;
    }
}

void DesktopView::follow_host_size(DNode& host, const std::string& host_path) {
    // Only what floats over this host: a host that floats itself, placed again from inside
    // its own resize, would take a size its layout never hears of (Qt drops a resize made
    // while the first one, pending since the box was shown, is delivered) and would keep its
    // children laid out at the old one.
    host.box->resize_callback = [this, host_path] {
        std::vector<DNode*> over;
        for (const std::string& path : floating_paths) {
            DNode* d = find_node(path);
            if (d != nullptr && d->host_path == host_path) {
                over.push_back(d);
            }
        }
        for (DNode* d : over) {
            place_again(*d);
        }
    };
}

void DesktopView::unfloat(DNode& d, const RenderNode& node) {
    if (!d.floating_bar) {
        return;
    }
    stop_animation(d.float_anim);
    d.floating_bar = false;
    d.is_sheet = false;
    d.is_modal_sheet = false;
    d.float_animating = false;
    set_bar_margin(d, 0);
    lower_count(find_node(d.host_path));
    d.host_path.clear();
    if (d.outer == nullptr) {
        return;
    }
    if (d.bar_effect != nullptr) {
        d.outer->setGraphicsEffect(nullptr);  // releases the effect
        d.bar_effect = nullptr;
    }
    d.bar_progress = 0;
    if (bar_follower != nullptr) {
        d.outer->removeEventFilter(bar_follower);
    }
    d.outer->setParent(nullptr);
    if (d.parent.empty() && root_layout != nullptr) {
        root_layout->addWidget(d.outer);
    } else if (DNode* p = find_node(d.parent); p != nullptr && p->children_layout != nullptr) {
        place_child(*p, d.outer, p->lead_items, node.props);
    } else {
        // Nowhere to return to (the host holds no layout, as an editor): it stays hidden
        // without a parent like any subtree placed nowhere; shown, it would open as a window.
        return;
    }
    d.outer->show();
}

void DesktopView::unfloat_side(DNode& d) {
    if (!d.floating_side) {
        return;
    }
    stop_animation(d.float_anim);
    lower_count(find_node(d.host_path));
    if (d.scrim != nullptr) {
        d.scrim->deleteLater();
    }
    d.scrim = nullptr;
    d.scrim_effect = nullptr;
    d.floating_side = false;
    d.float_animating = false;
    d.side_progress = 0;
    d.host_path.clear();
}

void DesktopView::release_float(DNode& d) {
    if (d.floating_bar) {
        set_bar_margin(d, 0);
        lower_count(find_node(d.host_path));
        d.floating_bar = false;
        d.host_path.clear();
    }
    unfloat_side(d);
}

void DesktopView::move_float(DNode& d, const std::string& path, double target, bool side) {
    const double current = side ? d.side_progress : d.bar_progress;
    const bool heading_there =
        d.float_anim != nullptr && d.float_anim->endValue().toDouble() == target;
    const bool moves = d.float_anim != nullptr ? !heading_there : target != current;
    if (moves && side) {
        animate_side(path, current, target);
    } else if (moves) {
        animate_bar(path, current, target);
    } else if (side && d.float_anim == nullptr) {
        place_side(d, current);  // a new maximum width may have come with the update
    }
}

void DesktopView::update_overlay(DNode& d, const RenderNode& node, const std::string& path) {
    const RenderProps& props = node.props;
    const OverlayForm form = overlay_form(props.overlay);
    if (form == OverlayForm::SideSheet) {
        if (!d.floating_side) {
            // A bar turning into a side sheet leaves its bar float first, so its host counts
            // it once.
            unfloat(d, node);
            float_side(d, path, props.offset_x, props.max_width);
            return;
        }
        d.side_max_width = props.max_width;
        move_float(d, path, props.offset_x, true);
        return;
    }
    if (is_bar_form(form)) {
        if (!d.floating_bar) {
            // A side sheet turning into a bar ends its side float first, so its host counts
            // it once.
            unfloat_side(d);
            start_bar(d, form, props.offset_y);
        } else if (d.is_sheet && !d.is_modal_sheet) {
            // A bottom sheet keeps the place it got when it started floating.
        } else {
            move_float(d, path, props.offset_y, false);
        }
        return;
    }
    unfloat(d, node);
}

}  // namespace Zintra
