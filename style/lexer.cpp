/*
 * Scans a style source byte by byte into a token list. tokenize drives a loop that measures each
 * line's indentation first and then reads tokens up to the line feed; every reader starts at
 * token_start_ and ends with emit, which slices the source from there to pos_. Indentation widths
 * live on a stack that starts at zero: a deeper line pushes its width and emits one Indent, a
 * shallower one pops with a Dedent for each block it leaves. A problem adds an Error token where a
 * token is due and a Diagnostic carrying the current line, and scanning goes on.
 */
#include "style/lexer.hpp"

#include <array>
#include <utility>

namespace Plexil {

namespace {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII ranges only, so bytes above 127 are never letters or digits.
constexpr bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Name bytes make up most of a style source; one table look-up per byte is
// cheaper than the chain of range tests.
constexpr std::array<bool, 256> name_bytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        // Each index goes through char so the table agrees with is_letter and is_digit as they are
        // called on source bytes.
        const char byte = static_cast<char>(c);
        table[c] = is_letter(byte) || is_digit(byte) || byte == '-' || byte == '_';
    }
    return table;
}();

bool is_name_byte(char c) {
    // Indexing through unsigned char keeps bytes above 127, which are negative where char is
    // signed, inside the table.
    return name_bytes[static_cast<unsigned char>(c)];
}

}  // namespace

Lexer::Lexer(std::string_view source) : source_(source) {
    // Only one three-byte mark is removed; a second one reaches read_token and its bytes are
    // reported as unexpected characters.
    if (source_.starts_with("\xEF\xBB\xBF")) {
        source_.remove_prefix(3);
    }
}

// Returning NUL past the end lets look-aheads such as read_number's '.' test skip a bounds check
// of their own.
char Lexer::peek_byte(std::size_t offset) const {
    const std::uint64_t at = pos_ + offset;
    return at < source_.size() ? source_[at] : '\0';
}

void Lexer::emit(TokenKind kind) {
    // The text runs from token_start_ to pos_ and carries the line current at emission, so a
    // LineEnd holds the line feed bytes and the number of the line it ends.
    tokens_.push_back(Token{source_.substr(token_start_, pos_ - token_start_), kind, line_});
}

char Lexer::advance() {
    // No bounds check: read_token is only entered when at_end is false.
    return source_[pos_++];
}

// Consumes the byte only on a match, so a failed test leaves it for the next token.
bool Lexer::match(char expected) {
    if (at_end() || source_[pos_] != expected) {
        return false;
    }
    ++pos_;
    return true;
}

void Lexer::error(std::string message) {
    diagnostics_.push_back(Diagnostic{line_, std::move(message)});
}

bool Lexer::last_is_line_end() const {
    return !tokens_.empty() && tokens_.back().kind == TokenKind::LineEnd;
}

std::vector<Token> Lexer::tokenize() {
    // Style sources average about four bytes per token; reserving that much
    // saves most of the regrowth of a long list.
    tokens_.reserve(source_.size() / 4 + 16);
    while (!at_end()) {
        if (at_line_start_) {
            read_indentation();
        }
        // Indentation may consume the rest of the text, so the token read is guarded again.
        if (!at_end()) {
            token_start_ = pos_;
            read_token();
        }
    }
    // Tokens added at the end get empty text at the end position.
    token_start_ = pos_;
    // A last line without a line feed still gets its LineEnd; an empty source gets none, only
    // EndOfFile.
    if (!tokens_.empty() && !last_is_line_end()) {
        emit(TokenKind::LineEnd);
    }
    // Closes every block still open but keeps the base width 0; widths {0, 2, 6} at the end give
    // two Dedents.
    while (indents_.size() > 1) {
        indents_.pop_back();
        emit(TokenKind::Dedent);
    }
    emit(TokenKind::EndOfFile);
    // tokenize runs once per lexer, so the list can be handed over whole.
    return std::move(tokens_);
}

void Lexer::read_indentation() {
    at_line_start_ = false;
    token_start_ = pos_;
    bool saw_tab = false;
    while (!at_end() && (source_[pos_] == ' ' || source_[pos_] == '\t')) {
        saw_tab = saw_tab || source_[pos_] == '\t';
        ++pos_;
    }
    // Blank lines and comment-only lines neither open nor close blocks.
    if (at_end()) {
        return;
    }
    const char next = source_[pos_];
    if (next == '\n' || next == '\r' || next == '\0' || (next == '/' && peek_byte(1) == '/')) {
        return;
    }
    if (saw_tab) {
        error("Found tab in indentation; indent with spaces instead.");
    }
    // Spaces and tabs alike count one column per byte.
    const std::uint64_t width = pos_ - token_start_;
    // A deeper line opens exactly one block, however many columns it adds.
    if (width > indents_.back()) {
        indents_.push_back(width);
        emit(TokenKind::Indent);
        return;
    }
    // With stack {0, 4, 8} and a line of 2 spaces, two Dedents pop 8 and 4, then 2 differs from 0
    // and a mismatch is reported; 2 is not pushed, so the stack stays {0}.
    while (width < indents_.back()) {
        indents_.pop_back();
        emit(TokenKind::Dedent);
    }
    if (width != indents_.back()) {
        error("Found indentation mismatch; line has " + std::to_string(width) +
              " leading spaces but " + std::to_string(indents_.back()) + " were expected.");
    }
}

