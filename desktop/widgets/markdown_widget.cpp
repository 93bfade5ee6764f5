#include "desktop/widgets/markdown_widget.hpp"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QDesktopServices>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/render_props.hpp"
#include "desktop/widgets/data_url.hpp"
#include "desktop/widgets/fonts.hpp"
#include "desktop/widgets/markdown_bounds.hpp"
#include "desktop/widgets/markdown_bullets.hpp"
#include "desktop/widgets/raster_image.hpp"

namespace Zintra {

namespace {

// A colour text as parsed, or nothing when it does not parse: such a colour is
// left out rather than written into the document.
std::optional<QColor> parsed(const QString& text) {
    const QColor colour = QColor::fromString(text);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

// What an image of that size costs in the document's budget.
qint64 image_bytes(QSize size) {
    return qint64(size.width()) * size.height() * 4;
}

// What a refused image becomes: something to show, so the document does not go
// on to read the name as a file path.
QImage nothing_to_show() {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

bool is_code_block(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    return format.hasProperty(QTextFormat::BlockCodeLanguage) ||
           format.hasProperty(QTextFormat::BlockCodeFence) || format.nonBreakableLines();
}

// Markdown nests lists and block quotes without limit, and every level indents
// its text by one more step: a few hundred levels push the text out of any
// window and leave its lines negative widths to wrap in. Levels deeper than
// this are shown at this level's indentation.
constexpr int kDeepestLevelShown = 8;

// Holds every list, indented block and block quote of the document at most
// kDeepestLevelShown levels deep.
void bound_nesting(QTextDocument& document) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextList* list = block.textList();
            list && list->format().indent() > kDeepestLevelShown) {
            QTextListFormat format = list->format();
            format.setIndent(kDeepestLevelShown);
            list->setFormat(format);
        }
        QTextBlockFormat format = block.blockFormat();
        const int indent = format.indent();
        const int quote_level = format.intProperty(QTextFormat::BlockQuoteLevel);
        if (indent <= kDeepestLevelShown && quote_level <= kDeepestLevelShown) {
            continue;
        }
        if (indent > kDeepestLevelShown) {
            format.setIndent(kDeepestLevelShown);
        }
        if (quote_level > kDeepestLevelShown) {
            // A quote's margin grows by one step per level.
            format.setLeftMargin(format.leftMargin() * kDeepestLevelShown / quote_level);
            format.setProperty(QTextFormat::BlockQuoteLevel, kDeepestLevelShown);
        }
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

// A mail link as it is handed on: its address with only the subject and body
// fields. Other fields such as attach, cc or bcc would let a text make the
// mail program attach a local file or write to further addresses.
QUrl mail_link_to_hand_on(const QUrl& link) {
    QStringList kept;
    for (const QString& field : link.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
        const QString name =
            QUrl::fromPercentEncoding(field.section(QLatin1Char('='), 0, 0).toUtf8());
        if (name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0) {
            kept.push_back(field);
        }
    }
    QUrl handed;
    handed.setScheme(link.scheme());
    handed.setPath(link.path(QUrl::FullyEncoded));
    if (!kept.isEmpty()) {
        handed.setQuery(kept.join(QLatin1Char('&')));
    }
    return handed;
}

}  // namespace

void style_code_and_links(QTextDocument& document, const std::optional<QColor>& code_background,
                          const std::optional<QColor>& link_colour) {
    // Collected first and merged afterwards: merging formats reshapes the
    // fragments that the block iterators walk.
    struct Change {
        int position;
        int length;
        QTextCharFormat format;
    };
    std::vector<Change> changes;
    std::vector<int> code_blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool code_block = is_code_block(block);
        if (code_block) {
            code_blocks.push_back(block.position());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat old_format = fragment.charFormat();
            QTextCharFormat format;
            if (code_background && (code_block || old_format.fontFixedPitch())) {
                format.setBackground(*code_background);
            }
            if (old_format.isAnchor()) {
                format.setFontUnderline(true);
                if (link_colour) {
                    format.setForeground(*link_colour);
                }
            }
            if (!format.properties().isEmpty()) {
                changes.push_back({fragment.position(), fragment.length(), format});
            }
        }
    }
    QTextCursor cursor(&document);
    QTextBlockFormat code_block_format;
    // The view never scrolls sideways, so a long code line wraps like any text.
    code_block_format.setNonBreakableLines(false);
    if (code_background) {
        code_block_format.setBackground(*code_background);
    }
    for (const int position : code_blocks) {
        cursor.setPosition(position);
        cursor.mergeBlockFormat(code_block_format);
    }
    for (const Change& change : changes) {
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(change.format);
    }
}

MarkdownWidget::MarkdownWidget(QWidget* parent)
    : QTextBrowser(parent), link_callback([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    setFrameShape(QFrame::NoFrame);
    // Read-only: an undo record of every import would only cost time and memory.
    document()->setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Qt would otherwise load a followed link into this view, local files included.
    setOpenLinks(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: 0; }"));
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fit_height(); });
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { follow_link(url); });
}

