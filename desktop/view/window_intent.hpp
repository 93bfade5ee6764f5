#pragma once

#include <string_view>

namespace Zintra {

// What a container's "Intent" text asks of the window.
enum class WindowIntent {
    None,  // not a window intent: a click goes to the application
    Drag,
    Resize,
    Minimize,
    Maximize,  // maximizes, or restores a maximized window
    Close,
    Other,  // a "window:" text this view does not know: a click does nothing
};

// The window intent of an "Intent" text.
WindowIntent window_intent(std::string_view intent);

}  // namespace Zintra
