#pragma once

#include <QString>
#include <QtGlobal>

class QTextDocument;

namespace Zintra {

// What one Markdown document shows, so that any text from elsewhere shows within about a
// second: Qt reads a table in time that grows with the square of its cells, and lays out a
// paragraph in time that grows faster than its length (with the square of a run without
// spaces). A text past either bound is shown up to the line where it passes the bound,
// followed by `markdown_left_out_notice`.
inline constexpr qsizetype max_markdown_characters = 1'500'000;
inline constexpr int max_markdown_table_cells = 2000;
// A paragraph, heading or cell longer than this is shown as pieces of at most this many
// characters, each beginning on a line of its own.
inline constexpr int max_markdown_block_characters = 2000;

inline const QString markdown_left_out_notice =
    QStringLiteral("The rest of this document is left out: it is too long to show.");

// How many leading characters of the Markdown text are shown: all of it, or the lines before
// the one where the text passes one of the bounds. Table cells are counted generously (every
// line from a delimiter row to the next blank line counts as a full row), so the reader never
// makes more of them.
qsizetype markdown_shown_length(const QString& markdown);

// Replaces the document's content by the Markdown text (GitHub dialect, raw HTML read as text)
// within the bounds above: the shown part of the text, blocks longer than the bound split into
// pieces that join without a gap (at a space near the bound where there is one; a list item
// stays one item), and the notice when something is left out.
void import_bounded_markdown(QTextDocument& document, const QString& markdown);

}  // namespace Zintra
