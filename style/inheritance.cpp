#include <algorithm>
#include <map>
#include <set>
#include <variant>

#include "style/attribute.hpp"
#include "style/capped_log.hpp"
#include "style/chain_cut.hpp"
#include "style/cycle_guard.hpp"
#include "style/inheritance_limits.hpp"
#include "style/layer.hpp"
#include "style/style_limits.hpp"

namespace Plexil {

namespace {

enum class BaseCheck { Accepted, Ring, TooLong };

// Whether `layer` may take `candidate` as its base. Walks at most one chain's
// length of bases, and visits the layer's ancestors once, so that checking every
// layer object of a long chain stays linear in the chain limit.
BaseCheck check_base(const PLayer& layer, const PLayer* candidate) {
    std::vector<const PObject*> chain;
    CycleGuard<PLayer> guard;
    for (const PLayer* base = candidate; base != nullptr; base = base->base()) {
        // A chain that runs in a ring of its own is no base to take either.
        if (guard.revisits(base)) {
            return BaseCheck::Ring;
        }
        if (chain.size() == max_base_chain) {
            return BaseCheck::TooLong;
        }
        chain.push_back(base);
    }
    std::sort(chain.begin(), chain.end());
    for (const PObject* self_or_up = &layer; self_or_up != nullptr;
         self_or_up = self_or_up->parent()) {
        if (std::binary_search(chain.begin(), chain.end(), self_or_up)) {
            return BaseCheck::Ring;
        }
    }
    return BaseCheck::Accepted;
}

// The base line, in the shape of the link line: `word` says what kept the base out.
void report_base(CappedLog& log, const char* word, const PLayer& layer) {
    log.write([&] {
        return std::string("engine: ") + word + " base `" + layer.base_reference() +
               "` on layer `" + layer.path() + "`.";
    });
}

// What a layer object's base reference finds: the own namespace first, then the whole
// tree; a candidate whose chain leads back to the layer object is refused.
struct BaseSearch {
    PLayer* taken = nullptr;
    bool found = false;     // some candidate exists, taken or refused
    bool too_long = false;  // a candidate was refused for its chain's length
};

BaseSearch search_base(const PLayer& layer) {
    BaseSearch search;
    for (PLayer* scope : {layer.namespace_layer(), layer.root_layer()}) {
        PLayer* candidate = scope->find_layer(layer.base_reference());
        if (candidate == nullptr) {
            continue;
        }
        search.found = true;
        const BaseCheck check = check_base(layer, candidate);
        if (check == BaseCheck::Accepted) {
            search.taken = candidate;
            break;
        }
        search.too_long = search.too_long || check == BaseCheck::TooLong;
    }
    return search;
}

// Visits the layer objects of the subtree of `top` in pre-order.
template <class Layer, class Visit>
void for_each_layer(Layer& top, Visit visit) {
    std::vector<Layer*> pending{&top};
    while (!pending.empty()) {
        Layer* layer = pending.back();
        pending.pop_back();
        visit(*layer);
        const std::vector<PLayer*> children = layer->layer_children();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// Resolves the bases of the subtree of `top` in pre-order and lists its layer
// objects in `seen`.
template <class SetBase>
void resolve_subtree(PLayer& top, CappedLog& log, std::vector<PLayer*>& seen, SetBase set_base) {
    for_each_layer(top, [&](PLayer& layer) {
        seen.push_back(&layer);
        if (layer.base() == nullptr && !layer.base_reference().empty()) {
            // A reference that finds nothing is left for a later call to try again.
            const BaseSearch search = search_base(layer);
            if (search.taken != nullptr) {
                set_base(layer, search.taken);
            } else if (search.too_long) {
                report_base(log, "overlong", layer);
            }
        }
    });
}

}  // namespace

bool PLayer::refuses_base(const PLayer* candidate) const {
    return check_base(*this, candidate) != BaseCheck::Accepted;
}

void PLayer::resolve_bases() {
    CappedLog log(max_link_lines);
    std::vector<PLayer*> layers;
    resolve_subtree(*this, log, layers, [](PLayer& layer, PLayer* base) { layer.set_base(base); });
    // A chain declared from its far end grows below layer objects that each
    // found a short chain.
    cut_overlong_chains(
        layers, max_base_chain, [](PLayer& layer) { return layer.base(); },
        [&log](PLayer& layer) {
            report_base(log, "overlong", layer);
            layer.set_base(nullptr);
        });
    log.report_left_out("engine: ", "overlong bases");
}

void PLayer::report_missing_bases() const {
    CappedLog log(max_link_lines);
    for_each_layer(*this, [&log](const PLayer& layer) {
        if (layer.base() != nullptr || layer.base_reference().empty()) {
            return;
        }
        // A base refused for its chain's length had its line when it was refused, and
        // one that would resolve now lost its base to a cut chain or ring.
        const BaseSearch search = search_base(layer);
        if (search.taken == nullptr && !search.too_long) {
            report_base(log, search.found ? "cyclic" : "unresolved", layer);
        }
    });
    log.report_left_out("engine: ", "base problems");
}

void PLayer::apply_inheritance() {
    ObjectBudget budget(max_objects_per_directory);
    InheritanceLimits limits(budget, "");
    apply_inheritance(limits);
}

void PLayer::apply_inheritance(InheritanceLimits& limits) {
    // Bases first, then children, then the own merge: kept on an explicit stack,
    // as a chain of bases whose children have bases of their own would nest as
    // deep as the tree is large.
    struct Visit {
        PLayer* layer;
        bool base_entered = false;
        bool children_taken = false;
        std::vector<PLayer*> children;
        std::size_t next = 0;
    };
    std::vector<Visit> stack;
    auto enter = [&stack](PLayer* layer) {
        if (layer->visiting_ || layer->inheritance_applied_) {
            return;
        }
        layer->visiting_ = true;
        if (layer->base() != nullptr && layer->base()->visiting_) {
            // A ring through the bases: cut it here.
            layer->set_base(nullptr);
        }
        stack.push_back(Visit{layer, false, false, {}, 0});
    };
    enter(this);
    while (!stack.empty()) {
        Visit& visit = stack.back();
        PLayer* layer = visit.layer;
        if (!visit.base_entered) {
            visit.base_entered = true;
            if (layer->base() != nullptr && !layer->base()->inheritance_applied_) {
                enter(layer->base());
                continue;
            }
        }
        if (!visit.children_taken) {
            visit.children_taken = true;
            visit.children = layer->layer_children();
        }
        if (visit.next < visit.children.size()) {
            enter(visit.children[visit.next++]);
            continue;
        }
        if (PLayer* from = layer->base()) {
            layer->merge_from(*from, limits);
        }
        layer->visiting_ = false;
        layer->inheritance_applied_ = true;
        stack.pop_back();
    }
}

void PLayer::merge_from(PLayer& from, InheritanceLimits& limits) {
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
            if (limits.admits(*inherited, *this)) {
                inherited->copy_into(this);
            }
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
            if (derived_variants.count(entry.first) == 0 &&
                limits.admits(*entry.second, *derived)) {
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
            own->second->merge_from(*inherited, limits);
            order.push_back(own->second);
        } else if (limits.admits(*inherited, *this)) {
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
    // would close a ring of bases or make a chain too long.
    if (base() == nullptr && !refuses_base(&from)) {
        set_base(&from);
    }
}

}  // namespace Plexil
