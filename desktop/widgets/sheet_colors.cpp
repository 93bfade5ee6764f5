/*
 * Turns colour text into a QColor and a QColor into style-sheet text; an empty text gives an
 * invalid colour, which color_declaration turns into nothing.
 */
#include "desktop/widgets/sheet_colors.hpp"

namespace Zintra {

QColor parse_color(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    return QColor::fromString(QUtf8StringView(text.data(), qsizetype(text.size())));
}

QString sheet_color(const QColor& color) {
    return color.name(QColor::HexArgb);
}

QString color_declaration(const QColor& color) {
    if (!color.isValid()) {
        return {};
    }
    return QStringLiteral(" color: ") + sheet_color(color) + QLatin1Char(';');
}

}  // namespace Zintra