void MarkdownWidget::apply_props(const RenderProps& props) {
    color = props.text_color.empty() ? QStringLiteral("#e3e3e3")
                                     : QString::fromStdString(props.text_color);
    code_background = props.code_background.empty() ? QStringLiteral("#2f3136")
                                                    : QString::fromStdString(props.code_background);
    apply_colours();
    QFont base = font();
    base.setPixelSize(font_pixel_size(props.font_size, 15));
    document()->setDefaultFont(base);
    render();
}

void MarkdownWidget::apply_colours() {
    QPalette shades = palette();
    if (const auto colour = parsed(color)) {
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::Link, QPalette::LinkVisited}) {
            shades.setColor(QPalette::All, role, *colour);
        }
    }
    shades.setColor(QPalette::All, QPalette::Base, Qt::transparent);
    setPalette(shades);
}

bool MarkdownWidget::event(QEvent* event) {
    const bool handled = QTextBrowser::event(event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::StyleChange || type == QEvent::Polish) && !color.isEmpty()) {
        apply_colours();
    }
    return handled;
}

void MarkdownWidget::set_markdown(const QString& markdown) {
    if (markdown == source) {
        return;
    }
    source = markdown;
    render();
}

void MarkdownWidget::render() {
    // Imported straight into this view's document: its resources come only
    // through loadResource, and an export to HTML and back would cost far more
    // than the import itself. One edit block lets the import skip laying out
    // each paragraph while it grows.
    image_bytes_left_ = max_document_image_bytes;
    pending_images_.clear();
    QTextCursor edit(document());
    edit.beginEditBlock();
    import_bounded_markdown(*document(), source);
    bound_nesting(*document());
    take_over_bullets(*document());
    style_code_and_links(*document(), parsed(code_background), parsed(color));
    edit.endEditBlock();
    fit_height();
}

void MarkdownWidget::fit_height() {
    // A collapsed node's widget is held at a maximum height of 0; fitting it to
    // its document would open it again.
    if (maximumHeight() == 0) {
        return;
    }
    // Setting the width lays the whole document out again, even the same width.
    if (const qreal width = viewport()->width(); document()->textWidth() != width) {
        document()->setTextWidth(width);
    }
    load_pending_images();
    const int fitted = int(std::ceil(document()->size().height()));
    if (fitted >= 1 && fitted != height()) {
        setFixedHeight(fitted);
    }
}

QVariant MarkdownWidget::loadResource(int type, const QUrl& name) {
    const std::optional<QByteArray> payload =
        name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0
            ? data_url_payload(name.toEncoded())
            : std::nullopt;
    if (type != QTextDocument::ImageResource) {
        return payload.value_or(QByteArray(""));
    }
    if (!payload) {
        return nothing_to_show();
    }
    // Until something gives the widget its size, its text column is not known.
    if (!testAttribute(Qt::WA_Resized)) {
        pending_images_.push_back(name);
        return nothing_to_show();
    }
    return embedded_image(*payload);
}

QImage MarkdownWidget::embedded_image(const QByteArray& payload) {
    const std::optional<QSize> size = raster_image_size(payload);
    if (!size) {
        return nothing_to_show();
    }
    const qint64 announced_cost = image_bytes(*size);
    if (announced_cost > image_bytes_left_) {
        return nothing_to_show();
    }
    // Shown no wider than the text column, so decoded at its width.
    const qreal column =
        document()->textWidth() > 0 ? document()->textWidth() : viewport()->width();
    const int max_width = std::max(1, int(column - 2 * document()->documentMargin()));
    const DecodedRaster decoded = decode_raster_image(payload, max_width);
    // A header may announce less than its image holds: what the reader made
    // counts, and once it passes what is left, nothing more is decoded.
    const qint64 cost = std::max(announced_cost, image_bytes(decoded.read_size));
    if (cost > image_bytes_left_) {
        image_bytes_left_ = 0;
        return nothing_to_show();
    }
    image_bytes_left_ -= cost;
    return decoded.image.isNull() ? nothing_to_show() : decoded.image;
}

void MarkdownWidget::load_pending_images() {
    if (pending_images_.empty() || !testAttribute(Qt::WA_Resized)) {
        return;
    }
    const std::vector<QUrl> pending = std::exchange(pending_images_, {});
    for (const QUrl& name : pending) {
        document()->addResource(
            QTextDocument::ImageResource, name,
            embedded_image(data_url_payload(name.toEncoded()).value_or(QByteArray())));
    }
    // The images take their sizes only in a new layout.
    document()->markContentsDirty(0, document()->characterCount());
}

void MarkdownWidget::paintEvent(QPaintEvent* event) {
    QTextBrowser::paintEvent(event);
    QPainter painter(viewport());
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    paint_bullets(painter, *document(), offset, QRectF(event->rect()).translated(-offset),
                  palette().color(QPalette::Text));
}

void MarkdownWidget::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void MarkdownWidget::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    fit_height();
}

void MarkdownWidget::follow_link(const QUrl& url) {
    if (!link_callback) {
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        link_callback(url);
    } else if (scheme == QLatin1String("mailto")) {
        link_callback(mail_link_to_hand_on(url));
    }
}

}  // namespace Zintra
