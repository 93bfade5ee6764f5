/*
 * Turns the lexer's token list into declaration paths, references and literal expressions,
 * collecting diagnostics instead of stopping at the first error. A single cursor pos_ moves
 * through tokens_ by peek, accept and advance. Lookahead helpers scan forward without moving it,
 * relying on the end-of-file token the constructor guarantees. References first try a fast
 * plain-name read and rewind to the full path grammar when that fails, so messages come only from
 * the full grammar. Literals are converted here: numbers with from_chars, strings with their
 * escapes, and colours from hex digits.
 */
#include "style/parser.hpp"

#include <charconv>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace Plexil {

namespace {

// Above this many alternatives a hash set keeps the duplicate check linear.
constexpr std::size_t linear_duplicate_scan_limit = 16;

// Any non-hex character reads as 0, so a malformed colour digit yields a channel value rather than
// an error.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

// Whether the digits before the decimal point are all zeros, so that an
// out-of-range conversion can only be an underflow.
bool integer_part_is_zero(std::string_view text) {
    // Example: "0.000001" and "-00.5" count as zero, while "10.0" does not; a sign or other
    // non-digit before the point is passed over.
    for (const char c : text) {
        if (c == '.') {
            break;
        }
        if (c >= '1' && c <= '9') {
            return false;
        }
    }
    return true;
}

// Built piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal joined to a temporary
// string in optimised builds.
std::string in_backticks(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '`';
    quoted += text;
    quoted += '`';
    return quoted;
}

}  // namespace

// Tokens with their own spelling are shown with their text in backticks, and structural tokens get
// a fixed phrase; an Indent, for example, reads as "indent".
std::string describe_token(const Token& token) {
    switch (token.kind) {
        case TokenKind::Identifier:
        case TokenKind::Boolean:
        case TokenKind::Number:
        case TokenKind::String:
        case TokenKind::Color:
        case TokenKind::Colon:
        case TokenKind::At:
        case TokenKind::Ampersand:
        case TokenKind::Slash:
        case TokenKind::Dot:
        case TokenKind::LeftParen:
        case TokenKind::RightParen:
        case TokenKind::Comma:
        case TokenKind::Inherit:
            return in_backticks(token.text);
        case TokenKind::Indent:
            return "indent";
        case TokenKind::Dedent:
            return "dedent";
        case TokenKind::LineEnd:
            return "line end";
        case TokenKind::EndOfFile:
            return "end of file";
        case TokenKind::Error:
            return "error";
    }
    // Reached only for a kind value outside the enumerators.
    return "unknown";
}

Parser::Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
    // Every rule relies on a final end-of-file token to stop at.
    if (tokens_.empty() || tokens_.back().kind != TokenKind::EndOfFile) {
        const std::uint64_t line = tokens_.empty() ? 1 : tokens_.back().line;
        tokens_.push_back(Token{"", TokenKind::EndOfFile, line});
    }
}

void Parser::add_error(std::uint64_t line, std::string message) {
    diagnostics_.push_back(Diagnostic{line, std::move(message)});
}

void Parser::add_unexpected(const std::string& expectation) {
    // The message has the form "Found unexpected `x`; " followed by the caller's expectation, at
    // the current token's line; that token is not consumed.
    add_error(peek().line, "Found unexpected " + describe_token(peek()) + "; " + expectation);
}

// Consumes up to and including the next line end; end of file is never consumed.
void Parser::skip_line() {
    while (!peek_is(TokenKind::LineEnd) && !peek_is(TokenKind::EndOfFile)) {
        advance();
    }
    accept(TokenKind::LineEnd);
}

// Expects the opening indent to be consumed already, since depth starts at 1. Example: indent,
// dedent, dedent stops right after the second dedent, which is consumed.
void Parser::skip_block() {
    std::size_t depth = 1;
    while (depth > 0 && !peek_is(TokenKind::EndOfFile)) {
        const TokenKind kind = advance().kind;
        if (kind == TokenKind::Indent) {
            ++depth;
        } else if (kind == TokenKind::Dedent) {
            --depth;
        }
    }
}

// Counts names joined by `&` from the cursor, for example `a & b & c` gives 3. Reading at + 1
// stays in range because a name is never the last token.
std::size_t Parser::count_state_names() const {
    std::size_t count = 1;
    for (std::size_t at = pos_;
         tokens_[at].kind == TokenKind::Identifier && tokens_[at + 1].kind == TokenKind::Ampersand;
         at += 2) {
        ++count;
    }
    return count;
}

