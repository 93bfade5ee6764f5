#pragma once

#include <QString>
#include <QtGlobal>

class QTextDocument;

namespace Zintra {

// What one Markdown document shows, so that any text from elsewhere shows within about a
// second on one core: Qt reads a table in time that grows with the square of its cells, and a
// list in time that grows with the square of its items; it spends about as long on every block
// (paragraph, heading, line, quote, list item, line of code) and every link, and lays out a
// paragraph in time that grows faster than its length (with the square of a run without
// spaces). A text past a bound is shown up to the line where it passes the bound (up to the
// link, for links), followed by `markdown_left_out_notice`.
inline constexpr qsizetype max_markdown_characters = 1'500'000;
inline constexpr int max_markdown_table_cells = 2000;
// The squares of the item counts of the document's lists add up to at most the square of this:
// one list of 2,000 items, four of 1,000, or very many short ones.
inline constexpr int max_markdown_list_items = 2000;
inline constexpr int max_markdown_blocks = 20'000;
inline constexpr int max_markdown_links = 15'000;
// A paragraph, heading or cell longer than this is shown as pieces of at most this many
// characters, each beginning on a line of its own.
inline constexpr int max_markdown_block_characters = 2000;

inline const QString markdown_left_out_notice =
    QStringLiteral("The rest of this document is left out: it is too long to show.");

// How many leading characters of the Markdown text, its lines ended by '\n', are shown: all of it,
// or the lines before the one where the text passes one of the bounds. Everything is counted
// generously, so the reader never makes more than was counted: every line from a table's delimiter
// row to the next blank line counts as a full row; every line that holds text counts as a block,
// and each list marker after the first on a line as one more; items count as one list unless they
// surely belong to different ones; every '[' and '@', and every web address not written as a link's
// target, counts as a link.
qsizetype markdown_shown_length(const QString& markdown);

// Replaces the document's content by the Markdown text (GitHub dialect, raw HTML read as text)
// within the bounds above: the shown part of the text, blocks longer than the bound split into
// pieces that join without a gap (at a space near the bound where there is one; a list item
// stays one item), and the notice when something is left out.
void import_bounded_markdown(QTextDocument& document, const QString& markdown);

}  // namespace Zintra
