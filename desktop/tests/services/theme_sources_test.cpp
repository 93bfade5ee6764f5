/*
 * Tests the theme-source service: the directories that supply theme files, which come from saved
 * settings or the ZINTRA_THEME_DIR environment variable. It also tests how their files are found
 * and capped, and how removing a directory restores the theme records beneath it. Each test starts
 * from cleared settings and environment, with one built-in theme added and selected, and records
 * every list the service publishes under themeSources. Most tests arrange files and settings, call
 * install_theme_sources, then inspect the publications, the saved directories, the service's
 * sources and the app's themes. theme_files_below and load_theme_dir are also called directly to
 * test their limits.
 */
#include "desktop/services/theme_sources.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "app/theme_folder.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "style/attribute.hpp"
#include "style/layer.hpp"

namespace Zintra {
namespace {

using testing::on_next_modal;

// Builds a one-theme file whose publisher is p. The app keys such a theme as its name followed by
// (p), so Alpha becomes Alpha (p).
std::string theme_json(const std::string& name, const std::string& primary) {
    return "{\"" + name + "\": {\"_meta\": {\"publisher\": \"p\"}, \"Primary\": \"" + primary +
           "\"}}";
}

void write_file(const QString& path, const std::string& text) {
    // Parent folders are made first, so a test can name a nested path directly. The ASSERT below
    // returns early from this helper only, not from the test.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.c_str());
}

QStringList saved_dirs() {
    return QSettings().value("themes/directories").toStringList();
}

class ThemeSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings persist across tests, so both the settings and the environment variable are
        // cleared before and after each test.
        QSettings().clear();
        qunsetenv("ZINTRA_THEME_DIR");
        // The built-in themes, as the start-up load leaves them.
        ASSERT_EQ(app.add_theme(theme_json("Base", "#base")), "Base (p)");
        ASSERT_TRUE(app.select_theme("Base (p)"));
        // Every publication is appended, so published.size() counts publications and
        // published.back() is the latest list.
        app.bind_list("themeSources", [this](const std::vector<ListEntry>& entries) {
            published.push_back(entries);
        });
    }

    void TearDown() override {
        qunsetenv("ZINTRA_THEME_DIR");
        QSettings().clear();
    }

    QString dir(const QString& name) const { return root.path() + "/" + name; }

    std::vector<std::string> published_ids() const {
        std::vector<std::string> ids;
        for (const ListEntry& entry : published.back()) {
            ids.push_back(entry.id);
        }
        return ids;
    }

    void remove(const QString& path) {
        // Removal is driven through the app's list action handler, using the remove action and the
        // source's id, rather than through the service directly.
        app.list_action_handler("themeSources", theme_source_key(path), "remove");
    }

    QTemporaryDir root;
    ZApp app;
    std::vector<std::vector<ListEntry>> published;
    // Declared last, so it is destroyed before app and root.
    std::shared_ptr<ThemeSources> service;
};

TEST_F(ThemeSourcesTest, SavedDirectoriesComeBackInKeyOrderWithNestedThemeFiles) {
    // The nested, upper-case THEME.JSON is found. notes.txt is ignored although it holds theme
    // JSON. broken.json fails to parse without stopping the other file in b from loading.
    write_file(dir("a") + "/nested/deeper/THEME.JSON", theme_json("Alpha", "#a"));
    write_file(dir("a") + "/notes.txt", theme_json("Ignored", "#i"));
    write_file(dir("b") + "/b.json", theme_json("Beta", "#b"));
    write_file(dir("b") + "/broken.json", "{ not json");
    // The directories are saved in reverse order; installing rewrites the setting in key order, a
    // before b.
    QSettings().setValue("themes/directories", QStringList{dir("b"), dir("a")});

    service = install_theme_sources(app);

    EXPECT_EQ(saved_dirs(), (QStringList{dir("a"), dir("b")}));
    EXPECT_EQ(published.size(), 1u) << "all directories in one publication";
    EXPECT_EQ(published_ids(),
              (std::vector<std::string>{theme_source_key(dir("a")), theme_source_key(dir("b"))}));
    // A source's label is the last component of its directory path.
    EXPECT_EQ(published.back()[0].fields.at("label"), "a");
    EXPECT_EQ(service->sources().at(theme_source_key(dir("a"))).theme_ids,
              std::vector<std::string>{"Alpha (p)"});
    EXPECT_EQ(service->sources().at(theme_source_key(dir("b"))).theme_ids,
              std::vector<std::string>{"Beta (p)"});
    EXPECT_EQ(app.themes.count("Ignored (p)"), 0u);
    EXPECT_EQ(app.active_theme, "Base (p)") << "loading never activates a theme";
}

