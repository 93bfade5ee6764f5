/*
 * Text helpers for the SVG reader: pulling every number out of free text, reading a duration as
 * milliseconds, splitting on a separator and trimming blanks. trim is shared by split and
 * parse_duration_ms, so both use its four-byte idea of a blank. parse_number_list depends on
 * read_number returning a zero length wherever no number starts.
 */
#include "svg/svg_text.hpp"

#include "numbers/number_text.hpp"
#include "svg/ascii.hpp"

namespace Zintra {

namespace {

// Returns the first index at or after pos whose byte fails pred, or text.size() when the rest all
// pass.
template <typename Pred>
std::size_t skip_while(std::string_view text, std::size_t pos, Pred pred) {
    while (pos < text.size() && pred(text[pos])) {
        ++pos;
    }
    return pos;
}

}  // namespace

std::vector<double> parse_number_list(std::string_view text) {
    std::vector<double> numbers;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A zero length means no number starts at pos, so the loop must move on by hand.
        const NumberRead read = read_number(text.substr(pos));
        if (read.length == 0) {
            // The reader skips white space itself, so every start inside a run of white space
            // fails like this one: stepping over the run keeps long blank texts linear.
            pos = skip_while(text, pos, is_ascii_space) + 1;
        } else {
            numbers.push_back(read.value);
            pos += read.length;
        }
    }
    return numbers;
}

double parse_duration_ms(std::string_view text) {
    const std::string trimmed = trim(text);
    const double number = leading_number(trimmed);
    // The length check keeps a bare "ms" out of this branch; "250ms" returns 250 unchanged.
    if (trimmed.size() > 2 && trimmed.ends_with("ms")) {
        return number;
    }
    // "2s" gives 2 * 1000 = 2000; text with neither suffix is taken as milliseconds.
    if (trimmed.ends_with('s')) {
        return number * 1000;
    }
    return number;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    // The <= lets the loop visit the empty piece after a trailing separator; "a, ,b," yields {"a",
    // "b"}, and empty text yields nothing.
    while (begin <= text.size()) {
        std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string piece = trim(text.substr(begin, end - begin));
        if (!piece.empty()) {
            pieces.push_back(std::move(piece));
        }
        // Past the last separator end is text.size(), so begin becomes size + 1 and the loop
        // stops.
        begin = end + 1;
    }
    return pieces;
}

std::string trim(std::string_view text) {
    // Only these four bytes count as blank; vertical tab and form feed stay in the result.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace Zintra
