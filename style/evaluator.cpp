/*
 * Turns parsed style files into layer objects and attributes below a target layer object.
 * `evaluate` resets the per-file state and hands the file to `evaluate_body`, which walks a body's
 * items in source-line order and recurses into definitions with a deeper `Place`. Declaration
 * paths are expanded into concrete names by `expand_words`, `expand_traversal` and
 * `expand_declaration`. `define_attribute` then finds or creates the objects through the cached
 * `ChildIndex` look-ups, and each object created takes one unit from the shared budget. State
 * values become child attributes of an attribute, and within one file an inline state value wins
 * over a state-set value for the same variant.
 */
#include "style/evaluator.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "style/attribute.hpp"
#include "style/layer.hpp"

namespace Plexil {

namespace {

// The kinds of a body in the order that breaks ties between equal lines.
enum class BodyKind { StateSet, Attribute, Definition, GroupSet };

// One item of a body, in the order the source wrote it.
struct BodyItem {
    // The smallest source line of the item; items are ordered by it.
    std::uint64_t line;
    // Points into the parsed `LayerDecl`; `kind` says which declaration type to cast it back to.
    const void* decl;
    BodyKind kind;
};

std::uint64_t state_set_line(const StateSet& state_set) {
    bool found = false;
    std::uint64_t line = 0;
    auto take = [&](std::uint64_t candidate) {
        if (!found || candidate < line) {
            line = candidate;
        }
        found = true;
    };
    for (const auto& attribute : state_set.attributes) {
        take(attribute.path.name.line);
    }
    for (const auto& group_set : state_set.group_sets) {
        take(group_set.path.name.line);
    }
    return line;
}

// Maps literal alternatives onto value alternatives by index: 1 becomes 2, 2 becomes 1, 3 stays 3,
// and 4 is stored as alternative 3 in its hex text form; any other index gives an empty value.
AttrValue to_attr_value(const Literal& literal) {
    switch (literal.index()) {
        case 1:
            return AttrValue(std::in_place_index<2>, std::get<1>(literal));
        case 2:
            return AttrValue(std::in_place_index<1>, std::get<2>(literal));
        case 3:
            return AttrValue(std::in_place_index<3>, std::get<3>(literal));
        case 4:
            return AttrValue(std::in_place_index<3>, color_to_hex(std::get<4>(literal)));
        default:
            return AttrValue();
    }
}

std::string budget_message(const ObjectBudget& budget, const char* refused) {
    return "Reached the limit of " + std::to_string(budget.limit()) +
           " objects per style directory; " + refused + ".";
}

}  // namespace

// With no budget given, the evaluator draws on its own, sized for one directory, so separate
// evaluators then never share a count.
Evaluator::Evaluator(PLayer* target, ObjectBudget* budget)
    : target_(target), budget_(budget != nullptr ? budget : &own_budget_) {}

// The inline-value set is per file, so an inline value only wins over state-set values of the same
// file. The child indexes are kept across files and rebuilt only when an object's revision has
// moved.
void Evaluator::evaluate(const LayerDecl& file) {
    inline_assigned_.clear();
    diagnostics_.clear();
    too_deep_ = false;
    out_of_budget_ = false;
    if (budget_->exhausted()) {
        diagnostics_.push_back({0, budget_message(*budget_, "skipping the file")});
        return;
    }
    // The depth starts from the target's own place in the tree, so the nesting limit counts the
    // layer objects above the target too.
    evaluate_body(file, Place{*target_, layer_depth_of(*target_)});
    inline_assigned_.clear();
}

// Takes one object from the budget; only the first refusal of a file adds a diagnostic, at the
// line of the body item being evaluated.
bool Evaluator::take_one() {
    if (budget_->take(1)) {
        return true;
    }
    if (!out_of_budget_) {
        out_of_budget_ = true;
        diagnostics_.push_back({line_, budget_message(*budget_, "skipping the rest of the file")});
    }
    return false;
}

// With a limit of 4, a place at depth 2 admits 2 more levels but refuses 3, since 2 + 3 is 5. Only
// the first refusal of a file is reported.
bool Evaluator::fits_below(Place place, std::size_t levels, std::uint64_t line) {
    if (place.depth + levels <= max_nesting_depth) {
        return true;
    }
    if (!too_deep_) {
        too_deep_ = true;
        diagnostics_.push_back({line, "Found layers nested deeper than " +
                                          std::to_string(max_nesting_depth) +
                                          " levels; skipping the deeper declarations."});
    }
    return false;
}

// The index is rebuilt when new or when the object's revision differs. For duplicate names the
// layer look-up keeps the first layer object and the attribute look-up keeps the last attribute.
Evaluator::ChildIndex& Evaluator::index_of(PObject& object) {
    auto [it, created] = indexes_.try_emplace(&object);
    ChildIndex& index = it->second;
    if (created || index.revision != object.revision()) {
        index.first_layer.clear();
        index.last_attribute.clear();
        for (const auto& child : object.children()) {
            if (auto* layer = dynamic_cast<PLayer*>(child.get())) {
                index.first_layer.try_emplace(layer->name(), layer);
            } else if (auto* attribute = dynamic_cast<PAttribute*>(child.get())) {
                index.last_attribute[attribute->name()] = attribute;
            }
        }
        index.revision = object.revision();
    }
    return index;
}

PLayer* Evaluator::find_or_create_layer(PLayer& parent, const std::string& name) {
    ChildIndex& index = index_of(parent);
    if (auto found = index.first_layer.find(name); found != index.first_layer.end()) {
        return found->second;
    }
    if (!take_one()) {
        return nullptr;
    }
    PLayer* layer = parent.add_child(std::make_unique<PLayer>(name));
    index.first_layer.emplace(name, layer);
    // Recording the new revision right after adding the child to the index keeps the next
    // `index_of` from rebuilding.
    index.revision = parent.revision();
    return layer;
}

// `owner` may be an attribute as well, which is how state variants are found and created.
PAttribute* Evaluator::find_or_create_attribute(PObject& owner, const std::string& name) {
    ChildIndex& index = index_of(owner);
    if (auto found = index.last_attribute.find(name); found != index.last_attribute.end()) {
        return found->second;
    }
    if (!take_one()) {
        return nullptr;
    }
    PAttribute* attribute = owner.add_child(std::make_unique<PAttribute>(name));
    index.last_attribute.emplace(name, attribute);
    index.revision = owner.revision();
    return attribute;
}

// On a budget refusal the walk stops, and the layer objects created before it stay in the tree.
PLayer* Evaluator::ensure_layer_path(const std::vector<std::string>& names, PLayer& layer) {
    PLayer* current = &layer;
    for (const auto& name : names) {
        current = find_or_create_layer(*current, name);
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

void Evaluator::evaluate_body(const LayerDecl& decl, Place place) {
    std::vector<BodyItem> items;
    items.reserve(decl.state_sets.size() + decl.attributes.size() + decl.definitions.size() +
                  decl.group_sets.size());
    for (const auto& state_set : decl.state_sets) {
        items.push_back({state_set_line(state_set), &state_set, BodyKind::StateSet});
    }
    for (const auto& attribute : decl.attributes) {
        items.push_back({attribute.path.name.line, &attribute, BodyKind::Attribute});
    }
    for (const auto& definition : decl.definitions) {
        items.push_back({definition.path.name.line, &definition, BodyKind::Definition});
    }
    for (const auto& group_set : decl.group_sets) {
        items.push_back({group_set.path.name.line, &group_set, BodyKind::GroupSet});
    }
    // Being stable, the sort keeps the gathering order for items on the same line: state sets,
    // attributes, definitions, group sets.
    std::stable_sort(items.begin(), items.end(),
                     [](const BodyItem& a, const BodyItem& b) { return a.line < b.line; });

    auto define_all = [&](const AttributeDecl& attribute, const std::vector<std::string>& states) {
        // Only the traversal counts here, since the attribute itself is no layer object.
        if (!fits_below(place, attribute.path.traversal.size(), attribute.path.name.line)) {
            return;
        }
        for (const auto& expanded : expand_declaration(attribute.path)) {
            define_attribute(attribute, expanded, place, states);
            // Stops at the first exhausted budget, so no further expansion asks for objects that
            // would only be refused.
            if (budget_->exhausted()) {
                return;
            }
        }
    };
    for (const BodyItem& item : items) {
        if (budget_->exhausted()) {
            return;
        }
        // Kept for `take_one`, so a budget diagnostic points at the item being evaluated.
        line_ = item.line;
        switch (item.kind) {
            case BodyKind::StateSet: {
                const auto& state_set = *static_cast<const StateSet*>(item.decl);
                for (const auto& attribute : state_set.attributes) {
                    define_all(attribute, state_set.states);
                }
                for (const auto& group_set : state_set.group_sets) {
                    evaluate_group_set(group_set, place, state_set.states);
                }
                break;
            }
            case BodyKind::Attribute:
                define_all(*static_cast<const AttributeDecl*>(item.decl), {});
                break;
            case BodyKind::Definition: {
                const auto& definition = *static_cast<const LayerDecl*>(item.decl);
                // The definition's own layer object counts as a level: a path a/b with name c
                // needs 3.
                const std::size_t levels = definition.path.traversal.size() + 1;
                if (!fits_below(place, levels, item.line)) {
                    break;
                }
                for (const auto& expanded : expand_declaration(definition.path)) {
                    PLayer* parent = ensure_layer_path(expanded.traversal, place.layer);
                    PLayer* child =
                        parent != nullptr ? find_or_create_layer(*parent, expanded.name) : nullptr;
                    if (child == nullptr) {
                        // A null here only comes from a refused budget, so the rest of the body is
                        // left out as well.
                        return;
                    }
                    if (definition.base) {
                        // Only the reference text is stored; bases are resolved after evaluation.
                        child->set_base_reference(reference_path_text(*definition.base));
                    }
                    // The recursion depth is bounded by the nesting check above.
                    evaluate_body(definition, Place{*child, place.depth + levels});
                }
                break;
            }
            case BodyKind::GroupSet:
                evaluate_group_set(*static_cast<const GroupSet*>(item.decl), place, {});
                break;
        }
    }
}

void Evaluator::define_attribute(const AttributeDecl& decl, const ExpandedDecl& expanded,
                                 Place place, const std::vector<std::string>& states) {
    PLayer* layer = ensure_layer_path(expanded.traversal, place.layer);
    PAttribute* attribute =
        layer != nullptr ? find_or_create_attribute(*layer, expanded.name) : nullptr;
    if (attribute == nullptr) {
        return;
    }
    // A plain attribute takes its value and its inline state values, which override state-set
    // values. Inside a state set, only the declaration's value is used, stored under the set's
    // states without overriding.
    if (states.empty()) {
        assign_expression(*attribute, decl.value);
        for (const auto& state : decl.states) {
            assign_state_value(state, *attribute, true);
        }
    } else {
        assign_state_value(StateDecl{states, decl.value}, *attribute, false);
    }
}

// Each attribute is named group, '.', member name, for every traversal, group and member name
// combination. Members contribute only their names, and a group that expands to nothing creates
// nothing.
void Evaluator::evaluate_group_set(const GroupSet& group_set, Place place,
                                   const std::vector<std::string>& states) {
    if (!fits_below(place, group_set.path.traversal.size(), group_set.path.name.line)) {
        return;
    }
    const auto groups = expand_words(group_set.path.group);
    const auto traversals = expand_traversal(group_set.path.traversal);
    for (const auto& traversal : traversals) {
        for (const auto& group : groups) {
            for (const auto& member : group_set.attributes) {
                for (const auto& name : expand_words(member.path.name)) {
                    define_attribute(member, ExpandedDecl{traversal, dot_join(group, name)}, place,
                                     states);
                    if (budget_->exhausted()) {
                        return;
                    }
                }
            }
        }
    }
}

void Evaluator::assign_state_value(const StateDecl& state, PAttribute& attribute,
                                   bool inline_value) {
    auto names = state.states;
    // Sorting makes the variant independent of the written order: states b and a both give the
    // variant "a:b".
    std::sort(names.begin(), names.end());
    PAttribute* variant = find_or_create_attribute(attribute, join_strings(names, ":"));
    if (variant == nullptr) {
        return;
    }
    // An inline value always assigns and marks the variant, while a state-set value is skipped
    // once it is marked, so the inline value wins whichever comes first in the file.
    if (inline_value) {
        assign_expression(*variant, state.value);
        inline_assigned_.insert(variant);
    } else if (inline_assigned_.count(variant) == 0) {
        assign_expression(*variant, state.value);
    }
}

// Every word is a list of alternatives, and the result is the product of the alternatives joined
// by single spaces. Words [big, small] and [red, empty] give "big red", "big", "small red" and
// "small". A plain segment gives its text, or nothing when that text is empty.
std::vector<std::string> expand_words(const Segment& segment) {
    if (segment.words.empty()) {
        return segment.plain.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{segment.plain};
    }
    // Each text grows in place: the last alternative of a word takes the text
    // itself, only the others copy it, so a long run of plain words stays linear.
    std::vector<std::string> texts{std::string()};
    for (const auto& word : segment.words) {
        // A word with no alternatives leaves no text at all.
        if (word.empty()) {
            texts.clear();
            break;
        }
        std::vector<std::string> next;
        next.reserve(texts.size() * word.size());
        for (auto& text : texts) {
            for (std::size_t i = 0; i < word.size(); ++i) {
                std::string extended = i + 1 < word.size() ? text : std::move(text);
                if (!word[i].empty()) {
                    if (!extended.empty()) {
                        extended += ' ';
                    }
                    extended += word[i];
                }
                next.push_back(std::move(extended));
            }
        }
        texts.swap(next);
    }
    // Texts made only of empty alternatives are dropped.
    std::erase_if(texts, [](const std::string& text) { return text.empty(); });
    return texts;
}

// Starts from one empty list, so an empty traversal yields one empty list. Segments a|b then c
// give [a, c] and [b, c]. A segment with no texts leaves no lists, and the declaration then
// expands to nothing.
std::vector<std::vector<std::string>> expand_traversal(const std::vector<Segment>& traversal) {
    std::vector<std::vector<std::string>> lists{{}};
    for (const auto& segment : traversal) {
        const auto texts = expand_words(segment);
        std::vector<std::vector<std::string>> next;
        next.reserve(lists.size() * texts.size());
        for (auto& list : lists) {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                auto extended = i + 1 < texts.size() ? list : std::move(list);
                extended.push_back(texts[i]);
                next.push_back(std::move(extended));
            }
        }
        lists.swap(next);
    }
    return lists;
}

std::vector<ExpandedDecl> expand_declaration(const DeclPath& path) {
    auto groups = expand_words(path.group);
    // No group becomes one empty group, so `dot_join` leaves the bare name.
    if (groups.empty()) {
        groups.emplace_back();
    }
    const auto names = expand_words(path.name);
    std::vector<ExpandedDecl> result;
    if (names.empty()) {
        return result;
    }
    // Ordered traversal first, then group, then name.
    for (const auto& traversal : expand_traversal(path.traversal)) {
        for (const auto& group : groups) {
            for (const auto& name : names) {
                result.push_back(ExpandedDecl{traversal, dot_join(group, name)});
            }
        }
    }
    return result;
}

// "g" and "n" give "g.n", while an empty first part gives "n".
std::string dot_join(const std::string& a, const std::string& b) {
    return a.empty() ? b : a + "." + b;
}

std::string join_strings(const std::vector<std::string>& texts, const std::string& separator) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i != 0) {
            joined += separator;
        }
        joined += texts[i];
    }
    return joined;
}

// Traversal x, y with group g and name n gives "x/y/g.n".
std::string reference_path_text(const Reference& reference) {
    std::string text;
    for (const auto& piece : reference.traversal) {
        text += piece;
        text += '/';
    }
    return text + dot_join(reference.group, reference.name);
}

std::string color_to_hex(const Color& color) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (std::int32_t channel : {color.a, color.r, color.g, color.b}) {
        // Only the low 8 bits count, so a channel outside 0..255 can never
        // widen the text.
        const auto byte = static_cast<unsigned>(channel) & 0xffU;
        // A channel of 300 keeps 44, written "2c"; a channel of -1 becomes 255, written "ff".
        text += digits[byte >> 4];
        text += digits[byte & 0xfU];
    }
    return text;
}

// A reference is stored as link text to resolve later. Any other expression is read as a literal,
// and the literal replaces a link the attribute had.
void assign_expression(PAttribute& attribute, const Expression& expression) {
    if (const auto* reference = std::get_if<Reference>(&expression)) {
        attribute.set_link(reference_path_text(*reference));
        return;
    }
    if (attribute.link() != nullptr) {
        attribute.unlink(false);
    }
    attribute.set_value(to_attr_value(std::get<Literal>(expression)));
}

}  // namespace Plexil
