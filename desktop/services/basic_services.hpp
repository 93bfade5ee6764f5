#pragma once

#include <string>

namespace Zintra {

// Hands the URL to the desktop's default handler; the outcome is not reported.
void qt_open_url(const std::string& url);

// Puts the text on the clipboard when the application has one.
void qt_set_clipboard_text(const std::string& text);

}  // namespace Zintra
