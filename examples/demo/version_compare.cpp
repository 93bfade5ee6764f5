/*
 * Ranks version texts by semantic-version precedence. split_semver drops a leading v or V and the
 * build suffix, and cuts the core from the pre-release. compare_version_cores then weighs the dot
 * pieces by numeric value, and only equal cores go on to the pre-release comparison. For example,
 * "v1.2.0-rc.2" against "1.2-rc.10" has equal cores, because the missing third piece counts as 0.
 * Then rc.2 ranks before rc.10 numerically, giving -1.
 */
#include "examples/demo/version_compare.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zintra {

namespace {

constexpr std::int32_t max_value = std::numeric_limits<std::int32_t>::max();

// The decimal value of an all-digit text, saturated at the largest int32.
std::int32_t saturated_value(const std::string& digits) {
    // The sum runs in 64 bits and stops as soon as it passes the int32 limit, so a long digit run
    // cannot overflow: "99999999999" and "2147483647" both give 2147483647 and rank equal.
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > max_value) {
            return max_value;
        }
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t piece_value(const std::string& piece) {
    // A piece that is not all digits weighs 0, including the empty piece of "1..2", so "1.x" ranks
    // equal to "1.0".
    return is_all_digits(piece) ? saturated_value(piece) : 0;
}

int sign_of_difference(std::int32_t a, std::int32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compare_identifiers(const std::string& a, const std::string& b) {
    const bool a_numeric = is_all_digits(a);
    const bool b_numeric = is_all_digits(b);
    if (a_numeric && b_numeric) {
        return sign_of_difference(saturated_value(a), saturated_value(b));
    }
    // A numeric identifier ranks below an alphanumeric one, so "1" precedes "alpha".
    if (a_numeric != b_numeric) {
        return a_numeric ? -1 : 1;
    }
    // Two non-numeric identifiers compare bytewise, and the raw compare result is folded to -1, 0
    // or 1.
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compare_pre_releases(const std::string& a, const std::string& b) {
    const auto a_ids = split_version_core(a);
    const auto b_ids = split_version_core(b);
    const auto shared = std::min(a_ids.size(), b_ids.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (const int order = compare_identifiers(a_ids[i], b_ids[i]); order != 0) {
            return order;
        }
    }
    // With all shared identifiers equal, the longer list ranks later: "alpha" precedes "alpha.1".
    return a_ids.size() < b_ids.size() ? -1 : (a_ids.size() > b_ids.size() ? 1 : 0);
}

}  // namespace

bool is_all_digits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> split_version_core(const std::string& text) {
    std::vector<std::string> pieces;
    // Every dot cuts a piece, so "" gives one empty piece and "1." gives "1" and "": the result is
    // never empty.
    std::string::size_type start = 0;
    while (true) {
        const auto dot = text.find('.', start);
        if (dot == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

void split_semver(const std::string& version, std::string& core, std::string& pre_release) {
    std::string text = version;
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) {
        text.erase(0, 1);
    }
    // Build metadata is cut before the dash search, so a dash inside "+build-7" is not taken for a
    // pre-release.
    if (const auto plus = text.find('+'); plus != std::string::npos) {
        text.erase(plus);
    }
    if (const auto dash = text.find('-'); dash != std::string::npos) {
        core = text.substr(0, dash);
        pre_release = text.substr(dash + 1);
    } else {
        core = text;
        pre_release.clear();
    }
}

int compare_version_cores(const std::string& a, const std::string& b) {
    const auto a_pieces = split_version_core(a);
    const auto b_pieces = split_version_core(b);
    const auto length = std::max(a_pieces.size(), b_pieces.size());
    for (std::size_t i = 0; i < length; ++i) {
        const std::int32_t a_value = i < a_pieces.size() ? piece_value(a_pieces[i]) : 0;
        const std::int32_t b_value = i < b_pieces.size() ? piece_value(b_pieces[i]) : 0;
        if (a_value != b_value) {
            return sign_of_difference(a_value, b_value);
        }
    }
    return 0;
}

int compare_versions(const std::string& a, const std::string& b) {
    std::string a_core, a_pre, b_core, b_pre;
    split_semver(a, a_core, a_pre);
    split_semver(b, b_core, b_pre);
    if (const int order = compare_version_cores(a_core, b_core); order != 0) {
        return order;
    }
    if (a_pre.empty() || b_pre.empty()) {
        // A version with a pre-release ranks before the same core without one.
        return a_pre.empty() == b_pre.empty() ? 0 : (a_pre.empty() ? 1 : -1);
    }
    return compare_pre_releases(a_pre, b_pre);
}

}  // namespace Zintra
