#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "style/object_budget.hpp"
#include "style/style_limits.hpp"
#include "style/syntax.hpp"
#include "style/token.hpp"

namespace Plexil {

class PAttribute;
class PLayer;
class PObject;

// One concrete declaration of an expanded declaration path.
struct ExpandedDecl {
    std::vector<std::string> traversal;  // layer objects to walk through, outermost first
    std::string name;                    // group, '.', name; or the name alone
};

// Turns the syntax trees of parsed style files into style objects below a target
// layer object. It only builds: bases, inheritance and links are resolved later.
// What it creates is taken from an object budget (its own one when none is
// given), and nothing goes deeper than the nesting limit; the declarations left
// out for either reason are reported in `diagnostics`.
class Evaluator {
public:
    explicit Evaluator(PLayer* target, ObjectBudget* budget = nullptr);

    // Evaluates one file that parsed without diagnostics.
    void evaluate(const LayerDecl& file);

    // What the last `evaluate` left out, at most one entry per kind of problem; line 0
    // when it left out the whole file.
    const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

private:
    // Name look-ups over the children of one object, kept up to date by the
    // evaluator's own additions, so that declaring N names in one place costs
    // N log N instead of N^2. Rebuilt when anyone else changed the children.
    struct ChildIndex {
        std::size_t revision = 0;
        std::map<std::string, PLayer*> first_layer;
        std::map<std::string, PAttribute*> last_attribute;
    };

    // A layer object being filled and how many layer objects lie above it.
    struct Place {
        PLayer& layer;
        std::size_t depth;
    };

    void evaluate_body(const LayerDecl& decl, Place place);
    void define_attribute(const AttributeDecl& decl, const ExpandedDecl& expanded, Place place,
                          const std::vector<std::string>& states);
    void evaluate_group_set(const GroupSet& group_set, Place place,
                            const std::vector<std::string>& states);
    void assign_state_value(const StateDecl& state, PAttribute& attribute, bool inline_value);

    // False (with the nesting diagnostic) when `levels` more layer objects below
    // the place would pass the nesting limit.
    bool fits_below(Place place, std::size_t levels, std::uint64_t line);
    // Finds or creates each named child layer object from the place downwards and
    // returns the last (the place itself for no names); null when the budget ran out.
    PLayer* ensure_layer_path(const std::vector<std::string>& names, PLayer& layer);
    ChildIndex& index_of(PObject& object);
    PLayer* find_or_create_layer(PLayer& parent, const std::string& name);
    PAttribute* find_or_create_attribute(PObject& owner, const std::string& name);
    bool take_one();

    PLayer* target_;
    ObjectBudget own_budget_{max_objects_per_directory};
    ObjectBudget* budget_;
    std::uint64_t line_ = 0;
    bool too_deep_ = false;
    bool out_of_budget_ = false;
    std::vector<Diagnostic> diagnostics_;
    std::unordered_set<PAttribute*> inline_assigned_;
    std::unordered_map<PObject*, ChildIndex> indexes_;
};

std::vector<std::string> expand_words(const Segment& segment);
std::vector<std::vector<std::string>> expand_traversal(const std::vector<Segment>& traversal);
std::vector<ExpandedDecl> expand_declaration(const DeclPath& path);

std::string dot_join(const std::string& a, const std::string& b);
std::string join_strings(const std::vector<std::string>& texts, const std::string& separator);
std::string reference_path_text(const Reference& reference);

// "#aarrggbb" in lower case.
std::string color_to_hex(const Color& color);

void assign_expression(PAttribute& attribute, const Expression& expression);

}  // namespace Plexil
