#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "style/token.hpp"

namespace Plexil {

// Turns one style source into tokens, with explicit Indent and Dedent tokens so
// that the parser never looks at columns. It never fails: every problem becomes
// a Diagnostic and the scan always runs to the end of the text.
class Lexer {
public:
    // Views the text, which must outlive the lexer and its tokens, and skips one leading
    // UTF-8 byte-order mark.
    explicit Lexer(std::string_view source);

    // Scans the whole text; call it once per lexer.
    std::vector<Token> tokenize();

    // The diagnostics in the order they were found.
    const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

private:
    bool at_end() const { return pos_ >= source_.size(); }
    // The byte at pos + offset, or NUL beyond the end (callers check at_end
    // where a real NUL byte must be told apart).
    char peek_byte(std::size_t offset = 0) const;
    void emit(TokenKind kind);
    char advance();
    bool match(char expected);
    void error(std::string message);
    void read_indentation();
    void read_token();
    void read_line_feed();
    void read_string();
    void read_color();
    void read_number();
    void read_name();
    void unexpected_character(char c);
    bool last_is_line_end() const;

    std::string_view source_;
    std::uint64_t pos_ = 0;
    std::uint64_t line_ = 1;
    bool at_line_start_ = true;
    std::vector<std::uint64_t> indents_{0};
    std::uint64_t token_start_ = 0;
    std::vector<Token> tokens_;
    std::vector<Diagnostic> diagnostics_;
};

}  // namespace Plexil
