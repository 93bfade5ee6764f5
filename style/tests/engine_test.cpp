/*
 * Tests for the loader that walks a style directory, takes its style files in a fixed byte order,
 * parses and evaluates each into a layer tree under a named prefix, and reports problems as
 * console lines. Each fixture test gets a fresh temporary directory and a captured log. It writes
 * files into the directory, loads them through one Engine, then checks the resulting layer names
 * and the exact logged lines. The free tests check path ordering, the expansion count and file
 * reading on their own.
 */
#include "style/engine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "style/attribute.hpp"
#include "style/expansion_budget.hpp"
#include "style/layer.hpp"
#include "style/lexer.hpp"
#include "style/log.hpp"
#include "style/parser.hpp"
#include "style/tests/temp_dir.hpp"
#include "style/tests/tree_support.hpp"

namespace Plexil {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testing::child_names;

// Returns the shared list of captured console lines by reference, so tests can read it or clear
// it.
std::vector<std::string>& logged() {
    return testing::LogCapture::lines();
}

// A fresh directory per test and the console lines of the library captured.
class EngineTest : public ::testing::Test {
protected:
    // The relative name may hold directories, such as "_private/b.pxs"; the tests write into them
    // without creating them first.
    void write(const std::string& relative, const std::string& content) {
        temp_dir.write(relative, content);
    }
    // Builds the path string as the loader prints it in its log lines, so expected lines can be
    // compared byte for byte.
    std::string at(const std::string& relative) const {
        return path_to_utf8(dir / path_from_utf8(relative));
    }

