/*
 * Checks the syntax trees and diagnostics the parser produces for each statement form, using parse
 * and plain_words from syntax_support. The small builders below assemble the expected records. A
 * parameterised table checks the exact diagnostics of each recovery path. One test feeds a
 * hand-built token list to reach the block progress guard.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "style/tests/syntax_support.hpp"

namespace Plexil {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::parse;
using Testing::plain_words;

// Each inner list is one position in the segment; the parenthesised (Top, Bottom) in the worked
// example becomes the inner list {Top, Bottom}.
Segment segment(std::vector<std::vector<std::string>> words, std::uint64_t line) {
    return Segment::from_words(std::move(words), line);
}

// Only the name is set; traversal and group keep their defaults.
DeclPath named(std::vector<std::string> words, std::uint64_t line) {
    DeclPath path;
    path.name = segment(plain_words(std::move(words)), line);
    return path;
}

Expression literal(Literal value) {
    return Expression{std::move(value)};
}

// Comments and blank lines yield a default LayerDecl and no diagnostics.
TEST(ParseFile, CommentsOnlyGiveAnEmptyFile) {
    const Testing::Parsed parsed = parse("// a\n\n   // b\n");
    EXPECT_EQ(parsed.tree, LayerDecl{});
    EXPECT_THAT(parsed.diagnostics, IsEmpty());
}

// The worked example: every kind of statement inside one layer definition.
TEST(ParseFile, WorkedExample) {
    const Testing::Parsed parsed = parse(
        "Button << Box:\n"
        "    Fill: #fff @Hover: Theme/Primary\n"
        "    Corner Radii.\n"
        "        (Top, Bottom) Left: 4\n"
        "    @Pressed:\n"
        "        Fill: #ddd\n");
    EXPECT_THAT(parsed.lexer_diagnostics, IsEmpty());
    EXPECT_THAT(parsed.diagnostics, IsEmpty());

    LayerDecl button;
    button.path = named({"Button"}, 1);
    // A base with no traversal and an empty group, named Box.
    button.base = Reference{{}, "", "Box"};
    // The inline @Hover becomes a StateDecl on Fill, and its value is the reference Theme/Primary.
    button.attributes.push_back(
        AttributeDecl{named({"Fill"}, 2),
                      literal(Color{255, 255, 255, 255}),
                      {StateDecl{{"Hover"}, Reference{{"Theme"}, "", "Primary"}}}});
    GroupSet corners;
    corners.path.group = segment(plain_words({"Corner", "Radii"}), 3);
    corners.path.name = segment({}, 3);
    AttributeDecl left;
    left.path.name = segment({{"Top", "Bottom"}, {"Left"}}, 4);
    left.value = literal(4.0);
    corners.attributes.push_back(left);
    button.group_sets.push_back(corners);
    // An indented @ line that follows no attribute becomes a state set of the layer, not a state
    // of an attribute.
    StateSet pressed;
    pressed.states = {"Pressed"};
    pressed.attributes.push_back(
        AttributeDecl{named({"Fill"}, 6), literal(Color{255, 221, 221, 221}), {}});
    button.state_sets.push_back(pressed);

    // The file itself is an unnamed LayerDecl, with Button as its only definition.
    LayerDecl expected;
    expected.definitions.push_back(button);
    EXPECT_EQ(parsed.tree, expected);
}

// States after the value on one line and indented @ lines below give identical records. An & joins
// names into one StateDecl, as with Focus and Pressed.
TEST(ParseFile, InlineAndIndentedStateValuesGiveTheSameRecord) {
    const Testing::Parsed inline_form = parse("Fill: #fff @Hover: 1 @Focus & Pressed: Theme/A\n");
    const Testing::Parsed indented_form = parse(
        "Fill: #fff\n"
        "  @Hover: 1\n"
        "  @Focus & Pressed: Theme/A\n");
    EXPECT_THAT(inline_form.diagnostics, IsEmpty());
    EXPECT_THAT(indented_form.diagnostics, IsEmpty());
    ASSERT_EQ(inline_form.tree.attributes.size(), 1u);
    EXPECT_EQ(inline_form.tree.attributes[0].states.size(), 2u);
    EXPECT_EQ(inline_form.tree.attributes[0].states[1].states,
              (std::vector<std::string>{"Focus", "Pressed"}));
    EXPECT_EQ(inline_form.tree, indented_form.tree);
}

// Shows four forms: a layer with only a base and no colon, a colon followed by indented lines,
// nesting two levels deep, and a bare Empty: with nothing indented under it.
TEST(ParseFile, LayerForms) {
    const Testing::Parsed parsed = parse(
        "Button << Base\n"
        "Panel: \n"
        "  Size: 2\n"
        "  Inner:\n"
        "    Deep << Theme/Base.X\n"
        "Empty:\n"
        "Fill: 1\n");
    const LayerDecl& tree = parsed.tree;
    ASSERT_EQ(tree.definitions.size(), 3u);
    EXPECT_EQ(tree.definitions[0].base, (Reference{{}, "", "Base"}));
    EXPECT_EQ(tree.definitions[1].attributes.size(), 1u);
    ASSERT_EQ(tree.definitions[1].definitions.size(), 1u);
    // Theme/Base.X splits into traversal {Theme}, group Base and name X.
    EXPECT_EQ(tree.definitions[1].definitions[0].definitions.at(0).base,
              (Reference{{"Theme"}, "Base", "X"}));
    EXPECT_EQ(tree.definitions[2].path, named({"Empty"}, 6));
    EXPECT_EQ(tree.definitions[2].attributes.size(), 0u);
    EXPECT_EQ(tree.attributes.size(), 1u);
    // Empty still becomes a definition, but the unindented Fill after it gives the only
    // diagnostic, and Fill is kept as a top-level attribute.
    EXPECT_THAT(
        parsed.diagnostics,
        ElementsAre(Diagnostic{6, "Found unexpected line end; expected indented attributes."}));
}

// Inside a state set, an attribute with inline states is reported and dropped, so only Size is
// left. The same holds in a group set nested there, where only Top survives. Group-set members
// with a traversal (a/b) or a group (x.y) are dropped too, leaving Top Left and Top Right.
TEST(ParseFile, StateSetsAndGroupSets) {
    const Testing::Parsed parsed = parse(
        "@Hover & Pressed:\n"
        "  Fill: 1 @Focus: 2\n"
        "  Size: 3\n"
        "  Radii.\n"
        "    Top: 1\n"
        "    Left: 2 @Focus: 3\n"
        "Corner Radii.\n"
        "  Top Left: 4\n"
        "  a/b: 1\n"
        "  x.y: 1\n"
        "  Top Right: 4\n");
    const LayerDecl& tree = parsed.tree;
    ASSERT_EQ(tree.state_sets.size(), 1u);
    const StateSet& state_set = tree.state_sets[0];
    EXPECT_EQ(state_set.states, (std::vector<std::string>{"Hover", "Pressed"}));
    ASSERT_EQ(state_set.attributes.size(), 1u);
    EXPECT_EQ(state_set.attributes[0].path, named({"Size"}, 3));
    ASSERT_EQ(state_set.group_sets.size(), 1u);
    ASSERT_EQ(state_set.group_sets[0].attributes.size(), 1u);
    EXPECT_EQ(state_set.group_sets[0].attributes[0].path, named({"Top"}, 5));

    ASSERT_EQ(tree.group_sets.size(), 1u);
    const GroupSet& corners = tree.group_sets[0];
    EXPECT_EQ(corners.path.group.word_list(), plain_words({"Corner", "Radii"}));
    ASSERT_EQ(corners.attributes.size(), 2u);
    EXPECT_EQ(corners.attributes[0].path, named({"Top", "Left"}, 8));
    EXPECT_EQ(corners.attributes[1].path, named({"Top", "Right"}, 11));

    EXPECT_THAT(
        parsed.diagnostics,
        ElementsAre(
            Diagnostic{2, "Found invalid inline state in state-set attribute."},
            Diagnostic{6, "Found invalid inline state in group-set attribute within a state-set."},
            Diagnostic{9, "Found invalid traversal in group-set attribute declaration."},
            Diagnostic{10, "Found invalid group in group-set attribute declaration."}));
}

// The name field becomes the test's name through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct RecoveryCase {
    std::string name;
    std::string source;
    std::vector<Diagnostic> diagnostics;
};

class RecoveryTable : public ::testing::TestWithParam<RecoveryCase> {};

// Only the diagnostics are compared, by line and exact text, in order.
TEST_P(RecoveryTable, ReportsAndGoesOn) {
    const RecoveryCase& c = GetParam();
    EXPECT_EQ(parse(c.source).diagnostics, c.diagnostics);
}

// Several cases report twice on one line, once where the inner rule fails and again where the
// enclosing statement expects its end, as in BadBase and TextAfterIndentedState.
INSTANTIATE_TEST_SUITE_P(
    Parser, RecoveryTable,
    ::testing::Values(
        RecoveryCase{"StateValuesWithoutValueOpenStateSets",
                     "Fill:\n  @Hover: 1\n  @Pressed: 2\n",
                     {{2, "Found unexpected `1`; expected indented attributes."},
                      {3, "Found unexpected `2`; expected indented attributes."}}},
        RecoveryCase{"NonStateLineInStateBlock",
                     "Fill: 1\n  @Hover: 2\n  Size: 3\n    Deeper: 4\nAfter: 5\nLast:\n",
                     {{3, "Found unexpected `Size`; expected dedent to close block of states."},
                      {6, "Found unexpected line end; expected indented attributes."}}},
        RecoveryCase{"MissingValueInStateSet",
                     "@Hover:\n  Fill:\n  Size: 1\n",
                     {{2, "Found line end where expression was expected."}}},
        RecoveryCase{"FirstLineIndented",
                     "  A: 1\nB: 2\n",
                     {{1, "Expected a name."}, {2, "Expected a name."}}},
        RecoveryCase{"BadBase",
                     "Button << 5\n",
                     {{1, "Found unexpected `5`; expected reference after `<<`."},
                      {1, "Found unexpected `5`; expected line end after layer declaration."}}},
        RecoveryCase{"TextAfterInlineStates",
                     "Fill: 1 @Hover: 2 x\nSize: 1\n",
                     {{1, "Found unexpected `x`; expected a line end after inline states."}}},
        RecoveryCase{"TextAfterValue",
                     "Fill: 1 2\n",
                     {{1, "Found unexpected `2`; expected a line end after attribute."}}},
        RecoveryCase{"MissingStateName",
                     "@:\n",
                     {{1, "Found unexpected `:`; expected a state name."},
                      {1, "Found unexpected line end; expected indented attributes."}}},
        RecoveryCase{"StateSetWithoutColon",
                     "@Hover\n  A: 1\n",
                     {{1, "Found unexpected line end; expected `:` after state-set states."}}},
        RecoveryCase{"StateWithoutColon",
                     "Fill: 1\n  @Hover 2\n",
                     {{2, "Found unexpected `2`; expected `:` after state's state names."}}},
        RecoveryCase{"TextAfterIndentedState",
                     "Fill: 1\n  @Hover: 2 3\n",
                     {{2, "Found unexpected `3`; expected a line end after indented state."},
                      {2, "Found unexpected `3`; expected dedent to close block of states."}}},
        RecoveryCase{"GroupMemberWithoutName", "G.\n  : 1\n", {{2, "Expected an attribute name."}}},
        RecoveryCase{
            "BareNameInStateSet",
            "@Hover:\n  Fill\n  @Focus: 1\n",
            {{2, "Found unexpected line end; expected a colon `:` after attribute declaration."},
             {3, "Expected a name."}}},
        RecoveryCase{"ErrorTokenAtStatementStart", "! x\nA: 1\n", {{1, "Expected a name."}}}),
    [](const ::testing::TestParamInfo<RecoveryCase>& info) { return info.param.name; });

// The tokens end with an indent followed directly by end of file, with no statement and no dedent.
// The block reports the missing name, then that the loop made no progress, then the missing
// dedent. The layer definition A is still recorded.
TEST(ParseBlock, ProgressGuardAndMissingDedent) {
    Parser parser({Token{"A", TokenKind::Identifier, 1}, Token{":", TokenKind::Colon, 1},
                   Token{"\n", TokenKind::LineEnd, 1}, Token{"  ", TokenKind::Indent, 2},
                   Token{"", TokenKind::EndOfFile, 2}});
    const LayerDecl tree = parser.parse_file();
    EXPECT_EQ(tree.definitions.size(), 1u);
    EXPECT_THAT(
        parser.diagnostics(),
        ElementsAre(
            Diagnostic{2, "Expected a name."},
            Diagnostic{2,
                       "Failed to progress parsing layer definition; proceeding unconditionally."},
            Diagnostic{
                2, "Found unexpected end of file; expected dedent to close layer definition."}));
}

}  // namespace
}  // namespace Plexil
