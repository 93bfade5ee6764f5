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

// Where a list item's marker stands in its line, and how far right its text may begin.
struct ListMarker {
    int column;
    int content;
};

bool is_blank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The width of the list marker (a bullet, or up to nine digits and a '.' or ')') that `text`
// begins with, when a blank or the line's end follows it; 0 for none.
int list_marker_width(QStringView text) {
    qsizetype width = 0;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'*' || text[0] == u'+')) {
        width = 1;
    } else {
        while (width < text.size() && width < 9 && text[width].isDigit()) {
            ++width;
        }
        if (width == 0 || width == text.size() || (text[width] != u'.' && text[width] != u')')) {
            return 0;
        }
        ++width;
    }
    return width == text.size() || is_blank(text[width]) ? int(width) : 0;
}

// The list markers a line begins with, after its block-quote markers and indentation, and those
// that follow them (an item may begin with a nested list or quote). A tab reaches the next
// column of four.
std::vector<ListMarker> list_markers(QStringView line) {
    std::vector<ListMarker> markers;
    int column = 0;
    for (qsizetype at = 0; at < line.size();) {
        if (line[at] == u'>' || is_blank(line[at])) {
            column = line[at] == u'\t' ? (column / 4 + 1) * 4 : column + 1;
            ++at;
            continue;
        }
        const int width = list_marker_width(line.sliced(at));
        if (width == 0) {
            break;
        }
        // The text begins one to four blanks after the marker (one, when more follow): the
        // farthest it may begin is taken, so that items the reader keeps in one list are
        // never counted as two.
        markers.push_back({column, column + width + 4});
        column += width;
        at += width;
    }
    return markers;
}

// What the document's lists cost Qt's reader, which marks all earlier items of a list again with
// every item it adds: a list of n items costs n * n. Items are counted as one list unless they
// surely belong to different ones, so the count is never lower than the reader's.
class ListCost {
public:
    // An item whose marker is `marker`; `nested` when it follows another marker on its line,
    // which makes it the first item of a new list.
    void add_item(ListMarker marker, bool nested) {
        if (!nested) {
            // An item left of a list's markers ends that list.
            while (!open_.empty() && marker.column < open_.back().marker.column) {
                open_.pop_back();
            }
        }
        if (nested || open_.empty() || marker.column >= open_.back().marker.content) {
            open_.push_back({marker, 0});
        }
        const qint64 items = ++open_.back().items;
        cost_ += 2 * items - 1;
    }
    void end_lists() { open_.clear(); }
    qint64 cost() const { return cost_; }

private:
    struct List {
        ListMarker marker;
        qint64 items;
    };
    std::vector<List> open_;  // from the outermost in
    qint64 cost_ = 0;
};

constexpr qint64 kMaxListCost = qint64(max_markdown_list_items) * max_markdown_list_items;

// Whether a line that follows a blank line ends every list: one that begins at the left margin
// with text that is neither an item nor a quote.
bool ends_every_list(QStringView line) {
    return !line.isEmpty() && !line[0].isSpace() && line[0] != u'>' && list_marker_width(line) == 0;
}

// The links a line may hold, counted generously: every '[' (links, images, references) and
// '@' (mail addresses), and every web address ("://" or "www.") not written as the target of a
// bracketed link. `passing` is where the link that passes `allowed` begins, or -1.
struct LinkCount {
    qsizetype links = 0;
    qsizetype passing = -1;
};

bool is_link_target(QStringView line, qsizetype at) {
    return at >= 2 && line[at - 1] == u'(' && line[at - 2] == u']';
}

LinkCount count_links(QStringView line, qsizetype allowed) {
    LinkCount count;
    for (qsizetype at = 0; at < line.size() && count.passing < 0; ++at) {
        qsizetype link = -1;
        if (line[at] == u'[' || line[at] == u'@') {
            link = at;
        } else if (line.sliced(at).startsWith(u"://")) {
            qsizetype scheme = at;
            while (scheme > 0 && line[scheme - 1].isLetter()) {
                --scheme;
            }
            link = is_link_target(line, scheme) ? -1 : scheme;
        } else if (line.sliced(at).startsWith(u"www.") && !is_link_target(line, at) &&
                   (at == 0 || line[at - 1] != u'/')) {
            link = at;
        }
        if (link >= 0 && ++count.links > allowed) {
            count.passing = link;
        }
    }
    return count;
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

// The text with every line ending in '\n': the reader also ends lines at "\r\n" and at a lone
// '\r', and the counts must see the lines it sees.
QString with_newline_endings(const QString& markdown) {
    if (!markdown.contains(u'\r')) {
        return markdown;
    }
    QString text = markdown;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

void append_left_out_notice(QTextDocument& document) {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(markdown_left_out_notice);
}

}  // namespace

qsizetype markdown_shown_length(const QString& markdown) {
    const qsizetype characters = markdown.size() > max_markdown_characters
                                     ? cut_before_line(markdown, max_markdown_characters)
                                     : markdown.size();
    qsizetype cells = 0;
    qsizetype columns = 0;          // of the table the lines may belong to; 0 outside one
    qsizetype previous_pipes = -1;  // in the line before; -1 after a blank line
    qsizetype blocks = 0;
    qsizetype links = 0;
    ListCost lists;
    for (qsizetype start = 0; start < characters;) {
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
            const std::vector<ListMarker> markers = list_markers(line);
            const bool after_blank = previous_pipes < 0;
            if (markers.empty() && after_blank && ends_every_list(line)) {
                lists.end_lists();
            }
            for (std::size_t marker = 0; marker < markers.size(); ++marker) {
                lists.add_item(markers[marker], marker > 0);
            }
            blocks += std::max<qsizetype>(qsizetype(markers.size()), 1);
            if (cells > max_markdown_table_cells || blocks > max_markdown_blocks ||
                lists.cost() > kMaxListCost) {
                return start;
            }
            const LinkCount line_links = count_links(line, max_markdown_links - links);
            if (line_links.passing >= 0) {
                return std::min(start + line_links.passing, characters);
            }
            links += line_links.links;
            previous_pipes = pipes;
        }
        start = end + 1;
    }
    return characters;
}

void import_bounded_markdown(QTextDocument& document, const QString& source) {
    const QString markdown = with_newline_endings(source);
    const qsizetype shown = markdown_shown_length(markdown);
    document.setMarkdown(shown < markdown.size() ? markdown.left(shown) : markdown,
                         kMarkdownFeatures);
    split_long_blocks(document);
    if (shown < markdown.size()) {
        append_left_out_notice(document);
    }
}

}  // namespace Zintra
