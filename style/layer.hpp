#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "style/object.hpp"

namespace Plexil {

class InheritanceLimits;
class ObjectBudget;
class PAttribute;

// A layer object of the style tree: attributes, child layer objects and an
// optional base layer object named after `<<` in the style source.
class PLayer : public PObject {
public:
    // The root: nameless.
    PLayer();
    explicit PLayer(std::string name);
    ~PLayer() override;

    // The resolved base layer object, or null.
    PLayer* base() const;
    const std::string& base_reference() const;
    void set_base_reference(std::string reference);

    // The direct attribute child of that full name ("Corner Radii.Top Left"), or
    // null; of equal names the later child wins. Never a child layer object.
    PAttribute* attribute(std::string_view name) const;

    // The descendant layer object at a '/'-separated path, or null. At each level
    // the first child layer object of the name decides.
    PLayer* find_layer(std::string_view path) const;
    PLayer* find_layer_by_names(const std::vector<std::string>& names) const;

    // The names from below the root down to this layer object, joined with '/';
    // nameless ancestors are left out, the root's path is empty.
    std::string path() const;

    // Finds the base of every layer object of this subtree that has a reference
    // but no base yet; a reference leading back to the layer object or one of
    // its ancestors is refused, and one that finds nothing may find its base in
    // a later call. A base that would make a chain longer than the base-chain
    // limit is refused with an "overlong base" console line.
    void resolve_bases();
    // After the last resolve_bases: one console line, in the shape of the link
    // lines, for every layer object of this subtree whose reference still has no
    // base, "unresolved" when it names no layer object and "cyclic" when what it
    // names leads back to the layer object or an ancestor: such a layer object
    // shows as an empty box, which looks like nothing at all.
    void report_missing_bases() const;
    // Merges every base into its derived layer objects, depth first, base before
    // derived, each layer object at most once. The copies take from `budget`
    // and keep to the nesting limit; what `limits` refuses is left out. Without
    // arguments, a budget of one style directory is used.
    void apply_inheritance();
    void apply_inheritance(InheritanceLimits& limits);
    // Resolves every attribute link of this subtree.
    void resolve_links();

    // Appends a deep copy (same base pointer, base reference and merge state) to
    // `parent` and returns it: attributes first, then child layer objects.
    PLayer* copy_into(PObject* parent) const;

    // Inheritance flags: set while apply_inheritance runs on this layer object,
    // and once its merge is done.
    bool visiting() const { return visiting_; }
    bool inheritance_applied() const { return inheritance_applied_; }

    struct Impl;

private:
    // Merges base layer object `from` into this one (the derived side).
    void merge_from(PLayer& from, InheritanceLimits& limits);
    void set_base(PLayer* base);
    // Whether `candidate`'s base chain reaches this layer object or an ancestor
    // (taking it as base would close a ring), or already holds as many layer
    // objects as a chain may.
    bool refuses_base(const PLayer* candidate) const;

    std::unique_ptr<Impl> impl_;
    bool visiting_ = false;
    bool inheritance_applied_ = false;
};

// The pieces of `text` between separators, in order. Every piece that a
// separator ends counts, an empty one too; the rest after the last separator
// only when it is not empty ("" gives none, "a/" gives "a", "a//b" gives "a",
// "", "b").
std::vector<std::string> split_path(std::string_view text, char separator);

}  // namespace Plexil
