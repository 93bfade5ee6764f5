/*
 * Remembers each missing name, cut to max_shown_bytes, so that it is reported once, and stops
 * reporting after max_names names.
 */
#include "desktop/widgets/missing_names.hpp"

#include <cstdio>

namespace Zintra {

std::optional<std::string> MissingNames::first_report(std::string_view name) {
    std::string shown(name.substr(0, max_shown_bytes));
    if (names_.count(shown) != 0 || names_.size() > max_names) {
        return std::nullopt;
    }
    names_.insert(shown);
    // The 101st new name prints the notice instead of being shown; after it, every call returns
    // nothing.
    if (names_.size() > max_names) {
        std::fprintf(stderr, "%s: Further missing names are not reported.\n", kind_);
        return std::nullopt;
    }
    return shown;
}

}  // namespace Zintra
