#include "svg/css_scan.hpp"

#include "svg/ascii.hpp"

namespace Zintra {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_name_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_name_char(char c) {
    return is_name_start(c) || is_ascii_digit(c) || c == '-';
}

// Recognises keyframes heads one byte at a time. Only the last '@' can start a match, because no
// later part of the pattern accepts an '@', and from a given '@' the match is fully determined;
// so one small state is the whole search, and it can be saved and restored per byte.
class HeadMatcher {
public:
    // Feeds the byte at pos; true when it is the '{' that completes a head.
    bool feed(char c, std::size_t pos) {
        if (c == '@') {
            phase_ = Phase::AfterAt;
            at_ = pos;
            return false;
        }
        switch (phase_) {
            case Phase::None:
                return false;
            case Phase::AfterAt:
                if (c == '-') {
                    phase_ = Phase::Webkit;
                    matched_ = 1;
                } else if (c == 'k') {
                    phase_ = Phase::Keyframes;
                    matched_ = 1;
                } else {
                    phase_ = Phase::None;
                }
                return false;
            case Phase::Webkit:
                return literal(c, kWebkit, Phase::Keyframes);
            case Phase::Keyframes:
                return literal(c, kKeyframes, Phase::NeedSpace);
            case Phase::NeedSpace:
                phase_ = is_ascii_space(c) ? Phase::Spaces : Phase::None;
                return false;
            case Phase::Spaces:
                if (is_name_start(c)) {
                    phase_ = Phase::Name;
                    name_start_ = pos;
                } else if (!is_ascii_space(c)) {
                    phase_ = Phase::None;
                }
                return false;
            case Phase::Name:
                if (is_name_char(c)) {
                    return false;
                }
                name_end_ = pos;
                return after_name(c);
            case Phase::AfterName:
                return after_name(c);
        }
        return false;
    }

    std::size_t at() const { return at_; }
    // Whether the bytes fed since the last '@' may still become a head.
    bool tracking() const { return phase_ != Phase::None; }
    std::size_t name_start() const { return name_start_; }
    std::size_t name_end() const { return name_end_; }

private:
    enum class Phase { None, AfterAt, Webkit, Keyframes, NeedSpace, Spaces, Name, AfterName };

    static constexpr std::string_view kWebkit = "-webkit-";
    static constexpr std::string_view kKeyframes = "keyframes";

    bool literal(char c, std::string_view word, Phase next) {
        if (c != word[matched_]) {
            phase_ = Phase::None;
            return false;
        }
        if (++matched_ == word.size()) {
            phase_ = next;
            matched_ = 0;
        }
        return false;
    }

    bool after_name(char c) {
        if (c == '{') {
            phase_ = Phase::None;
            return true;
        }
        phase_ = is_ascii_space(c) ? Phase::AfterName : Phase::None;
        return false;
    }

    Phase phase_ = Phase::None;
    std::size_t matched_ = 0;
    std::size_t at_ = 0;
    std::size_t name_start_ = 0;
    std::size_t name_end_ = 0;
};

}  // namespace

std::vector<CssRule> find_css_rules(std::string_view text) {
    // A match starts at the first non-brace byte after a brace (or at the start): every later
    // start inside the same run reaches the same braces, so each run is tried once.
    std::vector<CssRule> rules;
    std::size_t run = 0;
    while (run < text.size()) {
        const std::size_t open = text.find_first_of("{}", run);
        if (open == npos) {
            break;
        }
        if (open == run || text[open] == '}') {
            run = open + 1;
            continue;
        }
        const std::size_t close = text.find_first_of("{}", open + 1);
        if (close == npos) {
            break;
        }
        if (text[close] == '}') {
            rules.push_back({text.substr(run, open - run), text.substr(open + 1, close - open - 1),
                             open, close});
            run = close + 1;
        } else {
            run = open + 1;
        }
    }
    return rules;
}

std::vector<KeyframesHead> find_keyframes_heads(std::string_view text) {
    std::vector<KeyframesHead> heads;
    HeadMatcher matcher;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (matcher.feed(text[i], i)) {
            heads.push_back(
                {text.substr(matcher.name_start(), matcher.name_end() - matcher.name_start()),
                 matcher.at(), i});
        }
    }
    return heads;
}

std::vector<std::size_t> matching_braces(std::string_view text) {
    std::vector<std::size_t> closes(text.size(), npos);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            open.push_back(i);
        } else if (text[i] == '}' && !open.empty()) {
            closes[open.back()] = i;
            open.pop_back();
        }
    }
    return closes;
}

std::string cut_keyframes_blocks(std::string_view text) {
    // The kept text grows byte by byte. A cut drops the block from the kept text and restores the
    // matcher state from before its '@', which is where a search from the start would stand; the
    // bytes after the block are still the source's, so the brace matches of the source hold for
    // them. A state is kept only before each '@' of the kept text, where a head can start.
    std::string kept;
    kept.reserve(text.size());
    struct Checkpoint {
        std::size_t at;  // offset of the '@' in the kept text
        HeadMatcher before;
    };
    std::vector<Checkpoint> checkpoints;
    HeadMatcher matcher;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '@') {
            // A state that follows no '@' can never lead a cut back before this one.
            if (!matcher.tracking()) {
                checkpoints.clear();
            }
            checkpoints.push_back({kept.size(), matcher});
        }
        kept.push_back(text[i]);
        if (!matcher.feed(text[i], kept.size() - 1)) {
            ++i;
            continue;
        }
        // The block's '}' by counting forward: the scan ends where the cut resumes, so every byte
        // is counted at most once.
        std::size_t depth = 1;
        std::size_t close = i + 1;
        for (; close < text.size(); ++close) {
            if (text[close] == '{') {
                ++depth;
            } else if (text[close] == '}' && --depth == 0) {
                break;
            }
        }
        if (close == text.size()) {
            kept.append(text.substr(i + 1));
            break;
        }
        kept.resize(matcher.at());
        while (checkpoints.back().at != matcher.at()) {
            checkpoints.pop_back();
        }
        matcher = checkpoints.back().before;
        checkpoints.pop_back();
        i = close + 1;
    }
    return kept;
}

bool is_time_token(std::string_view token) {
    std::size_t unit = 0;
    if (token.size() >= 2 && token.substr(token.size() - 2) == "ms") {
        unit = 2;
    } else if (!token.empty() && token.back() == 's') {
        unit = 1;
    }
    if (unit == 0) {
        return false;
    }
    const std::string_view number = token.substr(0, token.size() - unit);
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point == npos ? number.size() : point);
    const std::string_view fraction = point == npos ? std::string_view() : number.substr(point + 1);
    const auto all_digits = [](std::string_view s) {
        for (char c : s) {
            if (!is_ascii_digit(c)) {
                return false;
            }
        }
        return true;
    };
    if (point == npos) {
        return !whole.empty() && all_digits(whole);
    }
    return all_digits(whole) && !fraction.empty() && all_digits(fraction);
}

}  // namespace Zintra
