#pragma once

// The private part of PAttribute, shared by the files that implement it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "style/attribute.hpp"

namespace Plexil {

class PLayer;

struct Link {
    std::string text;              // never empty
    PAttribute* target = nullptr;  // set by link resolution
    bool cyclic = false;           // cut by link resolution because it closed a ring
};

// One entry of the state-variant cache.
struct StateVariant {
    PAttribute* attribute = nullptr;
    std::vector<std::string> states;
};

// One object whose structure the state-variant cache depends on. For a layer
// object its base is remembered as well: a base found by a later base resolution
// changes which variants are inherited without touching any revision.
struct WatchEntry {
    const PObject* object = nullptr;
    std::size_t revision = 0;
    const PLayer* layer = nullptr;
    const PLayer* base = nullptr;
};

struct PAttribute::Data {
    // What every read reaches comes first, so that it shares the first cache lines.
    std::optional<Link> link;
    AttrValue value;
    // PObject::structure_serial when the cache was last found or made valid.
    mutable std::size_t checked_serial = 0;
    // The cache is rebuilt by reads, which are const.
    mutable std::vector<StateVariant> variants;
    mutable std::vector<WatchEntry> watched;
    PAttribute* owner = nullptr;
    // Detaching leaves a hole (null) instead of shifting the rest, so that taking
    // down N attributes linked to one target costs N, not N^2; the holes are
    // squeezed out before the list is shown and once they are the majority.
    mutable std::vector<PAttribute*> dependents;
    mutable std::size_t holes = 0;
    std::size_t dependents_revision = 0;
    // This attribute's position in its link target's `dependents`.
    std::size_t slot = 0;
    // The serial of the last outermost notification walk that reached this attribute.
    std::size_t notified_in_walk = 0;
    Notifier value_changed;
    Notifier link_changed;
};

// Appends `dependent` to `target`'s dependents, or removes it, and counts the
// change. Each attribute has one target at most, so its slot there is its own.
void add_dependent(PAttribute::Data& target, PAttribute::Data& dependent);
void remove_dependent(PAttribute::Data& target, const PAttribute::Data& dependent);
// Moves PAttribute::value_serial on; called by every change of a value or a link.
void note_value_change();
// The walk serial kept in `attribute` by the notification walk.
std::size_t& notified_mark(const PAttribute& attribute);
// Squeezes the holes out of `data`'s dependents, keeping their order.
void compact_dependents(const PAttribute::Data& data);

}  // namespace Plexil
