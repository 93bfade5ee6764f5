// Style files as a hostile user would write them: deep nesting, long base and
// link chains, copies that multiply. Each must load within the limits, with its
// console lines, and leave a tree whose walks stay short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "style/attribute.hpp"
#include "style/engine.hpp"
#include "style/expansion_budget.hpp"
#include "style/layer.hpp"
#include "style/lexer.hpp"
#include "style/parser.hpp"
#include "style/style_limits.hpp"
#include "style/tests/temp_dir.hpp"
#include "style/tests/tree_support.hpp"

namespace Plexil {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Shared captured console lines, cleared between the cases of multi-case tests.
std::vector<std::string>& logged() {
    return testing::LogCapture::lines();
}

// Joins count copies of piece with separator between them; count 0 gives an empty string.
std::string repeated(const std::string& piece, std::size_t count, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : separator) + piece;
    }
    return text;
}

// Counts an object and all its descendants with an explicit stack, so a very deep tree cannot
// exhaust the call stack. The count includes the starting object, which is why totals from the
// root are compared with the limit plus one.
std::size_t count_objects(const PObject& object) {
    std::size_t count = 0;
    std::vector<const PObject*> pending{&object};
    while (!pending.empty()) {
        const PObject* current = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : current->children()) {
            pending.push_back(child.get());
        }
    }
    return count;
}

// For each layer found below top, follows base() to the end and returns the most steps taken; a
// layer without a base counts 0.
std::size_t longest_base_chain(const PObject& top) {
    std::size_t longest = 0;
    for (const PLayer* layer : top.find_children<PLayer>(true)) {
        std::size_t length = 0;
        for (const PLayer* base = layer->base(); base != nullptr; base = base->base()) {
            ++length;
        }
        longest = std::max(longest, length);
    }
    return longest;
}

class HostileStyleTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& content) {
        temp_dir.write(name, content);
    }
    std::string at(const std::string& name) const { return path_to_utf8(dir / name); }
    // Loads with an empty prefix, so layers sit directly under the root.
    void load() { engine.load_directory(path_to_utf8(dir), ""); }

    testing::LogCapture log_capture;
    testing::TempDir temp_dir;
    const fs::path& dir = temp_dir.path();
    Engine engine;
};

TEST_F(HostileStyleTest, NestingStopsAtTheLimitAndKeepsTheShallowerParts) {
    // Block depth and path segments add up: a two-level block around a path of
    // 254 segments reaches exactly the limit, one segment more passes it.
    const std::string at_limit = repeated("a", max_nesting_depth - 2, "/");
    write("deep.pxs", "Outer:\n    Inner:\n        " + at_limit + ":\n            X: 1\n" +
                          "Over:\n    Inner:\n        " + at_limit + "/b:\n            Y: 1\n" +
                          "Fine:\n    Z: 1\n");
    load();
    const PLayer* deepest = engine.find_layer("Outer/Inner/" + at_limit);
    ASSERT_NE(deepest, nullptr);
    EXPECT_NE(deepest->attribute("X"), nullptr);
    EXPECT_EQ(engine.find_layer("Over/Inner/" + at_limit + "/b"), nullptr);
    EXPECT_NE(engine.find_layer("Fine")->attribute("Z"), nullptr);
    EXPECT_THAT(logged(), ElementsAre("engine: " + at("deep.pxs") +
                                      ":7: Found layers nested deeper than 256 levels; "
                                      "skipping the deeper declarations."));
}

TEST_F(HostileStyleTest, AVeryLongPathLoadsTheRestAndResolvesLinks) {
    // Tens of thousands of levels used to overflow the stack in every walk.
    const std::string path = repeated("a", 65000, "/");
    write("long.pxs", path + ":\n    X: Y\n" + path + "/X: Y\nFine:\n    Z: 1\n");
    load();
    // Resolving links walks whatever remains of the tree and must complete.
    engine.root()->resolve_links();
    EXPECT_NE(engine.find_layer("Fine")->attribute("Z"), nullptr);
    EXPECT_EQ(engine.find_layer("a"), nullptr);
    EXPECT_THAT(logged(), ElementsAre("engine: " + at("long.pxs") +
                                      ":1: Found layers nested deeper than 256 levels; "
                                      "skipping the deeper declarations."));
}

