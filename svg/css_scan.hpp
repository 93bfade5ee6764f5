#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Zintra {

// The CSS reader's text matchers, written by hand: a backtracking regular-expression engine
// recurses once per character and overflows the stack on long style texts, and restarting a
// search after every cut would be quadratic. Each gives exactly the matches of its pattern.

// A match of ([^{}]+)\{([^{}]*)\}: a rule or a keyframe step.
struct CssRule {
    std::string_view selector;  // group 1, untrimmed
    std::string_view body;      // group 2
    std::size_t open = 0;       // offset of the '{'
    std::size_t close = 0;      // offset of the '}'
};

// A match of @(?:-webkit-)?keyframes\s+([A-Za-z_][\w-]*)\s*\{.
struct KeyframesHead {
    std::string_view name;  // group 1
    std::size_t at = 0;     // offset of the '@'
    std::size_t open = 0;   // offset of the final '{'
};

// Every rule match, left to right without overlapping.
std::vector<CssRule> find_css_rules(std::string_view text);

// Every keyframes head, left to right without overlapping.
std::vector<KeyframesHead> find_keyframes_heads(std::string_view text);

// For every '{', the offset of the '}' that brings the brace count started there back to 0, or
// npos when the text ends first; npos for every other byte.
std::vector<std::size_t> matching_braces(std::string_view text);

// The text with every keyframes block cut out, from its '@' through its matching '}', as if the
// first keyframes head were searched from the start again after every cut (so a head that two
// cuts join together is cut as well). The first block without a matching '}' and everything
// after it stay.
std::string cut_keyframes_blocks(std::string_view text);

// True when the whole token matches ^\d*\.?\d+(?:ms|s)$, a time of the "animation" shorthand.
bool is_time_token(std::string_view token);

}  // namespace Zintra
