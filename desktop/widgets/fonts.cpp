/*
 * Turns a node's font properties into Qt font settings; each function lets an empty, zero,
 * negative or NaN value fall back instead of reaching Qt.
 */
#include "desktop/widgets/fonts.hpp"

#include <QString>
#include <algorithm>
#include <limits>

namespace Zintra {

void set_font_family(QFont& font, std::string_view family) {
    if (family.empty()) {
        return;
    }
    if (family == "monospace") {
        font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    }
    font.setFamily(QString::fromUtf8(family.data(), qsizetype(family.size())));
}

int font_pixel_size(double size, int fallback) {
    if (!(size > 0)) {
        return fallback;
    }
    return int(std::min(size, double(std::numeric_limits<int>::max())));
}

QFont::Weight font_weight(double weight) {
    if (!(weight > 0)) {
        return QFont::Normal;
    }
    // The min keeps the cast within int; a weight of 0.5 truncates to 0, which the clamp lifts to
    // 1.
    return QFont::Weight(std::clamp(int(std::min(weight, 1000.0)), 1, 1000));
}

}  // namespace Zintra