// Counts `@` tokens from the cursor to the end of the line without moving the cursor.
std::size_t Parser::count_inline_states() const {
    std::size_t count = 0;
    for (std::size_t at = pos_;
         tokens_[at].kind != TokenKind::LineEnd && tokens_[at].kind != TokenKind::EndOfFile; ++at) {
        count += tokens_[at].kind == TokenKind::At ? 1 : 0;
    }
    return count;
}

// Called with the cursor on `(`; counts the commas among the following names, so `(a, b c, d)`
// gives 3. The count only sizes the reserve.
std::size_t Parser::count_alternatives() const {
    std::size_t count = 1;
    for (std::size_t at = pos_ + 1;
         tokens_[at].kind == TokenKind::Identifier || tokens_[at].kind == TokenKind::Comma; ++at) {
        count += tokens_[at].kind == TokenKind::Comma ? 1 : 0;
    }
    return count;
}

// Example: in `item (a, b) x`, "item" is read as plain text, then the alternatives a and b form
// one word and x a one-alternative word. Without a following `(`, the segment is returned as plain
// text only, and with no names at all it is empty.
Segment Parser::parse_segment() {
    Segment segment;
    segment.line = peek().line;
    // Plain words go straight into one text; the first expansion turns the
    // segment into its list of words.
    while (peek_is(TokenKind::Identifier)) {
        if (!segment.plain.empty()) {
            segment.plain.push_back(' ');
        }
        segment.plain += advance().text;
    }
    if (!peek_is(TokenKind::LeftParen)) {
        return segment;
    }
    std::vector<std::vector<std::string>> words = segment.word_list();
    // A segment with an expansion mostly has a few words; room for them saves the regrowth.
    words.reserve(words.size() + 4);
    while (true) {
        if (peek_is(TokenKind::LeftParen)) {
            words.push_back(parse_expansion());
        } else if (peek_is(TokenKind::Identifier)) {
            words.push_back({std::string(advance().text)});
        } else {
            return Segment::from_words(std::move(words), segment.line);
        }
    }
}

std::vector<std::string> Parser::parse_expansion() {
    std::vector<std::string> alternatives;
    alternatives.reserve(count_alternatives());
    std::unordered_set<std::string> seen;
    // Each pass consumes the `(` or `,` before an alternative. An empty alternative, as in
    // `(a,,b)`, is read as empty text and checked like any other.
    do {
        advance();
        std::string alternative = parse_alternative();
        bool duplicate = false;
        // Below 16 kept alternatives a linear scan is used. When that count is first reached, the
        // set is filled with the kept ones and from then on takes each new alternative.
        if (alternatives.size() < linear_duplicate_scan_limit) {
            for (const std::string& existing : alternatives) {
                duplicate = duplicate || existing == alternative;
            }
        } else {
            if (seen.empty()) {
                seen.insert(alternatives.begin(), alternatives.end());
            }
            duplicate = !seen.insert(alternative).second;
        }
        // A duplicate is reported and dropped, so `(a, b, a)` yields a and b with one message, and
        // parsing continues.
        if (duplicate) {
            add_error(peek().line, "Found duplicate expansion alternative `" + alternative + "`.");
        } else {
            alternatives.push_back(std::move(alternative));
        }
    } while (peek_is(TokenKind::Comma));
    // A missing `)` is reported, but the alternatives read so far are still returned.
    if (!accept(TokenKind::RightParen)) {
        add_unexpected("expected `)` to close the expansion.");
    }
    return alternatives;
}

// Joins consecutive names with single spaces, and returns empty text when the cursor is not on a
// name.
std::string Parser::parse_alternative() {
    std::string text;
    while (peek_is(TokenKind::Identifier)) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text += advance().text;
    }
    return text;
}

