#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Plexil {

class ObjectBudget;
class PLayer;

// One collected style source: where it came from and its bytes.
struct StyleFile {
    std::filesystem::path path;
    std::string content;
};

// Owns the whole style tree through its root layer object and loads style
// directories into it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads every ".pxs" file below `directory` (UTF-8) into the top-level layer
    // object `layer_name`, or into the root when the name is empty. Problems only
    // appear as console lines. Links are left unresolved: the caller resolves them
    // once after its last directory.
    void load_directory(const std::string& directory, const std::string& layer_name);

    // The layer object at a '/'-separated path below the root, or null.
    PLayer* find_layer(const std::string& path) const;

    PLayer* root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The whole content of a file with each CR directly before an LF dropped; empty
// when the file cannot be opened.
std::string read_file(const std::filesystem::path& path);

// The style sources below a directory, in no particular order.
std::vector<StyleFile> collect_style_files(const std::filesystem::path& directory);

// The body of Engine::load_directory, for a root the caller owns.
void load_style_dir(PLayer& root, const std::filesystem::path& directory,
                    const std::string& layer_name);

// The step after a directory's files are evaluated into `target`: bases first,
// then inheritance for each of its top-level layer objects.
// The inherited copies of the directory at `directory` (named in console lines)
// take from `budget`, which its evaluation has used already.
void apply_directory_inheritance(PLayer& target);
void apply_directory_inheritance(PLayer& target, ObjectBudget& budget,
                                 const std::string& directory);

// Converts a UTF-8 text into the platform's path form, and back.
std::filesystem::path path_from_utf8(const std::string& text);
std::string path_to_utf8(const std::filesystem::path& path);

// The loader's file order: component by component, a separator before every
// other character, runs of separators counting as one.
bool style_path_less(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace Plexil
