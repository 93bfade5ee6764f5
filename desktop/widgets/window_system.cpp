/*
 * Keeps one process-wide set of move and resize requests, starting as Qt's own window calls.
 */
#include "desktop/widgets/window_system.hpp"

#include <QWindow>

namespace Zintra {

WindowSystem& window_system() {
    static WindowSystem system{
        [](QWindow& window) { window.startSystemMove(); },
        [](QWindow& window, Qt::Edges edges) { window.startSystemResize(edges); },
    };
    return system;
}

}  // namespace Zintra
