/*
 * Stress-tests the lexer and parser with inputs far outside normal use: a megabyte of one repeated
 * byte, megabyte-long lines, nesting three times the block limit, and NUL bytes in strings,
 * indentation and comments. expect_well_formed states the token-list rules that each case must
 * keep, and the parsing cases also require the parser to run to end of file and keep the tree
 * bounded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "style/style_limits.hpp"
#include "style/tests/syntax_support.hpp"

namespace Plexil {
namespace {

using Testing::lex;
using Testing::parse;

// 1 << 20 is 1,048,576 bytes.
constexpr std::size_t megabyte = 1 << 20;

// The structural promises every token list keeps, whatever the input.
void expect_well_formed(const std::vector<Token>& tokens) {
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().kind, TokenKind::EndOfFile);
    long depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Only non-final tokens are compared with their successor; the final one must itself be
        // end of file.
        if (i + 1 < tokens.size()) {
            ASSERT_NE(tokens[i].kind, TokenKind::EndOfFile) << "at " << i;
            ASSERT_LE(tokens[i].line, tokens[i + 1].line) << "at " << i;
            ASSERT_FALSE(tokens[i].kind == TokenKind::LineEnd &&
                         tokens[i + 1].kind == TokenKind::LineEnd)
                << "at " << i;
        }
        // Each Indent must be matched by a later Dedent: the running depth never drops below zero
        // and ends at zero.
        depth += tokens[i].kind == TokenKind::Indent;
        depth -= tokens[i].kind == TokenKind::Dedent;
        ASSERT_GE(depth, 0) << "at " << i;
    }
    EXPECT_EQ(depth, 0);
}

class MegabyteOfOneByte : public ::testing::TestWithParam<char> {};

TEST_P(MegabyteOfOneByte, LexesAndParsesToTheEnd) {
    // Parsing must reach end of file, however the lexer split the input.
    const std::string source(megabyte, GetParam());
    Testing::Lexed lexed = lex(source);
    expect_well_formed(lexed.tokens);
    Parser parser(std::move(lexed.tokens));
    parser.parse_file();
    EXPECT_TRUE(parser.peek_is(TokenKind::EndOfFile));
}

INSTANTIATE_TEST_SUITE_P(Limits, MegabyteOfOneByte,
                         ::testing::Values('a', '(', ' ', '\n', '\0', '"', '@', '-', '9', '\xFF'));

TEST(Limits, VeryLongLines) {
    std::string words;
    std::string alternatives = "(";
    // Each pass adds 2 bytes to words, so the loop runs megabyte / 2 = 524,288 times, and
    // alternatives receives the same number of entries.
    for (std::size_t i = 0; words.size() < megabyte; ++i) {
        words += "w ";
        alternatives += "a" + std::to_string(i) + ",";
    }
    const Testing::Parsed name = parse(words + ": 1\n");
    ASSERT_EQ(name.tree.attributes.size(), 1u);
    EXPECT_EQ(name.tree.attributes[0].path.name.word_list().size(), megabyte / 2);

    const Testing::Parsed expansion = parse(alternatives + ") X: 1\n");
    ASSERT_EQ(expansion.tree.attributes.size(), 1u);
    // Every alternative ends in a comma, so the last comma adds one empty alternative, as in the
    // EmptyAlternatives case, giving megabyte / 2 + 1.
    EXPECT_EQ(expansion.tree.attributes[0].path.name.word_list()[0].size(), megabyte / 2 + 1);
    EXPECT_TRUE(expansion.diagnostics.empty());
}

TEST(Limits, DeepNestingIsCutAtTheBlockLimit) {
    std::string source;
    // Line i + 1 is indented by i spaces, so each "L:" opens a block one level deeper than the one
    // before.
    const std::size_t levels = 3 * max_block_depth;
    for (std::size_t i = 0; i < levels; ++i) {
        source += std::string(i, ' ') + "L:\n";
    }
    source += std::string(levels, ' ') + "X: 1\nAfter: 2\n";
    const Testing::Parsed parsed = parse(source);
    EXPECT_TRUE(parsed.lexer_diagnostics.empty());
    // The layer at the limit is kept with an empty body; everything deeper goes.
    std::size_t chain = 0;
    const LayerDecl* layer = &parsed.tree;
    while (!layer->definitions.empty()) {
        layer = &layer->definitions.front();
        ++chain;
    }
    // Descends through first definitions to count the layers kept below the root.
    EXPECT_EQ(chain, max_block_depth + 1);
    EXPECT_EQ(parsed.tree.attributes.size(), 1u);  // After: 2 is read again
    // The single report falls on line max_block_depth + 2, the first line beyond the layers that
    // are kept.
    EXPECT_EQ(parsed.diagnostics,
              (std::vector<Diagnostic>{
                  {max_block_depth + 2,
                   "Found blocks nested deeper than 100 levels; skipping the deeper blocks."}}));
}

TEST(Limits, NulBytesEverywhere) {
    // NULs appear inside a string, at the start of an indented line and inside a comment. Five
    // lexer diagnostics are expected, and the token list must stay well formed.
    std::string source = "A:\n  B: \"x";
    source += '\0';
    source += "\"\n  ";
    source += '\0';
    source += "C: 1\n//";
    source += '\0';
    source += "\n";
    const Testing::Lexed lexed = lex(source);
    expect_well_formed(lexed.tokens);
    EXPECT_EQ(lexed.diagnostics.size(), 5u);
}

}  // namespace
}  // namespace Plexil
