#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/tests/support/qt_test_support.hpp"

namespace Zintra::testing {

// Records the one result a service hook delivers and the order in which the
// callback and the change notification arrive.
template <typename Result>
struct CallbackProbe {
    ZApp app;
    std::vector<std::string> events;
    std::optional<Result> result;

    CallbackProbe() {
        app.change_notification_hook = [this] { events.push_back("notify"); };
    }

    std::function<void(const Result&)> recorder() {
        return [this](const Result& r) {
            result = r;
            events.push_back("callback");
        };
    }

    bool finished() {
        return wait_until([this] { return events.size() == 2; });
    }
};

}  // namespace Zintra::testing
