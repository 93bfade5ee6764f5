#include "app/tree_diff.hpp"

#include <algorithm>
#include <map>
#include <string_view>

namespace Zintra {

namespace {

// One operation before its node is copied. The diff first collects these small records and
// then fills the operation vector once at its final size: growing a vector of whole nodes
// would move every operation again at each doubling.
struct PlannedOp {
    UpdateKind kind;
    const RenderNode* node;  // the new node; the old one for a Remove
    const std::string* parent;
    int index;
};

using Plan = std::vector<PlannedOp>;

// The node's own fields without its subtree: copying the whole node and then dropping the
// children would copy every descendant once per level.
RenderNode without_children(const RenderNode& node) {
    RenderNode copy;
    copy.kind = node.kind;
    copy.name = node.name;
    copy.path = node.path;
    copy.text = node.text;
    copy.props = node.props;
    copy.options = node.options;
    copy.selected = node.selected;
    return copy;
}

UpdateOp materialize(const PlannedOp& planned) {
    UpdateOp op;
    op.kind = static_cast<int>(planned.kind);
    op.path = planned.node->path;
    switch (planned.kind) {
        case UpdateKind::Insert:
        case UpdateKind::Replace:
            op.parent = *planned.parent;
            op.index = planned.index;
            op.node = *planned.node;
            break;
        case UpdateKind::Update:
            op.node = without_children(*planned.node);
            break;
        case UpdateKind::Remove:
        case UpdateKind::SetText:
            break;
    }
    return op;
}

void append(const Plan& plan, std::vector<UpdateOp>& ops) {
    ops.reserve(ops.size() + plan.size());
    for (const PlannedOp& planned : plan) {
        ops.push_back(materialize(planned));
    }
}

// Marks the entries of `sequence` that form one longest strictly increasing subsequence.
std::vector<bool> longest_increasing(const std::vector<std::size_t>& sequence) {
    std::vector<std::size_t> tails;  // indexes into sequence, by subsequence length
    std::vector<std::size_t> previous(sequence.size(), sequence.size());
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), sequence[i],
            [&](std::size_t tail, std::size_t value) { return sequence[tail] < value; });
        if (at != tails.begin()) {
            previous[i] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> kept(sequence.size(), false);
    for (std::size_t i = tails.empty() ? sequence.size() : tails.back(); i < sequence.size();
         i = previous[i]) {
        kept[i] = true;
    }
    return kept;
}

void plan_children(const RenderNode& old_node, const RenderNode& new_node, Plan& plan);

void plan_node(const RenderNode& old_node, const RenderNode& new_node, const std::string& parent,
               int index, Plan& plan) {
    if (old_node.kind != new_node.kind) {
        plan.push_back({UpdateKind::Replace, &new_node, &parent, index});
        return;
    }
    if (!same_content(old_node, new_node)) {
        plan.push_back({UpdateKind::Update, &new_node, nullptr, 0});
    }
    plan_children(old_node, new_node, plan);
}

bool same_names(const std::vector<RenderNode>& a, const std::vector<RenderNode>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RenderNode& x, const RenderNode& y) { return x.name == y.name; });
}

void plan_children(const RenderNode& old_node, const RenderNode& new_node, Plan& plan) {
    const std::vector<RenderNode>& old_children = old_node.children;
    const std::vector<RenderNode>& new_children = new_node.children;

    // The common pass keeps every child name in place: pair them by position.
    if (same_names(old_children, new_children)) {
        for (std::size_t i = 0; i < new_children.size(); ++i) {
            plan_node(old_children[i], new_children[i], new_node.path, static_cast<int>(i), plan);
        }
        return;
    }

    // Of several old children with one name the last is the one compared.
    std::map<std::string_view, std::size_t> old_by_name;
    for (std::size_t i = 0; i < old_children.size(); ++i) {
        old_by_name[old_children[i].name] = i;
    }

    // Each old child is matched at most once, by the first new child of its name; a later
    // new child of that name is new.
    constexpr std::size_t kUnmatched = static_cast<std::size_t>(-1);
    std::vector<std::size_t> match(new_children.size(), kUnmatched);
    std::vector<bool> old_matched(old_children.size(), false);
    std::vector<std::size_t> matched_old;  // old positions of the matched, in new order
    for (std::size_t i = 0; i < new_children.size(); ++i) {
        const auto found = old_by_name.find(new_children[i].name);
        if (found != old_by_name.end() && !old_matched[found->second]) {
            match[i] = found->second;
            old_matched[found->second] = true;
            matched_old.push_back(found->second);
        }
    }

    // Children that kept their names but left their relative order travel again: removed here
    // and inserted at their new place, so that every index below counts the children present.
    const std::vector<bool> stays = longest_increasing(matched_old);
    std::vector<bool> old_stays(old_children.size(), false);
    for (std::size_t k = 0; k < matched_old.size(); ++k) {
        old_stays[matched_old[k]] = stays[k];
    }

    // Removes in the old order; of old children sharing a name only the compared one counts,
    // since they share one path.
    for (std::size_t i = 0; i < old_children.size(); ++i) {
        const bool vanished = old_by_name.at(old_children[i].name) == i && !old_matched[i];
        const bool moved = old_matched[i] && !old_stays[i];
        if (vanished || moved) {
            plan.push_back({UpdateKind::Remove, &old_children[i], nullptr, 0});
        }
    }

    for (std::size_t i = 0; i < new_children.size(); ++i) {
        const int index = static_cast<int>(i);
        if (match[i] != kUnmatched && old_stays[match[i]]) {
            plan_node(old_children[match[i]], new_children[i], new_node.path, index, plan);
        } else {
            plan.push_back({UpdateKind::Insert, &new_children[i], &new_node.path, index});
        }
    }
}

}  // namespace

bool same_content(const RenderNode& a, const RenderNode& b) {
    return a.text == b.text && a.options == b.options && a.selected == b.selected &&
           a.props == b.props;
}

void diff_node(const RenderNode& old_node, const RenderNode& new_node, std::vector<UpdateOp>& ops,
               const std::string& parent, int index) {
    Plan plan;
    plan_node(old_node, new_node, parent, index, plan);
    append(plan, ops);
}

}  // namespace Zintra
