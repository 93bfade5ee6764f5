#pragma once

namespace Zintra {

// The byte classes the hand-written scanners share. They test ASCII only, so that no scanner
// depends on the process locale and bytes of multi-byte UTF-8 characters never match.

// White space as the C locale's isspace and the regular expressions' \s see it.
inline bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace Zintra
