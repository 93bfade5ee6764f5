#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace Zintra {

// The process-wide icon directories, in search order; replaces the earlier list.
void set_icon_dirs(std::vector<std::string> dirs);
// The process-wide media directories, in search order; replaces the earlier list.
void set_media_dirs(std::vector<std::string> dirs);

// The SVG text of the icon "<dir>/<name>.svg" from the first icon directory whose
// file opens, decoded as UTF-8; empty when no directory holds it.
QString load_icon_svg(std::string_view name);

// The existing file a media source names: an absolute path as it is, a relative
// one below the first media directory that holds it; empty when there is none.
QString resolve_media_path(std::string_view source);

// Writes, once per name for the whole run, a line on standard error saying that
// no icon has that name, or that no file has that media source: a node showing
// an empty room would say nothing otherwise.
void report_missing_icon(std::string_view name);
void report_missing_media(std::string_view source);

// True when the text begins with "http://" or "https://" (letter case counts).
bool is_http_url(std::string_view text);

}  // namespace Zintra