TEST_F(HostileStyleTest, RepeatedDeclarationsCostNothing) {
    std::string text = "A:\n";
    for (int i = 0; i < 100001; ++i) {
        // 100001 identical declarations merge into one attribute of A and do not use up the
        // 100000-object budget.
        text += "    X: 1\n";
    }
    write("same.pxs", text);
    load();
    ASSERT_NE(engine.find_layer("A"), nullptr);
    EXPECT_NE(engine.find_layer("A")->attribute("X"), nullptr);
    EXPECT_THAT(logged(), IsEmpty());
}

TEST_F(HostileStyleTest, ManyLargeExpansionsAreRefusedBeforeEvaluation) {
    // Each line expands to 100,000 declarations, within the bound of one; all of
    // them together would be evaluated tens of millions of times.
    const std::string ten = "(a, b, c, d, e, f, g, h, i, j)";
    // Five ten-way groups give 10^5 = 100,000 declarations per line. 41 lines give 4,100,000, past
    // the limit of 4,000,000, so the whole file is refused and nothing is created.
    const std::string line = ten + " " + ten + " " + ten + " " + ten + " " + ten + " X: 1\n";
    std::string text;
    for (int i = 0; i < 41; ++i) {
        text += line;
    }
    write("many.pxs", text);
    load();
    EXPECT_TRUE(engine.root()->children().empty());
    EXPECT_THAT(logged(), ElementsAre("engine: " + at("many.pxs") + ": Failed to load file.",
                                      "engine: " + at("many.pxs") +
                                          ": Its declarations expand to more than 4000000 "
                                          "declarations."));
}

TEST(LargestExpansion, MultipliesThroughDefinitionsAndTakesTheLargest) {
    const auto largest = [](const std::string& source) {
        Lexer lexer(source);
        Parser parser(lexer.tokenize());
        // With a cap of 1000, the result is the largest expansion of any one declaration, not
        // their sum.
        return largest_expansion(parser.parse_file(), 1000);
    };
    EXPECT_EQ(largest(""), 0u);
    // Three single declarations give 1, not 3.
    EXPECT_EQ(largest("A:\n    X: 1\n    Y: 1\n    Z: 1\n"), 1u);
    // Layer names multiply into the body: 2 layers × 3 attributes × 2 values (own and Hover) = 12.
    EXPECT_EQ(largest("(A, B) L:\n    (x, y, z) V: 1 @Hover: 2\n"), 2u * 3 * 2);
    EXPECT_EQ(largest("@Hover:\n    (a, b) Fill: 1\n"), 4u);
    // 2^5 layer names times 2^6 attribute names is 2048, past the cap, so 1001.
    EXPECT_EQ(largest("(a,b)(c,d)(e,f)(g,h)(i,j) L:\n    (k,l)(m,n)(o,p)(q,r)(s,t)(u,v) X: 1\n"),
              1001u);
}

TEST_F(HostileStyleTest, EvaluationStopsAtTheDirectoryBudget) {
    std::string text = "A:\n";
    // Layer A plus these 100000 attributes is one object more than the budget.
    for (std::uint64_t i = 0; i < max_objects_per_directory; ++i) {
        text += "    X" + std::to_string(i) + ": 1\n";
    }
    write("a.pxs", text);
    write("b.pxs", "B:\n    X: 1\n");
    load();
    // The layer object A and all but one of its attributes fit.
    EXPECT_EQ(engine.find_layer("A")->children().size(), max_objects_per_directory - 1);
    EXPECT_EQ(engine.find_layer("B"), nullptr);
    EXPECT_THAT(
        logged(),
        ElementsAre("engine: " + at("a.pxs") + ":" + std::to_string(max_objects_per_directory + 1) +
                        ": Reached the limit of 100000 objects per style directory; "
                        "skipping the rest of the file.",
                    "engine: " + at("b.pxs") +
                        ": Reached the limit of 100000 objects per style directory; "
                        "skipping the file."));
}

