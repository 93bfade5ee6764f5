/*
 * Resolves attribute links: each link's text is looked up to a target attribute, checked for rings
 * and overlong chains, and registered with the target as one of its dependents.
 * PLayer::resolve_links walks the layer tree, lets every attribute resolve its own link and those
 * of its sub-attributes, then makes a second pass over all attributes to cut chains longer than
 * max_link_chain. Each problem becomes one line in a CappedLog shared by the whole walk, which
 * report_left_out closes at the end.
 */
#include "style/attribute.hpp"
#include "style/attribute_private.hpp"
#include "style/capped_log.hpp"
#include "style/chain_cut.hpp"
#include "style/layer.hpp"
#include "style/style_limits.hpp"

namespace Plexil {

namespace {

void log_link(CappedLog& log, const char* word, const std::string& text,
              const PAttribute& attribute) {
    // The line is built inside a callback handed to the log.
    log.write([&] {
        return std::string("engine: ") + word + " link `" + text + "` on attribute `" +
               attribute.path() + "`.";
    });
}

void collect_attributes(const PObject& object, std::vector<PAttribute*>& attributes) {
    // Every child is descended into, not only layer objects, so attributes held inside attributes
    // are gathered too, in pre-order; the starting object itself is not added.
    for (const auto& child : object.children()) {
        if (auto* attribute = dynamic_cast<PAttribute*>(child.get())) {
            attributes.push_back(attribute);
        }
        collect_attributes(*child, attributes);
    }
}

}  // namespace

PAttribute* PAttribute::find_link_target(const std::string& text) const {
    if (text.empty()) {
        return nullptr;
    }
    // "Colors/Accent" splits into layer names {"Colors"} and attribute name "Accent"; a trailing
    // slash is dropped, so "Accent/" counts as a bare name.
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
            // The walk stops at the first ancestor that is not a layer object; the nearest layer
            // holding the name wins.
            if (PAttribute* found = layer->attribute(name)) {
                return found;
            }
        }
        return nullptr;
    }
    // A path needs a layer object to start from.
    if (enclosing == nullptr) {
        return nullptr;
    }
    // A layer found in the own namespace decides, even when it lacks the name.
    if (PLayer* found = enclosing->namespace_layer()->find_layer_by_names(layers)) {
        return found->attribute(name);
    }
    // Only when the namespace lacks the layer path is it looked up from the root.
    if (PLayer* found = enclosing->root_layer()->find_layer_by_names(layers)) {
        return found->attribute(name);
    }
    return nullptr;
}

void PAttribute::set_link_target(PAttribute* target) {
    // No link, or the same target again, changes nothing and sends no change note.
    if (!data_->link || data_->link->target == target) {
        return;
    }
    // The old target drops this attribute from its dependents before the new target lists it.
    if (PAttribute* old = data_->link->target) {
        remove_dependent(*old->data_, *data_);
    }
    data_->link->target = target;
    if (target != nullptr) {
        add_dependent(*target->data_, *data_);
    }
    note_value_change();
}

void PAttribute::resolve_link() {
    // A standalone call gets its own log and closes it; the layer walk passes one shared log
    // instead.
    CappedLog log(max_link_lines);
    resolve_link(log);
    log.report_left_out("engine: ", "link problems");
}

void PAttribute::resolve_link(CappedLog& log) {
    if (data_->link) {
        const std::string text = data_->link->text;
        if (PAttribute* candidate = find_link_target(text)) {
            // The walk can only come back here through an attribute linked to
            // this one: without dependents only a self-link closes a ring. That
            // keeps resolving a long chain, link after link, linear; and the walk
            // ends after one chain's length, which is all a chain may have.
            bool cyclic = candidate == this;
            bool overlong = false;
            if (!cyclic && !data_->dependents.empty()) {
                // With B already linked to A, resolving A to B: A has B as dependent, the walk
                // starts at B, B's target is A, so the link is cyclic and stays unset.
                std::size_t steps = 0;
                for (const PAttribute* at = candidate; at != nullptr; at = at->link_target()) {
                    if (at == this) {
                        cyclic = true;
                        break;
                    }
                    if (++steps > max_link_chain) {
                        overlong = true;
                        break;
                    }
                }
            }
            data_->link->cyclic = cyclic;
            set_link_target(cyclic || overlong ? nullptr : candidate);
            if (cyclic || overlong) {
                log_link(log, cyclic ? "cyclic" : "overlong", text, *this);
            }
        } else {
            data_->link->cyclic = false;
            log_link(log, "unresolved", text, *this);
        }
    }
    // Sub-attributes resolve with the same log, so their problems count against the same cap.
    for (const auto& entry : attribute_map(false)) {
        entry.second->resolve_link(log);
    }
    // Notifies once the sub-attributes are done, whether or not a target was set.
    data_->value_changed.notify();
}

namespace {

void resolve_layer_links(PLayer& layer, CappedLog& log) {
    // Direct attributes of each layer object come before its child layer objects, depth first.
    for (PAttribute* attribute : layer.find_children<PAttribute>(false)) {
        attribute->resolve_link(log);
    }
    for (PLayer* child : layer.layer_children()) {
        resolve_layer_links(*child, log);
    }
}

}  // namespace

void PLayer::resolve_links() {
    CappedLog log(max_link_lines);
    resolve_layer_links(*this, log);
    // The per-attribute walk only runs for attributes that already have dependents, so a chain
    // resolved from its head onward is never measured there; this pass over every attribute,
    // nested ones included, checks the finished chains.
    std::vector<PAttribute*> attributes;
    collect_attributes(*this, attributes);
    cut_overlong_chains(
        attributes, max_link_chain, [](PAttribute& attribute) { return attribute.link_target(); },
        [&log](PAttribute& attribute) {
            // Each attribute cut is logged as overlong, unset and its listeners notified.
            log_link(log, "overlong", *attribute.link(), attribute);
            attribute.set_link_target(nullptr);
            attribute.value_changed().notify();
        });
    log.report_left_out("engine: ", "link problems");
}

}  // namespace Plexil
