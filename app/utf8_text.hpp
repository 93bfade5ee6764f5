#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace Zintra {

// Whether a byte of UTF-8 text begins a character: every byte that does not continue a
// sequence.
inline bool starts_utf8_char(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The characters of a UTF-8 text.
inline std::size_t utf8_length(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), starts_utf8_char));
}

// The first `max_chars` characters of a UTF-8 text, cut only between characters.
inline std::string utf8_prefix(const std::string& text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (starts_utf8_char(text[i]) && chars++ == max_chars) {
            return text.substr(0, i);
        }
    }
    return text;
}

}  // namespace Zintra