    testing::LogCapture log_capture;
    testing::TempDir temp_dir;
    // Binds to the directory held by temp_dir, which must be declared above this member because
    // members are initialised in declaration order.
    const fs::path& dir = temp_dir.path();
    Engine engine;
};

TEST_F(EngineTest, WalksDirectoriesAndTakesOnlyStyleFiles) {
    write("a.pxs", "A:\n    X: 1\n");
    write("_hidden.pxs", "Hidden:\n    X: 1\n");
    write("_private/b.pxs", "B:\n    X: 1\n");
    write("_private/_c.pxs", "C:\n    X: 1\n");
    write("sub/deeper/d.pxs", "D:\n    X: 1\n");
    write("Upper.PXS", "Upper:\n    X: 1\n");
    write(".pxs", "Dot:\n    X: 1\n");
    write("e.pxs.bak", "E:\n    X: 1\n");
    write("f.pxss", "F:\n    X: 1\n");
    write("dir.pxs/g.pxs", "G:\n    X: 1\n");
    engine.load_directory(path_to_utf8(dir), "");
    // Only names ending exactly in lower-case ".pxs" count, and neither a bare ".pxs" nor a file
    // name starting with '_' is taken. A directory starting with '_', or named "dir.pxs", is still
    // walked. The four survivors load in byte order, "_private/b.pxs", "a.pxs", "dir.pxs/g.pxs",
    // "sub/deeper/d.pxs", since '_' (0x5f) sorts before lower-case letters.
    EXPECT_THAT(child_names(*engine.root()), ElementsAre("B", "A", "G", "D"));
    EXPECT_THAT(logged(), IsEmpty());
}

TEST_F(EngineTest, FollowsLinksToDirectoriesWithoutLooping) {
    write("real/a.pxs", "A:\n    X: 1\n");
    write("top.pxs", "Top:\n    X: 1\n");
    fs::create_directory_symlink(dir / "real", dir / "linked");
    fs::create_directory_symlink(dir, dir / "real" / "loop");
    // "linked" reaches real a second way and "real/loop" points back to the top, yet only two
    // files are expected: neither the second route nor the loop adds an entry.
    const auto files = collect_style_files(dir);
    ASSERT_EQ(files.size(), 2u);

    // A link to a directory counts as a directory, also as the given path.
    fs::create_directory_symlink(dir / "real", dir.string() + "-link");
    EXPECT_EQ(collect_style_files(dir.string() + "-link").size(), 2u);
    fs::remove(dir.string() + "-link");
}

// A separator sorts before every other byte, so a directory's files come before
// a file of the same stem, and '-' (0x2d) before '.' (0x2e).
TEST_F(EngineTest, LoadsFilesComponentByComponent) {
    write("base.pxs", "Third:\n    X: 1\n");
    write("base-extra.pxs", "Second:\n    X: 1\n");
    write("base/button.pxs", "First:\n    X: 1\n");
    write("Zeta.pxs", "Upper:\n    X: 1\n");
    engine.load_directory(path_to_utf8(dir), "");
    // "Zeta.pxs" comes first because 'Z' (0x5a) sorts before 'b'. Within "base", the separator
    // puts "base/button.pxs" ahead of "base-extra.pxs" and "base.pxs", and '-' puts "base-extra"
    // ahead of "base.".
    EXPECT_THAT(child_names(*engine.root()), ElementsAre("Upper", "First", "Second", "Third"));
}

TEST(StylePathLess, OrdersByComponents) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Doubled separators compare equal to single ones, so neither order is less. A path is less
    // than a longer path it prefixes, upper-case letters sort before lower-case, and bytes above
    // 0x7f sort after ASCII letters.
    const std::vector<Case> cases = {
        {"d/base/button.pxs", "d/base.pxs", true},
        {"d/base/button.pxs", "d/base-extra.pxs", true},
        {"d/base-extra.pxs", "d/base.pxs", true},
        {"d//base/x.pxs", "d/base/x.pxs", false},
        {"d/base/x.pxs", "d//base/x.pxs", false},
        {"d/a", "d/a/b", true},
        {"d/a/b", "d/a", false},
        {"d/B.pxs", "d/a.pxs", true},
        {"d/a.pxs", "d/\xc3\xa4.pxs", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(style_path_less(c.a, c.b), c.less) << c.a << " < " << c.b;
    }
}

TEST_F(EngineTest, AFailedFileLeavesNoTraceAndTheOthersLoad) {
    write("a.pxs", "Good:\n    Fill: 1\n");
    write("b.pxs", "Bad:\n    Fill: 1\nBroken: 1 2\nGood:\n    Size: 2\n");
    write("c.pxs", "Good:\n    Later: 3\n");
    engine.load_directory(path_to_utf8(dir), "Zintra");
    EXPECT_EQ(engine.find_layer("Zintra/Bad"), nullptr);
    EXPECT_THAT(child_names(*engine.find_layer("Zintra/Good")), ElementsAre("Fill", "Later"));
    ASSERT_EQ(logged().size(), 2u);
    EXPECT_EQ(logged()[0], "engine: " + at("b.pxs") + ": Failed to load file.");
    EXPECT_THAT(logged()[1], ::testing::StartsWith("parser: " + at("b.pxs") + ":3: "));
}

TEST_F(EngineTest, LexerProblemsHideTheParserLines) {
    write("x.pxs", "A:\n    B: 1\n    C: $\n    \tD: \"open\n");
    engine.load_directory(path_to_utf8(dir), "");
    EXPECT_THAT(child_names(*engine.root()), IsEmpty());
    const std::string path = at("x.pxs");
    EXPECT_THAT(
        logged(),
        ElementsAre("engine: " + path + ": Failed to load file.",
                    "lexer: " + path + ":3: Found unexpected character '$'",
                    "lexer: " + path + ":4: Found tab in indentation; indent with spaces instead.",
                    "lexer: " + path + ":4: Found non-terminated string: \"open"));
}

TEST_F(EngineTest, RefusesAFileWhoseExpansionsWouldExplode) {
    // 2^40 names from a few hundred bytes: refused before anything is created.
    std::string bomb = "Bomb:\n    ";
    for (int i = 0; i < 20; ++i) {
        bomb += "(a, b) ";
    }
    bomb += "Layer:\n        ";
    for (int i = 0; i < 20; ++i) {
        bomb += "(c, d) ";
    }
    bomb += "X: 1\n";
    write("bomb.pxs", bomb);
    // A modest expansion in a real-sized file still loads.
    write("fine.pxs", "(Top, Bottom) (Left, Right) Corner:\n    (A, B, C) Size: 4\n");
    engine.load_directory(path_to_utf8(dir), "");
    // The bomb file is refused whole, while fine.pxs expands to four layers of three attributes
    // each and loads.
    EXPECT_EQ(engine.find_layer("Bomb"), nullptr);
    ASSERT_NE(engine.find_layer("Top Left Corner"), nullptr);
    EXPECT_NE(engine.find_layer("Top Left Corner")->attribute("C Size"), nullptr);
    EXPECT_THAT(logged(), ElementsAre("engine: " + at("bomb.pxs") + ": Failed to load file.",
                                      "engine: " + at("bomb.pxs") +
                                          ": Its declarations expand to more than 100000 "
                                          "objects."));
}

TEST(BoundedObjectCount, CountsEveryExpansionAndSaturates) {
    const auto count = [](const std::string& source) {
        Lexer lexer(source);
        Parser parser(lexer.tokenize());
        // Counts on the parsed tree with a cap of 1000, before any evaluation.
        return bounded_object_count(parser.parse_file(), 1000);
    };
    EXPECT_EQ(count(""), 0u);
    EXPECT_EQ(count("A:\n    X: 1\n"), 2u);
    // Each of the 2 layers counts 1, plus 3 attributes that each carry an own value and a Hover
    // variant: 2 × (1 + 3 × 2) = 14.
    EXPECT_EQ(count("(A, B) L:\n    (x, y, z) V: 1 @Hover: 2\n"), 2u * (1 + 3 * 2));
    // A group without a layer yields four attributes and no layer object.
    EXPECT_EQ(count("Radii.\n    (Top, Bottom) (Left, Right): 4\n"), 4u);
    EXPECT_EQ(count("@Hover:\n    (a, b) Fill: 1\n"), 4u);
    // Eleven two-way groups give 2^11 = 2048 names, past the cap of 1000, so the count stops at
    // cap + 1.
    EXPECT_EQ(count("(a,b)(c,d)(e,f)(g,h)(i,j)(k,l)(m,n)(o,p)(q,r)(s,t)(u,v) X: 1\n"), 1001u);
}

TEST_F(EngineTest, EmptyAndUnreadableFilesDefineNothing) {
    write("empty.pxs", "");
    write("comments.pxs", "// nothing\n\n");
    fs::create_symlink(dir / "missing-target.pxs", dir / "dangling.pxs");
    engine.load_directory(path_to_utf8(dir), "Zintra");
    // Zintra exists after the load although none of its files defines anything, and the dangling
    // link is passed over without a line.
    EXPECT_THAT(child_names(*engine.find_layer("Zintra")), IsEmpty());
    EXPECT_THAT(logged(), IsEmpty());

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read_file(dir / "nope.pxs"), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "read_file: Could not read file: " + at("nope.pxs") + "\n");
}

