#include "app/theme_folder.hpp"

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

std::string past_folder_budget(std::size_t skipped) {
    return std::to_string(skipped) + (skipped == 1 ? " file" : " files") +
           " past the folder's budget of " + std::to_string(max_theme_folder_files) +
           " files and " + std::to_string(max_theme_folder_bytes) + " bytes";
}

// What a folder's files have cost so far.
struct FolderCost {
    std::size_t files = 0;
    std::uintmax_t bytes = 0;

    bool fits(std::uintmax_t size) const {
        return files < max_theme_folder_files && size <= max_theme_folder_bytes - bytes;
    }
};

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

void read_theme_folder(const fs::path& folder, const std::vector<fs::path>& files,
                       const std::function<void(const std::string&)>& take) {
    FolderCost cost;
    std::size_t skipped = 0;
    for (const fs::path& path : files) {
        // The size on disk tells before reading; what was read decides, since a
        // file may have grown since.
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (!ec && size <= max_theme_file_bytes && !cost.fits(size)) {
            ++skipped;
            continue;
        }
        const std::optional<std::string> text = read_theme_file(path);
        if (!text) {
            continue;
        }
        if (!cost.fits(text->size())) {
            ++skipped;
            continue;
        }
        ++cost.files;
        cost.bytes += text->size();
        take(*text);
    }
    if (skipped != 0) {
        report_skipped(folder, past_folder_budget(skipped));
    }
}

}  // namespace Zintra
