#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "style/notifier.hpp"

namespace Plexil {

class PAttribute;
class PLayer;

// A named object of the style tree with ordered, owned children. Parents own
// their children; every other pointer between objects is non-owning.
class PObject {
public:
    PObject();
    virtual ~PObject();
    PObject(const PObject&) = delete;
    PObject& operator=(const PObject&) = delete;

    const std::string& name() const;
    void set_name(std::string name);

    PObject* parent() const;
    const std::vector<std::unique_ptr<PObject>>& children() const;

    // Structure stamp: goes up by one with every add_child and reorder_children,
    // never with values or links. Caches compare it.
    std::size_t revision() const;
    // Goes up whenever any object of the process gains or reorders children, is
    // renamed or destroyed, or any layer object's base changes. A cache checked at
    // one value is still valid while it holds, without visiting every object it
    // watches, and no object it names has gone.
    static std::size_t structure_serial();

    // Takes ownership, appends the child and returns it.
    template <std::derived_from<PObject> T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        adopt(std::move(child));
        return raw;
    }
    PAttribute* add_attribute(std::string name);

    // `order` lists distinct children; the positions they occupy are refilled
    // with them in list order, every other child keeps its place. Entries that
    // are not children, or repeat an earlier entry, are ignored.
    void reorder_children(const std::vector<PObject*>& order);

    // Children of dynamic type T in order; with `recursive`, all descendants in
    // depth-first pre-order.
    template <std::derived_from<PObject> T>
    std::vector<T*> find_children(bool recursive) const {
        std::vector<T*> found;
        collect_children<T>(found, recursive);
        return found;
    }

    // The nearest ancestor layer object, or null.
    PLayer* enclosing_layer() const;
    // The top of the chain of layer objects above this object (this one when it
    // is a layer object without a layer parent); for an attribute, also a state
    // variant, the walk starts at its enclosing layer object. Null when there is
    // no layer object at all.
    PLayer* root_layer() const;
    // The top-level layer object containing this object: the layer object whose
    // parent is the root layer object (the root itself for the root and for its
    // own attributes). Null when there is no layer object at all.
    PLayer* namespace_layer() const;
    // The direct children that are layer objects, in child order.
    std::vector<PLayer*> layer_children() const;

    // Notified at the start of destruction.
    Notifier& destroyed();

private:
    friend class PLayer;

    void adopt(std::unique_ptr<PObject> child);
    static void note_structure_change();
    // Goes up by one whenever a name index over the children cannot simply take
    // in the appended children: after a reorder, or when a child was renamed.
    std::size_t index_stamp() const;

    template <class T>
    void collect_children(std::vector<T*>& found, bool recursive) const {
        for (const auto& child : children()) {
            if (auto* typed = dynamic_cast<T*>(child.get())) {
                found.push_back(typed);
            }
            if (recursive) {
                child->collect_children<T>(found, recursive);
            }
        }
    }

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Plexil
