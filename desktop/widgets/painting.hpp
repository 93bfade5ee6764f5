#pragma once

#include <QBrush>
#include <QGradientStops>
#include <QPainterPath>
#include <QRectF>
#include <string_view>

class QPainter;

namespace Zintra {

struct RenderProps;

// The outline of a box with the four corner radii of its properties. Radii are
// not clamped: radii over half a side give overlapping arcs, as the style asks.
QPainterPath rounded_rect_path(const QRectF& rect, const RenderProps& props);

// The same outline for explicit radii, clockwise from the top-left corner; a
// corner whose radius is not above 0 is square.
QPainterPath rounded_rect_path_clipped(const QRectF& rect, double top_left, double top_right,
                                       double bottom_right, double bottom_left);

// The stops of a gradient text: comma-separated "position:colour" pairs, in text
// order; pieces without ':' are skipped, a position that is no number reads 0.
QGradientStops parse_gradient_stops(std::string_view text);

// The brush of a fill text inside the rectangle: a linear gradient from its
// top-left to its bottom-left corner when `is_gradient`, else the colour as
// Qt's colour parser reads it.
QBrush fill_brush(std::string_view fill, bool is_gradient, const QRectF& rect);

// Fills the outline with the props' fill, a gradient spanning `rect`; a node without a fill
// paints nothing.
void fill_outline(QPainter& painter, const QPainterPath& outline, const RenderProps& props,
                  const QRectF& rect);

// How every custom-painted box starts: antialiased, at the widget's own opacity when that is
// below 1 (never below 0).
void prepare_box_painter(QPainter& painter, double opacity);

// Clips the painter to the rounded box filling `area` and fills it, for content drawn inside
// the box (QR modules, images, video frames).
void fill_clipped_box(QPainter& painter, const QRectF& area, const RenderProps& props);

}  // namespace Zintra
