/*
 * Builds and reads back the two forms of a legacy Segment and names block kinds for messages.
 * from_words chooses the joined text only when it can be split back into the same list. That lets
 * word_list return the same list whichever form was stored.
 */
#include "style/tests/legacy/syntax.hpp"

#include <algorithm>
#include <utility>

namespace Plexil::Legacy {

Segment Segment::from_words(std::vector<std::vector<std::string>> words, std::uint64_t line) {
    Segment segment;
    segment.line = line;
    // An expansion of one alternative may stand as a plain word only when it
    // reads back as exactly that word.
    const bool plain =
        std::all_of(words.begin(), words.end(), [](const std::vector<std::string>& word) {
            return word.size() == 1 && !word.front().empty() &&
                   word.front().find(' ') == std::string::npos;
        });
    if (!plain) {
        segment.words = std::move(words);
        return segment;
    }
    for (const std::vector<std::string>& word : words) {
        if (!segment.plain.empty()) {
            segment.plain.push_back(' ');
        }
        segment.plain += word.front();
    }
    return segment;
}

std::vector<std::vector<std::string>> Segment::word_list() const {
    if (!words.empty()) {
        return words;
    }
    std::vector<std::vector<std::string>> list;
    // Each blank ends a word; on the last word find returns npos, end becomes plain.size(), and
    // start steps past the end to stop the loop.
    for (std::size_t start = 0; start < plain.size();) {
        const std::size_t end = std::min(plain.find(' ', start), plain.size());
        list.push_back({plain.substr(start, end - start)});
        start = end + 1;
    }
    return list;
}

std::string_view block_kind_name(BlockKind kind) {
    switch (kind) {
        case BlockKind::LayerDefinition:
            return "layer definition";
        case BlockKind::StateSet:
            return "state-set";
        case BlockKind::GroupSet:
            return "group-set";
    }
    // Reached only for values outside the three enumerators, since the switch returns for each of
    // them.
    return "unknown";
}

}  // namespace Plexil::Legacy
