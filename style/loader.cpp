/*
 * Loads one style directory into a layer tree. Each file is lexed, parsed and size-checked, and
 * only files that pass every check are evaluated into the target layer. Directory-level
 * inheritance runs afterwards. All files of a directory share one object budget: the evaluator
 * draws from it first, and inheritance then draws from what remains, so the limit covers the
 * directory as a whole. Problems go to the log under the file's path, and a rejected file is
 * skipped while loading goes on with the next.
 */
#include <algorithm>

#include "style/engine.hpp"
#include "style/evaluator.hpp"
#include "style/expansion_budget.hpp"
#include "style/inheritance_limits.hpp"
#include "style/layer.hpp"
#include "style/lexer.hpp"
#include "style/log.hpp"
#include "style/parser.hpp"

namespace Plexil {

namespace {

void report_failed_file(const std::string& path, const std::vector<Diagnostic>& lexer,
                        const std::vector<Diagnostic>& parser) {
    log_message("engine: " + path + ": Failed to load file.");
    // Parser messages after lexer problems mostly echo them, so they are shown
    // only for files that lexed cleanly.
    const bool from_lexer = !lexer.empty();
    // Each message is printed as "lexer: path:line: message" or "parser: path:line: message",
    // taken from one list only.
    for (const auto& diagnostic : from_lexer ? lexer : parser) {
        log_message((from_lexer ? "lexer: " : "parser: ") + path + ":" +
                    std::to_string(diagnostic.line) + ": " + diagnostic.message);
    }
}

void report_oversized_file(const std::string& path, std::uint64_t limit, const char* unit) {
    log_message("engine: " + path + ": Failed to load file.");
    // Two lines per rejected file: the generic failure, then which limit, counted in which unit,
    // the file exceeded.
    log_message("engine: " + path + ": Its declarations expand to more than " +
                std::to_string(limit) + " " + unit + ".");
}

// The file loaded, but the evaluator left parts of it out (line 0: the whole file).
void report_evaluation(const std::string& path, const std::vector<Diagnostic>& diagnostics) {
    for (const auto& diagnostic : diagnostics) {
        std::string text = "engine: " + path;
        if (diagnostic.line != 0) {
            text += ':';
            text += std::to_string(diagnostic.line);
        }
        text += ": ";
        text += diagnostic.message;
        log_message(text);
    }
}

}  // namespace

void load_style_dir(PLayer& root, const std::filesystem::path& directory,
                    const std::string& layer_name) {
    std::vector<StyleFile> files = collect_style_files(directory);
    // Files are evaluated in style_path_less order, so the order depends on the paths alone,
    // whatever order collect_style_files returns them in.
    std::sort(files.begin(), files.end(), [](const StyleFile& a, const StyleFile& b) {
        return style_path_less(a.path, b.path);
    });

    PLayer* target = &root;
    // A named layer is found or created only when the directory has files, so an empty directory
    // adds nothing; an empty name loads straight into root.
    if (!layer_name.empty() && !files.empty()) {
        target = root.find_layer(layer_name);
        if (target == nullptr) {
            target = root.add_child(std::make_unique<PLayer>(layer_name));
        }
    }

    // One budget for the whole directory: the evaluator takes from it file by file, and
    // apply_directory_inheritance later gets only what evaluation left.
    ObjectBudget budget(max_objects_per_directory);
    Evaluator evaluator(target, &budget);
    for (const auto& file : files) {
        Lexer lexer(file.content);
        Parser parser(lexer.tokenize());
        const LayerDecl decl = parser.parse_file();
        const std::string path = path_to_utf8(file.path);
        // Any lexer or parser diagnostic rejects the whole file, and nothing of it is evaluated.
        if (!lexer.diagnostics().empty() || !parser.diagnostics().empty()) {
            report_failed_file(path, lexer.diagnostics(), parser.diagnostics());
        } else if (largest_expansion(decl, max_objects_per_file) > max_objects_per_file) {
            report_oversized_file(path, max_objects_per_file, "objects");
        } else if (bounded_object_count(decl, max_expanded_declarations) >
                   max_expanded_declarations) {
            report_oversized_file(path, max_expanded_declarations, "declarations");
        } else {
            evaluator.evaluate(decl);
            report_evaluation(path, evaluator.diagnostics());
        }
    }

    apply_directory_inheritance(*target, budget, path_to_utf8(directory));
}

// Without a directory budget, this overload uses a fresh one of max_objects_per_directory and an
// empty directory text.
void apply_directory_inheritance(PLayer& target) {
    ObjectBudget budget(max_objects_per_directory);
    apply_directory_inheritance(target, budget, "");
}

void apply_directory_inheritance(PLayer& target, ObjectBudget& budget,
                                 const std::string& directory) {
    // Bases are resolved on the target first; then each direct layer child applies inheritance in
    // child order, under limits built from the shared budget and the directory text.
    target.resolve_bases();
    InheritanceLimits limits(budget, directory);
    for (PLayer* child : target.layer_children()) {
        child->apply_inheritance(limits);
    }
}

}  // namespace Plexil
