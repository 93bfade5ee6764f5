#include "style/inheritance_limits.hpp"

#include "style/attribute.hpp"
#include "style/layer.hpp"
#include "style/style_limits.hpp"

namespace Plexil {

namespace {

// Inheritance refusals share the cap of link lines: both report one line per
// object of a tree that may be huge.
constexpr std::size_t max_refusal_lines = max_link_lines;

std::string object_path(const PObject& object) {
    if (auto* attribute = dynamic_cast<const PAttribute*>(&object)) {
        return attribute->path();
    }
    if (auto* layer = dynamic_cast<const PLayer*>(&object)) {
        return layer->path();
    }
    return object.name();
}

}  // namespace

InheritanceLimits::InheritanceLimits(ObjectBudget& budget, std::string directory)
    : budget_(budget),
      prefix_(directory.empty() ? "engine: " : "engine: " + directory + ": "),
      log_(max_refusal_lines) {}

InheritanceLimits::~InheritanceLimits() {
    log_.report_left_out(prefix_, "refused inheritances");
}

SubtreeSize InheritanceLimits::size_of(const PObject& source) {
    // Refused copies create nothing, so a run of them sees the same tree and
    // measures each source once.
    if (sizes_serial_ != PObject::structure_serial()) {
        // A fresh map: clearing would keep, and sweep, every bucket a long run once needed.
        sizes_ = {};
        sizes_serial_ = PObject::structure_serial();
    }
    auto [entry, added] = sizes_.try_emplace(&source);
    if (added) {
        entry->second = measure_subtree(source);
    }
    return entry->second;
}

bool InheritanceLimits::admits(const PObject& source, const PObject& into) {
    if (budget_.exhausted()) {
        refuse(budget_reason(), source, into);
        return false;
    }
    const SubtreeSize size = size_of(source);
    if (size.layer_depth != 0 && layer_depth_of(into) + size.layer_depth > max_nesting_depth) {
        refuse("Found layers nested deeper than " + std::to_string(max_nesting_depth) + " levels",
               source, into);
        return false;
    }
    if (!budget_.take(size.objects)) {
        refuse(budget_reason(), source, into);
        return false;
    }
    return true;
}

std::string InheritanceLimits::budget_reason() const {
    return "Reached the limit of " + std::to_string(budget_.limit()) +
           " objects per style directory";
}

void InheritanceLimits::refuse(const std::string& reason, const PObject& source,
                               const PObject& into) {
    log_.write([&] {
        return prefix_ + reason + "; refused inheriting `" + object_path(source) + "` into `" +
               object_path(into) + "`.";
    });
}

}  // namespace Plexil