// Example: `a/b.c d` gives traversal [a], group b and name "c d"; `a//b` keeps a and b in the
// traversal and reports the empty segment between them.
DeclPath Parser::parse_decl_path() {
    DeclPath path;
    // Segments followed by '/' go straight into the traversal; the lines of
    // empty ones are kept so that their messages come after those of the rest
    // of the path, as the path is reported as a whole.
    std::vector<std::uint64_t> empty_traversal_lines;
    Segment last = parse_segment();
    while (accept(TokenKind::Slash)) {
        if (last.empty()) {
            empty_traversal_lines.push_back(last.line);
        } else {
            path.traversal.push_back(std::move(last));
        }
        last = parse_segment();
    }
    if (accept(TokenKind::Dot)) {
        path.group = std::move(last);
        path.name = parse_segment();
        if (peek_is(TokenKind::Slash)) {
            add_error(peek().line, "Found `/` after `.`; traversal must precede grouping.");
            // Segments after a misplaced `/` are read and discarded, so that parsing resumes after
            // the whole path.
            while (accept(TokenKind::Slash)) {
                parse_segment();
            }
        }
        // A path such as `.x` reaches this point with an empty group, is reported, and still
        // returns x as its name.
        if (path.group.empty()) {
            add_error(path.group.line, "Expected a name in group.");
        }
    } else {
        path.name = std::move(last);
    }
    for (const std::uint64_t line : empty_traversal_lines) {
        add_error(line, "Expected a name in traversal.");
    }
    return path;
}

std::string Parser::reference_segment_text(const Segment& segment) {
    if (segment.empty()) {
        add_error(segment.line, "Expected a name in reference.");
        return {};
    }
    // Without words the segment had no expansion, and its plain text is the answer.
    if (segment.words.empty()) {
        return segment.plain;
    }
    std::string text;
    for (std::size_t i = 0; i < segment.words.size(); ++i) {
        const std::vector<std::string>& word = segment.words[i];
        // A word with several alternatives came from an expansion. It is reported and only its
        // first alternative is kept, so a word `(b, c)` contributes b.
        if (word.size() > 1) {
            add_error(segment.line,
                      "Found expansion in reference; expansions are only allowed in declaration "
                      "names.");
        }
        if (i > 0) {
            text.push_back(' ');
        }
        text += word.front();
    }
    return text;
}

std::vector<std::string> Parser::traversal_texts(const std::vector<Segment>& traversal) {
    std::vector<std::string> texts;
    texts.reserve(traversal.size());
    for (const Segment& segment : traversal) {
        texts.push_back(reference_segment_text(segment));
    }
    return texts;
}

// Fast path for names, `/` and a single `.`. It returns false when a name is missing, an expansion
// starts, or `/` follows the group, as in `a.b/c`; the cursor may have moved by then. On success,
// for `a/b.c`, it fills traversal [a], group b and name c.
bool Parser::read_plain_reference(Reference& reference) {
    bool grouped = false;
    while (true) {
        if (!peek_is(TokenKind::Identifier)) {
            return false;
        }
        std::string text = parse_alternative();
        const TokenKind next = peek().kind;
        if (next == TokenKind::LeftParen || (grouped && next == TokenKind::Slash)) {
            return false;
        }
        if (next == TokenKind::Slash) {
            advance();
            reference.traversal.push_back(std::move(text));
        } else if (next == TokenKind::Dot && !grouped) {
            advance();
            reference.group = std::move(text);
            grouped = true;
        } else {
            reference.name = std::move(text);
            return true;
        }
    }
}

Reference Parser::parse_reference() {
    // Almost every reference is plain names; those need none of the segment
    // lists of a declaration path and yield no message.
    const std::uint64_t start = pos_;
    Reference plain;
    if (read_plain_reference(plain)) {
        return plain;
    }
    // The fast path may have consumed tokens, so the cursor is rewound before the full path
    // grammar reads the same tokens again and reports what was wrong.
    pos_ = start;
    const DeclPath path = parse_decl_path();
    Reference reference;
    reference.traversal = traversal_texts(path.traversal);
    // Only a non-empty group is converted, because a `.` with an empty group has already been
    // reported by parse_decl_path.
    if (!path.group.empty()) {
        reference.group = reference_segment_text(path.group);
    }
    reference.name = reference_segment_text(path.name);
    return reference;
}

