// Lexes and parses arbitrary bytes and checks the promises the parser and the
// loader rely on; any broken promise aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "style/lexer.hpp"
#include "style/parser.hpp"

namespace {

// Aborting instead of returning lets the fuzzer record the input that broke a promise.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

void check_tokens(const std::vector<Plexil::Token>& tokens,
                  const std::vector<Plexil::Diagnostic>& diagnostics) {
    using Plexil::TokenKind;
    require(!tokens.empty() && tokens.back().kind == TokenKind::EndOfFile,
            "the list ends with end of file");
    std::int64_t depth = 0;
    std::map<std::uint64_t, std::int64_t> unexplained_errors;
    // Checks that look at the next token skip the last one; with the back() check above, end of
    // file appears exactly once, as the final token.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Plexil::Token& token = tokens[i];
        if (i + 1 < tokens.size()) {
            require(token.kind != TokenKind::EndOfFile, "end of file exactly once");
            require(token.line <= tokens[i + 1].line, "token lines never decrease");
            require(!(token.kind == TokenKind::LineEnd && tokens[i + 1].kind == TokenKind::LineEnd),
                    "no two line ends in a row");
        }
        // Indents and dedents keep a running depth that must never go below zero and must end at
        // zero.
        depth += token.kind == TokenKind::Indent;
        depth -= token.kind == TokenKind::Dedent;
        require(depth >= 0, "no dedent without its indent");
        unexplained_errors[token.line] += token.kind == TokenKind::Error;
    }
    require(depth == 0, "indents balance dedents");
    for (const Plexil::Diagnostic& diagnostic : diagnostics) {
        --unexplained_errors[diagnostic.line];
    }
    for (const auto& [line, count] : unexplained_errors) {
        require(count <= 0, "every error token has a diagnostic on its line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Plexil::Lexer lexer(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<Plexil::Token> tokens = lexer.tokenize();
    // The tokens are checked before the parser takes them by move.
    check_tokens(tokens, lexer.diagnostics());
    Plexil::Parser parser(std::move(tokens));
    parser.parse_file();
    // The parser must consume every token, whatever the input.
    require(parser.peek_is(Plexil::TokenKind::EndOfFile), "parsing reaches end of file");
    return 0;
}
