#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "style/syntax.hpp"
#include "style/token.hpp"

namespace Plexil {

// The text that messages use for a token: its text between backticks for the
// kinds that have source text, a word for the structural kinds.
std::string describe_token(const Token& token);

// Recursive-descent parser over the tokens of one style source. It never
// throws and always reaches the end-of-file token; problems become diagnostics.
class Parser {
public:
    // Nesting of layer-definition blocks beyond this depth is reported and
    // skipped, so that the recursion depth never follows the input unbounded.
    static constexpr std::size_t max_block_depth = 100;

    // Takes the list from Lexer::tokenize; an end-of-file token is added when
    // the list does not end with one.
    explicit Parser(std::vector<Token> tokens);

    // Parses the whole file once and returns its syntax tree.
    LayerDecl parse_file();
    const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

    // Token cursor.
    const Token& peek(std::size_t offset = 0) const;
    bool peek_is(TokenKind kind, std::size_t offset = 0) const;
    const Token& advance();
    bool accept(TokenKind kind);
    void add_error(std::uint64_t line, std::string message);
    void skip_line();
    void skip_block();

    // Paths and values.
    Segment parse_segment();
    std::string parse_alternative();
    DeclPath parse_decl_path();
    Reference parse_reference();
    Expression parse_expression();
    double parse_number();
    std::string parse_string();
    Color parse_color();

    // Statements and blocks.
    void parse_statement(LayerDecl& layer);
    LayerDecl parse_layer(DeclPath path);
    AttributeDecl parse_attribute(DeclPath path);
    StateDecl parse_state();
    std::vector<std::string> parse_state_names();
    void parse_block(BlockKind kind, const std::function<void()>& item);
    std::vector<AttributeDecl> parse_group_set();
    void parse_group_set_item(std::vector<AttributeDecl>& members);
    void parse_state_set_item(StateSet& state_set);

private:
    std::string reference_segment_text(const Segment& segment);
    std::vector<std::string> traversal_texts(const std::vector<Segment>& traversal);
    void add_unexpected(const std::string& expectation);
    // A path with neither a name nor a group starts nothing: reports it and
    // drops the line.
    bool skip_nameless(const DeclPath& path);

    std::vector<Token> tokens_;
    std::uint64_t pos_ = 0;
    LayerDecl file_;
    std::vector<Diagnostic> diagnostics_;
    std::size_t block_depth_ = 0;
};

}  // namespace Plexil
