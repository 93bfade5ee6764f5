/*
 * Computes, before anything is created, an upper bound of the objects that evaluating a file would
 * create, following the evaluator's expansion rules. Every count saturates at one above the limit,
 * so a result above the limit means that the limit would be passed, and no product can overflow.
 * `body` sums a whole file, while `largest` looks for the biggest single declaration, with each
 * enclosing definition's expansion multiplied in.
 */
#include "style/expansion_budget.hpp"

#include <algorithm>

namespace Plexil {

namespace {

// Counting saturates at `cap`, so no product of alternatives can overflow.
class BoundedCounter {
public:
    // One above the limit, so a saturated count still compares as over the limit.
    explicit BoundedCounter(std::uint64_t limit) : cap_(limit + 1) {}

    std::uint64_t add(std::uint64_t a, std::uint64_t b) const { return std::min(cap_, a + b); }
    std::uint64_t multiply(std::uint64_t a, std::uint64_t b) const {
        if (a == 0 || b == 0) {
            return 0;
        }
        // The division test runs before the product: with a cap of 100001 and b = 1000, an a of
        // 101 saturates while an a of 100 gives 100000.
        return a > cap_ / b ? cap_ : std::min(cap_, a * b);
    }

    // A plain segment counts 1 because the loop does not run; a segment with words counts the
    // product of its alternatives, empty ones included.
    std::uint64_t segment(const Segment& segment) const {
        if (segment.empty()) {
            return 0;
        }
        std::uint64_t names = 1;
        for (const auto& word : segment.words) {
            names = multiply(names, word.size());
        }
        return names;
    }

    std::uint64_t places(const DeclPath& path) const {
        std::uint64_t lists = 1;
        for (const Segment& traversal : path.traversal) {
            lists = multiply(lists, segment(traversal));
        }
        return lists;
    }

    std::uint64_t declarations(const DeclPath& path) const {
        // The group counts at least once, as `expand_declaration` substitutes one empty group.
        return multiply(multiply(places(path), std::max<std::uint64_t>(1, segment(path.group))),
                        segment(path.name));
    }

    std::uint64_t attribute(const AttributeDecl& attribute) const {
        // The attribute plus one variant per inline state.
        return multiply(declarations(attribute.path), 1 + attribute.states.size());
    }

    std::uint64_t group_set(const GroupSet& group_set) const {
        std::uint64_t members = 0;
        for (const AttributeDecl& member : group_set.attributes) {
            members = add(members, attribute(member));
        }
        // Unlike `declarations`, an empty group counts 0 here, as `evaluate_group_set` then
        // creates nothing.
        return multiply(multiply(places(group_set.path), segment(group_set.path.group)), members);
    }

    std::uint64_t body(const LayerDecl& layer) const {
        std::uint64_t objects = 0;
        for (const AttributeDecl& item : layer.attributes) {
            objects = add(objects, attribute(item));
        }
        for (const GroupSet& item : layer.group_sets) {
            objects = add(objects, group_set(item));
        }
        // A state-set value creates the attribute and its state variant.
        for (const StateSet& state_set : layer.state_sets) {
            for (const AttributeDecl& item : state_set.attributes) {
                objects = add(objects, multiply(2, attribute(item)));
            }
            for (const GroupSet& item : state_set.group_sets) {
                objects = add(objects, multiply(2, group_set(item)));
            }
        }
        for (const LayerDecl& definition : layer.definitions) {
            // Each expanded definition creates its own layer object plus its body.
            const std::uint64_t each = add(1, body(definition));
            objects = add(objects, multiply(declarations(definition.path), each));
        }
        return objects;
    }

    // The largest single declaration below `layer`, each counted `outer` times.
    std::uint64_t largest(const LayerDecl& layer, std::uint64_t outer) const {
        std::uint64_t most = 0;
        auto take = [&](std::uint64_t objects) { most = std::max(most, multiply(outer, objects)); };
        for (const AttributeDecl& item : layer.attributes) {
            take(attribute(item));
        }
        for (const GroupSet& item : layer.group_sets) {
            take(group_set(item));
        }
        for (const StateSet& state_set : layer.state_sets) {
            for (const AttributeDecl& item : state_set.attributes) {
                take(multiply(2, attribute(item)));
            }
            for (const GroupSet& item : state_set.group_sets) {
                take(multiply(2, group_set(item)));
            }
        }
        for (const LayerDecl& definition : layer.definitions) {
            // Copies multiply through nesting: an outer definition expanding to 3 and an inner one
            // to 4 count an attribute of 5 objects as 60.
            const std::uint64_t copies = multiply(outer, declarations(definition.path));
            most = std::max({most, copies, largest(definition, copies)});
        }
        return most;
    }

private:
    std::uint64_t cap_;
};

}  // namespace

// Above `limit` means that evaluating the whole file could create more objects than allowed.
std::uint64_t bounded_object_count(const LayerDecl& file, std::uint64_t limit) {
    return BoundedCounter(limit).body(file);
}

// Starts with an outer factor of 1 for the file's top level.
std::uint64_t largest_expansion(const LayerDecl& file, std::uint64_t limit) {
    return BoundedCounter(limit).largest(file, 1);
}

}  // namespace Plexil
