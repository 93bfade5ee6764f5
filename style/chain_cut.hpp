#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "style/cycle_guard.hpp"

namespace Plexil {

// Chains resolved from both ends at once (base layer objects, link targets) grow
// longer than either walk saw: measure every chain once from its far end and cut
// where it passes `limit`, so that every read follows at most one chain's length
// of steps. `next` gives an object's next step or nullptr; `cut` ends the chain at
// an object.
template <class T, class Next, class Cut>
void cut_overlong_chains(const std::vector<T*>& objects, std::size_t limit, Next next, Cut cut) {
    std::unordered_map<const T*, std::size_t> lengths;
    std::vector<T*> chain;
    for (T* object : objects) {
        chain.clear();
        std::size_t above = 0;
        CycleGuard<T> guard;
        for (T* at = object; at != nullptr; at = next(*at)) {
            if (auto known = lengths.find(at); known != lengths.end()) {
                above = known->second + 1;
                break;
            }
            if (guard.revisits(at)) {
                break;
            }
            chain.push_back(at);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            T* at = *it;
            std::size_t length = next(*at) == nullptr ? 0 : above;
            if (length > limit) {
                cut(*at);
                length = 0;
            }
            lengths[at] = length;
            above = length + 1;
        }
    }
}

}  // namespace Plexil
