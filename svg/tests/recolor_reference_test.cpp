// Recolouring matches its patterns with hand-written scanners on UTF-8 bytes. These tests hold
// them against the patterns themselves: the first implementation, matching the same patterns with
// Qt regular expressions on the decoded text, is kept here and both must give the same bytes for
// many generated documents.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QRegularExpressionMatchIterator>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "svg/recolor.hpp"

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
    QRegularExpression stop_attribute{pattern(R"re((stop-color\s*=\s*")([^"<>]*)("))re")};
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

// The recolouring as it was first written, with Qt regular expressions.
QString reference_gradients(const QString& svg, const QSet<QString>& gradient_ids,
                            const QString& color);

QByteArray reference_recolor(QString svg, const std::string& color) {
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
        result = reference_gradients(result, gradient_ids, raw_color);
    }
    return result.toUtf8();
}

QString reference_gradients(const QString& svg, const QSet<QString>& gradient_ids,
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

// Pieces of text that documents are built from besides start tags: comments, gradient parts, near
// misses, quotes, tabs, markup characters and multi-byte text.
const std::vector<std::string>& pieces() {
    static const std::vector<std::string> all = {
        // exclusion comments
        "<!-- exclude=\"a b\" -->",
        "<!--exclude=\"a\tb\"-->",
        "<!-- exclude = \"c  a\" -->",
        "<!--exclude=\"\"-->",
        "<!--exclude=\"a\"",
        "<!-- exclude=\"b\" --",
        "<!--\nexclude\n=\n\"c\"\n-->",
        "<!-- exclude=\"h\" -->",
        "<!--",
        "-->",
        "exclude=",
        // gradients and stops
        "<linearGradient id=\"g\">",
        "<radialGradient id=\"h\" x=\"1\">",
        "<linearGradient id=\"g\"/>",
        "<linearGradient id=\"k\" />",
        "<linearGradient data-id=\"h\" id=\"g\">",
        "<linearGradient id=\"g\" data-id=\"h\">",
        "<linearGradient id=\"a>b\">",
        "<linearGradientX id=\"g\">",
        "<radialGradient\nid=\"h\"\n>",
        "<linearGradient id=\"h",
        "<radialGradient",
        "</linearGradient>",
        "</radialGradient>",
        "</linearGradient",
        "<stop stop-color=\"#111\"/>",
        "<stop style=\"stop-color: #222; stop-opacity:1\"/>",
        "<stop style='stop-color:#333'/>",
        "stop-color: red",
        "stop-color:  ;",
        "stop-color:;",
        "stop-color=\"",
        "stop-color = \"x\"",
        "stop-color=\"a<b\"",
        "stop-color :\tblue\n",
        "stop-color",
        " offset=\"0\"",
        // text
        "\xC3\xBC",
        "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80",
        "\n",
        "\t",
        "\v",
        " ",
        "\"",
        "'",
        "<",
        ">",
        "=",
        ":",
        ";",
        "#",
        "(",
        ")",
        "url(",
        "fill",
        "id",
        "g",
        "h",
        "a",
        "_",
        "<g id=\"a\" fill=\"#1\">",
        "</g>",
        "<svg>",
        "</svg>",
        std::string(1, '\0'),
        std::string("stop-color: r\0d;", 16),
    };
    return all;
}

// Pieces of a start tag: shapes and gradients, each followed by attributes and an end.
const std::vector<std::string> kStarts = {"<path",  "<circle", "<rect",           "<ellipse",
                                          "<PATH",  "<rect\n", "<linearGradient", "<radialGradient",
                                          "<pathx", "<stop",   "<polygon",        "<circle\t"};
const std::vector<std::string> kAttributes = {" id=\"a\"",
                                              " id=\"b\"",
                                              " id=\"c\"",
                                              " id=\"g\"",
                                              " id=\"h\"",
                                              " id=\"\"",
                                              " id='a'",
                                              " data-id=\"h\"",
                                              " id = \"c\"",
                                              "\tid\t=\t\"a\"",
                                              " fill=\"#123\"",
                                              " fill=\"none\"",
                                              " fill = \"red\"",
                                              " fill='x'",
                                              " fill=\"url(#g)\"",
                                              " fill=\"url( #h )\"",
                                              " style=\"fill: url( #h)\"",
                                              " fill=url(#k)",
                                              " x=\"a>b\"",
                                              " stop-color=\"#1\"",
                                              " style=\"stop-color: #2;\"",
                                              " d=\"M0 0\"",
                                              " style=\"fill:#000\"",
                                              " id=\"a b\"",
                                              " id=\"a\tb\"",
                                              " grid=\"a\"",
                                              " style=\"fill:url(#g\"",
                                              " fill=\"url(#)\"",
                                              " fill:\"\v url(\f#g>",
                                              " fill=\"#1\" fill=\"#2\"",
                                              " data-id=\"b\""};
const std::vector<std::string> kStops = {"<stop stop-color=\"#111\"/>",
                                         "<stop style=\"stop-color: #222; stop-opacity:1\"/>",
                                         "<stop style=\"stop-color:#333\" stop-color = \"#444\"/>",
                                         "stop-color: red",
                                         "stop-color:  ;",
                                         "stop-color=\"",
                                         "<stop offset=\"0\"/>",
                                         "\n"};
const std::vector<std::string> kEnds = {">", "/>", " />", "", "></path>", "/"};

std::string random_document(std::mt19937& random) {
    auto pick = [&random](const std::vector<std::string>& list) -> const std::string& {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    std::uniform_int_distribution<int> percent(0, 99);
    std::string document;
    for (int n = std::uniform_int_distribution<int>(0, 24)(random); n > 0; --n) {
        if (percent(random) < 60) {
            document += pick(kStarts);
            if (percent(random) < 50) {
                document +=
                    percent(random) < 50 ? " id=\"p\" fill=\"#1\"" : " id=\"q\" fill=\"url(#g)\"";
            }
            for (int a = std::uniform_int_distribution<int>(0, 4)(random); a > 0; --a) {
                document += pick(kAttributes);
            }
            document += pick(kEnds);
        } else if (percent(random) < 50) {
            // A gradient element with stops, or a near miss of one.
            document += percent(random) < 50 ? "<linearGradient" : "<radialGradient";
            if (percent(random) < 60) {
                document += percent(random) < 50 ? " id=\"g\"" : " id=\"h\" x=\"1\"";
            }
            for (int a = std::uniform_int_distribution<int>(0, 2)(random); a > 0; --a) {
                document += pick(kAttributes);
            }
            document += pick(kEnds);
            for (int a = std::uniform_int_distribution<int>(0, 3)(random); a > 0; --a) {
                document += percent(random) < 70 ? pick(kStops) : pick(pieces());
            }
            document += percent(random) < 50 ? "</linearGradient>" : "</radialGradient>";
        } else {
            document += percent(random) < 20 ? pick(kAttributes) : pick(pieces());
        }
    }
    return document;
}

const std::vector<std::string> kColors = {"#ff112233", "",      "currentColor",
                                          "a\"b<&>'c", "$1\\1", "\xE2\x82\xAC"};

TEST(RecolorAgainstPatterns, GeneratedDocumentsGiveTheSameBytes) {
    std::mt19937 random(20261216);
    int recoloured = 0;
    int stops = 0;
    for (int i = 0; i < 30000; ++i) {
        const std::string document = random_document(random);
        const std::string& color = kColors[i % kColors.size()];
        const QString text = QString::fromStdString(document);
        const QByteArray expected = reference_recolor(text, color);
        ASSERT_EQ(recolor_svg(text, color), expected) << document << "\ncolour " << color;
        ASSERT_EQ(recolor_svg_utf8(document, color), expected.toStdString())
            << document << "\ncolour " << color;
        recoloured += expected.toStdString() != document;
        stops += i % kColors.size() == 0 && expected.contains("stop-color=\"#ff112233\"");
    }
    // The pieces must reach the replacing branches, not only the copying ones.
    EXPECT_GT(recoloured, 10000);
    EXPECT_GT(stops, 200);
}

// Every shape and gradient form of the recolouring tests, with every colour.
TEST(RecolorAgainstPatterns, HandWrittenDocumentsGiveTheSameBytes) {
    const std::vector<std::string> documents = {
        R"x(<linearGradient id="g" x2="1"><stop offset="0" stop-color="#123"/>)x"
        "\n"
        R"x(<stop style="stop-color : #456; stop-opacity:1"/></linearGradient>)x"
        R"x(<radialGradient id="h"><stop stop-color="#789"/></radialGradient>)x"
        R"x(<circle id="c" fill="url(#g)"/><rect id="r" style="fill: url( #h)"/>)x",
        R"x(<!--exclude="c"--><linearGradient id="g"><stop stop-color="#1"/></linearGradient>)x"
        R"x(<circle id="c" fill="url(#g)"/><path id="p" fill="#1"/><path fill="#2"/>)x",
        R"x(<linearGradient id="g" href="#h"/><linearGradient id="h"><stop stop-color="#1"/>)x"
        R"x(</linearGradient><path id="p" fill="url(#g)"/><path id="q" fill="url(#h)"/>)x",
        R"x(<linearGradient id="g">stop-color: red</linearGradient><circle id="c" )x"
        R"x(fill="url(#g)"/><linearGradient id="k"><stop stop-color="blue"/></linearGradient>)x",
        R"x(<linearGradient id="g">stop-color="<stop offset="0"/></linearGradient>)x"
        R"x(<circle id="c" fill="url(#g)"/>)x",
        // The start tag's id is the last one before its first '>' that leads to a whole element.
        R"x(<linearGradient id="g" data-id="h"><stop stop-color="#1"/></linearGradient>)x"
        R"x(<circle id="c" fill="url(#h)"/>)x",
        R"x(<linearGradient id="g" x="a>b" id="h"><stop stop-color="#1"/></linearGradient>)x"
        R"x(<circle id="c" fill="url(#h)"/><circle id="d" fill="url(#g)"/>)x",
        R"x(<linearGradient <radialGradient id="g"><stop stop-color="#1"/></radialGradient>)x"
        R"x(<circle id="c" fill="url(#g)"/>)x",
        R"x(<linearGradient id="g"><stop style="stop-color:   ;"/></linearGradient>)x"
        R"x(<circle id="c" fill="url(#g)"/>)x",
    };
    for (const std::string& document : documents) {
        for (const std::string& color : kColors) {
            const QString text = QString::fromStdString(document);
            EXPECT_EQ(recolor_svg(text, color), reference_recolor(text, color))
                << document << "\ncolour " << color;
        }
    }
}

// Text that is not valid UTF-16 or UTF-8 comes back as the decoding and encoding leave it.
TEST(RecolorAgainstPatterns, MalformedTextGivesTheSameBytes) {
    const std::string shapes =
        R"x(<path id="a" fill="#1"/><circle id="c" fill="url(#g)"/>)x"
        R"x(<linearGradient id="g"><stop stop-color="#1"/></linearGradient>)x";
    std::vector<QString> texts;
    for (const char16_t bad : {u'\xD800', u'\xDC00', u'\xDBFF'}) {
        texts.push_back(QString::fromStdString(shapes) + QChar(bad));
        texts.push_back(QChar(bad) + QString::fromStdString(shapes));
        texts.push_back(QString::fromStdString(shapes).insert(10, QChar(bad)));
    }
    texts.push_back(QString::fromStdString("\xFF" + shapes + "\xC3"));
    for (const QString& text : texts) {
        for (const std::string& color : {std::string("#ff112233"), std::string("\xFFred\xC3")}) {
            EXPECT_EQ(recolor_svg(text, color), reference_recolor(text, color));
        }
    }
}

// Inputs on which the patterns backtrack or a naive scan restarts from every position.
TEST(RecolorAgainstPatterns, RepetitiveDocumentsGiveTheSameBytesQuickly) {
    const std::vector<std::pair<std::string, int>> units = {
        {"<linearGradient ", 5000},
        {"<linearGradient id=\"", 5000},
        {"<linearGradient id=\"g\" id=\"h\"/>", 5000},
        {"<linearGradient id=\"g\"></linearGradient", 5000},
        {"<path id=\"a\" fill=\"", 5000},
        {"<!--exclude=\"", 5000},
        {"<!-- exclude=\"a\" --", 5000},
        {"stop-color: ", 5000},
    };
    const std::string tail =
        "><linearGradient id=\"g\"><stop stop-color=\"#1\"/></linearGradient>"
        "<circle id=\"c\" fill=\"url(#g)\"/>";
    for (const auto& [unit, count] : units) {
        std::string document;
        for (int i = 0; i < count; ++i) {
            document += unit;
        }
        document += tail;
        const QString text = QString::fromStdString(document);
        EXPECT_EQ(recolor_svg(text, "#ff112233"), reference_recolor(text, "#ff112233")) << unit;
    }
}

}  // namespace
}  // namespace Zintra
