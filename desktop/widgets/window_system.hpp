#pragma once

#include <qnamespace.h>

#include <functional>

class QWindow;

namespace Zintra {

// The two requests through which a frameless window is moved or resized by the
// window system. They go through here so that a run without a window manager
// (offscreen, a bare X server), where Qt's own calls do nothing, can replace
// them and see what was asked.
struct WindowSystem {
    std::function<void(QWindow&)> start_move;
    std::function<void(QWindow&, Qt::Edges)> start_resize;
};

// The requests in use, process-wide; they start as Qt's startSystemMove and
// startSystemResize.
WindowSystem& window_system();

}  // namespace Zintra
