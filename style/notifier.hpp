#pragma once

#include <cstddef>
#include <functional>
#include <map>

namespace Plexil {

// A list of callbacks taking nothing. A callback may connect or disconnect
// others while a notification runs: only those registered when it started and
// still registered when their turn comes are called.
class Notifier {
public:
    using Callback = std::function<void()>;

    Notifier() = default;
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // Registers a callback and returns its id, for disconnect.
    int connect(Callback callback);
    void disconnect(int id);
    void notify();

    bool empty() const { return callbacks_.empty(); }

    // Whether any notifier of the process has a callback. Walks that only
    // deliver notifications (along the attributes linked to a changed one) are
    // skipped while nobody listens.
    static bool anyone_listening() { return connected_ != 0; }

private:
    static inline std::size_t connected_ = 0;

    int next_id_ = 0;
    std::map<int, Callback> callbacks_;
};

}  // namespace Plexil
