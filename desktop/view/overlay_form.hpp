#pragma once

#include <string_view>

namespace Zintra {

// How a node stands over its parent, as its "Overlay" text names it.
enum class OverlayForm {
    None,          // in its parent's layout (no text, or one this view does not know)
    Modal,         // a dialog over the darkened main window
    PinnedBottom,  // a bar along the bottom edge of the parent's box
    BottomSheet,   // a sheet there, which keeps the place it got when it started floating
    ModalSheet,    // a sheet there that moves with its offset like a bar
    SideSheet,     // a sheet along the right edge over a scrim
};

// The overlay form of an "Overlay" text.
OverlayForm overlay_form(std::string_view overlay);

// The forms that float along the bottom edge of the parent's box.
bool is_bar_form(OverlayForm form);
// The bottom forms that span the parent's width.
bool is_sheet_form(OverlayForm form);
// The forms that float over the parent's box, outside its layout.
bool is_float_form(OverlayForm form);

}  // namespace Zintra
