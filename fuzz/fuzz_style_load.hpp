#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "style/engine.hpp"
#include "style/evaluator.hpp"
#include "style/expansion_budget.hpp"
#include "style/layer.hpp"
#include "style/lexer.hpp"
#include "style/object_budget.hpp"
#include "style/parser.hpp"

namespace Plexil {

// Evaluates the sources of one directory into `target` as the loader does: a source
// that has diagnostics, or expands past `max_expansion` or `max_objects`, is left
// out; then the directory's bases and inheritance apply. The fuzzers pass bounds
// smaller than the loader's so that every run stays quick.
inline void load_fuzzed_directory(PLayer& target, const std::vector<std::string_view>& sources,
                                  ObjectBudget& budget, std::uint64_t max_expansion,
                                  std::uint64_t max_objects) {
    Evaluator evaluator(&target, &budget);
    for (std::string_view source : sources) {
        Lexer lexer(source);
        Parser parser(lexer.tokenize());
        const LayerDecl decl = parser.parse_file();
        if (lexer.diagnostics().empty() && parser.diagnostics().empty() &&
            largest_expansion(decl, max_expansion) <= max_expansion &&
            bounded_object_count(decl, max_objects) <= max_objects) {
            evaluator.evaluate(decl);
        }
    }
    apply_directory_inheritance(target, budget, "fuzz");
}

}  // namespace Plexil
