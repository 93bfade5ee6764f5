// The README's "Writing an application" shows the task list's files: every code
// block whose opening fence names a file after its language ("```cpp
// examples/tasks/main.cpp") must stand in that file, line for line, so that what
// a newcomer copies is what the build compiles and the tests run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Zintra {
namespace {

const std::string source_root = ZINTRA_SOURCE_DIR;

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct ShownFile {
    std::string path;  // from the repository's root
    std::vector<std::string> lines;
};

// The code blocks of a Markdown text whose fence names a file.
std::vector<ShownFile> shown_files(const std::vector<std::string>& markdown) {
    std::vector<ShownFile> shown;
    ShownFile* open = nullptr;
    bool in_block = false;
    for (const std::string& line : markdown) {
        if (line.rfind("```", 0) == 0) {
            if (in_block) {
                in_block = false;
                open = nullptr;
                continue;
            }
            in_block = true;
            const std::size_t blank = line.find(' ');
            if (blank != std::string::npos) {
                shown.push_back({line.substr(blank + 1), {}});
                open = &shown.back();
            }
            continue;
        }
        if (open) {
            open->lines.push_back(line);
        }
    }
    return shown;
}

bool holds_run(const std::vector<std::string>& file, const std::vector<std::string>& run) {
    return !run.empty() &&
           std::search(file.begin(), file.end(), run.begin(), run.end()) != file.end();
}

TEST(Readme, ShowsTheTaskListExampleAsItIs) {
    const std::vector<ShownFile> shown = shown_files(lines_of(source_root + "/README.md"));
    std::set<std::string> paths;
    for (const ShownFile& block : shown) {
        paths.insert(block.path);
        EXPECT_TRUE(holds_run(lines_of(source_root + "/" + block.path), block.lines))
            << "the README's block for " << block.path << " is not in that file as shown";
    }
    for (const char* path : {"examples/tasks/own_project/CMakeLists.txt", "examples/tasks/main.cpp",
                             "examples/tasks/tasks.cpp", "examples/tasks/styles/tasks.pxs"}) {
        EXPECT_TRUE(paths.count(path)) << "the README shows no part of " << path;
    }
}

}  // namespace
}  // namespace Zintra
