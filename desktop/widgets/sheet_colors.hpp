#pragma once

#include <QColor>
#include <QString>
#include <string_view>

namespace Zintra {

// The colour a node's colour text names, as Qt's colour parser reads it; invalid for an empty
// or unparsable text, which the input widgets then leave out of their style sheets (a raw text
// there could carry any rule).
QColor parse_color(std::string_view text);

// The colour as a style-sheet value: "#" and eight hexadecimal digits, alpha first.
QString sheet_color(const QColor& color);

// " color: <colour>;" for a valid colour, else nothing.
QString color_declaration(const QColor& color);

}  // namespace Zintra