TEST_F(HostileStyleTest, InheritedCopiesTakeFromTheBudget) {
    // Two layer objects per level based on the level below double the tree at
    // every level: 22 levels used to run out of memory.
    std::string text = "L0:\n    V: 1\n";
    for (int i = 1; i <= 22; ++i) {
        const std::string below = "L" + std::to_string(i - 1);
        // L_i holds X and Y, both based on L_{i-1}, so each level doubles the copies; 22 levels
        // would hold about 2^22 copies of L0.
        text += "L" + std::to_string(i) + ":\n    X << " + below + ":\n        W: 1\n    Y << " +
                below + ":\n        W: 2\n";
    }
    write("double.pxs", text);
    load();
    // The whole tree, root included, stays within the budget.
    EXPECT_LE(count_objects(*engine.root()), max_objects_per_directory + 1);
    ASSERT_FALSE(logged().empty());
    EXPECT_THAT(logged().front(),
                StartsWith("engine: " + path_to_utf8(dir) +
                           ": Reached the limit of 100000 objects per style directory; "
                           "refused inheriting `"));
    // Refusal lines stop at max_link_lines plus one summary line.
    EXPECT_LE(logged().size(), max_link_lines + 1);
    // The levels that fit are whole.
    ASSERT_NE(engine.find_layer("L3/Y/X/Y"), nullptr);
    EXPECT_NE(engine.find_layer("L3/Y/X/Y")->attribute("V"), nullptr);
}

TEST_F(HostileStyleTest, RefusalsBeyondTheWrittenLinesAreCounted) {
    // B holds a thousand attributes; 120 layer objects based on it would copy 120,000, and
    // each copy that no longer fits is refused on its own.
    const std::string ten = "(a, b, c, d, e, f, g, h, i, j)";
    std::string text = "B:\n    " + ten + " " + ten + " " + ten + " X: 1\n";
    for (int i = 0; i < 120; ++i) {
        text += "D" + std::to_string(i) + " << B:\n    W: 1\n";
    }
    write("wide.pxs", text);
    load();
    // Evaluation takes 1001 objects for B and two for each D; the copies take the rest.
    const std::uint64_t admitted = max_objects_per_directory - 1001 - 2 * 120;
    // admitted = 100000 − 1001 − 240 = 98,759 copied attributes, so refused = 120,000 − 98,759 =
    // 21,241.
    const std::uint64_t refused = 120 * 1000 - admitted;
    ASSERT_EQ(logged().size(), max_link_lines + 1);
    EXPECT_THAT(logged().front(),
                StartsWith("engine: " + path_to_utf8(dir) +
                           ": Reached the limit of 100000 objects per style directory; "
                           "refused inheriting `B/"));
    // The summary counts only the refusals beyond those written out.
    EXPECT_EQ(logged().back(), "engine: " + path_to_utf8(dir) + ": " +
                                   std::to_string(refused - max_link_lines) +
                                   " more refused inheritances not shown.");
    // The copies fill the budget exactly; the root adds the one.
    EXPECT_EQ(count_objects(*engine.root()), max_objects_per_directory + 1);
}

