// The real program started as separate processes, offscreen, each with its own
// saved settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

#include "desktop/tests/startup/program_runner.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/support/test_http_server.hpp"

namespace Zintra {
namespace {

using testing::ProgramResult;
using testing::ProgramRunner;
using testing::TestHttpServer;

// Matched only at the end of standard error, since other lines may come before it.
const QByteArray failure_line = "Zintra: failed to initialize (themes/styles/theme).\n";

// Asks the run for a shot saved as `name` as soon as its window shows.
void request_shot(ProgramRunner& runner, const QString& name) {
    runner.set("ZINTRA_SHOT", runner.path(name));
    // 1 is the smallest delay that the below-one default does not replace, so the shot follows the
    // window almost at once.
    runner.set("ZINTRA_SHOT_DELAY", "1");
}

// The program beside an installed layout of the test's making; a hard link
// keeps the program's directory (where it looks for assets) the test's own.
class InstalledCopy {
public:
    // The folder sits under the test work directory so that a hard link to the built program can
    // be made there. If linking fails, the program is copied instead. copy_file clears the error
    // on success, so ok_ is true only when the folder exists and either the link or the copy
    // worked.
    InstalledCopy() : dir_(QStringLiteral(ZINTRA_TEST_WORK_DIR "/installed-XXXXXX")) {
        const std::filesystem::path program = ZINTRA_PROGRAM;
        const std::filesystem::path copy = dir_.path().toStdString() + "/zintra";
        std::error_code error;
        std::filesystem::create_hard_link(program, copy, error);
        if (error) {
            std::filesystem::copy_file(program, copy, error);
        }
        ok_ = dir_.isValid() && !error;
    }
    bool ok() const { return ok_; }
    QString program() const { return dir_.path() + "/zintra"; }
    bool make(const QString& folder) const { return QDir(dir_.path()).mkpath(folder); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// Both asset folders exist, so the installed layout is chosen, but no theme can load from them.
// Start-up fails with exit code 1 before any window opens, so the requested shot is never written.
TEST(ProgramStartup, NoThemeGivesTheFailureLineAndExitCodeOne) {
    InstalledCopy installed;
    ASSERT_TRUE(installed.ok());
    ASSERT_TRUE(installed.make("assets/zintra/styles"));
    ASSERT_TRUE(installed.make("assets/zintra/themes"));
    ProgramRunner runner(installed.program());
    runner.set("ZINTRA_SHOT", runner.path("never.png"));
    const ProgramResult result = runner.run();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.standard_error.endsWith(failure_line))
        << result.standard_error.toStdString();
    EXPECT_FALSE(QFile::exists(runner.path("never.png"))) << "no window was created";
}

// Copies a folder of the repository with everything below it.
bool copy_tree(const QString& from, const QString& to) {
    // Copies recursively; a failure shows in the error code rather than as an exception.
    std::error_code error;
    std::filesystem::copy(from.toStdString(), to.toStdString(),
                          std::filesystem::copy_options::recursive, error);
    return !error;
}

TEST(ProgramStartup, TheInstalledLayoutBesideTheProgramIsWhatItLoads) {
    InstalledCopy installed;
    ASSERT_TRUE(installed.ok());
    // chopped drops the program's file name and its slash, leaving the folder that holds the
    // program.
    const QString root = installed.program().chopped(QStringLiteral("/zintra").size());
    ASSERT_TRUE(installed.make("assets/zintra"));
    ASSERT_TRUE(copy_tree(ZINTRA_SOURCE_DIR "/styles", root + "/assets/zintra/styles"));
    ASSERT_TRUE(copy_tree(ZINTRA_SOURCE_DIR "/themes", root + "/assets/zintra/themes"));
    ASSERT_TRUE(installed.make("assets/app/styles"));
    // The application style fills with #c00000. Pixel (500, 350) is the centre of the default 1000
    // by 700 window, so finding that colour there proves the style was read from beside the
    // program.
    ASSERT_TRUE(testing::write_test_file(root + "/assets/app/styles/app.pxs",
                                         "App << Zintra/Box:\n    Fill: #c00000\n"));
    ProgramRunner runner(installed.program());
    request_shot(runner, "shot.png");
    const ProgramResult result = runner.run();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
    EXPECT_EQ(QImage(runner.path("shot.png")).pixelColor(500, 350), QColor("#c00000"))
        << "the application's styles come from assets/app/styles beside the program";
}

TEST(ProgramStartup, AShotWithoutAFinalShotSavesOneImageAndQuits) {
    ProgramRunner runner;
    request_shot(runner, "first.png");
    const ProgramResult result = runner.run();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
    EXPECT_EQ(QImage(runner.path("first.png")).size(), QSize(1000, 700));
    // The png listing shows that no final shot or window image appeared next to the first shot.
    EXPECT_EQ(QDir(runner.home()).entryList({"*.png"}), QStringList{"first.png"});
}

struct SizeCase {
    const char* width;
    const char* height;
    QSize shot;
};

// Each case sets both size variables. 200 by 5000 passes as given. 99999999999 saturates and is
// cut to the 16384 maximum. "none" reads as 0 and -4 is negative, and both end at the 1-pixel
// minimum.
TEST(ProgramStartup, TheWindowTakesItsSizeFromTheEnvironmentClamped) {
    const SizeCase cases[] = {
        {"200", "5000", {200, 5000}},
        {"99999999999", "120", {16384, 120}},
        {"none", "-4", {1, 1}},
    };
    for (const SizeCase& c : cases) {
        ProgramRunner runner;
        request_shot(runner, "shot.png");
        runner.set("ZINTRA_WIDTH", c.width);
        runner.set("ZINTRA_HEIGHT", c.height);
        const ProgramResult result = runner.run();
        ASSERT_TRUE(result.finished) << c.width;
        EXPECT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
        EXPECT_EQ(QImage(runner.path("shot.png")).size(), c.shot) << c.width << " x " << c.height;
    }
}

TEST(ProgramStartup, SavedStoreKeysReplaceDerivedOnesAndStartUpWritesNothingBack) {
    TestHttpServer server([](const QByteArray&) {
        return TestHttpServer::answer(200, "OK", R"({"version": "1.0.0"})");
    });
    ProgramRunner runner;
    {
        // Scoped so that the QSettings object is destroyed, writing its value to disk, before the
        // program starts and reads it.
        const auto saved = runner.saved_settings();
        saved->setValue("store/update.manifest_url", QString(server.url("/saved.json")));
    }
    // The environment names a different URL; a single request to /saved.json shows that the saved
    // key wins over it.
    runner.set("ZINTRA_UPDATE_URL", server.url("/from-environment.json"));
    runner.set("ZINTRA_SHOT", runner.path("shot.png"));
    // Well past the demo's start-up update check at 3000 ms, so that a loaded machine still
    // sends its request before the shot ends the program.
    runner.set("ZINTRA_SHOT_DELAY", "6000");
    const ProgramResult result = runner.run();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].startsWith("GET /saved.json ")) << server.requests()[0].data();

