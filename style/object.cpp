#include "style/object.hpp"

#include <atomic>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "style/attribute.hpp"
#include "style/layer.hpp"

namespace Plexil {

namespace {

// Atomic so that trees built on different threads do not race on it.
std::atomic<std::size_t> structure_changes{0};

}  // namespace

struct PObject::Impl {
    std::string name;
    std::vector<std::unique_ptr<PObject>> children;
    std::size_t revision = 0;
    std::size_t index_stamp = 0;
    PObject* parent = nullptr;
    Notifier destroyed;
};

PObject::PObject() : impl_(std::make_unique<Impl>()) {}

PObject::~PObject() {
    // A cache keyed by object addresses must not take a later object at the
    // same address for this one.
    note_structure_change();
    impl_->destroyed.notify();
    // First to last, so that what a child unlinks on its way out is still there
    // for its later siblings.
    for (auto& child : impl_->children) {
        child.reset();
    }
    impl_->children.clear();
}

const std::string& PObject::name() const {
    return impl_->name;
}

void PObject::set_name(std::string name) {
    impl_->name = std::move(name);
    if (impl_->parent != nullptr) {
        ++impl_->parent->impl_->index_stamp;
    }
    note_structure_change();
}

PObject* PObject::parent() const {
    return impl_->parent;
}

const std::vector<std::unique_ptr<PObject>>& PObject::children() const {
    return impl_->children;
}

std::size_t PObject::revision() const {
    return impl_->revision;
}

std::size_t PObject::index_stamp() const {
    return impl_->index_stamp;
}

void PObject::adopt(std::unique_ptr<PObject> child) {
    child->impl_->parent = this;
    impl_->children.push_back(std::move(child));
    ++impl_->revision;
    note_structure_change();
}

std::size_t PObject::structure_serial() {
    return structure_changes.load(std::memory_order_relaxed);
}

void PObject::note_structure_change() {
    structure_changes.fetch_add(1, std::memory_order_relaxed);
}

PAttribute* PObject::add_attribute(std::string name) {
    return add_child(std::make_unique<PAttribute>(std::move(name)));
}

void PObject::reorder_children(const std::vector<PObject*>& order) {
    std::vector<PObject*> listed;
    std::unordered_set<PObject*> seen;
    listed.reserve(order.size());
    for (PObject* child : order) {
        if (child != nullptr && child->parent() == this && seen.insert(child).second) {
            listed.push_back(child);
        }
    }
    auto& children = impl_->children;
    std::vector<std::size_t> positions;
    std::unordered_map<PObject*, std::unique_ptr<PObject>> taken;
    positions.reserve(listed.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (seen.count(children[i].get()) != 0) {
            positions.push_back(i);
            PObject* raw = children[i].get();
            taken.emplace(raw, std::move(children[i]));
        }
    }
    for (std::size_t k = 0; k < positions.size(); ++k) {
        children[positions[k]] = std::move(taken[listed[k]]);
    }
    ++impl_->revision;
    ++impl_->index_stamp;
    note_structure_change();
}

PLayer* PObject::enclosing_layer() const {
    for (PObject* up = parent(); up != nullptr; up = up->parent()) {
        if (auto* layer = dynamic_cast<PLayer*>(up)) {
            return layer;
        }
    }
    return nullptr;
}

namespace {

// Where the walks up the layer chain start: the object itself when it is a layer
// object, otherwise (an attribute, a state variant included) its enclosing layer.
PLayer* starting_layer(const PObject* object) {
    if (auto* layer = dynamic_cast<const PLayer*>(object)) {
        return const_cast<PLayer*>(layer);
    }
    return object->enclosing_layer();
}

}  // namespace

PLayer* PObject::root_layer() const {
    PLayer* layer = starting_layer(this);
    if (layer == nullptr) {
        return nullptr;
    }
    while (auto* up = dynamic_cast<PLayer*>(layer->parent())) {
        layer = up;
    }
    return layer;
}

PLayer* PObject::namespace_layer() const {
    PLayer* layer = starting_layer(this);
    if (layer == nullptr) {
        return nullptr;
    }
    // Climb while the parent is a layer object that itself has a layer parent,
    // i.e. while the parent is not the root.
    while (auto* up = dynamic_cast<PLayer*>(layer->parent())) {
        if (dynamic_cast<PLayer*>(up->parent()) == nullptr) {
            break;
        }
        layer = up;
    }
    return layer;
}

std::vector<PLayer*> PObject::layer_children() const {
    return find_children<PLayer>(false);
}

Notifier& PObject::destroyed() {
    return impl_->destroyed;
}

}  // namespace Plexil
