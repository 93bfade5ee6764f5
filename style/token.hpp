#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Plexil {

// The values are fixed: diagnostics tooling and tests refer to them by number.
enum class TokenKind : std::int32_t {
    Identifier = 0,
    Boolean = 1,
    Number = 2,
    String = 3,
    Color = 4,
    Colon = 5,
    At = 6,
    Ampersand = 7,
    Slash = 8,
    Dot = 9,
    LeftParen = 10,
    RightParen = 11,
    Comma = 12,
    Inherit = 13,
    Indent = 14,
    Dedent = 15,
    LineEnd = 16,
    EndOfFile = 17,
    Error = 18,
};

// One lexical unit: the exact source bytes it covers, its kind and its 1-based line. The
// text views the source given to the lexer, which therefore outlives the tokens.
struct Token {
    std::string_view text;
    TokenKind kind = TokenKind::Error;
    std::uint64_t line = 1;

    bool operator==(const Token&) const = default;
};

// One message of the lexer or the parser, on a 1-based line.
struct Diagnostic {
    std::uint64_t line = 1;
    std::string message;

    bool operator==(const Diagnostic&) const = default;
};

}  // namespace Plexil
