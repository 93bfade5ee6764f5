#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "app/render_props.hpp"
#include "desktop/widgets/svg_playback.hpp"

namespace Zintra {

// A named SVG icon from the icon directories, recoloured to `color`, animated
// when its document moves, fitted, rotated about its centre and faded. Mouse
// events pass through it to the widget below.
class IconWidget : public QWidget {
public:
    explicit IconWidget(std::string icon_name, QWidget* parent = nullptr);
    ~IconWidget() override;

    // Loads another icon and renders it; the same name does nothing.
    void set_icon(const std::string& icon_name);
    // Stores the fit text and repaints when it changed.
    void set_fit(const std::string& fit_text);
    // Takes an icon node's props (icon name, tint, fit, rotation). The frame is rendered
    // once, and only when the icon or its tint changed or none is shown yet: the frame clock
    // renders an animated icon's later frames.
    void apply_props(const RenderProps& props);
    // Shows the icon in the current tint: the frame that widgets showing the same icon in the
    // same tint share, which the frame clock advances while the icon moves.
    void render();
    // Renders the shared frame at the given animation time: the clock's seam.
    void render_at(double elapsed_ms);

    std::string name;
    std::string color;  // tint colour text; empty means no recolouring
    std::string fit;
    double rotation = 0;  // degrees, clockwise on screen
    double opacity = 1;
    QString svg;
    SvgPlayback playback{[this] { update(); }};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load_icon();
};

}  // namespace Zintra