TEST_F(EngineTest, ReadsBytesAndDropsOnlyCarriageReturnsBeforeLineFeeds) {
    // The explicit length keeps the embedded NUL. Only a "\r" right before "\n" goes, so "\r\r\n"
    // keeps one "\r", the lone and trailing "\r" stay, and 14 bytes become 12.
    const std::string bytes("a\r\nb\rc\x1a\0d\r\r\ne\r", 14);
    write("f.pxs", bytes);
    EXPECT_EQ(read_file(dir / "f.pxs"), std::string("a\nb\rc\x1a\0d\r\ne\r", 12));
}

TEST_F(EngineTest, MissingDirectoryCreatesNothing) {
    const std::string missing = at("n\xc3\xa4hts");
    engine.load_directory(missing, "Zintra");
    write("plain.txt", "not a directory");
    engine.load_directory(at("plain.txt"), "Zintra");
    engine.load_directory(path_to_utf8(dir), "Zintra");
    // The missing path and the plain file each log a line, the directory without style files loads
    // silently, and none of the three creates Zintra.
    EXPECT_EQ(engine.find_layer("Zintra"), nullptr);
    EXPECT_THAT(logged(),
                ElementsAre("engine: " + missing +
                                ": Failed to read files because no directory was found at the "
                                "given path.",
                            "engine: " + at("plain.txt") +
                                ": Failed to read files because no directory was found at the "
                                "given path."));
}

TEST_F(EngineTest, DirectoriesLoadedIntoOneLayerMerge) {
    write(
        "one/\xc3\xbc"
        "ber.pxs",
        "Button:\n    Fill: 1\n");
    write("two/b.pxs", "Button:\n    Size: 2\nCard:\n    X: 1\n");
    engine.load_directory(at("one"), "Zintra");
    engine.load_directory(at("two"), "Zintra");
    // Both directories load under one prefix, so a single Zintra holds Button with Fill from the
    // first and Size from the second.
    EXPECT_THAT(child_names(*engine.root()), ElementsAre("Zintra"));
    EXPECT_THAT(child_names(*engine.find_layer("Zintra/Button")), ElementsAre("Fill", "Size"));
    EXPECT_NE(engine.find_layer("Zintra/Card"), nullptr);
    // An empty path finds nothing, not the root.
    EXPECT_EQ(engine.find_layer(""), nullptr);
}

TEST_F(EngineTest, UnicodeFileNamesAppearUnchanged) {
    const std::string name = "r\xc3\xa9glage/\xe6\xa0\xb7\xe5\xbc\x8f.pxs";
    // "Bad: 1 2" fails to parse; the logged path must hold the escaped name's bytes unchanged.
    write(name, "Bad: 1 2\n");
    engine.load_directory(path_to_utf8(dir), "");
    ASSERT_FALSE(logged().empty());
    EXPECT_EQ(logged()[0], "engine: " + at(name) + ": Failed to load file.");
}

// Inheritance runs per directory; links wait for the caller.
TEST_F(EngineTest, AppliesInheritanceButLeavesLinksUnresolved) {
    write("a.pxs",
          "Base:\n    Fill: 1\n    Edge: Theme/Primary\nButton << Base:\n    Size: 2\n"
          "Theme:\n    Primary: 3\n");
    engine.load_directory(path_to_utf8(dir), "Zintra");
    PLayer* button = engine.find_layer("Zintra/Button");
    EXPECT_EQ(button->base(), engine.find_layer("Zintra/Base"));
    // Button lists its own Size before the Fill and Edge copied from Base.
    EXPECT_THAT(child_names(*button), ElementsAre("Size", "Fill", "Edge"));
    ASSERT_NE(button->attribute("Edge")->link(), nullptr);
    // The copied Edge keeps its link text, but neither it nor Base's Edge has a target until
    // resolve_links is called.
    EXPECT_EQ(button->attribute("Edge")->link_target(), nullptr);
    EXPECT_EQ(engine.find_layer("Zintra/Base")->attribute("Edge")->link_target(), nullptr);
}

}  // namespace
}  // namespace Plexil
