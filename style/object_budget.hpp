#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Plexil {

class PObject;

// The objects that loading one style directory may still create. Evaluation,
// merges and copies take from it before they create anything; what does not fit
// is refused whole, so the tree never holds half a copy.
class ObjectBudget {
public:
    explicit ObjectBudget(std::uint64_t limit);

    // Takes `count` objects when they fit; otherwise takes nothing, and every
    // later request is refused as well.
    bool take(std::uint64_t count);
    bool exhausted() const { return exhausted_; }
    std::uint64_t limit() const { return limit_; }

private:
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
    bool exhausted_ = false;
};

// What copying an object with its whole subtree creates.
struct SubtreeSize {
    std::uint64_t objects = 0;
    // Layer objects along the deepest path, the object itself included.
    std::size_t layer_depth = 0;
};

// Measured without recursion, so a deep subtree cannot exhaust the stack.
SubtreeSize measure_subtree(const PObject& object);

// Layer objects above `object` (the root has none).
std::size_t layer_depth_of(const PObject& object);

}  // namespace Plexil
