/*
 * Tests OutputLines, which splits bytes into lines of at most a bound. Each output is fed whole,
 * one byte at a time and in three-byte pieces, and every way must give the same lines.
 */
#include "desktop/services/output_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zintra {
namespace {

// Every line that feeding the output in pieces of `piece` bytes hands on, the
// remainder at the end included; checks the bytes held after each piece.
std::vector<std::string> split(const std::string& output, std::size_t piece, qsizetype bound) {
    OutputLines pending(bound);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < output.size(); at += piece) {
        // For 10 bytes in pieces of 3, the last piece is the single byte at offset 9.
        pending.feed(QByteArrayView(output).sliced(at, std::min(piece, output.size() - at)), lines);
        // At most bound + 1 bytes may wait between feeds. With bound 4, "abcd\r" is held until the
        // next byte shows whether a line feed follows.
        EXPECT_LE(pending.pending_bytes(), bound + 1) << "after " << at + piece << " bytes";
    }
    // finish hands on the remainder, such as "ij" or "c\r".
    pending.finish(lines);
    EXPECT_EQ(pending.pending_bytes(), 0);
    return lines;
}

TEST(OutputLines, HandsOnLinesAndPiecesOfTheBoundWhateverTheArrivals) {
    struct Case {
        const char* what;
        std::string output;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"LF and CR LF lines, a last line without line feed", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"a line of exactly the bound", "abcd\n", {"abcd"}},
        {"the carriage return before the line feed does not count", "abcd\r\n", {"abcd"}},
        {"one byte over the bound", "abcde\n", {"abcd", "e"}},
        {"one byte over the bound, CR LF", "abcde\r\n", {"abcd", "e"}},
        {"a carriage return inside a line is data", "abcd\rx\n", {"abcd", "\rx"}},
        {"a line that never ends", "abcdefghij", {"abcd", "efgh", "ij"}},
        {"the last line keeps its carriage return", "ab\nc\r", {"ab", "c\r"}},
        {"a long line then a short one", "abcdefghi\r\nxy\n", {"abcd", "efgh", "i", "xy"}},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {c.output.size(), std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(split(c.output, piece, 4), c.lines);
        }
    }
}

}  // namespace
}  // namespace Zintra
