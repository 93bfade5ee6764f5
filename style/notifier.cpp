#include "style/notifier.hpp"

#include <utility>
#include <vector>

namespace Plexil {

Notifier::~Notifier() {
    connected_ -= callbacks_.size();
}

int Notifier::connect(Callback callback) {
    const int id = next_id_++;
    callbacks_.emplace(id, std::move(callback));
    ++connected_;
    return id;
}

void Notifier::disconnect(int id) {
    connected_ -= callbacks_.erase(id);
}

void Notifier::notify() {
    if (callbacks_.empty()) {
        return;
    }
    // Callbacks may connect or disconnect while we run, so walk a copy of the ids
    // and call a copy of each callback still registered.
    std::vector<int> ids;
    ids.reserve(callbacks_.size());
    for (const auto& entry : callbacks_) {
        ids.push_back(entry.first);
    }
    for (int id : ids) {
        auto found = callbacks_.find(id);
        if (found == callbacks_.end()) {
            continue;
        }
        Callback callback = found->second;
        if (callback) {
            callback();
        }
    }
}

}  // namespace Plexil
