#include "style/layer.hpp"

#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "style/attribute.hpp"

namespace Plexil {

// The name indexes follow the children incrementally: appended children are
// entered on the next look-up, and only a reorder or a rename (a new index
// stamp) makes them start over. So a layer object that gains N children costs
// N log N in look-ups, not N^2.
struct PLayer::Impl {
    PLayer* base = nullptr;
    std::string base_reference;
    // Of equal names the later attribute wins, the first layer object.
    std::map<std::string, PAttribute*, std::less<>> attribute_index;
    std::map<std::string, PLayer*, std::less<>> layer_index;
    std::size_t index_stamp = std::numeric_limits<std::size_t>::max();
    std::size_t indexed = 0;

    void refresh(const PLayer& layer) {
        if (index_stamp != layer.index_stamp()) {
            attribute_index.clear();
            layer_index.clear();
            indexed = 0;
            index_stamp = layer.index_stamp();
        }
        const auto& children = layer.children();
        for (; indexed < children.size(); ++indexed) {
            PObject* child = children[indexed].get();
            if (auto* attribute = dynamic_cast<PAttribute*>(child)) {
                attribute_index.insert_or_assign(attribute->name(), attribute);
            } else if (auto* sublayer = dynamic_cast<PLayer*>(child)) {
                layer_index.emplace(sublayer->name(), sublayer);
            }
        }
    }
};

PLayer::PLayer() : impl_(std::make_unique<Impl>()) {}

PLayer::PLayer(std::string name) : PLayer() {
    set_name(std::move(name));
}

PLayer::~PLayer() = default;

PLayer* PLayer::base() const {
    return impl_->base;
}

const std::string& PLayer::base_reference() const {
    return impl_->base_reference;
}

void PLayer::set_base_reference(std::string reference) {
    impl_->base_reference = std::move(reference);
}

void PLayer::set_base(PLayer* base) {
    impl_->base = base;
    note_structure_change();
}

PAttribute* PLayer::attribute(std::string_view name) const {
    impl_->refresh(*this);
    auto found = impl_->attribute_index.find(name);
    return found != impl_->attribute_index.end() ? found->second : nullptr;
}

PLayer* PLayer::find_layer(std::string_view path) const {
    return find_layer_by_names(split_path(path, '/'));
}

PLayer* PLayer::find_layer_by_names(const std::vector<std::string>& names) const {
    if (names.empty()) {
        return nullptr;
    }
    const PLayer* layer = this;
    for (const std::string& name : names) {
        layer->impl_->refresh(*layer);
        auto found = layer->impl_->layer_index.find(name);
        if (found == layer->impl_->layer_index.end()) {
            return nullptr;
        }
        layer = found->second;
    }
    return const_cast<PLayer*>(layer);
}

std::string PLayer::path() const {
    std::vector<const std::string*> names{&name()};
    for (auto* up = dynamic_cast<const PLayer*>(parent()); up != nullptr;
         up = dynamic_cast<const PLayer*>(up->parent())) {
        if (!up->name().empty()) {
            names.push_back(&up->name());
        }
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) {
            path += '/';
        }
        path += **it;
    }
    return path;
}

PLayer* PLayer::copy_into(PObject* parent) const {
    // Taken before the copy exists, so a copy into this subtree cannot copy itself.
    const std::vector<PAttribute*> attributes = find_children<PAttribute>(false);
    const std::vector<PLayer*> layers = layer_children();
    auto* copy = parent->add_child(std::make_unique<PLayer>(name()));
    copy->impl_->base_reference = impl_->base_reference;
    copy->inheritance_applied_ = inheritance_applied_;
    // The same base, unless the copy's new place makes it one of that base's own
    // chain: a base ring would make every walk along the chain endless.
    if (impl_->base != nullptr && !copy->refuses_base(impl_->base)) {
        copy->impl_->base = impl_->base;
        note_structure_change();
    }
    for (const PAttribute* attribute : attributes) {
        attribute->copy_into(copy);
    }
    for (const PLayer* layer : layers) {
        layer->copy_into(copy);
    }
    return copy;
}

std::vector<std::string> split_path(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        pieces.emplace_back(text.substr(start));
    }
    return pieces;
}

}  // namespace Plexil
