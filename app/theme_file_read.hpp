#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Zintra {

// The largest theme file that is read. A real one is about 2 KB; the cap keeps a
// stray huge file in a theme folder from costing start-up time and memory.
inline constexpr std::uintmax_t max_theme_file_bytes = 1024 * 1024;

// Whether a theme-folder walk may open `path`: only a regular file, after
// following links. Opening a FIFO blocks and reading a device never ends, so
// such an entry is passed over with a console line naming it; directories and
// dangling links are no files and are passed over silently.
bool is_theme_file(const std::filesystem::path& path);

// The bytes of a theme file, or none when it cannot be read or is larger than
// max_theme_file_bytes; the size is reported with a console line naming the file.
std::optional<std::string> read_theme_file(const std::filesystem::path& path);

}  // namespace Zintra
