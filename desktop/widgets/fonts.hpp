#pragma once

#include <QFont>
#include <string_view>

namespace Zintra {

// Gives the font a node's "Font.Family": nothing for an empty text; exactly
// "monospace" also asks for the monospace style hint, so a platform without a
// font of that name still picks a fixed-pitch one.
void set_font_family(QFont& font, std::string_view family);

}  // namespace Zintra
