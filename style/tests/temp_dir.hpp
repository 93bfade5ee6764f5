#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "style/engine.hpp"

namespace Plexil::testing {

// A directory of its own below the system's temporary folder, removed again.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("zintra-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path as UTF-8, as the libraries take paths.
    std::string str() const { return path_to_utf8(path_); }

    // Writes a file below the directory (a UTF-8 relative path), with the folders it needs.
    void write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = path_ / path_from_utf8(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
};

}  // namespace Plexil::testing
