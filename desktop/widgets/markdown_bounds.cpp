#include "desktop/widgets/markdown_bounds.hpp"

#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <vector>

namespace Zintra {

namespace {

// Raw HTML is read as text: Qt lays nested HTML tables out in time that doubles
// with every level and recurses once per level (a few thousand levels overflow
// the stack), and reads nested HTML blocks in time that grows with the square of
// their depth, whereas Markdown's own tables cannot nest.
constexpr auto kMarkdownFeatures = QTextDocument::MarkdownFeatures(
    QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML);

// A line without the block-quote markers and the indentation it begins with.
QStringView without_leading_markers(QStringView line) {
    qsizetype start = 0;
    while (start < line.size() && (line[start] == u'>' || line[start].isSpace())) {
        ++start;
    }
    return line.mid(start);
}

// Whether a line could be a table's delimiter row: pipes, dashes, colons and spaces only,
// with a dash among them.
bool may_be_delimiter_row(QStringView line) {
    return line.contains(u'-') && std::all_of(line.begin(), line.end(), [](QChar c) {
               return c == u'|' || c == u'-' || c == u':' || c.isSpace();
           });
}

// Where a text cut at `limit` characters ends: at the start of the line that holds the limit,
// or, in a text without a line break before it, at the limit outside a surrogate pair.
qsizetype cut_before_line(const QString& text, qsizetype limit) {
    const qsizetype line_break = text.lastIndexOf(u'\n', limit - 1);
    if (line_break >= 0) {
        return line_break + 1;
    }
    return text[limit].isLowSurrogate() ? limit - 1 : limit;
}

// Where, in a block's text, its pieces after the first begin.
std::vector<qsizetype> piece_starts(const QString& text) {
    std::vector<qsizetype> starts;
    for (qsizetype from = 0; text.size() - from > max_markdown_block_characters;) {
        qsizetype start = from + max_markdown_block_characters;
        // Only the piece's second half is searched for a space: a search back to the text's
        // start would make a long run without spaces cost the square of its length.
        const qsizetype half = from + max_markdown_block_characters / 2;
        if (const qsizetype space = QStringView(text).sliced(half, start - half).lastIndexOf(u' ');
            space >= 0) {
            start = half + space + 1;
        } else if (text[start].isLowSurrogate()) {
            --start;
        }
        starts.push_back(start);
        from = start;
    }
    return starts;
}

// Qt lays a block out in time that grows faster than its length, so long blocks become pieces,
// which join without a gap between them, and only the first of which is a list item.
void split_long_blocks(QTextDocument& document) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() - 1 <= max_markdown_block_characters) {
            continue;
        }
        const std::vector<qsizetype> starts = piece_starts(block.text());
        // From the last piece back, so that the earlier positions stay where they are.
        for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
            cursor.setPosition(block.position() + int(*start));
            cursor.insertBlock();
        }
        QTextList* list = block.textList();
        for (std::size_t piece = 0; piece <= starts.size(); ++piece) {
            if (piece > 0) {
                block = block.next();
                if (list) {
                    // Indented as deep as the item's text, without a marker of its own.
                    list->remove(block);
                }
            }
            QTextBlockFormat format = block.blockFormat();
            if (piece > 0) {
                format.setTopMargin(0);
            }
            if (piece < starts.size()) {
                format.setBottomMargin(0);
            }
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
    }
}

void append_left_out_notice(QTextDocument& document) {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(markdown_left_out_notice);
}

}  // namespace

qsizetype markdown_shown_length(const QString& markdown) {
    const qsizetype scanned = std::min(markdown.size(), max_markdown_characters);
    qsizetype cells = 0;
    qsizetype columns = 0;          // of the table the lines may belong to; 0 outside one
    qsizetype previous_pipes = -1;  // in the line before; -1 after a blank line
    for (qsizetype start = 0; start < scanned;) {
        qsizetype end = markdown.indexOf(u'\n', start);
        if (end < 0) {
            end = markdown.size();
        }
        const QStringView line = QStringView(markdown).mid(start, end - start);
        const QStringView content = without_leading_markers(line);
        if (content.isEmpty()) {
            // A blank line ends a table.
            columns = 0;
            previous_pipes = -1;
        } else {
            const qsizetype pipes = line.count(u'|');
            if (columns == 0 && previous_pipes >= 0 && (pipes > 0 || previous_pipes > 0) &&
                may_be_delimiter_row(content)) {
                // Counted as the header row above it; every row gets the header's cells.
                columns = std::max(pipes, previous_pipes) + 1;
            }
            cells += columns;
            if (cells > max_markdown_table_cells) {
                return start;
            }
            previous_pipes = pipes;
        }
        start = end + 1;
    }
    return markdown.size() > max_markdown_characters
               ? cut_before_line(markdown, max_markdown_characters)
               : markdown.size();
}

void import_bounded_markdown(QTextDocument& document, const QString& markdown) {
    const qsizetype shown = markdown_shown_length(markdown);
    document.setMarkdown(shown < markdown.size() ? markdown.left(shown) : markdown,
                         kMarkdownFeatures);
    split_long_blocks(document);
    if (shown < markdown.size()) {
        append_left_out_notice(document);
    }
}

}  // namespace Zintra
