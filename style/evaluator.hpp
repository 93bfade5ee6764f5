#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "style/syntax.hpp"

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
class Evaluator {
public:
    explicit Evaluator(PLayer* target);

    // Evaluates one file that parsed without diagnostics.
    void evaluate(const LayerDecl& file);

    void evaluate_body(const LayerDecl& decl, PLayer& layer);
    void define_attribute(const AttributeDecl& decl, const ExpandedDecl& expanded, PLayer& layer,
                          const std::vector<std::string>& states);
    void evaluate_group_set(const GroupSet& group_set, PLayer& layer,
                            const std::vector<std::string>& states);
    void assign_state_value(const StateDecl& state, PAttribute& attribute, bool inline_value);

    // Finds or creates each named child layer object from `layer` downwards and
    // returns the last (`layer` itself for no names).
    PLayer& ensure_layer_path(const std::vector<std::string>& names, PLayer& layer);

private:
    // Name look-ups over the children of one object, kept up to date by the
    // evaluator's own additions, so that declaring N names in one place costs
    // N log N instead of N^2. Rebuilt when anyone else changed the children.
    struct ChildIndex {
        std::size_t revision = 0;
        std::map<std::string, PLayer*> first_layer;
        std::map<std::string, PAttribute*> last_attribute;
    };

    ChildIndex& index_of(PObject& object);
    PLayer& find_or_create_layer(PLayer& parent, const std::string& name);
    PAttribute& find_or_create_attribute(PObject& owner, const std::string& name);

    PLayer* target_;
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
