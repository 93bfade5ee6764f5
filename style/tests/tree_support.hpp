/*
 * Builds PObject trees in tests through add_child and add_attribute, and captures the library's
 * log lines by pointing log_hook at a static recorder for the lifetime of a LogCapture.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "style/plexil.hpp"

namespace Plexil::testing {

inline PLayer* add_layer(PObject& parent, const std::string& name,
                         const std::string& base_reference = "") {
    auto* layer = parent.add_child(std::make_unique<PLayer>(name));
    // An empty string means no base reference is set.
    if (!base_reference.empty()) {
        layer->set_base_reference(base_reference);
    }
    return layer;
}

inline PAttribute* add_value(PObject& parent, const std::string& name, AttrValue value) {
    PAttribute* attribute = parent.add_attribute(name);
    attribute->set_value(std::move(value));
    return attribute;
}

inline PAttribute* add_link(PObject& parent, const std::string& name, const std::string& link) {
    PAttribute* attribute = parent.add_attribute(name);
    attribute->set_link(link);
    return attribute;
}

inline std::vector<std::string> child_names(const PObject& object) {
    std::vector<std::string> names;
    for (const auto& child : object.children()) {
        names.push_back(child->name());
    }
    return names;
}

// Collects the library's console lines for the lifetime of the object.
class LogCapture {
public:
    // Clears earlier captures first; all instances share the one static vector.
    LogCapture() {
        lines().clear();
        log_hook = &record;
    }
    // Resets the hook to null rather than to any earlier hook.
    ~LogCapture() { log_hook = nullptr; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }

private:
    static void record(const std::string& message) { lines().push_back(message); }
};

}  // namespace Plexil::testing
