#include "desktop/widgets/markdown_bullets.hpp"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>

namespace Zintra {

namespace {

// An item of a disc, circle or square list; a task item shows its check box instead.
bool is_bullet_item(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (list == nullptr || block.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker) {
        return false;
    }
    const int style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Qt draws no marker for a block whose own list style is "undefined"; its list
// keeps the style, which says which bullet this view paints.
bool bullet_painted_here(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    return is_bullet_item(block) && format.hasProperty(QTextFormat::ListStyle) &&
           format.intProperty(QTextFormat::ListStyle) == QTextListFormat::ListStyleUndefined;
}

}  // namespace

void take_over_bullets(QTextDocument& document) {
    QTextBlockFormat no_marker;
    no_marker.setProperty(QTextFormat::ListStyle, int(QTextListFormat::ListStyleUndefined));
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (is_bullet_item(block)) {
            cursor.setPosition(block.position());
            cursor.mergeBlockFormat(no_marker);
        }
    }
}

void paint_bullets(QPainter& painter, const QTextDocument& document, QPointF offset,
                   const QRectF& exposed, const QColor& colour) {
    const QFontMetricsF metrics(document.defaultFont());
    // Qt's own bullet size; the gap is what sets lists apart in body text.
    const qreal size = metrics.lineSpacing() / 3;
    const qreal gap = document.defaultFont().pixelSize() > 0
                          ? document.defaultFont().pixelSize() / 2.0
                          : metrics.height() / 2;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the blocks from the exposed top down to its bottom: a long document
    // is painted a strip at a time as its scroll area moves.
    const int first = std::max(layout->hitTest(exposed.topLeft(), Qt::FuzzyHit), 0);
    for (QTextBlock block = document.findBlock(first); block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);
        if (bounds.top() > exposed.bottom()) {
            break;
        }
        if (!bullet_painted_here(block) || !bounds.intersects(exposed)) {
            continue;
        }
        const QTextLayout* text = block.layout();
        if (text == nullptr || text->lineCount() == 0) {
            continue;
        }
        // The bullet leads the first line: at its left end, or its right end in
        // right-to-left text.
        const QRectF line = text->lineAt(0).naturalTextRect().translated(offset + text->position());
        const qreal x = block.textDirection() == Qt::RightToLeft ? line.right() + gap
                                                                 : line.left() - gap - size;
        const QRectF bullet(x, line.top() + (metrics.height() - size) / 2, size, size);
        switch (block.textList()->format().style()) {
            case QTextListFormat::ListCircle:
                painter.setPen(QPen(colour, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(bullet.adjusted(0.5, 0.5, -0.5, -0.5));
                break;
            case QTextListFormat::ListSquare:
                painter.fillRect(bullet, colour);
                break;
            default:
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawEllipse(bullet);
                break;
        }
    }
    painter.restore();
}

}  // namespace Zintra