Expression Parser::parse_expression() {
    // A name starts a reference, and literal tokens become literals. Anything else is reported and
    // yields a default Expression, without consuming the token.
    switch (peek().kind) {
        case TokenKind::Identifier:
            return parse_reference();
        // Each literal is made in its place: GCC 12 warns falsely on a moved temporary
        // literal (-Wmaybe-uninitialized) in optimised builds with the sanitizers.
        case TokenKind::Boolean:
            return Expression{std::in_place_type<Literal>, std::in_place_type<bool>,
                              advance().text == "true"};
        case TokenKind::Number:
            return Expression{std::in_place_type<Literal>, std::in_place_type<double>,
                              parse_number()};
        case TokenKind::String:
            return Expression{std::in_place_type<Literal>, std::in_place_type<std::string>,
                              parse_string()};
        case TokenKind::Color:
            return Expression{std::in_place_type<Literal>, std::in_place_type<Color>,
                              parse_color()};
        default:
            add_error(peek().line,
                      "Found " + describe_token(peek()) + " where expression was expected.");
            return Expression{};
    }
}

double Parser::parse_number() {
    const Token& token = advance();
    const std::string_view text = token.text;
    double value = 0.0;
    const auto [end, status] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (status == std::errc::result_out_of_range) {
        // Many zeros after the point only lose precision down to zero; only a
        // magnitude beyond the double range is an error.
        if (!integer_part_is_zero(text)) {
            add_error(token.line,
                      "Found `" + std::string(text) + "`; this number is too large to represent.");
            return 0.0;
        }
        // An underflow keeps its sign, so a "-0.000…1" with hundreds of zeros reads as -0.0.
        return text.starts_with('-') ? -0.0 : 0.0;
    }
    // Any other conversion failure, or unread characters after the number, is reported, and the
    // number reads as 0.
    if (status != std::errc{} || end != text.data() + text.size()) {
        add_error(token.line, "Found `" + std::string(text) + "` where number was expected.");
        return 0.0;
    }
    return value;
}

std::string Parser::parse_string() {
    const Token& token = advance();
    const std::string_view text = token.text;
    // The first and last characters, the quotes, are dropped; a token shorter than two characters
    // gives an empty string.
    const std::string_view body =
        text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view{};
    std::string value;
    value.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // A backslash as the last body character has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == body.size()) {
            value.push_back(c);
            continue;
        }
        const char escaped = body[++i];
        switch (escaped) {
            case '"':
            case '\\':
                value.push_back(escaped);
                break;
            case 'n':
                value.push_back('\n');
                break;
            case 't':
                value.push_back('\t');
                break;
            // An unknown escape is reported and kept literally, so backslash followed by q stays
            // as both characters.
            default: {
                std::string message = "Found unknown escape `\\";
                message.push_back(escaped);
                message += "`; expected \\\", \\\\, \\n, or \\t.";
                add_error(token.line, std::move(message));
                value.push_back('\\');
                value.push_back(escaped);
                break;
            }
        }
    }
    return value;
}

Color Parser::parse_color() {
    const Token& token = advance();
    // Everything after the first character of the token is taken as hex digits.
    const std::string_view digits =
        token.text.size() > 1 ? token.text.substr(1) : std::string_view{};
    // Read as the written-out form: three or four digits stand for each digit doubled, and six
    // digits (also three written out) for an opaque colour, "ff" before them.
    const bool doubled = digits.size() == 3 || digits.size() == 4;
    const std::size_t length = doubled ? 2 * digits.size() : digits.size();
    // Example: `#abc` has 3 digits, which gives length 6 and an alpha prefix of 2. Positions 0 and
    // 1 read f, giving a=255, and then r=0xaa, g=0xbb and b=0xcc.
    const std::size_t alpha_prefix = length == 6 ? 2 : 0;
    // Maps a position in the written-out form to a hex value. Positions inside the prefix read f;
    // later ones index the digits, halved when each digit stands doubled.
    const auto digit = [&](std::size_t at) {
        if (at < alpha_prefix) {
            return hex_value('f');
        }
        at -= alpha_prefix;
        return hex_value(digits[doubled ? at / 2 : at]);
    };
    Color color;
    // Channels are filled in a, r, g, b order, two written-out positions each. Example: eight
    // digits `80ff0000` give a=0x80, r=0xff, g=0 and b=0.
    std::int32_t* channels[] = {&color.a, &color.r, &color.g, &color.b};
    for (std::size_t i = 0; i < 4 && 2 * i + 1 < length + alpha_prefix; ++i) {
        *channels[i] = digit(2 * i) * 16 + digit(2 * i + 1);
    }
    return color;
}

}  // namespace Plexil