TEST_F(ThemeSourcesTest, ThePathSavedAndGivenInTheEnvironmentIsOneSavedSource) {
    QSettings().setValue("themes/directories", QStringList{dir("both")});
    qputenv("ZINTRA_THEME_DIR", dir("both").toUtf8());
    service = install_theme_sources(app);
    ASSERT_EQ(service->sources().size(), 1u);
    // A path that is both saved and given in the environment counts as saved, so it is not
    // transient and appears in the setting once.
    EXPECT_FALSE(service->sources().begin()->second.transient);
    EXPECT_EQ(saved_dirs(), QStringList{dir("both")});
}

TEST_F(ThemeSourcesTest, TheEnvironmentDirectoryAloneIsListedButNeverSaved) {
    write_file(dir("env") + "/e.json", theme_json("Env", "#e"));
    qputenv("ZINTRA_THEME_DIR", dir("env").toUtf8());
    service = install_theme_sources(app);
    EXPECT_EQ(published_ids(), std::vector<std::string>{theme_source_key(dir("env"))});
    // A source taken only from the environment is transient: its themes load, but nothing is
    // saved.
    EXPECT_TRUE(service->sources().begin()->second.transient);
    EXPECT_EQ(app.themes.count("Env (p)"), 1u);
    EXPECT_TRUE(saved_dirs().isEmpty());
}

TEST_F(ThemeSourcesTest, WithNothingSavedTheEmptyListIsPublishedOnce) {
    // With no saved or environment directory, one empty list is still published and the action
    // handler is installed.
    service = install_theme_sources(app);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(published.front().empty());
    EXPECT_TRUE(static_cast<bool>(app.list_action_handler));
}

TEST_F(ThemeSourcesTest, APathEndingInASlashIsLabelledWithTheWholePath) {
    service = install_theme_sources(app);
    const QString trailing = dir("missing") + "/";
    // The directory does not exist. Adding it again as transient leaves it saved and
    // non-transient, and the empty path adds nothing, so one source remains.
    service->add_theme_dir(trailing, false);
    service->add_theme_dir(trailing, true);  // already known: unchanged
    service->add_theme_dir("", false);
    ASSERT_EQ(published.back().size(), 1u);
    // With a trailing slash there is no last component to take, so the label is the whole path.
    EXPECT_EQ(published.back()[0].fields.at("label"), trailing.toStdString());
    EXPECT_FALSE(service->sources().at(theme_source_key(trailing)).transient);
    EXPECT_EQ(saved_dirs(), QStringList{trailing}) << "a missing directory is still recorded";
}

