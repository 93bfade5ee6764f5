/*
 * Shared test helpers that run the Lexer, and optionally the Parser, over a source view and return
 * their outputs as plain structs. Results that hold tokens view the source, so the caller must
 * keep it alive. messages and plain_words reshape diagnostics and words into forms that table
 * tests can compare directly.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "style/lexer.hpp"
#include "style/parser.hpp"

namespace Plexil::Testing {

struct Lexed {
    std::vector<Token> tokens;
    std::vector<Diagnostic> diagnostics;
};

inline Lexed lex(std::string_view source) {
    Lexer lexer(source);
    Lexed result;
    result.tokens = lexer.tokenize();
    result.diagnostics = lexer.diagnostics();
    return result;
}

struct Parsed {
    LayerDecl tree;
    std::vector<Diagnostic> lexer_diagnostics;
    std::vector<Diagnostic> diagnostics;
};

// Lexer and parser diagnostics are kept apart, so tests can check that one stage stayed silent.
inline Parsed parse(std::string_view source) {
    Lexed lexed = lex(source);
    Parser parser(std::move(lexed.tokens));
    Parsed result;
    result.tree = parser.parse_file();
    result.lexer_diagnostics = std::move(lexed.diagnostics);
    result.diagnostics = parser.diagnostics();
    return result;
}

// Drops the lines, so tables compare message texts only.
inline std::vector<std::string> messages(const std::vector<Diagnostic>& diagnostics) {
    std::vector<std::string> texts;
    for (const Diagnostic& diagnostic : diagnostics) {
        texts.push_back(diagnostic.message);
    }
    return texts;
}

// A segment of plain words, each with a single alternative.
inline std::vector<std::vector<std::string>> plain_words(std::vector<std::string> words) {
    // For example, {"Text", "Color"} becomes {{"Text"}, {"Color"}}.
    std::vector<std::vector<std::string>> result;
    for (std::string& word : words) {
        result.push_back({std::move(word)});
    }
    return result;
}

}  // namespace Plexil::Testing
