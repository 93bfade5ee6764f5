#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Zintra {

// The names a kind of asset lookup found nothing for, so that each is reported once. A name
// may come from elsewhere (a list entry, a picked file), so the names kept and shown are
// bounded in number and length.
class MissingNames {
public:
    static constexpr std::size_t max_names = 100;
    static constexpr std::size_t max_shown_bytes = 256;

    // `kind` begins the line that says further names go unreported ("icon", "image").
    explicit MissingNames(const char* kind) : kind_(kind) {}

    // The name as its line shows it (cut to max_shown_bytes), or nothing when it was reported
    // already or max_names were; passing that bound writes one line saying so.
    std::optional<std::string> first_report(std::string_view name);

private:
    const char* kind_;
    std::set<std::string> names_;
};

}  // namespace Zintra
