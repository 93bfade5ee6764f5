/*
 * Exercises the Parser over token lists, mostly produced by lexing short sources and sometimes
 * built by hand to pin exact kinds and lines. It covers the cursor (advance, peek, accept,
 * skipping lines and blocks), token descriptions, declaration paths read through a table of cases,
 * expressions, and the lines that diagnostics are reported on. Each test builds a fresh parser,
 * calls one parse method and then compares the result and the diagnostic texts, so no state is
 * shared between tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "style/tests/syntax_support.hpp"

namespace Plexil {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::lex;
using Testing::messages;
using Testing::plain_words;

// Only the tokens are kept and the lexer's own diagnostics are dropped, so tests see parser
// messages alone. The tokens view the source, so the caller's string must outlive the parser.
Parser parser_for(std::string_view source) {
    return Parser(lex(source).tokens);
}

// "A" lexes to an identifier, a line end and end of file. Advancing past the end keeps returning
// end of file, peeking any distance ahead (even 1000) sees it, and accept of another kind fails
// there.
TEST(ParserCursor, StaysAtEndOfFileAndPeeksPastIt) {
    Parser parser = parser_for("A");
    EXPECT_EQ(parser.advance().text, "A");
    EXPECT_EQ(parser.advance().kind, TokenKind::LineEnd);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parser.advance().kind, TokenKind::EndOfFile);
    }
    EXPECT_TRUE(parser.peek_is(TokenKind::EndOfFile));
    EXPECT_TRUE(parser.peek_is(TokenKind::EndOfFile, 1000));
    EXPECT_FALSE(parser.accept(TokenKind::LineEnd));
}

TEST(ParserCursor, ListWithoutEndOfFileGetsOne) {
    // A hand-built list with no end-of-file token gets one appended, carrying the last token's
    // line (3), and a bare identifier still parses as one definition.
    Parser parser({Token{"A", TokenKind::Identifier, 3}});
    EXPECT_EQ(parser.peek(1).kind, TokenKind::EndOfFile);
    EXPECT_EQ(parser.peek(1).line, 3u);
    EXPECT_EQ(parser.parse_file().definitions.size(), 1u);
}

TEST(ParserCursor, SkipLineAndSkipBlock) {
    // skip_line consumes "a b" and its line end. After the four advances the cursor is inside c's
    // block, and skip_block must pass d, the deeper e block and f, stopping only at the dedent
    // that closes c's block, which leaves g next.
    Parser parser = parser_for("a b\nc:\n  d\n    e\n  f\ng\n");
    parser.skip_line();
    EXPECT_EQ(parser.peek().text, "c");
    for (int i = 0; i < 4; ++i) {
        parser.advance();  // c, the colon, the line end and the indent of its block
    }
    parser.skip_block();
    EXPECT_EQ(parser.peek().text, "g");
}

// Source-text kinds are quoted in backticks, structural kinds are named in words, and a value
// outside either enum gives "unknown".
TEST(DescribeToken, NamesEveryKind) {
    EXPECT_EQ(describe_token(Token{"Fill", TokenKind::Identifier, 1}), "`Fill`");
    EXPECT_EQ(describe_token(Token{"<<", TokenKind::Inherit, 1}), "`<<`");
    EXPECT_EQ(describe_token(Token{"  ", TokenKind::Indent, 1}), "indent");
    EXPECT_EQ(describe_token(Token{"", TokenKind::Dedent, 1}), "dedent");
    EXPECT_EQ(describe_token(Token{"\n", TokenKind::LineEnd, 1}), "line end");
    EXPECT_EQ(describe_token(Token{"", TokenKind::EndOfFile, 1}), "end of file");
    EXPECT_EQ(describe_token(Token{"!", TokenKind::Error, 1}), "error");
    EXPECT_EQ(describe_token(Token{"", static_cast<TokenKind>(99), 1}), "unknown");
    EXPECT_EQ(block_kind_name(BlockKind::GroupSet), "group-set");
    EXPECT_EQ(block_kind_name(static_cast<BlockKind>(7)), "unknown");
}

// traversal holds one word list per segment before a `/`, group holds the part before a `.`, and
// words holds the final name. In each word list, every word is a list of its alternatives.
struct PathCase {
    std::string name;
    std::string source;
    std::vector<std::vector<std::vector<std::string>>> traversal;
    std::vector<std::vector<std::string>> group;
    std::vector<std::vector<std::string>> words;
    std::vector<std::string> messages;
};

class DeclPathTable : public ::testing::TestWithParam<PathCase> {};

// Segments are turned into plain nested vectors with word_list so they compare directly against
// the table.
TEST_P(DeclPathTable, ReadsSegments) {
    const PathCase& c = GetParam();
    Parser parser = parser_for(c.source);
    const DeclPath path = parser.parse_decl_path();
    std::vector<std::vector<std::vector<std::string>>> traversal;
    for (const Segment& segment : path.traversal) {
        traversal.push_back(segment.word_list());
    }
    EXPECT_EQ(traversal, c.traversal);
    EXPECT_EQ(path.group.word_list(), c.group);
    EXPECT_EQ(path.name.word_list(), c.words);
    EXPECT_EQ(messages(parser.diagnostics()), c.messages);
}

// Runs of spaces separate words; alternatives may contain spaces ("Top Left"); a duplicate
// alternative is kept once; an empty alternative becomes ""; an empty traversal segment is dropped
// after reporting; and reading stops at the first non-identifier, as with the 2 in "Size 2".
INSTANTIATE_TEST_SUITE_P(
    Parser, DeclPathTable,
    ::testing::Values(
        PathCase{"MultiWordName", "Text   Color", {}, {}, plain_words({"Text", "Color"}), {}},
        PathCase{"Expansion", "(Top, Bottom) Left", {}, {}, {{"Top", "Bottom"}, {"Left"}}, {}},
        PathCase{"GroupWithExpansion",
                 "Corner Radii.(Top Left, Top Right)",
                 {},
                 plain_words({"Corner", "Radii"}),
                 {{"Top Left", "Top Right"}},
                 {}},
        PathCase{"Traversal",
                 "App/Body/Status",
                 {plain_words({"App"}), plain_words({"Body"})},
                 {},
                 plain_words({"Status"}),
                 {}},
        PathCase{"DuplicateAlternative",
                 "(A, A)",
                 {},
                 {},
                 {{"A"}},
                 {"Found duplicate expansion alternative `A`."}},
        PathCase{"UnclosedExpansion",
                 "(A, B\n",
                 {},
                 {},
                 {{"A", "B"}},
                 {"Found unexpected line end; expected `)` to close the expansion."}},
        PathCase{"EmptyAlternatives",
                 "(a,) (",
                 {},
                 {},
                 {{"a", ""}, {""}},
                 {"Found unexpected line end; expected `)` to close the expansion."}},
        PathCase{"EmptyTraversalSegment",
                 "a/ /b",
                 {plain_words({"a"})},
                 {},
                 plain_words({"b"}),
                 {"Expected a name in traversal."}},
        PathCase{"SlashAfterDot",
                 "a.b/c/d",
                 {},
                 plain_words({"a"}),
                 plain_words({"b"}),
                 {"Found `/` after `.`; traversal must precede grouping."}},
        PathCase{"EmptyGroup", ".b", {}, {}, plain_words({"b"}), {"Expected a name in group."}},
        PathCase{"StopsAtNonIdentifier", "Size 2", {}, {}, plain_words({"Size"}), {}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// Many distinct alternatives stay linear and still catch a late duplicate.
TEST(DeclPath, LongExpansionFindsDuplicate) {
    // Builds "(a0, a1, …, a39, a7)": forty distinct alternatives, then a repeat of a7, which is
    // expected to be dropped, leaving 40.
    std::string source = "(";
    for (int i = 0; i < 40; ++i) {
        source += "a" + std::to_string(i) + ", ";
    }
    source += "a7)";
    Parser parser = parser_for(source);
    const DeclPath path = parser.parse_decl_path();
    ASSERT_EQ(path.name.word_list().size(), 1u);
    EXPECT_EQ(path.name.word_list()[0].size(), 40u);
    EXPECT_EQ(messages(parser.diagnostics()),
              std::vector<std::string>{"Found duplicate expansion alternative `a7`."});
}

TEST(DeclPath, DuplicateIsReportedAtTheFollowingToken) {
    Parser parser({Token{"(", TokenKind::LeftParen, 1}, Token{"A", TokenKind::Identifier, 1},
                   Token{",", TokenKind::Comma, 1}, Token{"A", TokenKind::Identifier, 2},
                   Token{")", TokenKind::RightParen, 3}, Token{"", TokenKind::EndOfFile, 3}});
    parser.parse_decl_path();
    EXPECT_THAT(parser.diagnostics(),
                ElementsAre(Diagnostic{3, "Found duplicate expansion alternative `A`."}));
}

TEST(DeclPath, SegmentLines) {
    Parser parser = parser_for("a/\n");
    const DeclPath path = parser.parse_decl_path();
    EXPECT_EQ(path.traversal.at(0).line, 1u);
    EXPECT_EQ(path.name.line, 1u);
    EXPECT_TRUE(path.name.word_list().empty());
}

struct ExpressionCase {
    std::string name;
    std::string source;
    Expression value;
    std::vector<std::string> messages;
};

class ExpressionTable : public ::testing::TestWithParam<ExpressionCase> {};

// A fresh parser per case reads one expression, and both the value and the message texts must
// match.
TEST_P(ExpressionTable, ReadsValue) {
    const ExpressionCase& c = GetParam();
    Parser parser = parser_for(c.source);
    EXPECT_EQ(parser.parse_expression(), c.value);
    EXPECT_EQ(messages(parser.diagnostics()), c.messages);
}

Expression literal(Literal value) {
    return Expression{std::move(value)};
}

// An empty group means the reference has none; the name is one string, and multi-word names are
// joined by single spaces, as the MultiWordReference case shows.
Expression reference(std::vector<std::string> traversal, std::string group, std::string name) {
    return Reference{std::move(traversal), std::move(group), std::move(name)};
}

// Too large a number gives 0.0 with a message, while underflow gives a signed zero silently. A bad
// escape keeps both the backslash and the letter. Colours take alpha first in their 4- and 8-digit
// forms, default to 255 alpha, and short forms equal their doubled-digit long forms. An expansion
// in a reference keeps its first alternative. End of file or a colon yields an empty Expression.
INSTANTIATE_TEST_SUITE_P(
    Parser, ExpressionTable,
    ::testing::Values(
        ExpressionCase{"True", "true", literal(true), {}},
        ExpressionCase{"False", "false", literal(false), {}},
        ExpressionCase{"Number", "-0.25", literal(-0.25), {}},
        ExpressionCase{"Integer", "12", literal(12.0), {}},
        ExpressionCase{
            "TooLarge",
            std::string(400, '9'),
            literal(0.0),
            {"Found `" + std::string(400, '9') + "`; this number is too large to represent."}},
        ExpressionCase{"UnderflowIsZero", "0." + std::string(400, '0') + "1", literal(0.0), {}},
        ExpressionCase{
            "NegativeUnderflowIsZero", "-0." + std::string(400, '0') + "1", literal(-0.0), {}},
        ExpressionCase{"String", R"("a\"b")", literal(std::string("a\"b")), {}},
        ExpressionCase{"StringEscapes", R"("\\ \n \t")", literal(std::string("\\ \n \t")), {}},
        ExpressionCase{"BadEscapeKeepsBothBytes",
                       R"("x\qy")",
                       literal(std::string("x\\qy")),
                       {R"(Found unknown escape `\q`; expected \", \\, \n, or \t.)"}},
        ExpressionCase{"NonAsciiInString", "\"\xC3\xA9\"", literal(std::string("\xC3\xA9")), {}},
        ExpressionCase{"Colour3", "#abc", literal(Color{255, 170, 187, 204}), {}},
        ExpressionCase{"Colour4AlphaFirst", "#fabc", literal(Color{255, 170, 187, 204}), {}},
        ExpressionCase{"Colour6", "#aabbcc", literal(Color{255, 170, 187, 204}), {}},
        ExpressionCase{"Colour8AlphaFirst", "#80aabbcc", literal(Color{128, 170, 187, 204}), {}},
        ExpressionCase{"Colour4Alpha", "#8abc", literal(Color{136, 170, 187, 204}), {}},
        ExpressionCase{"Reference", "Theme/Foreground", reference({"Theme"}, "", "Foreground"), {}},
        ExpressionCase{"GroupReference",
                       "Theme/Gradient.Start",
                       reference({"Theme"}, "Gradient", "Start"),
                       {}},
        ExpressionCase{"MultiWordReference", "Text  Color", reference({}, "", "Text Color"), {}},
        ExpressionCase{"ExpansionInReference",
                       "Theme/(A, B)",
                       reference({"Theme"}, "", "A"),
                       {"Found expansion in reference; expansions are only allowed in declaration "
                        "names."}},
        ExpressionCase{"ReferenceEndingInDot",
                       "Theme.",
                       reference({}, "Theme", ""),
                       {"Expected a name in reference."}},
        ExpressionCase{
            "EndOfFile", "", Expression{}, {"Found end of file where expression was expected."}},
        ExpressionCase{"Colon", ":", Expression{}, {"Found `:` where expression was expected."}}),
    [](const ::testing::TestParamInfo<ExpressionCase>& info) { return info.param.name; });

TEST(Expression, ReportsOnTheTokenLine) {
    // The tokens view the source, so it is kept for the parser's lifetime.
    const std::string source = "\n\n\"\\z\" 1" + std::string(400, '0');
    Parser parser = parser_for(source);
    parser.parse_expression();
    parser.parse_expression();
    EXPECT_THAT(
        parser.diagnostics(),
        ElementsAre(Diagnostic{3, R"(Found unknown escape `\z`; expected \", \\, \n, or \t.)"},
                    Diagnostic{3, "Found `1" + std::string(400, '0') +
                                      "`; this number is too large to represent."}));
}

TEST(Expression, NumberTextThatIsNotANumber) {
    // A Number token whose text does not convert is reported by its text and read as 0.0.
    Parser parser({Token{"1x", TokenKind::Number, 2}, Token{"", TokenKind::EndOfFile, 2}});
    EXPECT_EQ(parser.parse_expression(), literal(0.0));
    EXPECT_THAT(parser.diagnostics(),
                ElementsAre(Diagnostic{2, "Found `1x` where number was expected."}));
}

// The table cannot check the sign, because -0.0 compares equal to 0.0; signbit shows that the
// minus survives the underflow.
TEST(Expression, NegativeZeroKeepsSign) {
    const std::string source = "-0." + std::string(400, '0') + "1";
    Parser parser = parser_for(source);
    const Expression value = parser.parse_expression();
    EXPECT_TRUE(std::signbit(std::get<double>(std::get<Literal>(value))));
    EXPECT_THAT(parser.diagnostics(), IsEmpty());
}

}  // namespace
}  // namespace Plexil
