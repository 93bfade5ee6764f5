/*
 * Counts an object allowance and measures subtrees, so that copies can be checked against the
 * allowance before they are made.
 */
#include "style/object_budget.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "style/layer.hpp"

namespace Plexil {

ObjectBudget::ObjectBudget(std::uint64_t limit) : limit_(limit) {}

bool ObjectBudget::take(std::uint64_t count) {
    // Comparing with limit_ - used_ cannot wrap, since used_ never exceeds limit_. Example: limit
    // 10, used 8, take(3): 3 > 2, so nothing is taken and the budget stays exhausted.
    if (exhausted_ || count > limit_ - used_) {
        exhausted_ = true;
        return false;
    }
    used_ += count;
    return true;
}

SubtreeSize measure_subtree(const PObject& object) {
    SubtreeSize size;
    // Uses an explicit stack, and each entry carries the layer count above it. Example: layer >
    // layer > attribute gives 3 objects and layer_depth 2.
    std::vector<std::pair<const PObject*, std::size_t>> pending{{&object, 0}};
    while (!pending.empty()) {
        auto [current, depth] = pending.back();
        pending.pop_back();
        ++size.objects;
        if (dynamic_cast<const PLayer*>(current) != nullptr) {
            ++depth;
            size.layer_depth = std::max(size.layer_depth, depth);
        }
        for (const auto& child : current->children()) {
            pending.emplace_back(child.get(), depth);
        }
    }
    return size;
}

std::size_t layer_depth_of(const PObject& object) {
    std::size_t depth = 0;
    for (const PObject* up = object.parent(); up != nullptr; up = up->parent()) {
        if (dynamic_cast<const PLayer*>(up) != nullptr) {
            ++depth;
        }
    }
    return depth;
}

}  // namespace Plexil
