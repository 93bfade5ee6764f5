#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/render_props.hpp"

namespace Zintra {

// A QR symbol as a square of modules, row-major (row y, then column x), 1 dark.
struct QrMatrix {
    int size = 0;  // modules per side; 0 when nothing is encoded
    std::vector<std::uint8_t> modules;
};

// Encodes the text at error correction level MEDIUM; an empty text or one that
// does not fit gives size 0.
QrMatrix make_qr_matrix(std::string_view text);

// A QR node: the symbol of `text` in dark modules of the text colour with
// rounded outer corners, centred inside the padding. Transparent for the mouse.
class QrWidget : public QWidget {
public:
    explicit QrWidget(QWidget* parent = nullptr);

    std::string text;
    int size = 0;
    std::vector<std::uint8_t> modules;
    RenderProps props;
    double opacity = 1;

    // Encodes a new text (again after a failed encoding) and repaints.
    void set_text(const std::string& new_text);
    // Takes a QR node's props: its box and colours, and the data as the text to encode.
    void apply_props(const RenderProps& new_props);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace Zintra
