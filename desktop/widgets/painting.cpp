/*
 * Builds rounded box outlines, reads fill texts as colours or vertical gradients, and paints
 * boxes. In fill_clipped_box, rounded_rect_path gives the outline, which becomes the clip before
 * fill_outline paints it with the brush of fill_brush.
 */
#include "desktop/widgets/painting.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "app/render_props.hpp"
#include "desktop/widgets/sheet_colors.hpp"
#include "numbers/number_text.hpp"

namespace Zintra {

namespace {

// One outline for both forms; `always_arc` keeps the zero-radius arcs, which
// Qt draws as nothing but which keep the path's element list the same shape.
QPainterPath outline(const QRectF& rect, double tl, double tr, double br, double bl,
                     bool always_arc) {
    const double left = rect.left();
    const double top = rect.top();
    const double right = rect.right();
    const double bottom = rect.bottom();
    QPainterPath path;
    // The path starts just after the top-left arc and runs clockwise, each straight edge stopping
    // where the next corner's arc begins.
    path.moveTo(left + tl, top);
    path.lineTo(right - tr, top);
    if (always_arc || tr > 0) {
        // Each arc's box is the corner's 2r square. With right at 100 and tr 5, the square spans x
        // 90 to 100, and the arc turns from the top edge down to the right edge.
        path.arcTo(QRectF(right - 2 * tr, top, 2 * tr, 2 * tr), 90, -90);
    }
    path.lineTo(right, bottom - br);
    if (always_arc || br > 0) {
        path.arcTo(QRectF(right - 2 * br, bottom - 2 * br, 2 * br, 2 * br), 0, -90);
    }
    path.lineTo(left + bl, bottom);
    if (always_arc || bl > 0) {
        path.arcTo(QRectF(left, bottom - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    }
    path.lineTo(left, top + tl);
    if (always_arc || tl > 0) {
        path.arcTo(QRectF(left, top, 2 * tl, 2 * tl), 180, -90);
    }
    path.closeSubpath();
    return path;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

QPainterPath rounded_rect_path(const QRectF& rect, const RenderProps& props) {
    return outline(rect, props.radius_top_left, props.radius_top_right, props.radius_bottom_right,
                   props.radius_bottom_left, true);
}

QPainterPath rounded_rect_path_clipped(const QRectF& rect, double top_left, double top_right,
                                       double bottom_right, double bottom_left) {
    return outline(rect, top_left, top_right, bottom_right, bottom_left, false);
}

QGradientStops parse_gradient_stops(std::string_view text) {
    QGradientStops stops;
    // Each pass cuts the text at its next comma. The last piece takes the rest and leaves the text
    // empty, which ends the loop.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t colon = piece.find(':');
        // Empty pieces from doubled or trailing commas are skipped as well.
        if (piece.empty() || colon == std::string_view::npos) {
            continue;
        }
        const double position = leading_number(piece.substr(0, colon));
        // Only the colour side is trimmed of blanks here, so "0.5: red" gives the colour text
        // "red".
        const std::string_view colour = trimmed(piece.substr(colon + 1));
        stops.append({position, parse_color(colour)});
    }
    return stops;
}

QBrush fill_brush(std::string_view fill, bool is_gradient, const QRectF& rect) {
    if (!is_gradient) {
        return parse_color(fill);
    }
    // Going from top-left to bottom-left makes the gradient vertical: stop 0 lies on the
    // rectangle's top edge and stop 1 on its bottom edge.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setStops(parse_gradient_stops(fill));
    return gradient;
}

void fill_outline(QPainter& painter, const QPainterPath& outline, const RenderProps& props,
                  const QRectF& rect) {
    // A gradient fill is painted even when its text is empty; a plain fill is painted only when it
    // has colour text.
    if (props.fill_is_gradient || !props.fill.empty()) {
        painter.fillPath(outline, fill_brush(props.fill, props.fill_is_gradient, rect));
    }
}

void prepare_box_painter(QPainter& painter, double opacity) {
    painter.setRenderHint(QPainter::Antialiasing);
    // At 1 or above, the painter's opacity is left as it was; a negative opacity paints fully
    // transparent.
    if (opacity < 1) {
        painter.setOpacity(std::max(opacity, 0.0));
    }
}

void fill_clipped_box(QPainter& painter, const QRectF& area, const RenderProps& props) {
    const QPainterPath outline = rounded_rect_path(area, props);
    // The clip stays set after return, so whatever the caller draws next stays inside the rounded
    // box.
    painter.setClipPath(outline);
    fill_outline(painter, outline, props, area);
}

}  // namespace Zintra
