/*
 * Tests scan_elements, which walks SvgAnimation::source once. For each element it records the
 * name, parent index, byte offsets, direct text, and attributes with their value offsets. The
 * cases fix which constructs are skipped, how text is gathered, how a closing tag picks the
 * element it closes, what ends the scan early, and how attributes are split. They also check that
 * the work stays linear on a megabyte of input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "svg/svg_animation.hpp"

namespace Zintra {
namespace {

// Only the scan runs here; no SMIL or style reading follows it.
SvgAnimation scan(const std::string& source) {
    SvgAnimation doc;
    doc.source = source;
    doc.scan_elements();
    return doc;
}

std::vector<std::string> names(const SvgAnimation& doc) {
    std::vector<std::string> result;
    for (const SvgElement& e : doc.elements) {
        result.push_back(e.name);
    }
    return result;
}

// Text gathers the character data directly inside an element, CDATA content included as raw text,
// so svg gets the x and z around its child. start is the offset of '<', name_end the offset just
// past the name (4 for "<svg"), and end the offset just past the closing tag, which for g is where
// z begins.
TEST(Scanner, RecordsTextOffsetsAndParents) {
    const SvgAnimation doc = scan("<svg>x<g>y<![CDATA[<b>]]>w</g>z</svg>");
    ASSERT_EQ(names(doc), (std::vector<std::string>{"svg", "g"}));
    const SvgElement& svg = doc.elements[0];
    const SvgElement& g = doc.elements[1];
    EXPECT_EQ(svg.text, "xz");
    EXPECT_EQ(g.text, "y<b>w");
    EXPECT_EQ(svg.parent, -1);
    EXPECT_EQ(g.parent, 0);
    EXPECT_EQ(svg.start, 0u);
    EXPECT_EQ(svg.name_end, 4u);
    EXPECT_EQ(svg.end, doc.source.size());
    EXPECT_EQ(g.start, 6u);
    EXPECT_EQ(g.name_end, 8u);
    EXPECT_EQ(g.end, doc.source.find("z"));
}

// Text before and after the root is dropped. The declaration, DOCTYPE and comment produce no
// element, so svg's text is only its two whitespace runs.
TEST(Scanner, SkipsDeclarationsCommentsAndDropsTopLevelText) {
    const SvgAnimation doc =
        scan("lead<?xml version=\"1.0\"?><!DOCTYPE svg><svg>\n <!-- <c/> --><r/>\n</svg>tail");
    ASSERT_EQ(names(doc), (std::vector<std::string>{"svg", "r"}));
    EXPECT_EQ(doc.elements[0].text, "\n \n");
    EXPECT_EQ(doc.elements[1].parent, 0);
}

// </a> closes b, the innermost open element, so b ends at 10. a is never closed and keeps end 0.
TEST(Scanner, AClosingTagClosesTheInnermostElementWhateverItsName) {
    const SvgAnimation doc = scan("<a><b></a>");
    ASSERT_EQ(doc.elements.size(), 2u);
    EXPECT_EQ(doc.elements[1].end, 10u);
    EXPECT_EQ(doc.elements[0].end, 0u);
}

// An unterminated comment, CDATA section, start tag or processing instruction stops the scan, so
// later elements are not recorded and the open element keeps end 0. An unended CDATA section still
// adds the rest of the source as text. An unended "</a" still sets end to 7, the source length.
// Trailing text with no tag after it is not added.
TEST(Scanner, UnterminatedConstructsEndTheScan) {
    struct Case {
        std::string source;
        std::vector<std::string> names;
        std::string first_text;
        std::size_t first_end;
    };
    const std::vector<Case> cases = {
        {"<a>t<!-- x <b></b></a>", {"a"}, "t", 0},
        {"<a>t<![CDATA[xy<b>", {"a"}, "txy<b>", 0},
        {"<a>t<b", {"a"}, "t", 0},
        {"<a>t</a", {"a"}, "t", 7},
        {"<a>t<?pi", {"a"}, "t", 0},
        {"<a>t", {"a"}, "", 0},
    };
    for (const Case& c : cases) {
        const SvgAnimation doc = scan(c.source);
        ASSERT_EQ(names(doc), c.names) << c.source;
        EXPECT_EQ(doc.elements[0].text, c.first_text) << c.source;
        EXPECT_EQ(doc.elements[0].end, c.first_end) << c.source;
    }
}

// x=5 is read as x with an empty value at offsets 0, then a valueless attribute named 5. Values in
// either quote style keep offsets that slice their exact text out of the source.
TEST(Scanner, ReadsUnquotedValuesAsFurtherAttributes) {
    const SvgAnimation doc = scan("<rect x=5 y=\"6\" z='7'/>");
    ASSERT_EQ(doc.elements.size(), 1u);
    const SvgElement& rect = doc.elements[0];
    ASSERT_EQ(rect.attributes.size(), 4u);
    const SvgAttribute& x = rect.attributes[0];
    EXPECT_EQ(x.name, "x");
    EXPECT_EQ(x.value, "");
    EXPECT_EQ(x.value_start, 0u);
    EXPECT_EQ(x.value_end, 0u);
    EXPECT_EQ(rect.attributes[1].name, "5");
    EXPECT_EQ(rect.attributes[1].value, "");
    for (std::size_t k = 2; k < 4; ++k) {
        const SvgAttribute& a = rect.attributes[k];
        EXPECT_EQ(doc.source.substr(a.value_start, a.value_end - a.value_start), a.value);
    }
    EXPECT_EQ(rect.attributes[2].value, "6");
    EXPECT_EQ(rect.attributes[3].value, "7");
    EXPECT_EQ(rect.name_end, 5u);
    EXPECT_EQ(rect.end, doc.source.size());
}

// The tag ends at the first '>' even inside quotes. t gets "x" at offsets 6 to 7, and the leftover
// y"> becomes text.
TEST(Scanner, AGreaterThanInsideQuotesEndsTheTag) {
    const SvgAnimation doc = scan("<a t=\"x>y\">z</a>");
    ASSERT_EQ(doc.elements.size(), 1u);
    const SvgAttribute& t = doc.elements[0].attributes.at(0);
    EXPECT_EQ(t.value, "x");
    EXPECT_EQ(t.value_start, 6u);
    EXPECT_EQ(t.value_end, 7u);
    EXPECT_EQ(doc.elements[0].text, "y\">z");
    EXPECT_EQ(doc.elements[0].end, doc.source.size());
}

// b's '/' sits inside its value, before the closing quote, so b stays open. c's '/' comes right
// before '>', so c closes itself, ending where </s> begins. That </s> then closes b, not s.
TEST(Scanner, SelfClosingOnlyWithASlashRightBeforeTheBracket) {
    const SvgAnimation doc = scan("<s><a/><b x=\"/\"><c /></s>");
    ASSERT_EQ(names(doc), (std::vector<std::string>{"s", "a", "b", "c"}));
    EXPECT_EQ(doc.elements[1].end, 7u);
    EXPECT_EQ(doc.elements[1].parent, 0);
    EXPECT_EQ(doc.elements[2].parent, 0);  // a closed itself, so b sits in s
    EXPECT_EQ(doc.elements[3].parent, 2);  // b stays open
    EXPECT_EQ(doc.elements[3].end, doc.source.size() - 4);
    EXPECT_EQ(doc.elements[2].end, doc.source.size());  // s's closing tag closes b
    EXPECT_EQ(doc.elements[0].end, 0u);
}

// Blanks, tabs included, may surround '='. find_attribute returns the first of two duplicate names
// and is case-sensitive. attribute() gives an empty string when the name is absent, and a
// valueless flag still counts as present.
TEST(Scanner, FindsTheFirstOfDuplicateAttributes) {
    const SvgAnimation doc = scan("<a\tk = \"1\" k=\"2\" flag />");
    const SvgElement& a = doc.elements.at(0);
    EXPECT_EQ(a.name, "a");
    ASSERT_NE(a.find_attribute("k"), nullptr);
    EXPECT_EQ(a.find_attribute("k"), &a.attributes[0]);
    EXPECT_EQ(a.attribute("k"), "1");
    EXPECT_EQ(a.attribute("K"), "");
    EXPECT_NE(a.find_attribute("flag"), nullptr);
    EXPECT_EQ(a.find_attribute("missing"), nullptr);
}

// Given 100 for a 7-byte source, parse_start_tag still reads no further than the text. It keeps
// "c" from the unclosed quote, pushes index 0 on the open stack and returns 101.
TEST(Scanner, ParseStartTagNeverReadsPastTheText) {
    SvgAnimation doc;
    doc.source = "<a b=\"c";
    std::vector<int> open;
    EXPECT_EQ(doc.parse_start_tag(0, 100, false, open), 101u);
    ASSERT_EQ(doc.elements.size(), 1u);
    EXPECT_EQ(doc.elements[0].attribute("b"), "c");
    EXPECT_EQ(open, std::vector<int>{0});
}

// About 150000 tags, each with a quote left open. Each tag ends at its own '>', leaving x empty,
// so no unclosed quote may search on through the rest of the megabyte.
TEST(Scanner, StaysLinearOnAMegabyteOfUnclosedQuotes) {
    std::string source = "<svg>";
    while (source.size() < (1u << 20)) {
        source += "<a x='>";
    }
    const SvgAnimation doc = scan(source);
    EXPECT_GT(doc.elements.size(), 100000u);
    EXPECT_EQ(doc.elements.back().attribute("x"), "");
}

}  // namespace
}  // namespace Zintra
