#pragma once

#include <QWidget>
#include <functional>

namespace Zintra {

// The content widget of the main window: reports its width and the window's
// maximized state to the callbacks the desktop view installs.
class RootContainer : public QWidget {
public:
    RootContainer();

    std::function<void(int)> resize_callback;  // the new width
    std::function<void(bool)> maximized_callback;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};

}  // namespace Zintra
