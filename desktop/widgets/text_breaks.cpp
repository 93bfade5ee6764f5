#include "desktop/widgets/text_breaks.hpp"

#include <QChar>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace Zintra {
namespace {

struct Lines {
    QStringList texts;
    qreal widest = 0;  // the widest line's text, which overflows the width when a word does
};

// The text laid out in lines of `width` as a label lays it out, '\n' breaking lines.
Lines wrap_lines(const QString& text, const QFont& font, qreal width, QTextOption::WrapMode mode) {
    QString paragraph = text;
    paragraph.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    Lines lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.widest = std::max(lines.widest, line.naturalTextWidth());
        QString piece = paragraph.mid(line.textStart(), line.textLength());
        if (piece.endsWith(QChar::LineSeparator)) {
            piece.chop(1);
        }
        lines.texts.push_back(piece);
    }
    layout.endLayout();
    return lines;
}

}  // namespace

std::optional<QString> lines_breaking_wide_words(const QString& text, const QFont& font,
                                                 int width) {
    const int room = std::max(width, 0);
    // Whole pixels, as font metrics give a word's width: a word that overhangs its line by
    // part of a pixel is left whole, as Qt's label leaves it.
    if (qRound(wrap_lines(text, font, room, QTextOption::WordWrap).widest) <= room) {
        return std::nullopt;
    }
    return wrap_lines(text, font, room, QTextOption::WrapAtWordBoundaryOrAnywhere)
        .texts.join(QLatin1Char('\n'));
}

TextWidths measure_text_widths(const QString& text, const QFont& font) {
    // With no room at all, every line holds one character, or one word when only words break.
    return {int(std::ceil(wrap_lines(text, font, 0, QTextOption::WrapAnywhere).widest)),
            qRound(wrap_lines(text, font, 0, QTextOption::WordWrap).widest)};
}

}  // namespace Zintra
