/*
 * Tests for the evaluator that turns parsed style syntax into layers and attributes under a root
 * layer. Each source is parsed with the syntax helpers and checked free of diagnostics. The
 * sources then pass one after another through a single Evaluator, so later ones merge into and
 * override earlier ones as the files of one directory do. Checks cover expanded names, state
 * variants, literal conversion, unresolved links and the order items run in. The free tests call
 * the expansion and colour helpers directly.
 */
#include "style/evaluator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "style/attribute.hpp"
#include "style/layer.hpp"
#include "style/tests/syntax_support.hpp"

namespace Plexil {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Evaluates each source as one file into `root`, through one evaluator, as the
// loader does for the files of one directory.
void evaluate_files(PLayer& root, const std::vector<std::string>& sources) {
    Evaluator evaluator(&root);
    for (const auto& source : sources) {
        const Testing::Parsed parsed = Testing::parse(source);
        // A source that does not parse stops the helper before evaluation, with the source shown
        // in the failure message.
        ASSERT_THAT(parsed.lexer_diagnostics, IsEmpty()) << source;
        ASSERT_THAT(parsed.diagnostics, IsEmpty()) << source;
        evaluator.evaluate(parsed.tree);
    }
}

// Names of the direct children in the order the object stores them.
std::vector<std::string> child_names(const PObject& object) {
    std::vector<std::string> names;
    for (const auto& child : object.children()) {
        names.push_back(child->name());
    }
    return names;
}

// Finds an attribute's state variant by name, such as "Hover" or "Hover:Pressed", or nullptr when
// there is none.
const PAttribute* variant(const PAttribute* attribute, const std::string& name) {
    const auto map = attribute->attribute_map(false);
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

// Chooses alternative 3 explicitly, so a string literal is never taken as another alternative such
// as bool, which is index 2.
AttrValue text(const char* value) {
    return AttrValue(std::in_place_index<3>, value);
}

class EvaluatorTest : public ::testing::Test {
protected:
    PLayer root;

    PAttribute* attribute(const std::string& layer, const std::string& name) {
        // An empty layer path means the root itself; an absent layer or attribute gives nullptr.
        PLayer* found = layer.empty() ? &root : root.find_layer(layer);
        return found == nullptr ? nullptr : found->attribute(name);
    }
};

TEST_F(EvaluatorTest, WorkedCase) {
    evaluate_files(root, {"Button << Box:\n"
                          "    Fill: #fff @Hover: Theme/Primary\n"
                          "    Corner Radii.\n"
                          "        (Top, Bottom) Left: 4\n"
                          "    @Pressed:\n"
                          "        Fill: #ddd\n"});
    PLayer* button = root.find_layer("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->base_reference(), "Box");
    // The base is kept only as text: evaluation does not connect it to a layer, and Box is not
    // defined anyway.
    EXPECT_EQ(button->base(), nullptr);
    EXPECT_THAT(child_names(*button),
                ElementsAre("Fill", "Corner Radii.Top Left", "Corner Radii.Bottom Left"));
    const PAttribute* fill = button->attribute("Fill");
    // Colours widen to eight hex digits with alpha first, so "#fff" becomes "#ffffffff".
    EXPECT_EQ(fill->value(), text("#ffffffff"));
    EXPECT_THAT(child_names(*fill), ElementsAre("Hover", "Pressed"));
    ASSERT_NE(variant(fill, "Hover")->link(), nullptr);
    EXPECT_EQ(*variant(fill, "Hover")->link(), "Theme/Primary");
    // The Hover variant holds the link text; its target stays empty until links are resolved.
    EXPECT_EQ(variant(fill, "Hover")->link_target(), nullptr);
    EXPECT_EQ(variant(fill, "Pressed")->value(), text("#ffdddddd"));
    EXPECT_EQ(button->attribute("Corner Radii.Top Left")->value(), AttrValue(4.0));
    EXPECT_EQ(button->attribute("Corner Radii.Bottom Left")->value(), AttrValue(4.0));
}

TEST_F(EvaluatorTest, LaterFilesMergeIntoTheSameObjects) {
    evaluate_files(
        root, {"Button:\n    Fill: #fff\n", "Button:\n    Fill: #000\n    Text Color: #000\n"});
    EXPECT_THAT(child_names(root), ElementsAre("Button"));
    EXPECT_THAT(child_names(*root.find_layer("Button")), ElementsAre("Fill", "Text Color"));
    // The second file's Fill replaces the first value rather than adding another child.
    EXPECT_EQ(attribute("Button", "Fill")->value(), text("#ff000000"));
}

// Within one file an inline state value beats a state-set value for the same
// variant in either order; a later file's state-set value beats both.
TEST_F(EvaluatorTest, InlineStateValuesBeatStateSetsWithinOneFile) {
    const std::string inline_first = "Fill: #000 @Hover: #222\n@Hover:\n    Fill: #111\n";
    const std::string state_set_first = "@Hover:\n    Fill: #111\nFill: #000 @Hover: #222\n";
    for (const auto& source : {inline_first, state_set_first}) {
        PLayer fresh;
        evaluate_files(fresh, {source});
        EXPECT_EQ(variant(fresh.attribute("Fill"), "Hover")->value(), text("#ff222222")) << source;
    }

    evaluate_files(root, {inline_first, "@Hover:\n    Fill: #333\n"});
    // The later file's state-set "#333" beats the earlier file's inline "#222".
    EXPECT_EQ(variant(attribute("", "Fill"), "Hover")->value(), text("#ff333333"));
}

TEST_F(EvaluatorTest, StateSetValuesTakeTheLaterOneAndLeaveTheOwnValue) {
    evaluate_files(root, {"@Hover:\n    Fill: #111\n    Corner Radii.\n        Top: 1\n"
                          "@Hover:\n    Fill: #444\n"});
    const PAttribute* fill = attribute("", "Fill");
    // A state set creates Fill with an empty own value and sets only its Hover variant, where the
    // later "#444" replaces "#111".
    EXPECT_EQ(fill->value(), AttrValue());
    EXPECT_EQ(variant(fill, "Hover")->value(), text("#ff444444"));
    EXPECT_EQ(variant(attribute("", "Corner Radii.Top"), "Hover")->value(), AttrValue(1.0));
}

TEST_F(EvaluatorTest, VariantNamesAreSortedStates) {
    evaluate_files(root, {"Fill: #fff @Hover: #eee @Pressed & Hover: #ddd\n"
                          "@Selected & Narrow:\n    Fill: 3\n"});
    const PAttribute* fill = attribute("", "Fill");
    EXPECT_EQ(fill->value(), text("#ffffffff"));
    // States joined by '&' are sorted and rejoined with ':', so "Pressed & Hover" gives
    // "Hover:Pressed" and "Selected & Narrow" gives "Narrow:Selected".
    EXPECT_THAT(child_names(*fill), ElementsAre("Hover", "Hover:Pressed", "Narrow:Selected"));
    EXPECT_EQ(variant(fill, "Hover:Pressed")->value(), text("#ffdddddd"));
}

TEST_F(EvaluatorTest, LinksAndLiteralsReplaceEachOther) {
    evaluate_files(root, {"A: Theme/Primary\nA: 5\nB: 5\nB: Theme/Primary\n"});
    const PAttribute* a = attribute("", "A");
    // The later line wins either way: a literal clears the link, and a link clears the value to an
    // empty AttrValue.
    EXPECT_EQ(a->link(), nullptr);
    EXPECT_EQ(a->value(), AttrValue(5.0));
    const PAttribute* b = attribute("", "B");
    ASSERT_NE(b->link(), nullptr);
    EXPECT_EQ(*b->link(), "Theme/Primary");
    EXPECT_EQ(b->value(), AttrValue());
}

TEST_F(EvaluatorTest, LiteralsConvertByAlternative) {
    evaluate_files(root, {"Flag: true\nOff: false\nSize: -2.5\nLabel: \"a\\\"b\"\n"
                          "Short: #ABC\nArgb: #fabc\nFull: #80aabbcc\n"
                          "Link: Theme/Gradient.Start\nBare: Foreground\n"});
    EXPECT_EQ(attribute("", "Flag")->value(), AttrValue(true));
    EXPECT_EQ(attribute("", "Flag")->value().index(), 2u);
    EXPECT_EQ(attribute("", "Off")->value(), AttrValue(false));
    EXPECT_EQ(attribute("", "Size")->value(), AttrValue(-2.5));
    EXPECT_EQ(attribute("", "Label")->value(), text("a\"b"));
    // "#ABC" reads as RGB with full alpha, while four-digit "#fabc" takes its first digit as
    // alpha; both give "#ffaabbcc". A bare word or slash path becomes a link, not text.
    EXPECT_EQ(attribute("", "Short")->value(), text("#ffaabbcc"));
    EXPECT_EQ(attribute("", "Argb")->value(), text("#ffaabbcc"));
    EXPECT_EQ(attribute("", "Full")->value(), text("#80aabbcc"));
    EXPECT_EQ(*attribute("", "Link")->link(), "Theme/Gradient.Start");
    EXPECT_EQ(*attribute("", "Bare")->link(), "Foreground");
}

TEST(ColorToHex, WritesAlphaFirstAndMasksEachChannel) {
    EXPECT_EQ(color_to_hex(Color{255, 170, 187, 204}), "#ffaabbcc");
    EXPECT_EQ(color_to_hex(Color{0, 0, 0, 0}), "#00000000");
    // Each channel keeps only its low byte: 0x112 gives 12, -1 gives ff, 1 << 30 gives 00,
    // 0x7fffffff gives ff.
    EXPECT_EQ(color_to_hex(Color{0x112, -1, 1 << 30, 0x7fffffff}), "#12ff00ff");
}

TEST_F(EvaluatorTest, ExpansionsAndTraversalsCreateEveryCombination) {
    evaluate_files(root, {"(Primary, ) Button << Base:\n    Fill: 1\n"
                          "A/(B, C)/Size: 2\n"
                          "Corner Radii.\n    (Top, Bottom) Left: 4\n    Top Right: 2\n"});
    // The empty word in "(Primary, )" yields plain "Button" with no stray space. "A/(B, C)/Size"
    // creates layers B and C inside A, each with Size.
    EXPECT_THAT(child_names(root),
                ElementsAre("Primary Button", "Button", "A", "Corner Radii.Top Left",
                            "Corner Radii.Bottom Left", "Corner Radii.Top Right"));
    for (const char* name : {"Primary Button", "Button"}) {
        EXPECT_EQ(root.find_layer(name)->base_reference(), "Base");
        EXPECT_EQ(attribute(name, "Fill")->value(), AttrValue(1.0));
    }
    EXPECT_EQ(attribute("A/B", "Size")->value(), AttrValue(2.0));
    EXPECT_EQ(attribute("A/C", "Size")->value(), AttrValue(2.0));
    EXPECT_EQ(root.attribute("Corner Radii.Top Right")->value(), AttrValue(2.0));
}

TEST_F(EvaluatorTest, ADefinitionWithoutBaseKeepsTheStoredReference) {
    evaluate_files(root, {"Button << Base\n", "Button:\n    Fill: 1\n"});
    // A later definition without "<<" leaves the stored base reference as it was.
    EXPECT_EQ(root.find_layer("Button")->base_reference(), "Base");
}

// The syntax tree lists attributes before layer definitions; the source line
// decides the order of evaluation.
TEST_F(EvaluatorTest, BodyItemsRunInLineOrder) {
    evaluate_files(root, {"Inner:\n    Fill: 2\nInner/Fill: 1\n"});
    EXPECT_EQ(attribute("Inner", "Fill")->value(), AttrValue(1.0));

    PLayer other;
    evaluate_files(other, {"A: 2\n@Hover:\n    B: 1\nC: 3\n"});
    // B, declared through a state set between A and C, keeps its place in line order.
    EXPECT_THAT(child_names(other), ElementsAre("A", "B", "C"));
}

TEST(ExpandWords, BuildsTheProductOuterToInner) {
    struct Case {
        std::vector<std::vector<std::string>> words;
        std::vector<std::string> expected;
    };
    // Words of successive segments join with a space. An empty word drops out with its space,
    // duplicate words give duplicate names, and no segments give no names.
    const std::vector<Case> cases = {
        {{{"Top", "Bottom"}, {"Left", "Right"}},
         {"Top Left", "Top Right", "Bottom Left", "Bottom Right"}},
        {{{"Text"}, {"Color"}}, {"Text Color"}},
        {{{"Primary", ""}, {"Button"}}, {"Primary Button", "Button"}},
        {{{"a", ""}}, {"a"}},
        {{{"a", "a"}}, {"a", "a"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expand_words(Segment::from_words(c.words, 1)), c.expected);
    }
}

TEST(ExpandDeclaration, CombinesTraversalGroupAndName) {
    DeclPath path;
    path.traversal = {Segment::from_words({{"A", "B"}}, 1), Segment::from_words({{"C"}}, 1)};
    path.group = Segment::from_words({{"G", "H"}}, 1);
    path.name = Segment::from_words({{"x"}}, 1);
    std::vector<std::string> texts;
    for (const auto& expanded : expand_declaration(path)) {
        texts.push_back(join_strings(expanded.traversal, "/") + "|" + expanded.name);
    }
    // Traversal words multiply into layer paths, and each group word joins the name with a '.',
    // giving 2 × 2 = 4 results.
    EXPECT_THAT(texts, ElementsAre("A/C|G.x", "A/C|H.x", "B/C|G.x", "B/C|H.x"));

    path.name = Segment{};
    // An empty name yields no declarations even when traversal and group are present.
    EXPECT_THAT(expand_declaration(path), IsEmpty());
}

}  // namespace
}  // namespace Plexil
