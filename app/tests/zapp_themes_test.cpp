/*
 * Tests of how ZApp loads styles and themes and keeps its theme store. load_styles_and_themes
 * reads the widget and mount style directories and any extra ones into the engine. It then reads
 * the *.json files of a theme folder into app.themes, keyed by name and publisher. Finally it
 * selects a startup theme, whose variables are written into the attributes of the "Theme" layer.
 * Other tests cover the limits per file and per folder, and add_theme, select_theme, remove_theme,
 * apply_theme and theme_changed_hook. LoadFixture writes its files to temporary directories;
 * StoreFixture builds the Theme layer by hand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/theme_folder.hpp"
#include "app/theme_json.hpp"
#include "app/zapp.hpp"
#include "style/attribute.hpp"
#include "style/engine.hpp"
#include "style/layer.hpp"
#include "style/tests/temp_dir.hpp"
#include "style/tests/tree_support.hpp"

namespace Zintra {
namespace {

using Plexil::testing::TempDir;

namespace fs = std::filesystem;

// Wraps body as the only entry of an object keyed by name; e.g. ("Zed", "\"Primary\":
// \"#dd0000\"") gives {"Zed": {"Primary": "#dd0000"}}.
std::string theme_json(const std::string& name, const std::string& body) {
    return "{\"" + name + "\": {" + body + "}}";
}

// When the Theme layer or the attribute is missing, this returns a fixed marker string instead of
// dereferencing null, so a failed comparison prints readably. The static marker outlives every
// call, so returning it by reference holds.
const AttrValue& theme_value(ZApp& app, const std::string& name) {
    static const AttrValue missing = std::string("<no attribute>");
    const Plexil::PLayer* theme = app.engine.find_layer("Theme");
    const Plexil::PAttribute* attribute = theme ? theme->attribute(name) : nullptr;
    return attribute ? attribute->value() : missing;
}

// The style tree and theme files of a small application.
class LoadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        styles.write("widgets/button.pxs", "Button:\n    Fill: Theme/Primary\n");
        // Every value starts as "initial" or 0.5, so a check can tell a written default from an
        // untouched value; "Unrelated" is not a theme variable.
        styles.write("mounts/theme.pxs",
                     "Theme:\n"
                     "    Foreground: \"initial\"\n"
                     "    Primary: \"initial\"\n"
                     "    Secondary: \"initial\"\n"
                     "    Gradient.Start: 0.5\n"
                     "    Gradient.Start Color: \"initial\"\n"
                     "    Gradient.End Color: \"initial\"\n"
                     "    Unrelated: \"keep\"\n");
        // Refers to Theme/Primary from another directory, so the link can only resolve once every
        // directory is loaded.
        extra.write("app.pxs", "App:\n    Fill: Theme/Primary\n");

        // Written in reverse name order, so a listing in creation order would differ.
        themes.write("z-beta.json", theme_json("Beta", R"("Primary": "#cc0000")"));
        themes.write("beta.json", theme_json("Beta", R"("Primary": "#bb0000",
                                           "Gradient": ["0.2:#123456", "0.9:#654321"])"));
        themes.write("alpha.json",
                     theme_json("Alpha", R"("_meta": {"publisher": "p"}, "Primary": "#aa0000")"));
        themes.write("zed.json", theme_json("Zed", R"("Primary": "#dd0000")"));
        // None of these is read.
        themes.write("upper.JSON", theme_json("Upper", ""));
        themes.write("sub/nested.json", theme_json("Nested", ""));
        themes.write(".json", theme_json("DotOnly", ""));
        themes.write("package.json", R"({"name": "zintra-themes", "version": "1.0.0"})");
        themes.write("broken.json", "{\"Broken\": {");
        themes.write("list.json", R"([{"Primary": "#000000"}])");
        // A directory whose name ends in .json is passed over as well.
        fs::create_directories(themes.path() / "folder.json");
    }

    // Theme folder, style folder, startup key, and the extra style directory as the only extra
    // one.
    bool load(ZApp& app, const std::string& key) {
        return app.load_styles_and_themes(themes.str(), styles.str(), key, {extra.str()});
    }

    TempDir styles;
    TempDir themes;
    TempDir extra;
};

TEST_F(LoadFixture, LoadsStylesThenThemesAndAppliesTheStartupTheme) {
    ZApp app;
    ASSERT_TRUE(load(app, "Beta"));

    std::vector<std::string> keys;
    for (const auto& [key, record] : app.themes) {
        keys.push_back(key);
    }
    // Keys come out in the map's order. Among the readable files only Alpha, Beta and Zed produce
    // themes, and Alpha's key carries its publisher.
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha (p)", "Beta", "Zed"}));
    // Of two files with one key the later path wins, whatever the listing order.
    EXPECT_EQ(app.themes["Beta"].string_value("Primary"), "#cc0000");
    EXPECT_EQ(app.active_theme, "Beta");

    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("#cc0000")));
    // Beta's winning file sets only Primary, so every other built-in variable gets its default,
    // and Gradient.Start becomes 0.0 rather than the mount's 0.5.
    EXPECT_EQ(theme_value(app, "Foreground"), AttrValue(std::string("#e3e3e3")));  // default
    EXPECT_EQ(theme_value(app, "Gradient.Start"), AttrValue(0.0));
    EXPECT_EQ(theme_value(app, "Gradient.Start Color"), AttrValue(std::string("#3a3c42")));
    EXPECT_EQ(theme_value(app, "Unrelated"), AttrValue(std::string("keep")));
    // Attributes that "Theme" lacks are not created.
    EXPECT_EQ(app.engine.find_layer("Theme")->attribute("Tertiary"), nullptr);
    EXPECT_EQ(app.engine.find_layer("Theme")->attribute("Gradient.End"), nullptr);

    // Widgets went into "Zintra"; links across directories were resolved after the last.
    const Plexil::PLayer* button = app.engine.find_layer("Zintra/Button");
    const Plexil::PLayer* root_view = app.engine.find_layer("App");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(root_view, nullptr);
    for (const Plexil::PLayer* layer : {button, root_view}) {
        const std::string* fill = layer->attribute("Fill")->get_string({});
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(*fill, "#cc0000");
    }
}

// A base is missing for good only after the last directory: a widget's border, whose base the
// mounts define, says nothing; a misspelt base in the application's styles writes one line.
TEST_F(LoadFixture, ABaseThatNamesNothingAfterTheLastDirectoryIsReported) {
    // Detail is defined only in the mounts, after the widgets that use it, while Buton matches no
    // layer at all.
    styles.write("widgets/editor.pxs", "Editor:\n    Border << Detail:\n        Thickness: 1\n");
    styles.write("mounts/detail.pxs", "Detail\n");
    extra.write("tasks.pxs", "Tasks:\n    Add Button << Zintra/Buton:\n        Text: \"Add\"\n");
    Plexil::testing::LogCapture log;
    ZApp app;
    ASSERT_TRUE(load(app, "Beta"));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "engine: unresolved base `Zintra/Buton` on layer `Tasks/Add Button`."});
    EXPECT_NE(app.engine.find_layer("Zintra/Editor/Border")->base(), nullptr);
}

// No theme has this key, so the smallest key, "Alpha (p)", becomes active.
TEST_F(LoadFixture, UnknownStartupKeyFallsBackToTheSmallestKey) {
    ZApp app;
    ASSERT_TRUE(load(app, "Nowhere"));
    EXPECT_EQ(app.active_theme, "Alpha (p)");
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("#aa0000")));
}

TEST(LoadStylesAndThemes, SmallestKeyIsByteWise) {
    TempDir themes;
    themes.write("a.json", theme_json("amber", ""));
    themes.write("b.json", theme_json("Zed", ""));
    ZApp app;
    ASSERT_TRUE(
        app.load_styles_and_themes(themes.str(), (themes.path() / "none").string(), "", {}));
    // Keys are compared as bytes: 'Z' is 0x5A and 'a' is 0x61, so "Zed" sorts before "amber".
    EXPECT_EQ(app.active_theme, "Zed");  // upper case sorts first
}

// Three folders: one with no .json file, one that does not exist, and a regular file in place of a
// folder. Each fails, leaves no active theme and never calls the hook.
TEST(LoadStylesAndThemes, FailsWithoutAnyTheme) {
    TempDir empty;
    empty.write("readme.txt", "no themes here");
    int hook_calls = 0;
    for (const fs::path& dir :
         {empty.path(), empty.path() / "missing", empty.path() / "readme.txt"}) {
        ZApp app;
        app.theme_changed_hook = [&hook_calls](const std::string&) { ++hook_calls; };
        EXPECT_FALSE(app.load_styles_and_themes(dir.string(), empty.str(), "Dark", {}));
        EXPECT_TRUE(app.active_theme.empty());
    }
    EXPECT_EQ(hook_calls, 0);
}

// Entries are read through links, but only when they lead to a regular file.
TEST(LoadStylesAndThemes, FollowsLinksToFilesOnly) {
    TempDir themes;
    TempDir elsewhere;
    elsewhere.write("linked-theme.txt", theme_json("Linked", ""));
    elsewhere.write("folder/inner.json", theme_json("Inner", ""));
    // The link's own name has the .json ending, so the target's .txt name does not matter.
    fs::create_symlink(elsewhere.path() / "linked-theme.txt", themes.path() / "linked.json");
    fs::create_directory_symlink(elsewhere.path() / "folder", themes.path() / "folder.json");
    fs::create_symlink(elsewhere.path() / "missing", themes.path() / "dangling.json");
    ZApp app;
    ASSERT_TRUE(app.load_styles_and_themes(themes.str(), elsewhere.str(), "", {}));
    ASSERT_EQ(app.themes.size(), 1u);
    EXPECT_EQ(app.active_theme, "Linked");
}

// The lines of a console text in byte order: the walk meets entries in the listing's order.
std::vector<std::string> sorted_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A theme file padded with blanks to `size` bytes.
std::string theme_of_size(const std::string& name, std::size_t size) {
    std::string text = theme_json(name, "");
    text.resize(size, ' ');
    return text;
}

// A FIFO would block the open and a device would never end; a file beyond the cap is not
// read. Each is named on the console.
TEST(LoadStylesAndThemes, ReadsOnlyRegularFilesUpToTheCap) {
    TempDir themes;
    themes.write("edge.json", theme_of_size("Edge", max_theme_file_bytes));
    themes.write("huge.json", theme_of_size("Huge", max_theme_file_bytes + 1));
    ASSERT_EQ(::mkfifo((themes.path() / "pipe.json").c_str(), 0600), 0);
    fs::create_symlink(themes.path() / "pipe.json", themes.path() / "pipe-link.json");
    fs::create_symlink("/dev/zero", themes.path() / "zero.json");
    ZApp app;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(app.load_styles_and_themes(themes.str(), themes.str(), "", {}));
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.themes.size(), 1u);
    EXPECT_EQ(app.active_theme, "Edge");
    const auto at = [&themes](const char* name) {
        return Plexil::path_to_utf8(themes.path() / name);
    };
    const std::string skipped = "read_theme_file: Skipped, ";
    EXPECT_EQ(sorted_lines(console),
              sorted_lines(skipped + "larger than 1048576 bytes: " + at("huge.json") + "\n" +
                           skipped + "not a regular file: " + at("pipe-link.json") + "\n" +
                           skipped + "not a regular file: " + at("pipe.json") + "\n" + skipped +
                           "not a regular file: " + at("zero.json") + "\n"));
}

// A file of `size` zero bytes, as costly to read as a full one yet taking no room on disk.
void write_sparse(const fs::path& path, std::uintmax_t size) {
    std::ofstream{path};
    fs::resize_file(path, size);
}

// Spells out max_theme_folder_files and max_theme_folder_bytes, so the tests below must change
// with those constants.
const std::string past_budget = " past the folder's budget of 1000 files and 16777216 bytes: ";

// A folder of many full-size files costs its budget at most: in the listing's order, the
// files that would pass it are skipped, and one line names the folder.
TEST(LoadStylesAndThemes, ReadsAThemeFolderOnlyUpToItsBudget) {
    TempDir themes;
    TempDir elsewhere;
    themes.write("0-first.json", theme_json("First", ""));
    write_sparse(elsewhere.path() / "full", max_theme_file_bytes);
    for (std::uintmax_t i = 0; i < max_theme_folder_bytes / max_theme_file_bytes; ++i) {
        fs::create_hard_link(elsewhere.path() / "full",
                             themes.path() / ("full-" + std::to_string(10 + i) + ".json"));
    }
    themes.write("z-late.json", theme_of_size("Late", max_theme_file_bytes));
    ZApp app;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(app.load_styles_and_themes(themes.str(), elsewhere.str(), "", {}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "read_theme_file: Skipped, 2 files" + past_budget + themes.str() + "\n")
        << "the last zero-filled file and the late theme";
    EXPECT_EQ(app.themes.size(), 1u);
    EXPECT_EQ(app.active_theme, "First");
}

// What a folder's files cost is what was read: files and bytes, each up to its budget
// exactly; a file that does not fit is skipped, and a smaller one after it may still fit.
TEST(ReadThemeFolder, CountsFilesAndBytesUpToTheBudget) {
    TempDir folder;
    const fs::path full = folder.path() / "full.json";
    const fs::path small = folder.path() / "small.json";
    write_sparse(full, max_theme_file_bytes);
    folder.write("small.json", theme_json("Small", ""));
    const std::size_t fulls = max_theme_folder_bytes / max_theme_file_bytes;
    const auto repeated = [](const fs::path& path, std::size_t count) {
        return std::vector<fs::path>(count, path);
    };
    const auto then = [](std::vector<fs::path> files, const std::vector<fs::path>& more) {
        files.insert(files.end(), more.begin(), more.end());
        return files;
    };
    struct Case {
        std::vector<fs::path> files;
        std::size_t read;
        std::string console;
    };
    // Trace of case 3: 15 fulls, then the small file fits, the next full would pass 16 MiB and is
    // skipped, the second small still fits, and the last full is skipped. That reads 17 files and
    // skips 2. In case 2 the 16 fulls fill the budget exactly, so the small file after them is
    // skipped.
    const std::vector<Case> cases = {
        {repeated(full, fulls), fulls, ""},
        {then(repeated(full, fulls), {small}), fulls, "1 file"},
        {then(repeated(full, fulls - 1), {small, full, small, full}), fulls + 1, "2 files"},
        {repeated(small, max_theme_folder_files), max_theme_folder_files, ""},
        {then(repeated(small, max_theme_folder_files), {small, small}), max_theme_folder_files,
         "2 files"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::size_t read = 0;
        ::testing::internal::CaptureStderr();
        // The file list is passed in, so its order is fixed; the callback counts each file handed
        // on for reading.
        read_theme_folder(folder.path(), cases[i].files, [&read](const std::string&) { ++read; });
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(read, cases[i].read) << "case " << i;
        EXPECT_EQ(console, cases[i].console.empty()
                               ? std::string()
                               : "read_theme_file: Skipped, " + cases[i].console + past_budget +
                                     folder.str() + "\n")
            << "case " << i;
    }
}

// A style tree with only the layer "Theme" and a few of its attributes.
class StoreFixture : public ::testing::Test {
protected:
    // Eight Theme attributes start as "initial"; the hook records each key it reports, in order.
    void SetUp() override {
        auto* theme = app.engine.root()->add_child(std::make_unique<Plexil::PLayer>("Theme"));
        for (const char* name :
             {"Foreground", "Primary", "Secondary", "Gradient.Start", "Gradient.Start Color",
              "Gradient.End", "Gradient.End Color", "Tertiary"}) {
            theme->add_attribute(name)->set_value(std::string("initial"));
        }
        app.theme_changed_hook = [this](const std::string& key) { changes.push_back(key); };
    }

    // Returns add_theme's key, or "" when the JSON was refused.
    std::string add(const std::string& name, const std::string& body) {
        return app.add_theme(theme_json(name, body));
    }

    ZApp app;
    std::vector<std::string> changes;
};

// null writes an empty value, a number is written unchanged, and a missing or null variable such
// as Tertiary or Gradient gets its default (e.g. Gradient.End 1.0). Custom is not created, and
// apply_theme never calls the hook.
TEST_F(StoreFixture, ApplyWritesEveryBuiltinVariableOrItsDefault) {
    ThemeRecord theme;
    theme.variables["Primary"] = AttrValue{};  // JSON null: none is written
    theme.variables["Secondary"] = 3.0;        // any kind is written as it is
    theme.variables["Gradient"] = AttrValue{};
    theme.variables["Custom"] = std::string("#abcdef");
    app.apply_theme(theme);
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue());
    EXPECT_EQ(theme_value(app, "Secondary"), AttrValue(3.0));
    EXPECT_EQ(theme_value(app, "Tertiary"), AttrValue(std::string("#25272b")));
    EXPECT_EQ(theme_value(app, "Gradient.End"), AttrValue(1.0));
    EXPECT_EQ(app.engine.find_layer("Theme")->attribute("Custom"), nullptr);
    EXPECT_TRUE(changes.empty());

    ZApp bare;  // no layer "Theme": nothing happens
    bare.apply_theme(theme);
    EXPECT_TRUE(bare.engine.root()->children().empty());
}

TEST_F(StoreFixture, NullPrimaryAndABadGradientFromAFile) {
    // A gradient needs two stops; one stop is malformed.
    ASSERT_EQ(add("Dark", R"("Primary": null, "Gradient": ["0.3:#010101"])"), "Dark");
    ASSERT_TRUE(app.select_theme("Dark"));
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue());
    // The malformed gradient does not reject the theme; its four defaults are written.
    EXPECT_EQ(theme_value(app, "Gradient.Start"), AttrValue(0.0));
    EXPECT_EQ(theme_value(app, "Gradient.Start Color"), AttrValue(std::string("#3a3c42")));
    EXPECT_EQ(theme_value(app, "Gradient.End"), AttrValue(1.0));
    EXPECT_EQ(theme_value(app, "Gradient.End Color"), AttrValue(std::string("#42454d")));
}

// One byte past max_theme_color_bytes drops only that variable, so Primary keeps its default while
// Secondary is still taken.
TEST_F(StoreFixture, AColourTooLongToBeOneLeavesTheDefault) {
    const std::string key =
        add("Long", R"("Primary": ")" + std::string(max_theme_color_bytes + 1, 'c') +
                        R"(", "Secondary": "#010101")");
    ASSERT_TRUE(app.select_theme(key));
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("#36393f")));
    EXPECT_EQ(theme_value(app, "Secondary"), AttrValue(std::string("#010101")));
}

TEST_F(StoreFixture, SelectCallsTheHookOnlyOnARealChange) {
    add("A", R"("Primary": "#aaaaaa")");
    add("B", R"("Primary": "#bbbbbb")");
    // An unknown key returns false and changes neither the active key nor any attribute.
    EXPECT_FALSE(app.select_theme("C"));
    EXPECT_TRUE(app.active_theme.empty());
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("initial")));

    EXPECT_TRUE(app.select_theme("B"));
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("#bbbbbb")));
    app.engine.find_layer("Theme")->attribute("Primary")->set_value(std::string("changed"));
    EXPECT_TRUE(app.select_theme("B"));  // applied again, no hook
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("#bbbbbb")));
    EXPECT_TRUE(app.select_theme("A"));
    EXPECT_EQ(changes, (std::vector<std::string>{"B", "A"}));

    // set_active_theme does not call the hook.
    app.set_active_theme("A");
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(StoreFixture, AddFilesWithoutActivatingAndReappliesTheActiveKey) {
    // A JSON object with no entry and one with an empty key are both refused with "".
    EXPECT_EQ(app.add_theme("{}"), "");
    EXPECT_EQ(app.add_theme(R"({"": {}})"), "");  // an empty key could not be told from a refusal
    EXPECT_TRUE(app.themes.empty());

    // Only the publisher from _meta enters the key; the uuid does not. Adding a theme does not
    // activate it.
    EXPECT_EQ(add("Dark", R"("_meta": {"publisher": "pl", "uuid": "u"}, "Primary": "#111111")"),
              "Dark (pl)");
    EXPECT_TRUE(app.active_theme.empty());
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("initial")));

    ASSERT_TRUE(app.select_theme("Dark (pl)"));
    changes.clear();
    // Adding again under the active key replaces the record and applies it at once, without
    // calling the hook.
    EXPECT_EQ(add("Dark", R"("_meta": {"publisher": "pl"}, "Primary": "#222222")"), "Dark (pl)");
    EXPECT_EQ(app.themes.size(), 1u);
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("#222222")));
    EXPECT_TRUE(changes.empty());
}

TEST_F(StoreFixture, RemoveKeepsTheLastThemeAndMovesTheActiveOne) {
    add("A", R"("Primary": "#aaaaaa")");
    add("B", R"("Primary": "#bbbbbb")");
    ASSERT_TRUE(app.select_theme("B"));
    changes.clear();

    // An unknown key is not removed. Removing the active theme makes A active, applies it and
    // reports it.
    EXPECT_FALSE(app.remove_theme("C"));
    EXPECT_TRUE(app.remove_theme("B"));
    EXPECT_EQ(app.active_theme, "A");
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("#aaaaaa")));
    EXPECT_EQ(changes, std::vector<std::string>{"A"});
    EXPECT_FALSE(app.remove_theme("A"));  // the last theme stays
    EXPECT_EQ(app.themes.size(), 1u);
}

TEST_F(StoreFixture, RemovingByTheActiveKeyMemberErasesThatTheme) {
    add("A", "");
    add("B", "");
    add("C", "");
    ASSERT_TRUE(app.select_theme("B"));
    // The argument aliases active_theme, which removal reassigns; B, not the new active A, must be
    // the one erased.
    EXPECT_TRUE(app.remove_theme(app.active_theme));  // the argument is the member itself
    EXPECT_EQ(app.active_theme, "A");
    EXPECT_TRUE(app.themes.contains("A"));
    EXPECT_FALSE(app.themes.contains("B"));
    EXPECT_TRUE(app.themes.contains("C"));

    changes.clear();
    EXPECT_TRUE(app.remove_theme("C"));  // not the active one: nothing is applied or reported
    EXPECT_EQ(app.active_theme, "A");
    EXPECT_TRUE(changes.empty());
}

// theme_list_paths maps a node path to a theme key. A click there selects the theme, and the
// handler registered with on_click for the same path is not run.
TEST_F(StoreFixture, ThemeListClickSelectsTheTheme) {
    add("A", R"("Primary": "#aaaaaa")");
    app.theme_list_paths["App/Themes/A"] = "A";
    int clicks = 0;
    app.on_click("App/Themes/A", [&clicks] { ++clicks; });
    app.dispatch_event("App/Themes/A", "click");
    EXPECT_EQ(app.active_theme, "A");
    EXPECT_EQ(theme_value(app, "Primary"), AttrValue(std::string("#aaaaaa")));
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace Zintra