    // Only the key the test wrote is present. The derived platform key, the check hours and the
    // start-up theme were not written back.
    const auto saved = runner.saved_settings();
    EXPECT_FALSE(saved->contains("store/update.platform_key"));
    EXPECT_FALSE(saved->contains("store/update.check_hours"));
    EXPECT_FALSE(saved->contains("themes/active_theme"));
    EXPECT_EQ(saved->value("store/update.manifest_url").toString(), server.url("/saved.json"));
}

// Qt opens the settings files when it makes its first settings object, and opening a FIFO
// waits for a writer for good: the program's own file and the organization's, which Qt reads
// too.
TEST(ProgramStartup, ASettingsFileThatIsNoRegularFileIsNotReadAndTheRunSaysSo) {
    // Each pass blocks a different settings file with a FIFO. The click chain picks a theme that
    // would otherwise be saved, and the 30-second limit fails a run that hangs on the FIFO. The
    // run must warn exactly once, still reach its final shot and leave the FIFO in place.
    for (const char* name : {"config/plindor/Zintra.conf", "config/plindor.conf"}) {
        SCOPED_TRACE(name);
        ProgramRunner runner;
        ASSERT_TRUE(QDir().mkpath(runner.path("config/plindor")));
        const QString fifo = runner.path(name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // An empty update URL keeps the update check out of this run.
        runner.set("ZINTRA_UPDATE_URL", "");
        request_shot(runner, "shot.png");
        // The steps the run would save: a theme chosen by the user.
        runner.set("ZINTRA_SHOT2", runner.path("final.png"));
        runner.set("ZINTRA_CLICK", "Settings Tab,Appearance Tab,Theme List/Light*");
        const ProgramResult result = runner.run(30000);
        ASSERT_TRUE(result.finished) << "the start-up waits on the FIFO";
        EXPECT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
        EXPECT_TRUE(QFile::exists(runner.path("final.png")));
        EXPECT_TRUE(result.standard_error.contains(
            "Zintra: The settings file " + fifo.toUtf8() +
            " is not a regular file: no setting is read or saved, and the program starts with "
            "its defaults.\n"))
            << result.standard_error.toStdString();
        EXPECT_EQ(result.standard_error.count("settings file"), 1);
        EXPECT_FALSE(QFileInfo(fifo).isFile()) << "nothing was saved over it";
    }
}

// Beside the title, where the window shows its own background.
int background_lightness(const QString& shot) {
    return QImage(shot).pixelColor(500, 6).lightness();
}

// why labels the case in failure output; line, when set, is the exact warning expected on standard
// error.
struct StartupThemeCase {
    const char* saved;
    const char* requested;  // ZINTRA_THEME; null leaves it unset
    bool light;
    const char* why;
    const char* line = nullptr;  // what standard error says of the requested theme
};

// Without a request, the saved theme is used. An empty request overrides it with the first theme
// by key. A full key is honoured. A bare name is refused with the warning, and the first theme by
// key is used. Lightness above 200 counts as light, below 100 as dark.
TEST(ProgramStartup, TheSavedThemeStartsUnlessZintraThemeIsSetEvenEmpty) {
    const StartupThemeCase cases[] = {
        {"Light (plindorllc)", nullptr, true, "the saved theme"},
        {"Light (plindorllc)", "", false, "set but empty: the first theme by key, Dark"},
        {"Dark (plindorllc)", "Light (plindorllc)", true, "the requested theme"},
        {"Light (plindorllc)", "Light", false, "a name without its publisher: the first by key",
         "Zintra: ZINTRA_THEME names no theme: \"Light\" (a theme key is a theme's name and its "
         "publisher, such as \"Dark (plindorllc)\"); the theme \"Dark (plindorllc)\" is used.\n"},
    };
    for (const StartupThemeCase& c : cases) {
        ProgramRunner runner;
        // The temporary QSettings is destroyed at the end of this statement, which writes the
        // value before the run starts.
        runner.saved_settings()->setValue("themes/active_theme", c.saved);
        if (c.requested != nullptr) {
            runner.set("ZINTRA_THEME", c.requested);
        }
        request_shot(runner, "shot.png");
        const ProgramResult result = runner.run();
        ASSERT_TRUE(result.finished) << c.why;
        EXPECT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
        if (c.line != nullptr) {
            EXPECT_TRUE(result.standard_error.contains(c.line)) << result.standard_error.data();
        } else {
            EXPECT_FALSE(result.standard_error.contains("ZINTRA_THEME"))
                << result.standard_error.data();
        }
        const int lightness = background_lightness(runner.path("shot.png"));
        if (c.light) {
            EXPECT_GT(lightness, 200) << c.why;
        } else {
            EXPECT_LT(lightness, 100) << c.why;
        }
        // The saved theme must be unchanged afterwards, whichever theme the run showed.
        EXPECT_EQ(runner.saved_settings()->value("themes/active_theme").toString().toStdString(),
                  c.saved)
            << c.why << ": start-up never saves its theme";
    }
}

struct UserThemeCase {
    const char* saved;
    const char* requested;  // ZINTRA_THEME; null leaves it unset
    const char* why;
};

// The start-up theme, saved or requested, lives in a user theme directory: it
// exists only once that directory is loaded, and selecting it then is no
// user's choice, so the saved theme stays as it was.
TEST(ProgramStartup, AThemeFromAUserThemeDirectoryIsActiveAndNotSaved) {
    // The test theme's colours are reds, so a background with red above 150 and green below 60
    // shows that it was applied.
    const UserThemeCase cases[] = {
        {"Ember (tester)", nullptr, "saved"},
        {"Dark (plindorllc)", "Ember (tester)", "requested"},
    };
    for (const UserThemeCase& c : cases) {
        ProgramRunner runner;
        ASSERT_TRUE(QDir().mkpath(runner.path("my themes/red")));
        // The folder name has a space and the file an upper-case .JSON extension; the test expects
        // the theme to load through the saved directory list even so.
        ASSERT_TRUE(testing::write_test_file(runner.path("my themes/red/Ember.JSON"), R"({"Ember": {
        "_meta": {"publisher": "tester", "uuid": "0d9a7c55-1111-4222-8333-944445555666", "type": "dark"},
        "Foreground": "#ffffff", "Primary": "#aa0000", "Secondary": "#990000", "Tertiary": "#880000",
        "Gradient": ["0:#cc0000", "1:#cc0000"]}})"));
        {
            const auto saved = runner.saved_settings();
            saved->setValue("themes/active_theme", c.saved);
            saved->setValue("themes/directories", QStringList{runner.path("my themes")});
        }
        if (c.requested != nullptr) {
            runner.set("ZINTRA_THEME", c.requested);
        }
        request_shot(runner, "shot.png");
        const ProgramResult result = runner.run();
        ASSERT_TRUE(result.finished) << c.why;
        EXPECT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
        const QColor background = QImage(runner.path("shot.png")).pixelColor(500, 6);
        EXPECT_GT(background.red(), 150) << c.why << ' ' << background.name().toStdString();
        EXPECT_LT(background.green(), 60) << c.why << ' ' << background.name().toStdString();
        EXPECT_EQ(runner.saved_settings()->value("themes/active_theme").toString().toStdString(),
                  c.saved)
            << c.why;
    }
}

// The theme directories dialog of a run that opens it, with that many saved
// theme directories.
QImage theme_directories_dialog(int saved_directories) {
    // Creates that many empty directories in the run's folder and saves them as the theme
    // directory list. With none, the key is not written at all.
    ProgramRunner runner;
    QStringList directories;
    for (int i = 0; i < saved_directories; ++i) {
        directories.push_back(runner.path(QStringLiteral("my themes %1").arg(i)));
        EXPECT_TRUE(QDir().mkpath(directories.back()));
    }
    if (!directories.isEmpty()) {
        runner.saved_settings()->setValue("themes/directories", directories);
    }
    // No manifest, so no update check adds a dialog of its own.
    runner.set("ZINTRA_UPDATE_URL", "");
    request_shot(runner, "first.png");
    runner.set("ZINTRA_SHOT2", runner.path("final.png"));
    runner.set("ZINTRA_CLICK", "Settings Tab,Appearance Tab,Manage Theme Directories Button");
    const ProgramResult result = runner.run();
    EXPECT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
    // The first other window's image is saved beside the final shot under a .win0 name.
    return QImage(runner.path("final.win0.png"));
}

TEST(ProgramStartup, SavedThemeDirectoriesArePublishedAfterTheApplicationIsWired) {
    // Runs with zero and with one saved directory; their dialogs must differ.
    const QImage empty = theme_directories_dialog(0);
    const QImage listed = theme_directories_dialog(1);
    ASSERT_FALSE(empty.isNull());
    ASSERT_FALSE(listed.isNull());
    EXPECT_NE(listed, empty) << "the demo's dialog lists the saved directory, which it can "
                                "only when the list comes after its listener is bound";
}

TEST(ProgramStartup, ManySavedThemeDirectoriesScrollInsideADialogShorterThanTheWindow) {
    // Thirty saved directories give a list far taller than the window.
    const QImage dialog = theme_directories_dialog(30);
    ASSERT_FALSE(dialog.isNull());
    // Cut at the window's 700 pixels, the dialog would hide "Add Directory" below its edge.
    EXPECT_LT(dialog.height(), 700);
}

}  // namespace
}  // namespace Zintra
