#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Zintra {

// Fills the path, circle, rect and ellipse shapes that carry an id (and are not listed in an
// exclusion comment) with the colour, and gives the gradients they reference stops of that
// colour. An empty colour leaves the document unchanged. Returns UTF-8.
QByteArray recolor_svg(QString svg, const std::string& color);

// The same on UTF-8 text, byte for byte: every pattern is ASCII, so matching the bytes finds
// exactly what matching the characters finds, and no text has to be converted. Bytes that are
// not valid UTF-8 are copied through.
std::string recolor_svg_utf8(std::string_view svg, std::string_view color);

// Rewrites both forms of stop colour inside the gradient elements whose id is in gradient_ids.
std::string recolor_gradients(std::string_view svg,
                              const std::unordered_set<std::string_view>& gradient_ids,
                              std::string_view color);

}  // namespace Zintra
