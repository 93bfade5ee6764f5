/*
 * Checks the hand-written CSS matchers against std::regex references. find_css_rules,
 * find_keyframes_heads and cut_keyframes_blocks are compared on random short texts, the last
 * against a restarting cut pass. Targeted cases cover heads joined by cuts, brace matching and
 * time tokens. Megabyte and deeply nested inputs must still be handled.
 */
#include "svg/css_scan.hpp"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace Zintra {
namespace {

// A selector run with no braces, then a body with no braces, so only innermost blocks match.
const std::regex kRule(R"(([^{}]+)\{([^{}]*)\})");
// The match ends at the '{', so position + length - 1 is the brace index compared with head.open.
const std::regex kHead(R"(@(?:-webkit-)?keyframes\s+([A-Za-z_][\w-]*)\s*\{)");
const std::regex kTime(R"(^\d*\.?\d+(?:ms|s)$)");

// The cutting pass as first described: search the first head from the start again after every
// cut. Quadratic, so only for short texts.
std::string cut_by_restarting(std::string text) {
    const std::regex head(R"(@(?:-webkit-)?keyframes\s+[A-Za-z_][\w-]*\s*\{)");
    std::smatch match;
    while (std::regex_search(text, match, head)) {
        const std::size_t at = static_cast<std::size_t>(match.position(0));
        std::size_t i = at + static_cast<std::size_t>(match.length(0));
        int depth = 1;
        while (i < text.size() && depth > 0) {
            depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
            ++i;
        }
        // An unclosed block stops all cutting and leaves the rest of the text as it is.
        if (depth > 0) {
            break;
        }
        text.erase(at, i - at);
    }
    return text;
}

// Short texts built from the pieces the patterns care about.
std::vector<std::string> random_style_texts() {
    const std::vector<std::string> pieces = {
        "@", "keyframes", "-webkit-", "keyfr", "ames",          " ",  "\n", "{",
        "}", "{",         "}",        "a",     "_b-1",          "9",  ";",  ":",
        "%", ".",         "s",        "ms",    "@keyframes x{", "2s", "#a", "\t",
    };
    // A fixed seed keeps every failing text reproducible.
    std::mt19937 random(20261216);
    std::vector<std::string> texts;
    for (int n = 0; n < 800; ++n) {
        std::string text;
        const int count = static_cast<int>(random() % 24);
        for (int k = 0; k < count; ++k) {
            text += pieces[random() % pieces.size()];
        }
        texts.push_back(text);
    }
    return texts;
}

TEST(CssScan, MatchersAgreeWithTheRegularExpressions) {
    for (const std::string& text : random_style_texts()) {
        std::vector<std::string> expected_rules;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kRule);
             it != std::sregex_iterator(); ++it) {
            // position(0) + length(1) is the index of the '{', matched against rule.open.
            expected_rules.push_back((*it)[1].str() + "|" + (*it)[2].str() + "|" +
                                     std::to_string(it->position(0) + it->length(1)));
        }
        std::vector<std::string> rules;
        for (const CssRule& rule : find_css_rules(text)) {
            rules.push_back(std::string(rule.selector) + "|" + std::string(rule.body) + "|" +
                            std::to_string(rule.open));
            EXPECT_EQ(text[rule.close], '}');
        }
        EXPECT_EQ(rules, expected_rules) << text;

        std::vector<std::string> expected_heads;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kHead);
             it != std::sregex_iterator(); ++it) {
            expected_heads.push_back((*it)[1].str() + "|" + std::to_string(it->position(0)) + "|" +
                                     std::to_string(it->position(0) + it->length(0) - 1));
        }
        std::vector<std::string> heads;
        for (const KeyframesHead& head : find_keyframes_heads(text)) {
            heads.push_back(std::string(head.name) + "|" + std::to_string(head.at) + "|" +
                            std::to_string(head.open));
        }
        EXPECT_EQ(heads, expected_heads) << text;

        EXPECT_EQ(cut_keyframes_blocks(text), cut_by_restarting(text)) << text;
    }
}

TEST(CssScan, CutsAHeadThatTwoCutsJoin) {
    // Cutting the inner block joins "@keyfr" and "ames y{" into a further head.
    EXPECT_EQ(cut_keyframes_blocks("@keyfr@keyframes x{}ames y{a{b}} #a{c:d}"), " #a{c:d}");
    // Blocks with inner braces go whole, while the spaces around them stay.
    EXPECT_EQ(cut_keyframes_blocks("a @keyframes x{ {} } b @-webkit-keyframes y {} c"), "a  b  c");
    // x is cut, but y never closes, so y and the z inside it remain.
    EXPECT_EQ(cut_keyframes_blocks("a @keyframes x{} b @keyframes y{ c @keyframes z{}"),
              "a  b @keyframes y{ c @keyframes z{}");
}

TEST(CssScan, MatchingBraces) {
    const std::string text = "{a{b}}}{";
    // One entry per index: an opening brace gets its matching close, and every other index,
    // including an unmatched '{', gets npos.
    const std::vector<std::size_t> closes = matching_braces(text);
    EXPECT_EQ(closes[0], 5u);
    EXPECT_EQ(closes[2], 4u);
    EXPECT_EQ(closes[7], std::string::npos);
    EXPECT_EQ(closes[1], std::string::npos);
}

TEST(CssScan, TimeTokensMatchAsAWhole) {
    // A token must be digits with an optional point and then s or ms, with nothing else; "1.s"
    // fails because a digit must follow the point.
    for (const std::string token :
         {"2s", "250ms", ".5s", "1.5s", "0ms", "10s", "s", "ms", "1.s", "2", "2sec", "-1s", "1e3s",
          "2s ", "2mss", "a2s", "1.2.3s", ""}) {
        EXPECT_EQ(is_time_token(token), std::regex_match(token, kTime)) << token;
    }
}

TEST(CssScan, LongTextsStayLinearAndSafe) {
    // A backtracking engine would overflow the stack on these; the matchers walk them once.
    const std::string blanks(1 << 20, 'x');
    // A megabyte with no braces gives no rule, and adding one brace pair gives exactly one.
    EXPECT_TRUE(find_css_rules(blanks).empty());
    EXPECT_EQ(find_css_rules(blanks + "{" + blanks + "}").size(), 1u);
    std::string nested;
    for (int i = 0; i < 100000; ++i) {
        nested += "@keyframes a{";
    }
    // A hundred thousand unclosed heads cut nothing; as many closing braces cut everything.
    EXPECT_EQ(find_keyframes_heads(nested).size(), 100000u);
    EXPECT_EQ(cut_keyframes_blocks(nested), nested);
    EXPECT_EQ(cut_keyframes_blocks(nested + std::string(100000, '}')), "");
}

}  // namespace
}  // namespace Zintra
