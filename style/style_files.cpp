#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <system_error>
#include <type_traits>

#include "style/engine.hpp"
#include "style/log.hpp"

namespace Plexil {

namespace fs = std::filesystem;

namespace {

bool is_separator(fs::path::value_type c) {
    return c == '/' || c == fs::path::preferred_separator;
}

// The extension is the name from its last '.' on; a name whose only '.' is its
// first character has none.
bool is_style_file_name(const std::string& name) {
    if (name.empty() || name.front() == '_') {
        return false;
    }
    const auto dot = name.rfind('.');
    return dot != std::string::npos && dot != 0 &&
           name.compare(dot, std::string::npos, ".pxs") == 0;
}

class StyleWalk {
public:
    explicit StyleWalk(std::vector<StyleFile>& files) : files_(files) {}

    void walk(const fs::path& directory) {
        // Links may lead back up the tree; each real directory is walked once.
        std::error_code error;
        const fs::path canonical = fs::canonical(directory, error);
        if (!error && !walked_.insert(canonical).second) {
            return;
        }
        fs::directory_iterator entries(directory, error);
        if (error) {
            report(directory, error);
            return;
        }
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            take(*entries);
        }
        if (error) {
            report(directory, error);
        }
    }

private:
    void take(const fs::directory_entry& entry) {
        std::error_code error;
        // status() follows links, so a link to a directory is walked like one.
        const fs::file_status status = entry.status(error);
        if (status.type() == fs::file_type::not_found) {
            return;  // a dangling link: nothing to load
        }
        if (error) {
            report(entry.path(), error);
            return;
        }
        if (fs::is_directory(status)) {
            walk(entry.path());
        } else if (fs::is_regular_file(status) &&
                   is_style_file_name(path_to_utf8(entry.path().filename()))) {
            files_.push_back({entry.path(), read_file(entry.path())});
        }
    }

    // A part of the tree that cannot be read is left out; the rest still loads.
    static void report(const fs::path& path, const std::error_code& error) {
        log_message("engine: " + path_to_utf8(path) +
                    ": Failed to read directory: " + error.message());
    }

    std::vector<StyleFile>& files_;
    std::set<fs::path> walked_;
};

}  // namespace

fs::path path_from_utf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string path_to_utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string read_file(const fs::path& path) {
    // Binary, so that no byte ends the content early on any platform; only a CR
    // directly before an LF is dropped.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "read_file"
                  << ": Could not read file: " << path_to_utf8(path) << "\n";
        return {};
    }
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Compacted in place: the write position never passes the read position.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\r' || i + 1 >= content.size() || content[i + 1] != '\n') {
            content[kept++] = content[i];
        }
    }
    content.resize(kept);
    return content;
}

std::vector<StyleFile> collect_style_files(const fs::path& directory) {
    std::vector<StyleFile> files;
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        log_message("engine: " + path_to_utf8(directory) +
                    ": Failed to read files because no directory was found at the given path.");
        return files;
    }
    StyleWalk(files).walk(directory);
    return files;
}

bool style_path_less(const fs::path& a, const fs::path& b) {
    const auto& x = a.native();
    const auto& y = b.native();
    std::size_t i = 0;
    std::size_t j = 0;
    // Reads the next unit: a run of separators as -1, any other character by its
    // code, so that a separator sorts before everything else.
    auto next = [](const fs::path::string_type& text, std::size_t& pos) -> long {
        if (is_separator(text[pos])) {
            while (pos < text.size() && is_separator(text[pos])) {
                ++pos;
            }
            return -1;
        }
        using Unsigned = std::make_unsigned_t<fs::path::value_type>;
        return static_cast<long>(static_cast<Unsigned>(text[pos++]));
    };
    while (i < x.size() && j < y.size()) {
        const long u = next(x, i);
        const long v = next(y, j);
        if (u != v) {
            return u < v;
        }
    }
    return i >= x.size() && j < y.size();
}

}  // namespace Plexil
