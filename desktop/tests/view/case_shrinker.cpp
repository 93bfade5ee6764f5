#include "desktop/tests/view/case_shrinker.hpp"

#include <utility>
#include <vector>

namespace Zintra::testing {

namespace {

// The pieces a case is made of, from the largest to the smallest.
enum class Piece { Change, ModelStep, LateSize, Pair, Subtree, Line, Variant, End };

Piece after(Piece piece) {
    return static_cast<Piece>(static_cast<int>(piece) + 1);
}

// Every node below the root, parents before their children.
void collect_nodes(StyleNode& node, std::vector<StyleNode*>& out) {
    for (StyleNode& child : node.children) {
        out.push_back(&child);
        collect_nodes(child, out);
    }
}

template <typename T>
bool erase_at(std::vector<T>& items, std::size_t& at) {
    if (at < items.size()) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    at -= items.size();
    return false;
}

// Removes the piece of the kind counted `at` among all pieces of that kind; false when there
// are fewer.
bool cut(RandomCase& random, Piece piece, std::size_t at) {
    switch (piece) {
        case Piece::Change:
            return erase_at(random.changes, at);
        case Piece::ModelStep:
            return erase_at(random.model, at);
        case Piece::LateSize:
            // The window that knows its size from the start.
            if (at != 0 || !random.sized_after_build) {
                return false;
            }
            random.sized_after_build = false;
            return true;
        case Piece::Pair:
            for (auto* changes : {&random.model, &random.changes}) {
                for (Change& change : *changes) {
                    if (erase_at(change.pairs, at)) {
                        return true;
                    }
                }
            }
            return false;
        default:
            break;
    }
    std::vector<StyleNode*> nodes{&random.root};
    collect_nodes(random.root, nodes);
    for (StyleNode* node : nodes) {
        if (piece == Piece::Subtree && erase_at(node->children, at)) {
            return true;
        }
        if (piece == Piece::Line && erase_at(node->lines, at)) {
            return true;
        }
        if (piece == Piece::Variant) {
            for (StyleLine& line : node->lines) {
                if (erase_at(line.variants, at)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The first smaller case that still fails, or nothing.
std::optional<RandomCase> smaller(const RandomCase& random, const StillFails& still_fails) {
    for (Piece piece = Piece::Change; piece != Piece::End; piece = after(piece)) {
        for (std::size_t at = 0;; ++at) {
            RandomCase candidate = random;
            if (!cut(candidate, piece, at)) {
                break;
            }
            if (std::optional<RandomCase> failing = still_fails(std::move(candidate))) {
                return failing;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

RandomCase shrink(RandomCase failing, const StillFails& still_fails) {
    while (std::optional<RandomCase> next = smaller(failing, still_fails)) {
        failing = std::move(*next);
    }
    return failing;
}

}  // namespace Zintra::testing
