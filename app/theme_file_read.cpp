#include "app/theme_file_read.hpp"

#include <fstream>
#include <iostream>
#include <system_error>

#include "style/engine.hpp"

namespace Zintra {

namespace fs = std::filesystem;

namespace {

void report_skipped(const fs::path& path, const std::string& reason) {
    std::cerr << "read_theme_file: Skipped, " << reason << ": " << Plexil::path_to_utf8(path)
              << "\n";
}

std::string too_large() {
    return "larger than " + std::to_string(max_theme_file_bytes) + " bytes";
}

}  // namespace

bool is_theme_file(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) {
        return false;  // a dangling link or an entry that cannot be reached
    }
    if (fs::is_regular_file(status)) {
        return true;
    }
    if (!fs::is_directory(status)) {
        report_skipped(path, "not a regular file");
    }
    return false;
}

std::optional<std::string> read_theme_file(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > max_theme_file_bytes) {
        report_skipped(path, too_large());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Read in pieces up to one byte past the cap, which tells a file that grew
    // since its size was taken.
    std::string text;
    char piece[16 * 1024];
    while (in && text.size() <= max_theme_file_bytes) {
        in.read(piece, sizeof piece);
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    if (text.size() > max_theme_file_bytes) {
        report_skipped(path, too_large());
        return std::nullopt;
    }
    return text;
}

}  // namespace Zintra