TEST_F(HostileStyleTest, BaseChainsStayWithinTheLimit) {
    struct Case {
        const char* name;
        bool top_down;
    };
    for (const Case& c : {Case{"top-down", true}, Case{"bottom-up", false}}) {
        SCOPED_TRACE(c.name);
        logged().clear();
        Engine fresh;
        std::string text = "L0:\n    V: 1\n";
        const int length = 1000;
        for (int k = 1; k <= length; ++k) {
            // Top-down writes L1000 first and L1 last, bottom-up the reverse, so the cut is
            // checked for both declaration orders.
            const int i = c.top_down ? length + 1 - k : k;
            text += "L" + std::to_string(i) + " << L" + std::to_string(i - 1) + ":\n    W: 1\n";
        }
        write("chain.pxs", text);
        fresh.load_directory(path_to_utf8(dir), "");
        EXPECT_LE(longest_base_chain(*fresh.root()), max_base_chain);
        EXPECT_THAT(logged(), Contains(StartsWith("engine: overlong base `L")));
        // A chain just at the limit keeps every base.
        EXPECT_EQ(fresh.find_layer("L256")->base()->name(), "L255");
        ASSERT_NE(fresh.find_layer("L256")->attribute("V"), nullptr);
    }
}

TEST_F(HostileStyleTest, BasesWhoseChildrenHaveBasesDoNotNestWithoutEnd) {
    // Each level's child is based on the next level: inheritance walked as many
    // levels deep as there are, and every copy holds the copies below it. With
    // 300 levels the copies pass the nesting limit; with 20,000 the budget.
    struct Case {
        int levels;
        const char* refusal;
    };
    for (const Case& c : {Case{300, "Found layers nested deeper than 256 levels"},
                          Case{20000, "Reached the limit of 100000 objects per style directory"}}) {
        SCOPED_TRACE(c.levels);
        logged().clear();
        Engine fresh;
        std::string text;
        for (int i = 0; i < c.levels; ++i) {
            // L_i's child C is based on L_{i+1}, whose own C is based on L_{i+2}, so each copy
            // nests the next level's copies.
            text += "L" + std::to_string(i) + ":\n    C << L" + std::to_string(i + 1) +
                    ":\n        W: 1\n";
        }
        write("nested.pxs", text);
        fresh.load_directory(path_to_utf8(dir), "");
        EXPECT_LE(count_objects(*fresh.root()), max_objects_per_directory + 1);
        EXPECT_THAT(logged(), Contains(StartsWith("engine: " + path_to_utf8(dir) + ": " +
                                                  c.refusal + "; refused inheriting `")));
        // Whatever is refused, the own attribute W of L299's C stays.
        EXPECT_NE(fresh.find_layer("L299/C")->attribute("W"), nullptr);
    }
}

TEST_F(HostileStyleTest, LinkChainsAreCutAtTheLimit) {
    std::string text = "L:\n    A0: 1\n";
    for (int i = 1; i <= 1000; ++i) {
        // Each A_i links to A_{i-1}, a chain of 1000 links down to A0.
        text += "    A" + std::to_string(i) + ": A" + std::to_string(i - 1) + "\n";
    }
    write("links.pxs", text);
    load();
    engine.root()->resolve_links();
    const PLayer* layer = engine.find_layer("L");
    // A256 reaches A0's value 1 through 256 links.
    EXPECT_THAT(*layer->attribute("A256")->get_number({}), 1.0);
    EXPECT_EQ(layer->attribute("A257")->link_target(), nullptr);
    // The cuts fall 257 attributes apart, at A257, A514 and A771, and nothing else is logged.
    EXPECT_THAT(logged(), ElementsAre("engine: overlong link `A256` on attribute `L/A257`.",
                                      "engine: overlong link `A513` on attribute `L/A514`.",
                                      "engine: overlong link `A770` on attribute `L/A771`."));
}

TEST_F(HostileStyleTest, LinkLinesAreCappedPerResolution) {
    std::string text = "L:\n";
    for (int i = 0; i < 150; ++i) {
        text += "    A" + std::to_string(i) + ": Missing\n";
    }
    write("missing.pxs", text);
    load();
    engine.root()->resolve_links();
    // Of 150 unresolved links, max_link_lines are written and one summary counts the remaining 50.
    ASSERT_EQ(logged().size(), max_link_lines + 1);
    EXPECT_EQ(logged().front(), "engine: unresolved link `Missing` on attribute `L/A0`.");
    EXPECT_EQ(logged().back(), "engine: 50 more link problems not shown.");
}

}  // namespace
}  // namespace Plexil
