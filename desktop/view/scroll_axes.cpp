/*
 * Reads a "Scroll" text into ScrollAxes and turns the axes into one scroll bar policy per
 * direction; the same mapping both sets an area's policies and tells whether they are already set,
 * which lets a caller compare before setting them again.
 */
#include "desktop/view/scroll_axes.hpp"

#include <QAbstractScrollArea>

#include "desktop/view/text_table.hpp"

namespace Zintra {

namespace {

Qt::ScrollBarPolicy bar_policy(bool scrolls) {
    return scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

}  // namespace

ScrollAxes scroll_axes(std::string_view scroll) {
    constexpr TextRow<ScrollAxes> kTexts[] = {
        {"Vertical", ScrollAxes::Vertical},
        {"Horizontal", ScrollAxes::Horizontal},
        {"Both", ScrollAxes::Both},
    };
    // Any other text, such as "vertical" in lower case, gives None, so both bars are then always
    // off.
    return read_text(scroll, kTexts, ScrollAxes::None);
}

bool scrolls_vertically(ScrollAxes axes) {
    return axes == ScrollAxes::Vertical || axes == ScrollAxes::Both;
}

bool scrolls_horizontally(ScrollAxes axes) {
    return axes == ScrollAxes::Horizontal || axes == ScrollAxes::Both;
}

void set_scroll_bar_policies(QAbstractScrollArea& area, ScrollAxes axes) {
    area.setVerticalScrollBarPolicy(bar_policy(scrolls_vertically(axes)));
    area.setHorizontalScrollBarPolicy(bar_policy(scrolls_horizontally(axes)));
}

bool scroll_bar_policies_differ(const QAbstractScrollArea& area, ScrollAxes axes) {
    // For Vertical, an area set to AsNeeded on both axes differs, since its horizontal bar should
    // be AlwaysOff.
    return area.verticalScrollBarPolicy() != bar_policy(scrolls_vertically(axes)) ||
           area.horizontalScrollBarPolicy() != bar_policy(scrolls_horizontally(axes));
}

}  // namespace Zintra
