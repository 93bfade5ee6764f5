#pragma once

#include <string>
#include <vector>

#include "style/log.hpp"

namespace Zintra::testing {

// The style library's console lines, collected while `record_console_line` is its sink
// (`Plexil::log_hook`); a fixture clears them when it installs the sink.
inline std::vector<std::string>& console_lines() {
    static std::vector<std::string> lines;
    return lines;
}

inline void record_console_line(const std::string& line) {
    console_lines().push_back(line);
}

}  // namespace Zintra::testing
