#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zintra {

// The largest theme file that is read. A real one is about 2 KB; the cap keeps a
// stray huge file in a theme folder from costing start-up time and memory.
inline constexpr std::uintmax_t max_theme_file_bytes = 1024 * 1024;
// What one theme folder may cost in all. A real folder holds some dozens of
// themes of a few KB; without a budget a folder of many full-size files would
// take minutes and gigabytes to read, and once saved, every start-up with it.
inline constexpr std::size_t max_theme_folder_files = 1000;
inline constexpr std::uintmax_t max_theme_folder_bytes = 16 * max_theme_file_bytes;

// Whether a theme-folder walk may open `path`: only a regular file, after
// following links. Opening a FIFO blocks and reading a device never ends, so
// such an entry is passed over with a console line naming it; directories and
// dangling links are no files and are passed over silently.
bool is_theme_file(const std::filesystem::path& path);

// The bytes of a theme file, or none when it cannot be read or is larger than
// max_theme_file_bytes; the size is reported with a console line naming the file.
std::optional<std::string> read_theme_file(const std::filesystem::path& path);

// Reads the theme files `files` of the theme folder `folder`, in the order given,
// and hands each text to `take`. At most max_theme_folder_files files and
// max_theme_folder_bytes bytes are read: a file that would pass either is
// skipped, and one console line names the folder and how many were skipped.
void read_theme_folder(const std::filesystem::path& folder,
                       const std::vector<std::filesystem::path>& files,
                       const std::function<void(const std::string&)>& take);

}  // namespace Zintra
