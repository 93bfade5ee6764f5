#pragma once

#include <functional>
#include <map>

namespace Plexil {

// A list of callbacks taking nothing. A callback may connect or disconnect
// others while a notification runs: only those registered when it started and
// still registered when their turn comes are called.
class Notifier {
public:
    using Callback = std::function<void()>;

    // Registers a callback and returns its id, for disconnect.
    int connect(Callback callback);
    void disconnect(int id);
    void notify();

    bool empty() const { return callbacks_.empty(); }

private:
    int next_id_ = 0;
    std::map<int, Callback> callbacks_;
};

}  // namespace Plexil
