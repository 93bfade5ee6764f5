/*
 * Builds the statement-level syntax tree of one style source. parse_file loops parse_statement
 * over the top level, and each statement becomes a state set, a group set, an attribute or a
 * nested layer definition appended to the LayerDecl that holds it. Indented bodies go through
 * parse_block, which runs an item callback per line, tracks block_depth_ against max_block_depth
 * and forces progress by one token whenever an item consumes nothing. Problems are recorded as
 * diagnostics, and recovery drops the rest of a line with skip_line or a block with skip_block, so
 * parsing goes on to the end-of-file token. Attributes and definitions are created in place in
 * their parent's list and then filled by read_attribute or read_layer.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "style/parser.hpp"
#include "style/style_limits.hpp"

namespace Plexil {

namespace {

bool has_name(const DeclPath& path) {
    return !path.name.empty();
}

bool has_group(const DeclPath& path) {
    return !path.group.empty();
}

// The literal none, which the expression rule yields when no value could be read.
bool is_none(const Expression& value) {
    // Only a Literal that holds monostate counts; any other expression alternative, or any literal
    // that carries a value, counts as read.
    const Literal* literal = std::get_if<Literal>(&value);
    return literal != nullptr && std::holds_alternative<std::monostate>(*literal);
}

// A list of large records that gets one mostly gets several: room for a few at once saves
// moving them through every regrowth from one. The room stays below a kilobyte: the C library's
// allocator serves smaller blocks from its fast caches, while each larger request first merges
// every small block freed so far, which costs more than the regrowth saved.
constexpr std::size_t few_records_bytes = 1000;

// Reserves only while the list is still empty, so later calls leave growth to the vector. For a
// 400-byte Record the room is 1000 / 400 = 2 records; a Record over 1000 bytes still gets room for
// 1.
template <typename Record>
void make_room_for_a_few(std::vector<Record>& list) {
    if (list.empty()) {
        list.reserve(std::max<std::size_t>(1, few_records_bytes / sizeof(Record)));
    }
}

}  // namespace

LayerDecl Parser::parse_file() {
    // Each pass must consume at least one token. If parse_statement left the cursor where it was,
    // that token is reported and stepped over, so the loop cannot spin. advance never moves past
    // the last token, so the loop ends on the end-of-file token that the constructor guarantees.
    while (!peek_is(TokenKind::EndOfFile)) {
        const std::uint64_t start = pos_;
        parse_statement(file_);
        if (pos_ == start) {
            add_error(peek().line,
                      "Failed to progress parsing file statement; proceeding unconditionally.");
            advance();
        }
    }
    // Parsing runs once per parser, so the tree is handed over instead of copied.
    return std::move(file_);
}

void Parser::parse_statement(LayerDecl& layer) {
    // A statement led by an At token is a state set: names joined by Ampersand tokens, a colon,
    // then an indented block. A missing colon is reported, but the block is still attempted.
    if (accept(TokenKind::At)) {
        StateSet state_set;
        state_set.states = parse_state_names();
        if (!accept(TokenKind::Colon)) {
            add_unexpected("expected `:` after state-set states.");
        }
        parse_block(BlockKind::StateSet, [&] { parse_state_set_item(state_set); });
        layer.state_sets.push_back(std::move(state_set));
        return;
    }
    // Otherwise the statement opens with a declaration path. A path with a group but no name is a
    // group set. A name followed by a colon with more on the same line is an attribute. Anything
    // else, such as a bare name, a colon at line end, or an inheritance, is a layer definition.
    DeclPath path = parse_decl_path();
    if (skip_nameless(path)) {
        return;
    }
    if (!has_name(path)) {
        GroupSet group_set;
        group_set.path = std::move(path);
        group_set.attributes = parse_group_set();
        layer.group_sets.push_back(std::move(group_set));
    } else if (peek_is(TokenKind::Colon) && !peek_is(TokenKind::LineEnd, 1)) {
        // Built in their lists: the records are large, and a statement's own rules never
        // append to the list that holds it.
        make_room_for_a_few(layer.attributes);
        AttributeDecl& attribute = layer.attributes.emplace_back();
        attribute.path = std::move(path);
        read_attribute(attribute);
    } else {
        // Statements inside this definition's block recurse with the definition as their layer, so
        // they append to its own lists and never to layer.definitions; this keeps the reference
        // valid throughout read_layer.
        LayerDecl& definition = layer.definitions.emplace_back();
        definition.path = std::move(path);
        read_layer(definition);
    }
}

bool Parser::skip_nameless(const DeclPath& path) {
    if (has_name(path) || has_group(path)) {
        return false;
    }
    // The error takes the line of the token after the path, and the rest of that line is
    // discarded.
    add_error(peek().line, "Expected a name.");
    skip_line();
    return true;
}

// Standalone form that returns a fresh record; parse_statement calls read_layer directly on a
// record already in its list.
LayerDecl Parser::parse_layer(DeclPath path) {
    LayerDecl layer;
    layer.path = std::move(path);
    read_layer(layer);
    return layer;
}

void Parser::read_layer(LayerDecl& layer) {
    // An optional inheritance comes first. Its reference is read only when an identifier follows;
    // otherwise it is reported and parsing goes on with no base.
    if (accept(TokenKind::Inherit)) {
        if (peek_is(TokenKind::Identifier)) {
            layer.base = parse_reference();
        } else {
            add_unexpected("expected reference after `<<`.");
        }
    }
    // Next comes either a colon that opens an indented block of nested statements, or a plain line
    // end for a layer without a body. Anything else is reported and the line dropped.
    if (accept(TokenKind::Colon)) {
        parse_block(BlockKind::LayerDefinition, [&] { parse_statement(layer); });
    } else if (!accept(TokenKind::LineEnd)) {
        add_unexpected("expected line end after layer declaration.");
        skip_line();
    }
}

AttributeDecl Parser::parse_attribute(DeclPath path) {
    AttributeDecl attribute;
    attribute.path = std::move(path);
    read_attribute(attribute);
    return attribute;
}

void Parser::read_attribute(AttributeDecl& attribute) {
    // The missing-name error is only recorded; the value is still consumed, so the cursor stays in
    // step.
    if (!has_name(attribute.path)) {
        add_error(peek().line, "Expected an attribute name.");
    }
    if (!peek_is(TokenKind::Colon)) {
        add_unexpected("expected a colon `:` after attribute declaration.");
        skip_line();
        return;
    }
    advance();
    attribute.value = parse_expression();
    // When no value could be read, the rest of the line is dropped and no states are looked for.
    if (is_none(attribute.value)) {
        skip_line();
        return;
    }
    // Inline states follow on the same line. count_inline_states sizes the list once, then each At
    // token starts one state, and the line must end after the last of them.
    if (peek_is(TokenKind::At)) {
        attribute.states.reserve(count_inline_states());
        while (peek_is(TokenKind::At)) {
            attribute.states.push_back(parse_state());
        }
        if (!accept(TokenKind::LineEnd)) {
            add_unexpected("expected a line end after inline states.");
            skip_line();
        }
    } else if (peek_is(TokenKind::LineEnd) && peek_is(TokenKind::Indent, 1)) {
        advance();
        advance();
        while (peek_is(TokenKind::At)) {
            attribute.states.push_back(parse_state());
            if (!accept(TokenKind::LineEnd)) {
                add_unexpected("expected a line end after indented state.");
            }
        }
        if (!accept(TokenKind::Dedent)) {
            add_unexpected("expected dedent to close block of states.");
            skip_block();
        }
    } else if (!accept(TokenKind::LineEnd)) {
        add_unexpected("expected a line end after attribute.");
        skip_line();
    }
}

StateDecl Parser::parse_state() {
    // Called only with the cursor on an At token, which is stepped over without a check.
    advance();
    StateDecl state;
    state.states = parse_state_names();
    if (!accept(TokenKind::Colon)) {
        add_unexpected("expected `:` after state's state names.");
    }
    // The value is read even when the colon was missing.
    state.value = parse_expression();
    return state;
}

std::vector<std::string> Parser::parse_state_names() {
    std::vector<std::string> names;
    names.reserve(count_state_names());
    // Reads at least one name, and each Ampersand token asks for another. A missing name is
    // reported and leaves no entry, so the list can end up shorter than the count reserved.
    do {
        if (peek_is(TokenKind::Identifier)) {
            names.emplace_back(advance().text);
        } else {
            add_unexpected("expected a state name.");
        }
    } while (accept(TokenKind::Ampersand));
    return names;
}

void Parser::parse_block(BlockKind kind, const std::function<void()>& item) {
    // Needs a line end followed directly by an indent. Without them no block opens, and the
    // current line is dropped.
    if (!peek_is(TokenKind::LineEnd) || !peek_is(TokenKind::Indent, 1)) {
        add_unexpected("expected indented attributes.");
        skip_line();
        return;
    }
    advance();
    advance();
    // Blocks nest through recursion; a depth no real style file reaches is
    // reported and the whole block skipped, so the stack stays bounded.
    if (block_depth_ >= max_block_depth) {
        add_error(peek().line, "Found blocks nested deeper than " +
                                   std::to_string(max_block_depth) +
                                   " levels; skipping the deeper blocks.");
        skip_block();
        return;
    }
    // The depth counts only blocks that are open now. It drops again before the closing dedent is
    // checked, so skipping a badly closed block does not leave it raised.
    ++block_depth_;
    const std::string_view kind_name = block_kind_name(kind);
    // Items run at least once. As in parse_file, an item that consumes nothing costs an error and
    // one token, so the loop always moves towards a Dedent or EndOfFile.
    do {
        const std::uint64_t start = pos_;
        item();
        if (pos_ == start) {
            add_error(peek().line, "Failed to progress parsing " + std::string(kind_name) +
                                       "; proceeding unconditionally.");
            advance();
        }
    } while (!peek_is(TokenKind::Dedent) && !peek_is(TokenKind::EndOfFile));
    --block_depth_;
    // Stopping at EndOfFile leaves no dedent to accept, so a block still open at the end of the
    // file is reported here.
    if (!accept(TokenKind::Dedent)) {
        add_unexpected("expected dedent to close " + std::string(kind_name) + ".");
        skip_block();
    }
}

std::vector<AttributeDecl> Parser::parse_group_set() {
    std::vector<AttributeDecl> members;
    parse_block(BlockKind::GroupSet, [&] { parse_group_set_item(members); });
    return members;
}

void Parser::parse_group_set_item(std::vector<AttributeDecl>& members) {
    DeclPath path = parse_decl_path();
    const bool traversal = !path.traversal.empty();
    const bool group = has_group(path);
    if (traversal) {
        add_error(peek().line, "Found invalid traversal in group-set attribute declaration.");
    }
    if (group) {
        add_error(peek().line, "Found invalid group in group-set attribute declaration.");
    }
    // Group-set members must be plain names. A member with a traversal or a group is still parsed
    // so that its value and states are consumed, and is then dropped.
    AttributeDecl attribute = parse_attribute(std::move(path));
    if (!traversal && !group) {
        make_room_for_a_few(members);
        members.push_back(std::move(attribute));
    }
}

void Parser::parse_state_set_item(StateSet& state_set) {
    DeclPath path = parse_decl_path();
    if (skip_nameless(path)) {
        return;
    }
    // Named entries are attributes and may not carry states of their own. One with inline or
    // indented states is reported at its name's line and dropped.
    if (has_name(path)) {
        AttributeDecl attribute = parse_attribute(std::move(path));
        if (attribute.states.empty()) {
            make_room_for_a_few(state_set.attributes);
            state_set.attributes.push_back(std::move(attribute));
        } else {
            add_error(attribute.path.name.line,
                      "Found invalid inline state in state-set attribute.");
        }
    } else {
        // A path with only a group is a nested group set. Its members are filtered the same way,
        // and each member that has states is dropped with an error.
        GroupSet group_set;
        group_set.path = std::move(path);
        for (AttributeDecl& member : parse_group_set()) {
            if (member.states.empty()) {
                group_set.attributes.push_back(std::move(member));
            } else {
                add_error(member.path.name.line,
                          "Found invalid inline state in group-set attribute within a state-set.");
            }
        }
        state_set.group_sets.push_back(std::move(group_set));
    }
}

}  // namespace Plexil
