#include "svg/recolor.hpp"

#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QRegularExpressionMatchIterator>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace Zintra {

namespace {

QString pattern(const char* text) {
    return QString::fromLatin1(text);
}

struct RecolorPatterns {
    QRegularExpression exclusion{pattern(R"re(<!--\s*exclude\s*=\s*"([^"]+)"\s*-->)re")};
    QRegularExpression shape{pattern(R"re(<(path|circle|rect|ellipse)\b[^>]*>)re")};
    QRegularExpression id{pattern(R"re(id\s*=\s*"([^"]*)")re")};
    QRegularExpression fill{pattern(R"re(fill\s*=\s*"([^"]*)")re")};
    QRegularExpression gradient_fill{pattern(R"re(fill\s*[:=]\s*"?\s*url\(\s*#([^)\s]+))re")};
    // The '>' that opens the element's content must not close a self-closed gradient: such a
    // gradient has no content, and matching on would swallow the next gradient's stops.
    QRegularExpression gradient{
        pattern(R"re(<(?:linear|radial)Gradient\b[^>]*\bid\s*=\s*"([^"]*)"[^>]*(?<!/)>)re"
                R"re(.*?</(?:linear|radial)Gradient>)re"),
        QRegularExpression::DotMatchesEverythingOption};
    // A stop colour never runs into markup: in character data or a comment inside a gradient,
    // a value running on to the next quote or semicolon would swallow the gradient's closing
    // tag or the next stop tag. Real stop values contain neither '<' nor '>'.
    QRegularExpression stop_style{pattern(R"re((stop-color\s*:\s*)([^;"'<>]+))re")};
    QRegularExpression stop_attribute{pattern(R"re((stop-color\s*=\s*")([^"<]*)("))re")};
};

const RecolorPatterns& patterns() {
    static const RecolorPatterns compiled;
    return compiled;
}

// Copies text, putting replace(match) in place of every match of pattern. The replacement is
// taken as plain text: nothing in it is read as a back-reference.
QString replace_matches(const QRegularExpression& pattern, const QString& text,
                        const std::function<QString(const QRegularExpressionMatch&)>& replace) {
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        result += replace(match);
        copied = match.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result;
}

// The colour as text that stays inside the attribute value it is written into: a quote, '<' or
// '&' in it cannot end the value or start markup.
QString as_attribute_text(const QString& color) {
    return color.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

}  // namespace

QByteArray recolor_svg(QString svg, const std::string& color) {
    if (color.empty()) {
        return svg.toUtf8();
    }
    const RecolorPatterns& p = patterns();
    const QString raw_color = QString::fromStdString(color);
    const QString fill_text = QStringLiteral("fill=\"") + as_attribute_text(raw_color) + '"';

    QSet<QString> excluded;
    QRegularExpressionMatchIterator comments = p.exclusion.globalMatch(svg);
    while (comments.hasNext()) {
        // Only ' ' separates ids; a tab or line break is part of an id.
        for (const QString& id : comments.next().captured(1).split(' ', Qt::SkipEmptyParts)) {
            excluded.insert(id);
        }
    }

    QSet<QString> gradient_ids;
    QString result = replace_matches(p.shape, svg, [&](const QRegularExpressionMatch& shape) {
        QString tag = shape.captured(0);
        const QString id = p.id.match(tag).captured(1);
        if (id.isEmpty() || excluded.contains(id)) {
            return tag;
        }
        const QRegularExpressionMatch gradient = p.gradient_fill.match(tag);
        if (gradient.hasMatch()) {
            gradient_ids.insert(gradient.captured(1));
            return tag;
        }
        const QRegularExpressionMatch fill = p.fill.match(tag);
        if (fill.hasMatch() && fill.captured(1) != QLatin1String("none")) {
            tag.replace(fill.capturedStart(), fill.capturedLength(), fill_text);
        }
        return tag;
    });

    if (!gradient_ids.isEmpty()) {
        result = recolor_gradients(result, gradient_ids, raw_color);
    }
    return result.toUtf8();
}

QString recolor_gradients(const QString& svg, const QSet<QString>& gradient_ids,
                          const QString& color) {
    const RecolorPatterns& p = patterns();
    const QString value = as_attribute_text(color);
    // Every gradient match ends with a closing tag, so the text after the last one cannot hold a
    // match. Leaving it out of the search keeps unclosed gradients from rescanning the rest of
    // the document from every start tag, which takes quadratic time.
    qsizetype searched = 0;
    for (const QLatin1String close :
         {QLatin1String("</linearGradient>"), QLatin1String("</radialGradient>")}) {
        const qsizetype at = svg.lastIndexOf(close);
        if (at >= 0) {
            searched = std::max(searched, at + close.size());
        }
    }
    QString result = replace_matches(
        p.gradient, svg.left(searched), [&](const QRegularExpressionMatch& gradient) {
            if (!gradient_ids.contains(gradient.captured(1))) {
                return gradient.captured(0);
            }
            const QString styled = replace_matches(
                p.stop_style, gradient.captured(0),
                [&](const QRegularExpressionMatch& stop) { return stop.captured(1) + value; });
            return replace_matches(p.stop_attribute, styled,
                                   [&](const QRegularExpressionMatch& stop) {
                                       return stop.captured(1) + value + stop.captured(3);
                                   });
        });
    result += QStringView(svg).mid(searched);
    return result;
}

}  // namespace Zintra
