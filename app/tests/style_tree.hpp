#pragma once

#include <memory>
#include <string>

#include "style/attr_value.hpp"
#include "style/attribute.hpp"
#include "style/layer.hpp"

namespace Zintra::testing {

// Builds style trees through the object model, the way the evaluator leaves them.
inline Plexil::PLayer* add_layer(Plexil::PObject& parent, const std::string& name,
                                 const std::string& base = {}) {
    auto* layer = parent.add_child(std::make_unique<Plexil::PLayer>(name));
    if (!base.empty()) {
        layer->set_base_reference(base);
    }
    return layer;
}

inline Plexil::PAttribute* set_attr(Plexil::PLayer& layer, const std::string& name,
                                    Plexil::AttrValue value) {
    Plexil::PAttribute* attribute = layer.attribute(name);
    if (!attribute) {
        attribute = layer.add_attribute(name);
    }
    attribute->set_value(std::move(value));
    return attribute;
}

// A state variant: `states` as the evaluator names them (sorted, ':'-joined).
inline void set_variant(Plexil::PAttribute& attribute, const std::string& states,
                        Plexil::AttrValue value) {
    attribute.add_attribute(states)->set_value(std::move(value));
}

// Resolves base references and merges bases, as the loader does after a directory.
inline void finish(Plexil::PLayer& root) {
    root.resolve_bases();
    for (Plexil::PLayer* child : root.layer_children()) {
        child->apply_inheritance();
    }
}

}  // namespace Zintra::testing
