#pragma once

#include <cstddef>

namespace Plexil {

// Detects a ring while walking a chain of pointers (base layer objects, link
// targets) without allocating: Brent's method keeps one checkpoint and moves it
// ahead at doubling distances, so a ring is noticed within a few laps.
template <class T>
class CycleGuard {
public:
    // Call once per step with the object reached; true when the walk has come
    // round to an object it already passed.
    bool revisits(const T* object) {
        if (object == checkpoint_) {
            return true;
        }
        if (++steps_ == span_) {
            checkpoint_ = object;
            span_ *= 2;
            steps_ = 0;
        }
        return false;
    }

private:
    const T* checkpoint_ = nullptr;
    std::size_t span_ = 1;
    std::size_t steps_ = 0;
};

}  // namespace Plexil
