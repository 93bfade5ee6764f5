/*
 * Tests for the recolouring functions, checking exact outputs on small documents. Shapes with an
 * id, not named in an exclusion comment, get their fill attribute set to the colour, and the
 * gradients they reference by url get their stop colours set instead. Each case goes in as a
 * std::string and is compared as a std::string, so multi-byte text must come back byte for byte.
 * Some tests run the output through recolouring a second time to check that a recoloured document
 * stays as it is.
 */
#include "svg/recolor.hpp"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

namespace Zintra {
namespace {

// Nine characters long, so each replaced "#1" grows by seven bytes; the megabyte test below
// depends on that count.
const std::string kColor = "#ff112233";

// Round-trips through QString so that the QString entry point is the one under test, with kColor
// unless a case gives another colour.
std::string recolor(const std::string& svg, const std::string& color = kColor) {
    return recolor_svg(QString::fromStdString(svg), color).toStdString();
}

// The name is only streamed into failure messages, so one failing case can be found among many in
// the same test.
struct Case {
    std::string name;
    std::string input;
    std::string expected;
};

// Only the lower-case names path, circle, rect and ellipse count as shapes, and only double-quoted
// id and fill values are read. An exclusion comment applies wherever it stands, even after the
// shapes it names.
TEST(RecolorSvg, FillsIdentifiedShapesUnlessExcluded) {
    const std::vector<Case> cases = {
        {"path with id", R"x(<path id="a" d="M0 0" fill="#000"/>)x",
         R"x(<path id="a" d="M0 0" fill="#ff112233"/>)x"},
        {"no id", R"x(<path d="M0 0" fill="#000"/>)x", R"x(<path d="M0 0" fill="#000"/>)x"},
        {"fill none", R"x(<circle id="a" fill="none"/>)x", R"x(<circle id="a" fill="none"/>)x"},
        {"no fill", R"x(<rect id="a"/>)x", R"x(<rect id="a"/>)x"},
        {"style fill", R"x(<path id="a" style="fill:#000"/>)x",
         R"x(<path id="a" style="fill:#000"/>)x"},
        {"spaced fill", "<ellipse id=\"e\"\nfill = \"red\"></ellipse>",
         "<ellipse id=\"e\"\nfill=\"#ff112233\"></ellipse>"},
        {"exclusion after the shapes",
         R"x(<path id="a" fill="#1"/><circle id="b" fill="#2"/><rect id="c" fill="#3"/>)x"
         R"x(<!-- exclude = "a  b" -->)x",
         R"x(<path id="a" fill="#1"/><circle id="b" fill="#2"/><rect id="c" fill="#ff112233"/>)x"
         R"x(<!-- exclude = "a  b" -->)x"},
        {"two exclusion comments",
         R"x(<!--exclude="a"--><!--exclude="b"--><path id="a" fill="#1"/><path id="b" fill="#2"/>)x",
         R"x(<!--exclude="a"--><!--exclude="b"--><path id="a" fill="#1"/><path id="b" fill="#2"/>)x"},
        {"a tab does not separate ids", "<!--exclude=\"a\tb\"--><path id=\"a\" fill=\"#1\"/>",
         "<!--exclude=\"a\tb\"--><path id=\"a\" fill=\"#ff112233\"/>"},
        {"first id-like attribute decides",
         R"x(<!--exclude="x"--><path data-id="x" id="y" fill="#1"/>)x",
         R"x(<!--exclude="x"--><path data-id="x" id="y" fill="#1"/>)x"},
        {"empty first id-like attribute", R"x(<path data-id="" id="y" fill="#1"/>)x",
         R"x(<path data-id="" id="y" fill="#1"/>)x"},
        {"single-quoted id", R"x(<path id='a' fill="#1"/>)x", R"x(<path id='a' fill="#1"/>)x"},
        {"single-quoted fill", R"x(<path id="a" fill='#1'/>)x", R"x(<path id="a" fill='#1'/>)x"},
        {"other elements and case",
         R"x(<polygon id="a" fill="#1"/><PATH id="a" fill="#1"/><g id="a" fill="#1"/><pathx id="a" fill="#1"/>)x",
         R"x(<polygon id="a" fill="#1"/><PATH id="a" fill="#1"/><g id="a" fill="#1"/><pathx id="a" fill="#1"/>)x"},
        {"only the first fill", R"x(<path id="a" fill="#1" fill="#2"/>)x",
         R"x(<path id="a" fill="#ff112233" fill="#2"/>)x"},
        {"text outside tags kept", "\xC3\xBC<svg><path id=\"a\" fill=\"#1\"/>\xE2\x82\xAC</svg>",
         "\xC3\xBC<svg><path id=\"a\" fill=\"#ff112233\"/>\xE2\x82\xAC</svg>"},
    };
    // EXPECT rather than ASSERT, so every failing case is reported in one run.
    for (const Case& c : cases) {
        EXPECT_EQ(recolor(c.input), c.expected) << c.name;
    }
}

// A shape passes its gradient on only if it has an id and is not excluded. Its own fill text is
// left as it is, even when it has a plain fill as well.
TEST(RecolorSvg, RecoloursTheStopsOfReferencedGradients) {
    const std::string gradients =
        R"x(<linearGradient id="g" x2="1"><stop offset="0" stop-color="#123"/>)x"
        "\n"
        R"x(<stop style="stop-color : #456; stop-opacity:1"/></linearGradient>)x"
        R"x(<radialGradient id="h"><stop stop-color="#789"/></radialGradient>)x";
    // Only g is recoloured. The spacing around the colon and the stop-opacity after the semicolon
    // stay, because only the value up to ';' is replaced.
    const std::string recoloured_g =
        R"x(<linearGradient id="g" x2="1"><stop offset="0" stop-color="#ff112233"/>)x"
        "\n"
        R"x(<stop style="stop-color : #ff112233; stop-opacity:1"/></linearGradient>)x"
        R"x(<radialGradient id="h"><stop stop-color="#789"/></radialGradient>)x";
    const std::vector<Case> cases = {
        {"by attribute", gradients + R"x(<circle id="c" fill="url(#g)"/>)x",
         recoloured_g + R"x(<circle id="c" fill="url(#g)"/>)x"},
        {"by style", gradients + R"x(<circle id="c" style="fill: url( #g)"/>)x",
         recoloured_g + R"x(<circle id="c" style="fill: url( #g)"/>)x"},
        {"excluded shape", gradients + R"x(<!--exclude="c"--><circle id="c" fill="url(#g)"/>)x",
         gradients + R"x(<!--exclude="c"--><circle id="c" fill="url(#g)"/>)x"},
        {"shape without id", gradients + R"x(<circle fill="url(#g)"/>)x",
         gradients + R"x(<circle fill="url(#g)"/>)x"},
        {"excluded shape, another shape references the gradient",
         gradients + R"x(<!--exclude="c"--><circle id="c" fill="url(#g)"/><rect id="r" )x"
                     R"x(style="fill:url(#g)"/>)x",
         recoloured_g + R"x(<!--exclude="c"--><circle id="c" fill="url(#g)"/><rect id="r" )x"
                        R"x(style="fill:url(#g)"/>)x"},
        {"a gradient reference keeps the plain fill",
         gradients + R"x(<path id="a" style="fill:url(#g)" fill="#000"/>)x",
         recoloured_g + R"x(<path id="a" style="fill:url(#g)" fill="#000"/>)x"},
        {"self-closed gradient has no stops",
         R"x(<linearGradient id="g" href="#h"/><linearGradient id="h"><stop stop-color="#1"/>)x"
         R"x(</linearGradient><path id="p" fill="url(#g)"/>)x",
         R"x(<linearGradient id="g" href="#h"/><linearGradient id="h"><stop stop-color="#1"/>)x"
         R"x(</linearGradient><path id="p" fill="url(#g)"/>)x"},
        {"self-closed gradient with a blank",
         R"x(<radialGradient id="g" /><radialGradient id="h"><stop stop-color="#1"/>)x"
         R"x(</radialGradient><path id="p" fill="url(#g)"/><path id="q" fill="url(#h)"/>)x",
         R"x(<radialGradient id="g" /><radialGradient id="h"><stop stop-color="#ff112233"/>)x"
         R"x(</radialGradient><path id="p" fill="url(#g)"/><path id="q" fill="url(#h)"/>)x"},
    };
    // Each case recolours with kColor, the same colour written into recoloured_g and the other
    // expected strings.
    for (const Case& c : cases) {
        EXPECT_EQ(recolor(c.input), c.expected) << c.name;
    }
}

// The gradient pass on its own: only the listed gradients change, in both forms of stop colour.
TEST(RecolorGradients, RewritesTheStopsOfListedGradientsOnly) {
    // Holds one stop in style form and one in attribute form, so both replacements are checked in
    // the same gradient.
    const std::string svg =
        R"x(<linearGradient id="g"><stop style="stop-color:#000"/><stop stop-color="#111"/>)x"
        R"x(</linearGradient><radialGradient id="h"><stop stop-color="#222"/></radialGradient>)x";
    EXPECT_EQ(
        recolor_gradients(svg, {"g"}, "#abc"),
        R"x(<linearGradient id="g"><stop style="stop-color:#abc"/><stop stop-color="#abc"/>)x"
        R"x(</linearGradient><radialGradient id="h"><stop stop-color="#222"/></radialGradient>)x");
    // With no listed ids, no gradient matches, and the text must come back unchanged.
    EXPECT_EQ(recolor_gradients(svg, {}, "#abc"), svg);
}

// A stop-colour text outside a stop tag is recoloured only up to the next markup, so the gradient's
// closing tag and its stop tags survive and a second pass changes nothing more.
TEST(RecolorSvg, StopColoursNeverRunIntoMarkup) {
    // The unreferenced gradient k after the faulty one must keep "blue". If a value ran on past
    // the closing tag, k's stops would be swallowed into g's match.
    const std::string tail =
        "<circle id=\"c\" fill=\"url(#g)\"/>\n"
        R"x(<linearGradient id="k"><stop stop-color="blue"/></linearGradient>)x";
    // The first case ends the value at '<'. The others have a quote with no value before markup,
    // so they stay untouched.
    const std::vector<Case> cases = {
        {"character data", R"x(<linearGradient id="g">stop-color: red</linearGradient>)x" + tail,
         R"x(<linearGradient id="g">stop-color: #ff112233</linearGradient>)x" + tail},
        {"attribute form in character data",
         R"x(<linearGradient id="g">stop-color="<stop offset="0"/></linearGradient>)x" + tail,
         R"x(<linearGradient id="g">stop-color="<stop offset="0"/></linearGradient>)x" + tail},
        // A '>' in the value ends a tag for the shape pattern; rewriting the value would
        // remove it and change what the next pass sees as a shape.
        {"tag end inside an attribute value",
         R"x(<linearGradient id="g">stop-color="a>"<rect fill="#1"/></linearGradient>)x" + tail,
         R"x(<linearGradient id="g">stop-color="a>"<rect fill="#1"/></linearGradient>)x" + tail},
    };
    for (const Case& c : cases) {
        // Recolouring the output again must give it back unchanged. A second pass finds a
        // different structure only if the first pass damaged markup.
        const std::string once = recolor(c.input);
        EXPECT_EQ(once, c.expected) << c.name;
        EXPECT_EQ(recolor(once), once) << c.name;
    }
}

TEST(RecolorSvg, AnEmptyColourChangesNothing) {
    const std::string svg = R"x(<linearGradient id="g"><stop stop-color="#1"/></linearGradient>)x"
                            R"x(<path id="a" fill="#1"/><circle id="c" fill="url(#g)"/>)x";
    // An empty colour returns the input before any pattern runs, so neither the fill nor the
    // referenced stops change.
    EXPECT_EQ(recolor(svg, ""), svg);
}

// The colour is a value: markup characters in it cannot end the attribute, and nothing in it is
// read as a back-reference of the patterns.
TEST(RecolorSvg, TheColourIsInsertedAsAValue) {
    const std::string svg = R"x(<linearGradient id="g"><stop stop-color="#1"/>)x"
                            R"x(<stop style="stop-color:#2"/></linearGradient>)x"
                            R"x(<path id="a" fill="#1"/><circle id="c" fill="url(#g)"/>)x";
    // '\', '$' and digits are copied literally, and only '&' is escaped to "&amp;", in stop
    // attributes, stop styles and fills alike.
    EXPECT_EQ(recolor(svg, R"x(\1$1&0)x"),
              R"x(<linearGradient id="g"><stop stop-color="\1$1&amp;0"/>)x"
              R"x(<stop style="stop-color:\1$1&amp;0"/></linearGradient>)x"
              R"x(<path id="a" fill="\1$1&amp;0"/><circle id="c" fill="url(#g)"/>)x");
    // The quote, apostrophe, '<' and '>' in this colour all become entities, so the value cannot
    // close the fill attribute or open a tag.
    const std::string injected = recolor(svg, R"x(red" onload="x'><script>)x");
    EXPECT_EQ(injected.find("<script"), std::string::npos);
    EXPECT_EQ(injected.find("onload=\""), std::string::npos);
    EXPECT_NE(injected.find(R"x(fill="red&quot; onload=&quot;x&#39;&gt;&lt;script&gt;")x"),
              std::string::npos);
}

TEST(RecolorSvg, HandlesMegabyteDocuments) {
    // A mebibyte of filler between the parts makes any scan that restarts from every position far
    // too slow.
    const std::string filler(1 << 20, 'x');
    const std::string svg = R"x(<linearGradient id="g">)x" + filler +
                            R"x(<path id="a" fill="#1" d=")x" + filler +
                            R"x("/><circle id="c" fill="url(#g)"/><rect id="r" )x" + filler;
    const std::string out = recolor(svg);
    // The only change is "#1" becoming "#ff112233", 2 bytes to 9, so the output is 7 bytes longer.
    // Gradient g has no closing tag, so it is not a whole element and its reference changes
    // nothing. The rect never reaches a '>', so it is not a shape.
    EXPECT_EQ(out.size(), svg.size() + 7);
    EXPECT_NE(out.find(R"x(<path id="a" fill="#ff112233" d=")x"), std::string::npos);
}

}  // namespace
}  // namespace Zintra
