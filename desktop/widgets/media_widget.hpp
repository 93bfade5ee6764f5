#pragma once

#include <QSize>
#include <QWidget>
#include <string>

class QPainter;

namespace Zintra {

struct RenderProps;

// The base of the image and video widgets: opacity, aspect ratio and height for
// width, and the operations the desktop view calls on any media widget.
class MediaWidget : public QWidget {
public:
    using QWidget::QWidget;

    // Takes a node's properties.
    virtual void apply_props(const RenderProps& props) = 0;
    // Takes the media source text.
    virtual void set_source(const std::string& source_text) = 0;
    // The media's own size; empty when it has none.
    virtual QSize natural_size() const = 0;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    double opacity = 1;
    double aspect_ratio = 0;  // width / height; 0 means none

protected:
    // Prepares the painter for the widget's rounded box (hints, opacity, the
    // outline as clip) and paints the box's fill; no border is drawn.
    void paint_box(QPainter& painter, const RenderProps& props) const;
};

}  // namespace Zintra
