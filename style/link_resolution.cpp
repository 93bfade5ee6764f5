#include "style/attribute.hpp"
#include "style/attribute_private.hpp"
#include "style/cycle_guard.hpp"
#include "style/layer.hpp"
#include "style/log.hpp"

namespace Plexil {

namespace {

void log_link(const char* word, const std::string& text, const PAttribute& attribute) {
    log_message(std::string("engine: ") + word + " link `" + text + "` on attribute `" +
                attribute.path() + "`.");
}

}  // namespace

PAttribute* PAttribute::find_link_target(const std::string& text) const {
    if (text.empty()) {
        return nullptr;
    }
    std::vector<std::string> layers = split_path(text, '/');
    if (layers.empty()) {
        return nullptr;
    }
    const std::string name = std::move(layers.back());
    layers.pop_back();
    PLayer* enclosing = enclosing_layer();
    if (layers.empty()) {
        // A bare name is looked for from the attribute's own layer object outwards.
        for (PLayer* layer = enclosing; layer != nullptr;
             layer = dynamic_cast<PLayer*>(layer->parent())) {
            if (PAttribute* found = layer->attribute(name)) {
                return found;
            }
        }
        return nullptr;
    }
    if (enclosing == nullptr) {
        return nullptr;
    }
    // A layer found in the own namespace decides, even when it lacks the name.
    if (PLayer* found = enclosing->namespace_layer()->find_layer_by_names(layers)) {
        return found->attribute(name);
    }
    if (PLayer* found = enclosing->root_layer()->find_layer_by_names(layers)) {
        return found->attribute(name);
    }
    return nullptr;
}

void PAttribute::set_link_target(PAttribute* target) {
    if (!data_->link || data_->link->target == target) {
        return;
    }
    if (PAttribute* old = data_->link->target) {
        remove_dependent(*old->data_, *data_);
    }
    data_->link->target = target;
    if (target != nullptr) {
        add_dependent(*target->data_, *data_);
    }
}

void PAttribute::resolve_link() {
    if (data_->link) {
        const std::string text = data_->link->text;
        if (PAttribute* candidate = find_link_target(text)) {
            // The walk can only come back here through an attribute linked to
            // this one: without dependents only a self-link closes a ring. That
            // keeps resolving a long chain, link after link, linear.
            bool cyclic = candidate == this;
            if (!cyclic && !data_->dependents.empty()) {
                CycleGuard<PAttribute> guard;
                for (const PAttribute* at = candidate; at != nullptr; at = at->link_target()) {
                    if (at == this) {
                        cyclic = true;
                        break;
                    }
                    if (guard.revisits(at)) {
                        break;
                    }
                }
            }
            data_->link->cyclic = cyclic;
            set_link_target(cyclic ? nullptr : candidate);
            if (cyclic) {
                log_link("cyclic", text, *this);
            }
        } else {
            data_->link->cyclic = false;
            log_link("unresolved", text, *this);
        }
    }
    for (const auto& entry : attribute_map(false)) {
        entry.second->resolve_link();
    }
    data_->value_changed.notify();
}

void PLayer::resolve_links() {
    for (PAttribute* attribute : find_children<PAttribute>(false)) {
        attribute->resolve_link();
    }
    for (PLayer* layer : layer_children()) {
        layer->resolve_links();
    }
}

}  // namespace Plexil
