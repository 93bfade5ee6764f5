#pragma once

#include <string>
#include <vector>

namespace Zintra {

// Semantic-version precedence with lenient parsing: one leading 'v' is dropped,
// build metadata after '+' is ignored, pieces that are not all digits count as 0,
// and numbers saturate at the largest 32-bit signed value.
// Returns -1 when a is older than b, 0 when they rank equal, 1 when a is newer.
int compare_versions(const std::string& a, const std::string& b);

void split_semver(const std::string& version, std::string& core, std::string& pre_release);
int compare_version_cores(const std::string& a, const std::string& b);
std::vector<std::string> split_version_core(const std::string& text);
bool is_all_digits(const std::string& text);

}  // namespace Zintra
