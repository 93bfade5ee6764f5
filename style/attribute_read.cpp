#include <variant>

#include "style/attribute.hpp"
#include "style/attribute_private.hpp"
#include "style/cycle_guard.hpp"
#include "style/layer.hpp"

namespace Plexil {

namespace {

const StateList no_states;

// Reads alternative T under the states: an own matching variant first, then
// along the link targets (whose variants count with the same states), then the
// last attribute's own value. A variant is read through its own links without
// states. Targets running in a ring read as absent.
template <class T>
const T* read_as(const PAttribute* current, const StateList& states) {
    CycleGuard<PAttribute> guard;
    while (!guard.revisits(current)) {
        if (!states.empty()) {
            if (const PAttribute* variant = current->state_variant(states)) {
                return read_as<T>(variant, no_states);
            }
        }
        const PAttribute* target = current->link_target();
        if (target == nullptr) {
            return std::get_if<T>(&current->value());
        }
        current = target;
    }
    return nullptr;
}

// Enters the direct child attributes of `attribute` by name; of equal names the
// last child wins among them. With `replace` unset, names already present stay.
void enter_children(const PAttribute& attribute, std::map<std::string, PAttribute*>& map,
                    bool replace) {
    if (replace) {
        for (const auto& child : attribute.children()) {
            if (auto* variant = dynamic_cast<PAttribute*>(child.get())) {
                map[variant->name()] = variant;
            }
        }
        return;
    }
    std::map<std::string, PAttribute*> own;
    enter_children(attribute, own, true);
    map.merge(own);
}

// Walks the base chain of the attribute's layer object: calls `visit` with each
// base and its attribute of the same name, and stops after the first base that
// has none (visited with null), at the end of the chain, or on a ring.
template <class Visit>
void walk_inherited(const PAttribute& attribute, Visit visit) {
    auto* layer = dynamic_cast<const PLayer*>(attribute.parent());
    if (layer == nullptr) {
        return;
    }
    CycleGuard<PLayer> guard;
    guard.revisits(layer);
    for (const PLayer* base = layer->base(); base != nullptr; base = base->base()) {
        if (guard.revisits(base)) {
            return;
        }
        const PAttribute* inherited_from = base->attribute(attribute.name());
        visit(*base, inherited_from);
        if (inherited_from == nullptr) {
            return;
        }
    }
}

WatchEntry watch(const PObject& object) {
    WatchEntry entry{&object, object.revision(), dynamic_cast<const PLayer*>(&object), nullptr};
    if (entry.layer != nullptr) {
        entry.base = entry.layer->base();
    }
    return entry;
}

bool moved(const WatchEntry& entry) {
    return entry.object->revision() != entry.revision ||
           (entry.layer != nullptr && entry.layer->base() != entry.base);
}

bool matches(const StateVariant& variant, const StateList& states) {
    if (variant.states.empty()) {
        return false;
    }
    for (const std::string& wanted : variant.states) {
        bool found = false;
        for (const std::string& active : states) {
            if (active == wanted) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

}  // namespace

const AttrValue& PAttribute::resolved_value() const {
    static const AttrValue none;
    const PAttribute* current = this;
    CycleGuard<PAttribute> guard;
    while (const PAttribute* target = current->link_target()) {
        if (guard.revisits(target)) {
            return none;
        }
        current = target;
    }
    return current->value();
}

const double* PAttribute::get_number(const StateList& states) const {
    return read_as<double>(this, states);
}

const std::string* PAttribute::get_string(const StateList& states) const {
    return read_as<std::string>(this, states);
}

std::map<std::string, PAttribute*> PAttribute::attribute_map(bool inherited) const {
    std::map<std::string, PAttribute*> map;
    enter_children(*this, map, true);
    if (!inherited) {
        return map;
    }
    // The inherited map of the base's attribute holds that attribute's own
    // variants and, in turn, its base's: walk the chain, the derived side winning.
    walk_inherited(*this, [&map](const PLayer&, const PAttribute* inherited_from) {
        if (inherited_from != nullptr) {
            enter_children(*inherited_from, map, false);
        }
    });
    return map;
}

PAttribute* PAttribute::state_variant(const StateList& states) const {
    // While no structure changed anywhere, nothing watched can have moved: a render pass
    // reads every attribute of the tree and would otherwise visit all their watched objects.
    const std::size_t serial = PObject::structure_serial();
    // Most attributes have no variant at all; they answer without touching the cache.
    if (without_variants_at_ == serial) {
        return nullptr;
    }
    auto& watched = data_->watched;
    bool stale = watched.empty();
    if (!stale && data_->checked_serial != serial) {
        for (const WatchEntry& entry : watched) {
            if (stale) {
                break;
            }
            stale = moved(entry);
        }
    }
    data_->checked_serial = serial;
    if (stale) {
        auto& variants = data_->variants;
        variants.clear();
        watched.clear();
        watched.push_back(watch(*this));
        if (auto* layer = dynamic_cast<const PLayer*>(parent())) {
            watched.push_back(watch(*layer));
        }
        walk_inherited(*this, [&watched](const PLayer& base, const PAttribute* inherited_from) {
            watched.push_back(watch(base));
            if (inherited_from != nullptr) {
                watched.push_back(watch(*inherited_from));
            }
        });
        for (const auto& entry : attribute_map(true)) {
            variants.push_back({entry.second, split_path(entry.first, ':')});
        }
    }
    if (data_->variants.empty()) {
        without_variants_at_ = serial;
        return nullptr;
    }
    // Most state names first; among equals the first in name order, which is the
    // cache's order.
    const StateVariant* best = nullptr;
    for (const StateVariant& variant : data_->variants) {
        if ((best == nullptr || variant.states.size() > best->states.size()) &&
            matches(variant, states)) {
            best = &variant;
        }
    }
    return best != nullptr ? best->attribute : nullptr;
}

}  // namespace Plexil
