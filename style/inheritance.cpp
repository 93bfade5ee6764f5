#include <map>
#include <set>
#include <variant>

#include "style/attribute.hpp"
#include "style/layer.hpp"

namespace Plexil {

void PLayer::resolve_bases() {
    if (base() == nullptr && !base_reference().empty()) {
        // The own namespace first, then the whole tree; a candidate whose chain
        // leads back here is refused, and a later call may try again.
        PLayer* first = namespace_layer()->find_layer(base_reference());
        if (first != nullptr && !refuses_base(first)) {
            set_base(first);
        } else {
            PLayer* second = root_layer()->find_layer(base_reference());
            if (second != nullptr && !refuses_base(second)) {
                set_base(second);
            }
        }
    }
    for (PLayer* layer : layer_children()) {
        layer->resolve_bases();
    }
}

void PLayer::apply_inheritance() {
    if (visiting_ || inheritance_applied_) {
        return;
    }
    visiting_ = true;
    if (base() != nullptr && base()->visiting_) {
        // A ring through the bases: cut it here.
        set_base(nullptr);
    }
    if (base() != nullptr && !base()->inheritance_applied_) {
        base()->apply_inheritance();
    }
    for (PLayer* layer : layer_children()) {
        layer->apply_inheritance();
    }
    if (PLayer* from = base()) {
        merge_from(*from);
    }
    visiting_ = false;
    inheritance_applied_ = true;
}

void PLayer::merge_from(PLayer& from) {
    // What this layer object holds before the merge decides what it lacks.
    std::map<std::string, PAttribute*> own_attributes;
    for (PAttribute* attribute : find_children<PAttribute>(false)) {
        own_attributes.insert_or_assign(attribute->name(), attribute);
    }
    std::map<std::string, PLayer*> own_layers;
    for (PLayer* layer : layer_children()) {
        own_layers.emplace(layer->name(), layer);
    }

    // Every walk below goes over a snapshot: copies and nested merges append to
    // children lists, possibly to the very list being walked.
    for (PAttribute* inherited : from.find_children<PAttribute>(false)) {
        auto own = own_attributes.find(inherited->name());
        if (own == own_attributes.end()) {
            inherited->copy_into(this);
            continue;
        }
        PAttribute* derived = own->second;
        if (derived->link() == nullptr &&
            std::holds_alternative<std::monostate>(derived->value())) {
            if (const std::string* link = inherited->link()) {
                derived->set_link(std::string(*link));
            } else {
                derived->set_value(AttrValue(inherited->resolved_value()));
            }
        }
        const auto derived_variants = derived->attribute_map(true);
        for (const auto& entry : inherited->attribute_map(true)) {
            if (derived_variants.count(entry.first) == 0) {
                entry.second->copy_into(derived);
            }
        }
    }

    std::vector<PObject*> order;
    std::set<std::string> inherited_names;
    for (PLayer* inherited : from.layer_children()) {
        inherited_names.insert(inherited->name());
        auto own = own_layers.find(inherited->name());
        if (own != own_layers.end()) {
            own->second->merge_from(*inherited);
            order.push_back(own->second);
        } else {
            order.push_back(inherited->copy_into(this));
        }
    }
    for (PLayer* layer : layer_children()) {
        if (inherited_names.count(layer->name()) == 0) {
            order.push_back(layer);
        }
    }
    reorder_children(order);

    // Nested layer objects get their base's counterpart as base, unless that
    // would close a ring of bases.
    if (base() == nullptr && !refuses_base(&from)) {
        set_base(&from);
    }
}

}  // namespace Plexil
