/*
 * Tests sanitized_svg, which returns a rewritten document or nothing when it refuses one. Each
 * test builds a document from a fixed opening tag and checks three things: what the output keeps
 * or drops, which embedded rasters survive and at what size, and where each counted bound starts
 * refusing. Embedded images are found again by their xlink:href data URLs and measured by decoding
 * the payload's header.
 */
#include "desktop/widgets/svg_sanitizer.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <functional>
#include <optional>

#include "desktop/tests/support/large_png.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/widgets/data_url.hpp"
#include "desktop/widgets/raster_image.hpp"

namespace Zintra {
namespace {

// Declares both the SVG and the xlink namespaces, so any content can use xlink:href. The 4 x 4
// size keeps rendering cheap.
const QByteArray kOpen =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
    R"(width="4" height="4">)";

QByteArray document(const QByteArray& content) {
    return kOpen + content + "</svg>";
}

// The type defaults to PNG, so a case can label non-image bytes as PNG or label a nested document
// as SVG.
QByteArray data_image(const QByteArray& bytes, const QByteArray& type = "image/png") {
    return R"(<image width="4" height="4" xlink:href="data:)" + type + ";base64," +
           bytes.toBase64() + R"("/>)";
}

// The sizes of the images the sanitized text embeds, in order.
std::vector<QSize> embedded_sizes(const QByteArray& svg) {
    std::vector<QSize> sizes;
    // Matches only double-quoted xlink:href attributes, the form the tests put their data URLs in.
    const QRegularExpression href(R"re(xlink:href="([^"]*)")re");
    for (const QRegularExpressionMatch& match : href.globalMatch(QString::fromUtf8(svg))) {
        // Every reference left in the output must still be a data URL. A bad one fails the
        // expectation, then gives an empty buffer and an invalid size instead of stopping the
        // loop.
        const std::optional<QByteArray> payload = data_url_payload(match.captured(1).toUtf8());
        EXPECT_TRUE(payload);
        QBuffer buffer;
        buffer.setData(payload.value_or(QByteArray()));
        // QImageReader::size reads the dimensions without building the pixels, so a reduced image
        // is measured cheaply.
        sizes.push_back(QImageReader(&buffer).size());
    }
    return sizes;
}

// Each case hides one reference inside a group after a rect. The output may not contain "image"
// anywhere, which also rules out a left-over "image/png" data URL. It must still hold the rect and
// parse as SVG.
TEST(SvgSanitizer, ReferencesToFilesAndWhatCouldHoldThemAreLeftOut) {
    struct Case {
        const char* what;
        QByteArray content;
    };
    // A nested document that itself points at a file, so embedding SVG would reach a file one
    // level down.
    const QByteArray inner_svg = document(R"(<image xlink:href="/tmp/x.png"/>)");
    for (const Case& c : {
             // The last case pairs a valid PNG data URL with a plain href on one element. The
             // whole element must go, so a good reference cannot carry a bad one in.
             Case{"an absolute path", R"(<image xlink:href="/etc/passwd" width="4"/>)"},
             Case{"a relative name", R"(<image xlink:href="picture.png"/>)"},
             Case{"a device", R"(<image xlink:href="/dev/stdin"/>)"},
             Case{"a file address", R"(<image xlink:href="file:///tmp/x.png"/>)"},
             Case{"a character reference", R"(<image xlink:href="&#47;dev/zero"/>)"},
             Case{"another prefix", R"(<q:image xmlns:q="urn:q" xlink:href="/tmp/x.png"/>)"},
             Case{"a plain href", R"(<image href="/tmp/x.png"/>)"},
             Case{"an embedded SVG", data_image(inner_svg, "image/svg+xml")},
             Case{"a data URL that is no image", data_image("just text")},
             Case{"a second reference", R"(<image xlink:href="data:image/png;base64,)" +
                                            testing::png_bytes(Qt::red).toBase64() +
                                            R"(" href="/tmp/x.png"/>)"},
         }) {
        SCOPED_TRACE(c.what);
        const std::optional<QByteArray> sanitized =
            sanitized_svg(document("<rect width=\"4\" height=\"4\"/><g>" + c.content + "</g>"));
        ASSERT_TRUE(sanitized);
        // Printing the output on failure shows which part survived.
        EXPECT_FALSE(sanitized->contains("image")) << sanitized->constData();
        EXPECT_TRUE(sanitized->contains("<rect"));
        EXPECT_TRUE(QSvgRenderer(*sanitized).isValid());
    }
}

TEST(SvgSanitizer, TheDocumentTypeAndInstructionsGoAndTheRestKeepsItsForm) {
    // Puts a declared entity and a stylesheet instruction in the prolog, plus an element after the
    // root closes. The rest mixes parts that must survive: a comment, a style element, entity and
    // character references, and an image with no reference.
    const QByteArray svg =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE svg [<!ENTITY blue \"#0000ff\">]>\n"
        "<?xml-stylesheet type=\"text/css\" href=\"/dev/stdin\"?>\n" +
        document(
            "<!-- keep: r -->"
            "<style>rect > path { fill: red }</style>"
            "<rect id=\"r\" fill=\"&blue;\" d=\"1&#10;2\"/>"
            "<image width=\"4\"/>") +
        "<image xlink:href=\"/etc/passwd\"/>";
    const std::optional<QByteArray> sanitized = sanitized_svg(svg);
    ASSERT_TRUE(sanitized);
    EXPECT_FALSE(sanitized->contains("DOCTYPE"));
    EXPECT_FALSE(sanitized->contains("stylesheet"));
    EXPECT_FALSE(sanitized->contains("passwd"));
    EXPECT_TRUE(sanitized->contains("xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_TRUE(sanitized->contains("xmlns:xlink=\"http://www.w3.org/1999/xlink\""));
    EXPECT_TRUE(sanitized->contains("<!-- keep: r -->"));
    // Style text comes back wrapped in CDATA, so its ">" needs no escaping.
    EXPECT_TRUE(sanitized->contains("<![CDATA[rect > path { fill: red }]]>"));
    // The entity is replaced by its declared text. The newline character reference becomes a
    // space, as XML attribute normalization does.
    EXPECT_TRUE(sanitized->contains("<rect id=\"r\" fill=\"#0000ff\" d=\"1 2\"/>"));
    EXPECT_TRUE(sanitized->contains("<image width=\"4\"/>"));
    // An unclosed root and mismatched tags are both refused outright rather than repaired.
    EXPECT_FALSE(sanitized_svg(kOpen + "<rect/>"));
    EXPECT_FALSE(sanitized_svg(document("<a></b>")));
}

TEST(SvgSanitizer, EmbeddedRastersAreHeldToTheRasterBoundsAndTheDocumentsBudget) {
    // Each costs 4000 x 3000 x 4 bytes, so the second passes what the first leaves.
    const QByteArray large = testing::large_png_bytes(Qt::red, 4000, 3000);
    const QByteArray small = testing::png_bytes(Qt::blue, 3, 2);
    // Together these mean one large image fits the budget alone but two do not. Each costs 4000 x
    // 3000 x 4 = 48,000,000 bytes.
    ASSERT_LT(2 * qint64(4000) * 3000 * 4, 2 * max_svg_embedded_image_bytes);
    ASSERT_GT(2 * qint64(4000) * 3000 * 4, max_svg_embedded_image_bytes);
    const std::optional<QByteArray> sanitized =
        sanitized_svg(document(data_image(small) + data_image(large) + data_image(large)));
    ASSERT_TRUE(sanitized);
    // Only two images come back: the small one unchanged and the first large one. The second large
    // one is dropped once the budget is spent.
    const std::vector<QSize> sizes = embedded_sizes(*sanitized);
    ASSERT_EQ(sizes.size(), 2U);
    EXPECT_EQ(sizes[0], QSize(3, 2));
    // The kept large image is reduced to at most max_decoded_pixels pixels, keeping its 4:3 ratio.
    EXPECT_LE(qint64(sizes[1].width()) * sizes[1].height(), max_decoded_pixels);
    EXPECT_NEAR(double(sizes[1].width()) / sizes[1].height(), 4.0 / 3.0, 0.01);
}

// Documents at a bound and one step past it.
TEST(SvgSanitizer, DocumentsPastABoundAreRefused) {
    // make builds a document whose counted quantity equals its argument, and at_bound is that
    // quantity's limit.
    struct Case {
        const char* what;
        std::function<QByteArray(int)> make;
        int at_bound;
    };
    // Plain repetition of a piece of markup, count times.
    const auto repeated = [](const char* piece, int count) {
        return QByteArray(piece).repeated(count);
    };
    // Elements use n - 1 groups because the root counts as one. Selectors use n - 1 "a," pieces
    // plus a final "a{}", which makes n selectors. With 998 groups, the style element and the
    // root, that gives 1000 elements, so the check count is n x 1000.
    const Case cases[] = {
        {"elements", [&](int n) { return document(repeated("<g/>", n - 1)); }, max_svg_elements},
        {"stops of one gradient",
         [&](int n) {
             // Exactly n stops in one gradient.
             return document("<linearGradient id=\"g\">" + repeated("<stop/>", n) +
                             "</linearGradient>");
         },
         max_svg_gradient_stops},
        {"text runs",
         [&](int n) { return document("<text>" + repeated("<tspan>a</tspan>", n) + "</text>"); },
         max_svg_text_runs},
        {"text characters",
         [&](int n) { return document("<text>" + QByteArray(n, 'a') + "</text>"); },
         int(max_svg_text_characters)},
        {"selectors times elements",
         [&](int n) {
             // 1000 elements, one of them the style element.
             return document("<style>" + repeated("a,", n - 1) + "a{}</style>" +
                             repeated("<g/>", 998));
         },
         int(max_svg_selector_checks / 1000)},
        {"markup bytes",
         [&](int n) {
             // The padding is sized so the whole document is exactly n bytes: the bare document's
             // size plus n minus that size.
             return document("<g>" + QByteArray(n - document("<g></g>").size(), ' ') + "</g>");
         },
         int(max_svg_markup_bytes)},
        {"references to declared entities",
         [&](int n) {
             // The entity's text sits at its own character bound, so only the number of
             // references, n, varies here.
             return "<!DOCTYPE svg [<!ENTITY a \"" + QByteArray(max_svg_entity_characters, 'a') +
                    "\">]>" + document("<desc>" + repeated("&a;", n) + "</desc>");
         },
         max_svg_entity_references},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly at a bound is accepted; one more of the counted thing is refused.
        EXPECT_TRUE(sanitized_svg(c.make(c.at_bound)));
        EXPECT_FALSE(sanitized_svg(c.make(c.at_bound + 1)));
    }
}

// A data URL counts toward the whole-document byte bound, not the markup bound. An image over the
// embedded budget is dropped, yet the document is still kept.
TEST(SvgSanitizer, EmbeddedImagesCountOnlyAgainstTheDocumentBound) {
    // Past the budget of embedded images, so it is left out, but not past the document bound.
    const QByteArray svg =
        document(data_image(testing::large_png_bytes(Qt::red, 8000, 8000)) + "<rect/>");
    // An 8000 x 8000 PNG makes the document larger than the markup bound but smaller than the
    // document bound.
    ASSERT_GT(svg.size(), max_svg_markup_bytes);
    ASSERT_LT(svg.size(), max_svg_document_bytes);
    const std::optional<QByteArray> sanitized = sanitized_svg(svg);
    ASSERT_TRUE(sanitized);
    EXPECT_FALSE(sanitized->contains("image"));
    // Padding by the remaining bytes plus one gives max_svg_document_bytes + 1 bytes, which is
    // refused.
    EXPECT_FALSE(sanitized_svg(svg + QByteArray(max_svg_document_bytes - svg.size() + 1, ' ')));
}

}  // namespace
}  // namespace Zintra
