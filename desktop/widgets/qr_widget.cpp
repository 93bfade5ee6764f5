/*
 * Encodes text into a QR module matrix with qrcodegen and paints it over the node's clipped,
 * filled box. apply_props passes the data to set_text, which re-encodes only when the text changes
 * or the last encoding failed. paintEvent centres the largest square that fits inside the padding.
 */
#include "desktop/widgets/qr_widget.hpp"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <exception>
#include <qrcodegen/qrcodegen.hpp>

#include "desktop/widgets/painting.hpp"
#include "desktop/widgets/sheet_colors.hpp"

namespace Zintra {

QrMatrix make_qr_matrix(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    try {
        // encodeText takes a C string, so the view is copied to gain a terminator.
        const std::string terminated(text);
        const qrcodegen::QrCode code =
            qrcodegen::QrCode::encodeText(terminated.c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
        QrMatrix matrix;
        matrix.size = code.getSize();
        matrix.modules.resize(std::size_t(matrix.size) * std::size_t(matrix.size));
        for (int y = 0; y < matrix.size; ++y) {
            for (int x = 0; x < matrix.size; ++x) {
                matrix.modules[std::size_t(y * matrix.size + x)] = code.getModule(x, y) ? 1 : 0;
            }
        }
        return matrix;
    } catch (const std::exception&) {
        // Too long for the largest symbol, or out of memory: nothing to show.
        return {};
    }
}

QrWidget::QrWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QrWidget::set_text(const std::string& new_text) {
    // A failed encoding leaves size 0 with a non-empty text, so the same text is tried again
    // rather than staying empty.
    if (new_text == text && (size > 0 || text.empty())) {
        return;
    }
    text = new_text;
    QrMatrix matrix = make_qr_matrix(text);
    size = matrix.size;
    modules = std::move(matrix.modules);
    update();
}

void QrWidget::apply_props(const RenderProps& new_props) {
    props = new_props;
    // This repaints even when set_text returns early, since colours or padding may have changed.
    update();
    set_text(props.data);
}

void QrWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    prepare_box_painter(painter, opacity);
    fill_clipped_box(painter, QRectF(rect()), props);
    // With no symbol encoded, only the box is painted.
    if (size <= 0 || modules.size() != std::size_t(size) * std::size_t(size)) {
        return;
    }
    const double free_width = width() - props.padding_left - props.padding_right;
    const double free_height = height() - props.padding_top - props.padding_bottom;
    const double side = std::min(free_width, free_height);
    if (side <= 0) {
        return;
    }
    QColor colour = parse_color(props.text_color);
    if (!colour.isValid()) {
        colour = Qt::black;
    }
    // For a 200x180 widget with padding 10 on every side, the free area is 180x160 and the side is
    // 160. A 25-module symbol then gets 6.4 px cells, a corner radius of 2.24 and an origin of
    // (20, 10).
    const double cell = side / size;
    const double radius = cell * 0.35;
    const double x0 = props.padding_left + (free_width - side) / 2;
    const double y0 = props.padding_top + (free_height - side) / 2;
    const auto dark = [this](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size && modules[std::size_t(y * size + x)] != 0;
    };
    // One path filled once: neighbouring squares merge without seams, and only
    // corners with no dark module along either of their edges are rounded.
    QPainterPath symbol;
    // WindingFill lets touching and overlapping module squares fill as one area.
    symbol.setFillRule(Qt::WindingFill);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!dark(x, y)) {
                continue;
            }
            const bool up = dark(x, y - 1);
            const bool down = dark(x, y + 1);
            const bool left = dark(x - 1, y);
            const bool right = dark(x + 1, y);
            // A corner is rounded only when neither neighbour across its two edges is dark. A lone
            // module gets four rounded corners, while the end of a horizontal run rounds just its
            // two outer corners.
            symbol.addPath(rounded_rect_path_clipped(
                QRectF(x0 + x * cell, y0 + y * cell, cell, cell), !up && !left ? radius : 0,
                !up && !right ? radius : 0, !down && !right ? radius : 0,
                !down && !left ? radius : 0));
        }
    }
    painter.fillPath(symbol, colour);
}

}  // namespace Zintra
