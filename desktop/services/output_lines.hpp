#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <string>
#include <vector>

namespace Zintra {

// The longest line of child-process output handed on whole. A child that
// never writes a line feed (a binary dump, a stuck progress bar) would
// otherwise make the program hold all it writes; 1 MiB is far above any line
// a tool prints for a person or a parser.
inline constexpr qsizetype max_process_line_bytes = 1024 * 1024;

// Splits output into lines as it arrives. Each arrival is scanned once, never
// what came before it. A line ends at a line feed, which is dropped with one
// carriage return before it; a line longer than the bound is handed on in
// pieces of the bound's length, the last piece ending where the line does, so
// nothing is lost and no more than the bound is held.
class OutputLines {
public:
    explicit OutputLines(qsizetype max_line_bytes = max_process_line_bytes);

    // Appends to `lines` each line (or piece of one) that the bytes complete.
    void feed(QByteArrayView bytes, std::vector<std::string>& lines);

    // Appends what is left, a last line without line feed, as it is.
    void finish(std::vector<std::string>& lines);

    // The bytes held for a line not yet complete: at most one more than the
    // bound, until the next byte tells whether the line fits.
    qsizetype pending_bytes() const { return static_cast<qsizetype>(pending_.size()); }

private:
    void hand_on(std::vector<std::string>& lines) const;

    std::size_t max_;
    std::string pending_;
};

}  // namespace Zintra
