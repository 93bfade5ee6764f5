#include <algorithm>

#include "style/engine.hpp"
#include "style/evaluator.hpp"
#include "style/expansion_budget.hpp"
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
    for (const auto& diagnostic : from_lexer ? lexer : parser) {
        log_message((from_lexer ? "lexer: " : "parser: ") + path + ":" +
                    std::to_string(diagnostic.line) + ": " + diagnostic.message);
    }
}

void report_oversized_file(const std::string& path) {
    log_message("engine: " + path + ": Failed to load file.");
    log_message("engine: " + path + ": Its declarations expand to more than " +
                std::to_string(max_objects_per_file) + " objects.");
}

}  // namespace

void load_style_dir(PLayer& root, const std::filesystem::path& directory,
                    const std::string& layer_name) {
    std::vector<StyleFile> files = collect_style_files(directory);
    std::sort(files.begin(), files.end(), [](const StyleFile& a, const StyleFile& b) {
        return style_path_less(a.path, b.path);
    });

    PLayer* target = &root;
    if (!layer_name.empty() && !files.empty()) {
        target = root.find_layer(layer_name);
        if (target == nullptr) {
            target = root.add_child(std::make_unique<PLayer>(layer_name));
        }
    }

    Evaluator evaluator(target);
    for (const auto& file : files) {
        Lexer lexer(file.content);
        Parser parser(lexer.tokenize());
        const LayerDecl decl = parser.parse_file();
        if (!lexer.diagnostics().empty() || !parser.diagnostics().empty()) {
            report_failed_file(path_to_utf8(file.path), lexer.diagnostics(), parser.diagnostics());
        } else if (bounded_object_count(decl, max_objects_per_file) > max_objects_per_file) {
            report_oversized_file(path_to_utf8(file.path));
        } else {
            evaluator.evaluate(decl);
        }
    }

    apply_directory_inheritance(*target);
}

void apply_directory_inheritance(PLayer& target) {
    target.resolve_bases();
    for (PLayer* child : target.layer_children()) {
        child->apply_inheritance();
    }
}

}  // namespace Plexil
