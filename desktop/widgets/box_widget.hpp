#pragma once

#include <QWidget>
#include <functional>

#include "app/render_props.hpp"

namespace Zintra {

// The styled box of every container node and the base of the editor and combo
// widgets: paints fill, border and corner radii from `props`, reports presses
// through `click_callback`, and moves or resizes the frameless window when its
// node asks for it. The desktop view writes the public members directly and
// follows each write with update().
class ZBoxWidget : public QWidget {
public:
    explicit ZBoxWidget(QWidget* parent = nullptr);

    std::function<void()> click_callback;
    std::function<void()> resize_callback;
    RenderProps props;
    bool window_drag = false;
    bool window_resize = false;  // the view also switches mouse tracking on for the cursors
    double opacity = 1;

    // Takes new properties and schedules a repaint.
    void apply_props(const RenderProps& new_props);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace Zintra
