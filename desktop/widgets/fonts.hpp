#pragma once

#include <QFont>
#include <string_view>

namespace Zintra {

// Gives the font a node's "Font.Family": nothing for an empty text; exactly
// "monospace" also asks for the monospace style hint, so a platform without a
// font of that name still picks a fixed-pitch one.
void set_font_family(QFont& font, std::string_view family);

// A node's "Font.Size" as a pixel size: truncated when above 0 (and within an
// int), else the fallback.
int font_pixel_size(double size, int fallback);

// A node's "Font.Weight": truncated when above 0 and kept within Qt's range of
// 1 to 1000, else normal (400).
QFont::Weight font_weight(double weight);

}  // namespace Zintra
