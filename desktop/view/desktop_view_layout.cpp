// Container layout rules (direction, alignment, justification, padding, stretch), the position
// at which a child enters its parent, and the sizing rules of the widgets.

#include <QLayout>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/icon_widget.hpp"
#include "desktop/widgets/max_width_container.hpp"
#include "desktop/widgets/media_widget.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {

namespace {

// A positive extent fixes the dimension; anything else leaves it unconstrained.
void set_width_rule(QWidget* widget, int width) {
    if (width > 0) {
        widget->setFixedWidth(width);
    } else {
        // A positive width fixes both minimum and maximum, so both bounds are cleared here to undo
        // an earlier fixed width.
        widget->setMinimumWidth(0);
        widget->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void set_height_rule(QWidget* widget, int height) {
    if (height > 0) {
        widget->setFixedHeight(height);
    } else {
        widget->setMinimumHeight(0);
        widget->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// Rounds half up for positive values: 12.5 gives 13 and 12.4 gives 12.
int rounded(double value) {
    return pixels(value + 0.5);
}

// Completes a missing extent from the content's own ratio (width over height).
void complete_from_ratio(double& width, double& height, const QSizeF& natural) {
    if (natural.width() <= 0 || natural.height() <= 0) {
        return;
    }
    // Fills in only the one missing extent. With natural 200×100 the ratio is 2, so width 50 and
    // height 0 becomes height 25. When both extents are set, or neither is, nothing changes.
    const double ratio = natural.width() / natural.height();
    if (width > 0 && height <= 0) {
        height = width / ratio;
    } else if (height > 0 && width <= 0) {
        width = ratio * height;
    }
}

bool is_max_width_container(QWidget* widget) {
    return dynamic_cast<MaxWidthContainer*>(widget) != nullptr;
}

}  // namespace

// NaN becomes 0, and infinities and huge values clamp to ±QWIDGETSIZE_MAX. The cast then truncates
// toward zero, so 3.9 gives 3 and -3.9 gives -3.
int pixels(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLimit = QWIDGETSIZE_MAX;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// Rows align children vertically and columns horizontally. An empty alignment lets the child fill
// the cross axis, and any value other than Stretch, Start or End centres it.
Qt::Alignment cross_alignment(bool row, const std::string& align) {
    if (align == "Stretch") {
        return {};
    }
    if (align == "Start") {
        return row ? Qt::AlignTop : Qt::AlignLeft;
    }
    if (align == "End") {
        return row ? Qt::AlignBottom : Qt::AlignRight;
    }
    return row ? Qt::AlignVCenter : Qt::AlignHCenter;
}

// Any direction not starting with "Row" is a column. "Row-Reverse" gives RightToLeft,
// "Column-Reverse" gives BottomToTop.
QBoxLayout::Direction box_direction(const std::string& direction, bool& is_row) {
    is_row = direction.starts_with("Row");
    const bool reversed = direction.size() >= 8 && direction.ends_with("-Reverse");
    if (is_row) {
        return reversed ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight;
    }
    return reversed ? QBoxLayout::BottomToTop : QBoxLayout::TopToBottom;
}

// The factors are for the spacer stretches at both ends of a children layout. A flex child takes
// all free space, so both are 0. Scroll containers always pack at the start. "Center" or any
// unknown justify gives 1 and 1, splitting free space evenly.
void justify_stretches(bool scroll, const std::string& justify, bool has_flex_child, int& leading,
                       int& trailing) {
    if (has_flex_child) {
        leading = 0;
        trailing = 0;
    } else if (scroll || justify == "Start") {
        leading = 0;
        trailing = 1;
    } else if (justify == "End") {
        leading = 1;
        trailing = 0;
    } else {
        leading = 1;
        trailing = 1;
    }
}

bool wants_max_width_container(const RenderProps& props) {
    return props.max_width > 0 && overlay_form(props.overlay) != OverlayForm::SideSheet;
}

bool has_margin(const RenderProps& props) {
    return props.margin_left > 0 || props.margin_top > 0 || props.margin_right > 0 ||
           props.margin_bottom > 0;
}

void apply_margin(QLayout* layout, const RenderProps& props) {
    layout->setContentsMargins(pixels(props.margin_left), pixels(props.margin_top),
                               pixels(props.margin_right), pixels(props.margin_bottom));
}

// The wrapper's layout holds the node's widget and applies the margins, and is kept in
// margin_wrapper. Without margins the node's own widget is the outer widget.
QWidget* wrap_in_margin(DesktopView::DNode& d, const RenderProps& props) {
    if (!has_margin(props)) {
        return d.widget;
    }
    auto* wrapper = new QWidget();
    auto* wrapper_layout = new QVBoxLayout(wrapper);
    apply_margin(wrapper_layout, props);
    wrapper_layout->setSpacing(0);
    wrapper_layout->addWidget(d.widget);
    d.margin_wrapper = wrapper_layout;
    return wrapper;
}

// The border width is added to the padding on every side: border 1 with left padding 8 gives a
// left margin of 9.
void apply_layout_padding(QLayout* layout, const RenderProps& props) {
    const int border = pixels(props.border_width);
    layout->setContentsMargins(
        border + pixels(props.padding_left), border + pixels(props.padding_top),
        border + pixels(props.padding_right), border + pixels(props.padding_bottom));
}

void apply_children_layout(QBoxLayout& layout, const RenderProps& props, bool& is_row) {
    layout.setDirection(box_direction(props.direction, is_row));
    apply_layout_padding(&layout, props);
    layout.setSpacing(pixels(props.spacing));
}

void note_container_props(DesktopView::DNode& d, const RenderProps& props) {
    d.align = props.align;
    d.justify = props.justify;
    d.scroll = !props.scroll.empty();
    d.border_inset = pixels(props.border_width);
    // Each term is truncated separately, so 2.6 padding plus 1.6 border gives 3, not 4.
    d.base_bottom_margin = pixels(props.padding_bottom) + pixels(props.border_width);
}

void apply_fixed_size(QWidget* widget, const RenderProps& props) {
    set_width_rule(widget, pixels(props.width));
    set_height_rule(widget, pixels(props.height));
}

// Only a valid playback supplies a natural size to complete a missing extent. Otherwise a missing
// extent stays unconstrained.
void apply_icon_size(IconWidget* icon, const RenderProps& props) {
    double width = props.width;
    double height = props.height;
    if (icon->playback.valid()) {
        complete_from_ratio(width, height, icon->playback.default_size());
    }
    set_width_rule(icon, width > 0 ? rounded(width) : 0);
    set_height_rule(icon, height > 0 ? rounded(height) : 0);
}

void apply_media_size(MediaWidget* media, const RenderProps& props) {
    // The size policy and geometry are touched only when the ratio changes, so repeated updates
    // with the same ratio cost nothing.
    if (props.aspect_ratio != media->aspect_ratio) {
        media->aspect_ratio = props.aspect_ratio;
        QSizePolicy policy = media->sizePolicy();
        policy.setHeightForWidth(props.aspect_ratio > 0);
        media->setSizePolicy(policy);
        media->updateGeometry();
    }
    if (props.aspect_ratio > 0) {
        // The height follows the width through height-for-width.
        set_width_rule(media, props.width > 0 ? rounded(props.width) : 0);
        set_height_rule(media, 0);
    } else if (props.fit == "Aspect") {
        double width = props.width;
        double height = props.height;
        complete_from_ratio(width, height, media->natural_size());
        set_width_rule(media, width > 0 ? rounded(width) : 0);
        set_height_rule(media, height > 0 ? rounded(height) : 0);
    } else {
        apply_fixed_size(media, props);
    }
}

// Fixes the height at 0. It comes back through restore_height, which reapplies the stored size
// props or the Markdown fit.
void fold_height(QWidget* widget) {
    widget->setMinimumHeight(0);
    widget->setMaximumHeight(0);
}

// Removes the widget only from its direct parent's layout. The widget keeps its parent.
void take_out_of_layout(QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (parent != nullptr && parent->layout() != nullptr) {
        parent->layout()->removeWidget(widget);
    }
}

void DesktopView::apply_size(DNode& d, const RenderProps& props) {
    // The props are stored before sizing so restore_height can reapply the same rule after a
    // collapse.
    d.size_props = props;
    if (d.icon != nullptr) {
        apply_icon_size(d.icon, props);
    } else if (d.media != nullptr) {
        apply_media_size(d.media, props);
    } else if (d.markdown == nullptr && d.widget != nullptr) {
        // A Markdown widget's height follows its document.
        const QSize minimum = d.widget->minimumSize();
        apply_fixed_size(d.widget, props);
        // A caption label's size hint is refreshed only when the new rule moved its minimum size.
        if (d.label == d.widget && d.widget->minimumSize() != minimum) {
            d.label->refresh_size_hint();
        }
    }
}

int DesktopView::layout_position(const DNode& parent, int index) const {
    // Floating children and dialogs stand in the child order but not in the layout; every
    // other child before the index stands ahead of it in the layout.
    const int before = std::clamp(index, 0, static_cast<int>(parent.child_paths.size()));
    // Example: lead_items 2 (spacer and caption), index 3, outside children at indices 0 and 4.
    // One stands before, so the position is 2+3-1 = 4, clamped to the layout's item count.
    const auto outside_before =
        std::count_if(parent.outside.begin(), parent.outside.end(),
                      [before](const OutsideChild& child) { return child.index < before; });
    return std::clamp(parent.lead_items + before - static_cast<int>(outside_before), 0,
                      parent.children_layout->count());
}

void DesktopView::place_child(DNode& parent, QWidget* outer, int position,
                              const RenderProps& props) {
    // A width-capped child in a row gets no stretch and no alignment, so its container takes the
    // whole cross axis. It is switched to capped mode only once.
    const bool capped_in_row = parent.is_row && wants_max_width_container(props);
    const Qt::Alignment alignment = wants_max_width_container(props)
                                        ? Qt::Alignment()
                                        : cross_alignment(parent.is_row, parent.align);
    if (capped_in_row) {
        if (auto* container = dynamic_cast<MaxWidthContainer*>(outer);
            container != nullptr && !container->capped) {
            container->set_capped(true);
        }
    }
    // A grow below 1 truncates to stretch 0, so 0.5 does not stretch.
    const int stretch = capped_in_row ? 0 : pixels(props.grow);
    parent.children_layout->insertWidget(position, outer, stretch, alignment);
    // A child that floated, or stood elsewhere, is back in the layout.
    if (!parent.outside.empty()) {
        if (const auto it = outer_paths.find(outer); it != outer_paths.end()) {
            set_outside(parent, it->second, false);
        }
    }
}

void DesktopView::update_spacers(DNode& d) {
    QBoxLayout* layout = d.children_layout;
    if (layout == nullptr) {
        return;
    }
    // The flex flag is recomputed from the stretches actually in the layout, using the same
    // exclusion of capped row children as create_widget.
    d.has_flex_child = false;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (widget != nullptr && layout->stretch(i) > 0 &&
            !(d.is_row && is_max_width_container(widget))) {
            d.has_flex_child = true;
            break;
        }
    }
    int leading = 0;
    justify_stretches(d.scroll, d.justify, d.has_flex_child, leading, d.trailing_stretch);
    // Item 0 is the leading spacer added at creation and the last item is the trailing spacer
    // added after the children. An empty layout has neither and is left alone.
    if (layout->count() > 0) {
        layout->setStretch(0, leading);
        layout->setStretch(layout->count() - 1, d.trailing_stretch);
    }
}

}  // namespace Zintra
