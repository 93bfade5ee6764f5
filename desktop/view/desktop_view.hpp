#pragma once

class QWidget;

namespace Zintra {

class ZApp;

// Creates the desktop view of the application object, renders its whole tree
// once and installs the view's change-notification hook. The returned widget is
// the frameless main window's content and the window itself; the view lives
// until the process ends.
QWidget* make_desktop_view(ZApp& app);

}  // namespace Zintra
