/*
 * Checks the lexer through Testing::lex, comparing each token's kind and text, and the diagnostic
 * messages, against expected lists. A table of LexCase rows, run as one parameterised test per row
 * named after it, covers indentation, line ends, colours, numbers, booleans, names, strings,
 * comments and punctuation. Separate tests check the line numbers of tokens and diagnostics, and
 * NUL bytes in the input. In the rows, any input that yields tokens ends in a LineEnd and then
 * EndOfFile; the LineEnd's text is empty when the input lacks a final line end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "style/tests/syntax_support.hpp"

namespace Plexil {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::lex;
using Testing::messages;

// A token reduced to its kind and its text, copied into an owned string, so expected lists can be
// written as literals and compared with ==.
struct Tok {
    TokenKind kind;
    std::string text;
    bool operator==(const Tok&) const = default;
};

// Lets gtest print a Tok in failure output: the kind as its integer value, then the text in
// quotes.
void PrintTo(const Tok& tok, std::ostream* out) {
    *out << static_cast<int>(tok.kind) << ":\"" << tok.text << "\"";
}

// One Tok per token in order, LineEnd, Indent, Dedent and EndOfFile included, so a missing or
// extra structural token shows up as a difference.
std::vector<Tok> kinds_and_texts(const std::vector<Token>& tokens) {
    std::vector<Tok> result;
    for (const Token& token : tokens) {
        result.push_back({token.kind, std::string(token.text)});
    }
    return result;
}

// Short names for the kinds used in most rows; the rest are spelled out.
constexpr TokenKind Id = TokenKind::Identifier;
constexpr TokenKind Num = TokenKind::Number;
constexpr TokenKind Err = TokenKind::Error;
constexpr TokenKind End = TokenKind::LineEnd;
constexpr TokenKind Eof = TokenKind::EndOfFile;

// One row. The name becomes the test name's suffix, so it must be unique and usable as a gtest
// identifier.
struct LexCase {
    std::string name;
    std::string source;
    std::vector<Tok> tokens;
    std::vector<std::string> messages;
};

// In the indentation rows, an Indent's text is the new leading whitespace, and each closed level
// gets a Dedent. A line indented to a width matching no open level is reported against the nearest
// smaller open width: 2 against 0, or 6 against 4. Its Dedent tokens carry that line's indent as
// text. A tab still yields an Indent, with a message. Indented comment lines open no level.
class LexTable : public ::testing::TestWithParam<LexCase> {};

// Both lists are compared whole, so any extra, missing or reordered token or message fails the
// row.
TEST_P(LexTable, TokensAndMessages) {
    const LexCase& c = GetParam();
    const Testing::Lexed lexed = lex(c.source);
    EXPECT_EQ(kinds_and_texts(lexed.tokens), c.tokens);
    EXPECT_EQ(messages(lexed.diagnostics), c.messages);
}

// Further rows: a LineEnd's text is the line feed or carriage return plus line feed, and a comment
// takes the carriage return with it. A lone carriage return is an error. Colours need 3, 4, 6 or 8
// hex digits and stop at the first non-hex byte. A '.' joins a number only when a digit follows. A
// '-' starts a number only before a digit. Booleans match as a prefix of a longer word, and True
// is a name. Strings keep their quotes and escapes; a line feed, even escaped, leaves one
// unterminated. A single '<' is an error.
INSTANTIATE_TEST_SUITE_P(
    Lexer, LexTable,
    ::testing::Values(
        LexCase{"Empty", "", {{Eof, ""}}, {}},
        LexCase{"OnlyByteOrderMark", "\xEF\xBB\xBF", {{Eof, ""}}, {}},
        LexCase{"SecondByteOrderMarkIsLexed",
                "\xEF\xBB\xBF\xEF\xBB\xBF",
                {{Err, "\xEF"}, {Err, "\xBB"}, {Err, "\xBF"}, {End, ""}, {Eof, ""}},
                {"Found unexpected character '\xEF'", "Found unexpected character '\xBB'",
                 "Found unexpected character '\xBF'"}},
        LexCase{"NoFinalLineFeed",
                "A: 1",
                {{Id, "A"}, {TokenKind::Colon, ":"}, {Num, "1"}, {End, ""}, {Eof, ""}},
                {}},
        LexCase{"IndentThenDedent",
                "A:\n    B\nC\n",
                {{Id, "A"},
                 {TokenKind::Colon, ":"},
                 {End, "\n"},
                 {TokenKind::Indent, "    "},
                 {Id, "B"},
                 {End, "\n"},
                 {TokenKind::Dedent, ""},
                 {Id, "C"},
                 {End, "\n"},
                 {Eof, ""}},
                {}},
        LexCase{"DedentAtEndOfInput",
                "A\n    B",
                {{Id, "A"},
                 {End, "\n"},
                 {TokenKind::Indent, "    "},
                 {Id, "B"},
                 {End, ""},
                 {TokenKind::Dedent, ""},
                 {Eof, ""}},
                {}},
        LexCase{"MismatchBelowTwoLevels",
                "A\n    B\n        C\n  D\n",
                {{Id, "A"},
                 {End, "\n"},
                 {TokenKind::Indent, "    "},
                 {Id, "B"},
                 {End, "\n"},
                 {TokenKind::Indent, "        "},
                 {Id, "C"},
                 {End, "\n"},
                 {TokenKind::Dedent, "  "},
                 {TokenKind::Dedent, "  "},
                 {Id, "D"},
                 {End, "\n"},
                 {Eof, ""}},
                {"Found indentation mismatch; line has 2 leading spaces but 0 were expected."}},
        LexCase{"MismatchBelowOneLevel",
                "A\n    B\n        C\n      D\n",
                {{Id, "A"},
                 {End, "\n"},
                 {TokenKind::Indent, "    "},
                 {Id, "B"},
                 {End, "\n"},
                 {TokenKind::Indent, "        "},
                 {Id, "C"},
                 {End, "\n"},
                 {TokenKind::Dedent, "      "},
                 {Id, "D"},
                 {End, "\n"},
                 {TokenKind::Dedent, ""},
                 {Eof, ""}},
                {"Found indentation mismatch; line has 6 leading spaces but 4 were expected."}},
        LexCase{"TabIndentation",
                "A\n\tB\n",
                {{Id, "A"},
                 {End, "\n"},
                 {TokenKind::Indent, "\t"},
                 {Id, "B"},
                 {End, "\n"},
                 {TokenKind::Dedent, ""},
                 {Eof, ""}},
                {"Found tab in indentation; indent with spaces instead."}},
        LexCase{"IndentedCommentOpensNoLevel",
                "A\n    // note\nB\n",
                {{Id, "A"}, {End, "\n"}, {Id, "B"}, {End, "\n"}, {Eof, ""}},
                {}},
        LexCase{"CarriageReturnLineFeed",
                "A\r\n  B\r\n",
                {{Id, "A"},
                 {End, "\r\n"},
                 {TokenKind::Indent, "  "},
                 {Id, "B"},
                 {End, "\r\n"},
                 {TokenKind::Dedent, ""},
                 {Eof, ""}},
                {}},
        LexCase{"LoneCarriageReturn",
                "A\rB",
                {{Id, "A"}, {Err, "\r"}, {Id, "B"}, {End, ""}, {Eof, ""}},
                {"Found unexpected character '\r'"}},
        LexCase{"Colours",
                "#abc #fabc #aabbcc #80aabbcc",
                {{TokenKind::Color, "#abc"},
                 {TokenKind::Color, "#fabc"},
                 {TokenKind::Color, "#aabbcc"},
                 {TokenKind::Color, "#80aabbcc"},
                 {End, ""},
                 {Eof, ""}},
                {}},
        LexCase{
            "ColourDigitCounts",
            "# #12 #12345 #0123456789",
            {{Err, "#"}, {Err, "#12"}, {Err, "#12345"}, {Err, "#0123456789"}, {End, ""}, {Eof, ""}},
            {"Found `#` with 0 hex digits; expected 3, 4, 6, or 8 for a color: #",
             "Found `#` with 2 hex digits; expected 3, 4, 6, or 8 for a color: #12",
             "Found `#` with 5 hex digits; expected 3, 4, 6, or 8 for a color: #12345",
             "Found `#` with 10 hex digits; expected 3, 4, 6, or 8 for a color: #0123456789"}},
        LexCase{"ColourStopsAtNonHexByte",
                "#12g",
                {{Err, "#12"}, {Id, "g"}, {End, ""}, {Eof, ""}},
                {"Found `#` with 2 hex digits; expected 3, 4, 6, or 8 for a color: #12"}},
        LexCase{"Numbers",
                "-5 5 0.25 -0.25 5. 1.5.2 -.5 -x",
                {{Num, "-5"},
                 {Num, "5"},
                 {Num, "0.25"},
                 {Num, "-0.25"},
                 {Num, "5"},
                 {TokenKind::Dot, "."},
                 {Num, "1.5"},
                 {TokenKind::Dot, "."},
                 {Num, "2"},
                 {Id, "-"},
                 {TokenKind::Dot, "."},
                 {Num, "5"},
                 {Id, "-x"},
                 {End, ""},
                 {Eof, ""}},
                {}},
        LexCase{"Booleans",
                "truex True falsetto false",
                {{TokenKind::Boolean, "true"},
                 {Id, "x"},
                 {Id, "True"},
                 {TokenKind::Boolean, "false"},
                 {Id, "tto"},
                 {TokenKind::Boolean, "false"},
                 {End, ""},
                 {Eof, ""}},
                {}},
        LexCase{"NamesWithDashesAndUnderscores",
                "- --x a-1 _b",
                {{Id, "-"}, {Id, "--x"}, {Id, "a-1"}, {Id, "_b"}, {End, ""}, {Eof, ""}},
                {}},
        LexCase{"StringWithEscapedQuote",
                R"(A: "a\"b\\" c)",
                {{Id, "A"},
                 {TokenKind::Colon, ":"},
                 {TokenKind::String, R"("a\"b\\")"},
                 {Id, "c"},
                 {End, ""},
                 {Eof, ""}},
                {}},
        LexCase{"StringEndsBeforeLineFeed",
                "A: \"ab\nB\n",
                {{Id, "A"},
                 {TokenKind::Colon, ":"},
                 {Err, "\"ab"},
                 {End, "\n"},
                 {Id, "B"},
                 {End, "\n"},
                 {Eof, ""}},
                {"Found non-terminated string: \"ab"}},
        LexCase{"StringEscapedLineFeedDoesNotContinue",
                "\"a\\\nB",
                {{Err, "\"a\\"}, {End, "\n"}, {Id, "B"}, {End, ""}, {Eof, ""}},
                {"Found non-terminated string: \"a\\"}},
        LexCase{"NonAsciiInsideStringOutsideIsError",
                "\"\xC3\xA9\" \xC3\xA9",
                {{TokenKind::String, "\"\xC3\xA9\""},
                 {Err, "\xC3"},
                 {Err, "\xA9"},
                 {End, ""},
                 {Eof, ""}},
                {"Found unexpected character '\xC3'", "Found unexpected character '\xA9'"}},
        LexCase{"SingleAngles",
                "< < <<",
                {{Err, "<"}, {Err, "<"}, {TokenKind::Inherit, "<<"}, {End, ""}, {Eof, ""}},
                {"Found single `<`; did you mean `<<` for inheritance?",
                 "Found single `<`; did you mean `<<` for inheritance?"}},
        LexCase{"CommentAfterNameAndSlash",
                "a/b // x\r\nc",
                {{Id, "a"},
                 {TokenKind::Slash, "/"},
                 {Id, "b"},
                 {End, "\n"},
                 {Id, "c"},
                 {End, ""},
                 {Eof, ""}},
                {}},
        LexCase{"Punctuation",
                ":@&.(),",
                {{TokenKind::Colon, ":"},
                 {TokenKind::At, "@"},
                 {TokenKind::Ampersand, "&"},
                 {TokenKind::Dot, "."},
                 {TokenKind::LeftParen, "("},
                 {TokenKind::RightParen, ")"},
                 {TokenKind::Comma, ","},
                 {End, ""},
                 {Eof, ""}},
                {}}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return info.param.name; });

TEST(Lexer, BlankAndCommentLinesGiveOnlyEndOfFileOnLastLine) {
    const Testing::Lexed lexed = lex("\n   \n// c\n  // d\n\n");
    ASSERT_EQ(lexed.tokens.size(), 1u);
    EXPECT_EQ(lexed.tokens[0].kind, Eof);
    EXPECT_EQ(lexed.tokens[0].line, 6u);
    EXPECT_THAT(lexed.diagnostics, IsEmpty());
}

TEST(Lexer, LinesOfTokensAndDiagnostics) {
    const Testing::Lexed with_feed = lex("A: 1\n");
    std::vector<std::uint64_t> lines;
    for (const Token& token : with_feed.tokens) {
        lines.push_back(token.line);
    }
    EXPECT_THAT(lines, ElementsAre(1, 1, 1, 1, 2));

    const Testing::Lexed problems = lex("A\n\n  \tB\n!\n");
    EXPECT_THAT(problems.diagnostics,
                ElementsAre(Diagnostic{3, "Found tab in indentation; indent with spaces instead."},
                            Diagnostic{4, "Found unexpected character '!'"}));
}

// Messages quote bytes with their length, so a NUL inside them is kept.
TEST(Lexer, NulBytesAreQuotedWhole) {
    // Seven bytes, given with their length so the string does not end at the first NUL. The quoted
    // string stops before the second NUL, so it is reported as unterminated, and that NUL becomes
    // an error token of its own.
    const std::string source("A\0B \"x\0", 7);
    const Testing::Lexed lexed = lex(source);
    EXPECT_EQ(kinds_and_texts(lexed.tokens), (std::vector<Tok>{{Id, "A"},
                                                               {Err, std::string(1, '\0')},
                                                               {Id, "B"},
                                                               {Err, "\"x"},
                                                               {Err, std::string(1, '\0')},
                                                               {End, ""},
                                                               {Eof, ""}}));
    // Built by appending the character, since a C string literal would end at the NUL.
    const std::string nul_message = std::string("Found unexpected character '") + '\0' + "'";
    EXPECT_EQ(
        messages(lexed.diagnostics),
        (std::vector<std::string>{nul_message, "Found non-terminated string: \"x", nul_message}));
}

}  // namespace
}  // namespace Plexil
