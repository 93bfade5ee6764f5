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
    // Takes the list from Lexer::tokenize; an end-of-file token is added when
    // the list does not end with one.
    explicit Parser(std::vector<Token> tokens);

    // Parses the whole file once and returns its syntax tree.
    LayerDecl parse_file();
    const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

    // Token cursor. Defined here so that every rule can inline it: the cursor
    // runs several times per token.
    const Token& peek(std::size_t offset = 0) const {
        if (offset >= tokens_.size() - pos_) {
            return tokens_.back();
        }
        return tokens_[pos_ + offset];
    }
    bool peek_is(TokenKind kind, std::size_t offset = 0) const { return peek(offset).kind == kind; }
    const Token& advance() {
        const Token& current = tokens_[pos_];
        if (pos_ + 1 < tokens_.size()) {
            ++pos_;
        }
        return current;
    }
    bool accept(TokenKind kind) {
        if (!peek_is(kind)) {
            return false;
        }
        advance();
        return true;
    }
    void add_error(std::uint64_t line, std::string message);
    void skip_line();
    void skip_block();

    // Paths and values.
    Segment parse_segment();
    // The alternatives of one "(...)" word, from the "(" on.
    std::vector<std::string> parse_expansion();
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
    // Look-ahead counts, used only to size lists once; the rules still decide
    // what the tokens mean.
    std::size_t count_state_names() const;
    std::size_t count_inline_states() const;
    // From the "(" of an expansion.
    std::size_t count_alternatives() const;
    // Reads a reference made only of name words, "/" and at most one ".",
    // straight into its texts; answers false, with pos unspecified, for any
    // other form.
    bool read_plain_reference(Reference& reference);
    std::string reference_segment_text(const Segment& segment);
    std::vector<std::string> traversal_texts(const std::vector<Segment>& traversal);
    void add_unexpected(const std::string& expectation);
    // The rest of a layer definition or an attribute after its path, into the record that
    // holds the path.
    void read_layer(LayerDecl& layer);
    void read_attribute(AttributeDecl& attribute);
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
