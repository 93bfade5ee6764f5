#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;
class QTextDocument;

namespace Zintra {

// Qt sets a list's bullet one blank from its text, a few pixels at body sizes,
// so that it crowds the word it leads. A Markdown view paints its bullets
// itself, half an em from the text in the document's font: `take_over_bullets`
// stops Qt drawing the disc, circle and square bullets of the document's list
// items, whose lists keep their formats (numbered lists keep Qt's numbers), and
// `paint_bullets` paints them in their
// place, those of the blocks inside `exposed` (in document coordinates), moved
// by `offset` and in `colour`.
void take_over_bullets(QTextDocument& document);
void paint_bullets(QPainter& painter, const QTextDocument& document, QPointF offset,
                   const QRectF& exposed, const QColor& colour);

}  // namespace Zintra
