#pragma once

#include <string_view>

class QAbstractScrollArea;

namespace Zintra {

// The axes a container scrolls along, as its "Scroll" text names them.
enum class ScrollAxes {
    None,  // no axis: a text this view does not know still makes a scroll area
    Vertical,
    Horizontal,
    Both,
};

// The scroll axes of a "Scroll" text.
ScrollAxes scroll_axes(std::string_view scroll);

bool scrolls_vertically(ScrollAxes axes);
bool scrolls_horizontally(ScrollAxes axes);

// Shows the scroll bar of each of the axes as needed and the others never.
void set_scroll_bar_policies(QAbstractScrollArea& area, ScrollAxes axes);
// The area's scroll bars are set for other axes than these.
bool scroll_bar_policies_differ(const QAbstractScrollArea& area, ScrollAxes axes);

}  // namespace Zintra