// The walk lists links whatever they lead to: a link to a FIFO would block the open for good
// and one to a device would read until memory runs out.
TEST_F(ThemeSourcesTest, OnlyRegularFilesAreListedAndSpecialOnesAreNamed) {
    // plain.json is a regular file and sub/link.json links to it. pipe.json is a FIFO, with
    // sub/pipe-link.json linking to it, and zero.json links to /dev/zero.
    write_file(dir("d") + "/plain.json", theme_json("Plain", "#1"));
    ASSERT_TRUE(QDir().mkpath(dir("d") + "/sub"));
    ASSERT_TRUE(QFile::link(dir("d") + "/plain.json", dir("d") + "/sub/link.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir("d") + "/pipe.json").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir("d") + "/pipe.json", dir("d") + "/sub/pipe-link.json"));
    ASSERT_TRUE(QFile::link("/dev/zero", dir("d") + "/zero.json"));

    ::testing::internal::CaptureStderr();
    // stderr is captured around the walk alone, so its skip messages can be checked.
    const QStringList files = theme_files_below(dir("d"));
    const std::string console = ::testing::internal::GetCapturedStderr();

    // Only links to regular files are listed, under their own paths; the FIFO itself is not listed
    // either.
    EXPECT_EQ(files, (QStringList{dir("d") + "/plain.json", dir("d") + "/sub/link.json"}));
    const std::string skipped = "read_theme_file: Skipped, not a regular file: ";
    // Each special link must appear in a complete skip line that ends with a newline.
    for (const char* name : {"/sub/pipe-link.json", "/zero.json"}) {
        EXPECT_NE(console.find(skipped + (dir("d") + name).toStdString() + "\n"), std::string::npos)
            << name << " in " << console;
    }
}

TEST_F(ThemeSourcesTest, AFileBeyondTheCapIsNotReadAndIsNamed) {
    std::string huge = theme_json("Huge", "#2");
    // huge is padded with trailing spaces to one byte over max_theme_file_bytes, and edge to
    // exactly that size. The padding comes after the JSON, so both still parse. The message gives
    // the cap as 1048576, so huge is 1048577 bytes and only it is skipped.
    huge.resize(max_theme_file_bytes + 1, ' ');
    write_file(dir("d") + "/huge.json", huge);
    std::string edge = theme_json("Edge", "#3");
    edge.resize(max_theme_file_bytes, ' ');
    write_file(dir("d") + "/edge.json", edge);

    ::testing::internal::CaptureStderr();
    const std::vector<std::string> keys = load_theme_dir(app, dir("d"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "read_theme_file: Skipped, larger than 1048576 bytes: " +
                  (dir("d") + "/huge.json").toStdString() + "\n");
    EXPECT_EQ(keys, std::vector<std::string>{"Edge (p)"});
}

// Links to one file stand for a folder of many theme files: each is read on its own.
TEST_F(ThemeSourcesTest, AFolderOfMoreFilesThanItsBudgetReadsTheBudgetAndNamesTheFolder) {
    write_file(dir("one") + "/theme.json", theme_json("Many", "#4"));
    ASSERT_TRUE(QDir().mkpath(dir("many")));
    // i runs from 0 to max_theme_folder_files inclusive, giving one link more than the budget.
    // With the budget of 1000 named in the message, that is 1001 links.
    for (std::size_t i = 0; i <= max_theme_folder_files; ++i) {
        ASSERT_TRUE(QFile::link(dir("one") + "/theme.json",
                                dir("many") + "/" + QString::number(i) + ".json"));
    }

    ::testing::internal::CaptureStderr();
    const std::vector<std::string> keys = load_theme_dir(app, dir("many"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "read_theme_file: Skipped, 1 file past the folder's budget of 1000 files and "
              "16777216 bytes: " +
                  dir("many").toStdString() + "\n");
    // load_theme_dir returns one key per file read, although every file names the same theme.
    EXPECT_EQ(keys.size(), max_theme_folder_files);
}

TEST_F(ThemeSourcesTest, TheBudgetKeepsTheFilesFirstInPathOrder) {
    write_file(dir("one") + "/theme.json", theme_json("Many", "#4"));
    write_file(dir("many") + "/0000.json", theme_json("First", "#1"));
    for (std::size_t i = 1; i < max_theme_folder_files; ++i) {
        ASSERT_TRUE(QFile::link(dir("one") + "/theme.json",
                                dir("many") + QString("/%1.json").arg(i, 4, 10, QChar('0'))));
    }
    write_file(dir("many") + "/9999.json", theme_json("Last", "#9"));

    ::testing::internal::CaptureStderr();
    load_theme_dir(app, dir("many"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.themes.count("First (p)"), 1u);
    EXPECT_EQ(app.themes.count("Last (p)"), 0u) << "the file last in path order is past the budget";
}

class ThemeRemovalTest : public ThemeSourcesTest {
protected:
    void SetUp() override {
        ThemeSourcesTest::SetUp();
        // Directory a supplies Alpha, a Shared and a Base; b supplies another Shared. As the tests
        // below assert, b's Shared lies over a's, and a's Base lies over the built-in one.
        write_file(dir("a") + "/alpha.json", theme_json("Alpha", "#alpha"));
        write_file(dir("a") + "/shared.json", theme_json("Shared", "#shared-a"));
        write_file(dir("a") + "/base.json", theme_json("Base", "#base-from-a"));
        write_file(dir("b") + "/shared.json", theme_json("Shared", "#shared-b"));
        QSettings().setValue("themes/directories", QStringList{dir("a"), dir("b")});
        service = install_theme_sources(app);
        // Alpha is made active so that removing a forces a new active theme.
        ASSERT_TRUE(app.select_theme("Alpha (p)"));
    }

    std::string primary(const std::string& key) const {
        return app.themes.at(key).string_value("Primary");
    }
};

TEST_F(ThemeRemovalTest, RemovingADirectoryKeepsThemesThatOthersStillProvide) {
    ASSERT_EQ(primary("Shared (p)"), "#shared-b");
    ASSERT_EQ(primary("Base (p)"), "#base-from-a");
    const size_t publications = published.size();

    remove(dir("a"));

    // Alpha came only from a, so it goes. Shared stays b's record, Base falls back to the built-in
    // record, and exactly one publication follows.
    EXPECT_EQ(app.themes.count("Alpha (p)"), 0u);
    EXPECT_EQ(primary("Shared (p)"), "#shared-b");
    EXPECT_EQ(primary("Base (p)"), "#base") << "the built-in record is back";
    EXPECT_EQ(app.active_theme, "Base (p)") << "the first remaining theme becomes active";
    EXPECT_EQ(saved_dirs(), QStringList{dir("b")});
    EXPECT_EQ(published.size(), publications + 1);
    EXPECT_EQ(published_ids(), std::vector<std::string>{theme_source_key(dir("b"))});
}

TEST_F(ThemeRemovalTest, TheOtherDirectorysRecordReplacesTheRemovedOne) {
    // Removing b first uncovers a's Shared and leaves Alpha active. Removing a then drops Shared
    // entirely, leaving only the built-in theme.
    remove(dir("b"));
    EXPECT_EQ(primary("Shared (p)"), "#shared-a");
    EXPECT_EQ(app.active_theme, "Alpha (p)");
    remove(dir("a"));
    EXPECT_EQ(app.themes.count("Shared (p)"), 0u);
    EXPECT_EQ(app.themes.size(), 1u);
    EXPECT_TRUE(saved_dirs().isEmpty());
    EXPECT_TRUE(published.back().empty());
}

// Each directory's record of a shared key comes back when the directory that replaced it goes,
// however many files of one directory carry that key.
TEST_F(ThemeRemovalTest, ARecordReplacedTwiceComesBackThroughEachRemoval) {
    // c supplies Shared through two files and also a Base. It is added last, so its records lie on
    // top.
    write_file(dir("c") + "/one.json", theme_json("Shared", "#shared-c"));
    write_file(dir("c") + "/two.json", theme_json("Shared", "#shared-c"));
    write_file(dir("c") + "/base.json", theme_json("Base", "#base-from-c"));
    service->add_theme_dir(dir("c"), false);
    // Adds a Theme layer with a Primary attribute to the engine root; the attribute's value shows
    // what the active theme applied.
    Plexil::PAttribute* applied = app.engine.root()
                                      ->add_child(std::make_unique<Plexil::PLayer>("Theme"))
                                      ->add_attribute("Primary");
    ASSERT_TRUE(app.select_theme("Shared (p)"));
    ASSERT_EQ(primary("Shared (p)"), "#shared-c");

    // Each removal uncovers the record beneath it: Shared goes from c to b to a, and Base goes
    // from c to a to the built-in record.
    remove(dir("c"));
    EXPECT_EQ(primary("Shared (p)"), "#shared-b");
    EXPECT_EQ(primary("Base (p)"), "#base-from-a");
    EXPECT_EQ(applied->value(), AttrValue(std::string("#shared-b")))
        << "the active theme is applied again";
    remove(dir("b"));
    EXPECT_EQ(primary("Shared (p)"), "#shared-a");
    remove(dir("a"));
    EXPECT_EQ(primary("Base (p)"), "#base");
}

TEST_F(ThemeRemovalTest, OtherListsUnknownIdsAndActionsChangeNothing) {
    const size_t publications = published.size();
    // Each call differs in one thing only: the list name, the id or the action.
    app.list_action_handler("otherList", theme_source_key(dir("a")), "remove");
    app.list_action_handler("themeSources", "dir:/nowhere", "remove");
    app.list_action_handler("themeSources", theme_source_key(dir("a")), "rename");
    EXPECT_EQ(published.size(), publications);
    EXPECT_EQ(service->sources().size(), 2u);
    EXPECT_EQ(app.themes.count("Alpha (p)"), 1u);
}

TEST_F(ThemeSourcesTest, AddAsksForAFolderAndACancelledDialogChangesNothing) {
    write_file(dir("picked") + "/p.json", theme_json("Picked", "#p"));
    service = install_theme_sources(app);

    // The first add is cancelled: the rejected dialog leaves no source and no publication beyond
    // the one from installing.
    on_next_modal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    app.list_action_handler("themeSources", "", "add");
    EXPECT_TRUE(service->sources().empty());
    EXPECT_EQ(published.size(), 1u);

    const QString picked = dir("picked");
    // The second add checks that the dialog asks for directories only, then picks the folder,
    // which is saved, loaded and published.
    on_next_modal([picked](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Add Theme Directory");
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        dialog->selectFile(picked);
        static_cast<QDialog*>(dialog)->accept();
    });
    app.list_action_handler("themeSources", "", "add");
    EXPECT_EQ(saved_dirs(), QStringList{picked});
    EXPECT_EQ(app.themes.count("Picked (p)"), 1u);
    EXPECT_EQ(published_ids(), std::vector<std::string>{theme_source_key(picked)});
}

}  // namespace
}  // namespace Zintra