void Lexer::read_token() {
    const char c = advance();
    switch (c) {
        // Spaces inside a line only separate tokens and are dropped.
        case ' ':
        case '\t':
            return;
        case ':':
            emit(TokenKind::Colon);
            return;
        case '@':
            emit(TokenKind::At);
            return;
        case '&':
            emit(TokenKind::Ampersand);
            return;
        case '.':
            emit(TokenKind::Dot);
            return;
        case '(':
            emit(TokenKind::LeftParen);
            return;
        case ')':
            emit(TokenKind::RightParen);
            return;
        case ',':
            emit(TokenKind::Comma);
            return;
        case '<':
            if (match('<')) {
                emit(TokenKind::Inherit);
            } else {
                emit(TokenKind::Error);
                error("Found single `<`; did you mean `<<` for inheritance?");
            }
            return;
        // A lone carriage return is not a line end.
        case '\r':
            if (match('\n')) {
                read_line_feed();
            } else {
                unexpected_character(c);
            }
            return;
        case '\n':
            read_line_feed();
            return;
        case '/':
            // The comment stops before its line feed, so the next call still ends the line with a
            // LineEnd.
            if (match('/')) {
                while (!at_end() && source_[pos_] != '\n' && source_[pos_] != '\0') {
                    ++pos_;
                }
            } else {
                emit(TokenKind::Slash);
            }
            return;
        case '"':
            read_string();
            return;
        case '#':
            read_color();
            return;
        default:
            break;
    }
    // A minus starts a number only when a digit follows; otherwise it starts a name, as '-' is a
    // name byte.
    if (is_digit(c) || (c == '-' && !at_end() && is_digit(source_[pos_]))) {
        read_number();
    } else if (c == 't' && source_.compare(pos_, 3, "rue") == 0) {
        pos_ += 3;
        emit(TokenKind::Boolean);
    } else if (c == 'f' && source_.compare(pos_, 4, "alse") == 0) {
        pos_ += 4;
        emit(TokenKind::Boolean);
    } else if (is_letter(c) || c == '_' || c == '-') {
        read_name();
    } else {
        unexpected_character(c);
    }
}

void Lexer::read_line_feed() {
    // Runs of blank lines give one LineEnd, and none comes before the first token.
    if (!tokens_.empty() && !last_is_line_end()) {
        emit(TokenKind::LineEnd);
    }
    ++line_;
    at_line_start_ = true;
}

void Lexer::read_string() {
    // Scanning starts after the opening quote; a backslash skips the next byte, so an escaped
    // quote does not close the string, but it never skips a line feed or NUL.
    while (!at_end()) {
        const char c = source_[pos_];
        if (c == '"' || c == '\n' || c == '\0') {
            break;
        }
        ++pos_;
        if (c == '\\' && !at_end() && source_[pos_] != '\n' && source_[pos_] != '\0') {
            ++pos_;
        }
    }
    if (match('"')) {
        emit(TokenKind::String);
        return;
    }
    // The error text runs from the quote to where the scan stopped; a line feed there is left for
    // read_token to end the line.
    emit(TokenKind::Error);
    error("Found non-terminated string: " + std::string(tokens_.back().text));
}

void Lexer::read_color() {
    while (!at_end() && is_hex_digit(source_[pos_])) {
        ++pos_;
    }
    // Digits are counted without the '#': "#1a2b3c" gives 6 and is a Color, "#12345" gives 5 and
    // is an Error.
    const std::uint64_t count = pos_ - token_start_ - 1;
    if (count == 3 || count == 4 || count == 6 || count == 8) {
        emit(TokenKind::Color);
        return;
    }
    emit(TokenKind::Error);
    error("Found `#` with " + std::to_string(count) +
          " hex digits; expected 3, 4, 6, or 8 for a color: " + std::string(tokens_.back().text));
}

void Lexer::read_number() {
    while (!at_end() && is_digit(source_[pos_])) {
        ++pos_;
    }
    // A fraction needs a digit right after the dot: "12.5" is one Number, while "12.x" gives
    // Number "12", then Dot and Identifier.
    if (peek_byte() == '.' && pos_ + 1 < source_.size() && is_digit(source_[pos_ + 1])) {
        ++pos_;
        while (!at_end() && is_digit(source_[pos_])) {
            ++pos_;
        }
    }
    emit(TokenKind::Number);
}

void Lexer::read_name() {
    // The first byte was consumed by read_token; the rest may be any name bytes, digits included.
    while (!at_end() && is_name_byte(source_[pos_])) {
        ++pos_;
    }
    emit(TokenKind::Identifier);
}

void Lexer::unexpected_character(char c) {
    // Each stray byte gets its own Error token and diagnostic, so a multi-byte character is
    // reported once per byte.
    emit(TokenKind::Error);
    std::string message = "Found unexpected character '";
    message.push_back(c);
    message.push_back('\'');
    error(std::move(message));
}

}  // namespace Plexil
