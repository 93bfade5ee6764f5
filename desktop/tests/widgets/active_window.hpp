#pragma once

#include <QTest>
#include <QWidget>

namespace Zintra::testing {

// Shows the window and waits until it is the active one, which focus and popups need; false
// when the platform never activates it.
inline bool show_active(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace Zintra::testing
