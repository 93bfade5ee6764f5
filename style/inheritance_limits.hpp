#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "style/capped_log.hpp"
#include "style/object_budget.hpp"

namespace Plexil {

class PObject;

// Decides whether inheritance may copy an object with its subtree into a layer
// object: the copy must fit the directory's object budget and must not place a
// layer object deeper than the nesting limit. Refusals are reported with the
// directory, the first ones line by line and the rest as a count at the end.
class InheritanceLimits {
public:
    InheritanceLimits(ObjectBudget& budget, std::string directory);
    ~InheritanceLimits();
    InheritanceLimits(const InheritanceLimits&) = delete;
    InheritanceLimits& operator=(const InheritanceLimits&) = delete;

    // Takes the copy's objects from the budget when it is admitted.
    bool admits(const PObject& source, const PObject& into);

private:
    SubtreeSize size_of(const PObject& source);
    std::string budget_reason() const;
    void refuse(const std::string& reason, const PObject& source, const PObject& into);

    ObjectBudget& budget_;
    std::string prefix_;
    CappedLog log_;
    std::unordered_map<const PObject*, SubtreeSize> sizes_;
    std::size_t sizes_serial_ = 0;
};

}  // namespace Plexil
