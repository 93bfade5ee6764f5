// The start-up pieces on their own: asset layout, saved settings, window icon
// and the multimedia warm-up thread.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "app/zapp.hpp"
#include "desktop/asset_paths.hpp"
#include "desktop/desktop_app.hpp"
#include "desktop/multimedia_warmup.hpp"
#include "desktop/settings_store.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/update_settings.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/window_icon.hpp"

namespace Zintra {
namespace {

using testing::wait_until;
using testing::write_test_file;

// Paths in the form a developer checkout gives them; the asset tests check whether resolving
// replaces them or leaves them as they are.
DesktopAppConfig developer_config() {
    DesktopAppConfig config;
    config.source_root = "C:/Projects/zintra";
    config.style_dirs = {"C:/Projects/zintra/examples/demo/styles"};
    config.icon_dirs = {"C:/Projects/zintra/extra-icons"};
    config.media_dirs = {"C:/Projects/zintra/media"};
    return config;
}

// With assets/zintra/styles beside the given folder, the root becomes assets/zintra, and the
// application's style and icon folders move under assets/app.
TEST(AssetPaths, TheInstalledLayoutReplacesTheDeveloperPaths) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("assets/zintra/styles"));
    DesktopAppConfig config = developer_config();
    resolve_asset_paths_in(config, dir.path());
    const std::string app = dir.path().toStdString() + "/assets/app";
    EXPECT_EQ(config.source_root, dir.path().toStdString() + "/assets/zintra");
    EXPECT_EQ(config.style_dirs, std::vector<std::string>{app + "/styles"});
    EXPECT_EQ(config.icon_dirs, std::vector<std::string>{app + "/icons"});
    EXPECT_EQ(config.media_dirs, std::vector<std::string>{}) << "no media folder, no media";

    // Once the media folder exists, resolving the same config again lists it.
    ASSERT_TRUE(QDir(dir.path()).mkpath("assets/app/media"));
    resolve_asset_paths_in(config, dir.path());
    EXPECT_EQ(config.media_dirs, std::vector<std::string>{app + "/media"});
}

// A themes folder alone does not select the installed layout: without the styles folder every
// developer path is kept.
TEST(AssetPaths, WithoutTheInstalledStylesTheDeveloperPathsStay) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("assets/zintra/themes"));
    DesktopAppConfig config = developer_config();
    resolve_asset_paths_in(config, dir.path());
    EXPECT_EQ(config.source_root, "C:/Projects/zintra");
    EXPECT_EQ(config.style_dirs, developer_config().style_dirs);
    EXPECT_EQ(config.icon_dirs, developer_config().icon_dirs);
    EXPECT_EQ(config.media_dirs, developer_config().media_dirs);
}

TEST(SettingsStore, SavedStoreKeysReplaceDerivedOnesAndEmptyValuesRemove) {
    persist_setting("update.manifest_url", "http://127.0.0.1:9/saved.json");
    persist_setting("update.skip_version", "2.0.0");
    // An empty value removes the saved key rather than storing an empty string.
    persist_setting("update.skip_version", "");
    EXPECT_FALSE(QSettings().contains("store/update.skip_version"));

    // A saved key overrides the value already in the map. A key that was never saved, such as the
    // check hours, keeps its derived value.
    ZApp app;
    app.settings["update.manifest_url"] = "https://downloads.zintra.example/derived.json";
    app.settings["update.check_hours"] = "24";
    load_saved_store(app);
    EXPECT_EQ(app.settings["update.manifest_url"], "http://127.0.0.1:9/saved.json");
    EXPECT_EQ(app.settings["update.check_hours"], "24");
    EXPECT_EQ(app.settings.count("update.skip_version"), 0u);
    // Clears the store group so later tests in this process start with an empty store.
    QSettings().remove("store");
}

// Whatever a key holds, the key saved is the key loaded at the next start: a '/' makes a
// subgroup of "store" in the settings file, and a '\\' or '=' is written escaped.
TEST(SettingsStore, EveryKeySavedComesBackAsItselfAtTheNextStart) {
    // Besides the characters named above, ';', '#', non-ASCII letters and brackets are included,
    // since each could break a round trip through the settings file.
    const std::string keys[] = {"prefs/name", "prefs/window/width", "a\\b",
                                "a=b; #c",    "Grüße/ä ö",          "[section]"};
    for (const std::string& key : keys) {
        persist_setting(key, "value of " + key);
    }
    ZApp app;
    load_saved_store(app);
    for (const std::string& key : keys) {
        EXPECT_EQ(app.setting(key), "value of " + key) << key;
    }
    // Matching counts show that no key split into or merged with another on the way back.
    EXPECT_EQ(app.settings.size(), std::size(keys)) << "no key came back as another";
    persist_setting("prefs/name", "");
    ZApp after_removal;
    load_saved_store(after_removal);
    EXPECT_EQ(after_removal.settings.count("prefs/name"), 0u);
    QSettings().remove("store");
}

// The settings file folds empty segments away, so these would come back as other keys, or
// as none; they are refused when saved, with a line, rather than lost at the next start.
TEST(SettingsStore, AKeyThatWouldNotComeBackIsRefusedWithALine) {
    // Each key is refused before anything is written, and the explanatory line is printed in place
    // of a saved value.
    for (const std::string key : {"", "/prefs", "prefs/", "prefs//name"}) {
        EXPECT_FALSE(restorable_setting_key(key)) << key;
        ::testing::internal::CaptureStderr();
        persist_setting(key, "lost");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "settings: Not saved: the key `" + key +
                      "` would not come back at the next start (a key is not empty and has no "
                      "'/' at its start, at its end or twice in a row).\n");
    }
    // Neither a top-level entry nor any key inside the group exists, and loading yields an empty
    // map.
    QSettings saved;
    EXPECT_FALSE(saved.contains("store"));
    saved.beginGroup("store");
    EXPECT_TRUE(saved.allKeys().isEmpty());
    ZApp app;
    load_saved_store(app);
    EXPECT_TRUE(app.settings.empty());
}

// Starts from no saved theme so that saved_active_theme reports none before the first save.
TEST(SettingsStore, TheActiveThemeIsSavedUnderThemes) {
    QSettings().remove("themes/active_theme");
    EXPECT_EQ(saved_active_theme(), std::nullopt);
    persist_active_theme("Light (plindorllc)");
    EXPECT_EQ(QSettings().value("themes/active_theme").toString(), "Light (plindorllc)");
    EXPECT_EQ(saved_active_theme(), "Light (plindorllc)");
    QSettings().remove("themes/active_theme");
}

// Pins the defaults of a fresh config: the identity strings, a 24-hour check, the default theme,
// and empty strings and folder lists everywhere else.
TEST(DesktopApp, DefaultsAndPlatformKey) {
    const DesktopAppConfig config;
    EXPECT_EQ(config.organization, "plindor");
    EXPECT_EQ(config.app_name, "Zintra");
    EXPECT_EQ(config.window_title, "Zintra");
    EXPECT_EQ(config.update_check_hours, 24);
    EXPECT_EQ(config.default_theme, "Dark (plindorllc)");
    for (const std::string* empty :
         {&config.logo, &config.app_id, &config.version, &config.update_manifest_url,
          &config.update_platform_key, &config.source_root}) {
        EXPECT_EQ(*empty, "");
    }
    EXPECT_TRUE(config.style_dirs.empty() && config.icon_dirs.empty() && config.media_dirs.empty());
    EXPECT_FALSE(config.build) << "empty: the application must give its own";
    EXPECT_EQ(default_platform_key(), "windows-x86_64");
}

// The framework knows no application of its own to fall back on.
TEST(DesktopApp, AnEmptyBuildHookFailsWithALineAndExitCodeOne) {
    // Writable arrays with a null terminator, in the shape main receives argv.
    char name[] = "zintra";
    char* argv[] = {name, nullptr};
    ::testing::internal::CaptureStderr();
    // A default config has no build hook, so run_desktop prints its line and returns 1.
    const int exit_code = run_desktop(1, argv, DesktopAppConfig{});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Zintra: failed to initialize (no build hook).\n");
    EXPECT_EQ(exit_code, 1);
}

// Without a manifest URL nothing is written. Once one is set, the check hours, the URL and a
// default platform key appear. A configured platform key replaces the default on the next write.
TEST(UpdateSettings, DerivedFromTheManifestUrlOnly) {
    ZApp app;
    DesktopAppConfig config;
    write_update_settings(app, config);
    EXPECT_TRUE(app.settings.empty()) << "no manifest URL, no update settings";

    config.update_manifest_url = "https://downloads.zintra.example/downloads/zintra/latest.json";
    config.update_check_hours = 6;
    write_update_settings(app, config);
    EXPECT_EQ(app.settings, (ZApp::TextMap{{"update.check_hours", "6"},
                                           {"update.manifest_url", config.update_manifest_url},
                                           {"update.platform_key", "windows-x86_64"}}));
    config.update_platform_key = "linux-arm64";
    write_update_settings(app, config);
    EXPECT_EQ(app.settings["update.platform_key"], "linux-arm64");
}

// Each test gets two fresh icon folders registered as the icon folders; TearDown clears the
// registration so no later test sees them.
class WindowIcon : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        first = dir.path().toStdString() + "/first";
        second = dir.path().toStdString() + "/second";
        QDir(dir.path()).mkpath("first");
        QDir(dir.path()).mkpath("second");
        set_icon_dirs({first, second});
    }
    void TearDown() override { set_icon_dirs({}); }

    QTemporaryDir dir;
    std::string first;
    std::string second;
};

TEST_F(WindowIcon, AnUpperCasePngLogoIsAnImageFileFoundUnderItsFullName) {
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor("#3366cc"));
    ASSERT_TRUE(image.save(QString::fromStdString(second + "/Logo.PNG"), "PNG"));
    EXPECT_EQ(find_icon_file({first, second}, "Logo.PNG"), second + "/Logo.PNG");
    // Lookup uses the exact file name: Logo.PNG is not found when asked for as Logo.png.
    EXPECT_EQ(find_icon_file({first, second}, "Logo.png"), "");

    const QIcon icon = build_window_icon({first, second}, "Logo.PNG");
    const QList<QSize> sizes = icon.availableSizes();
    // The icon has seven sizes from 16 to 256 pixels wide. The 40 by 20 image keeps its 2:1 ratio,
    // so the smallest is 16 by 8 and the largest 256 by 128, whose centre still has the fill
    // colour.
    ASSERT_EQ(sizes.size(), 7);
    EXPECT_EQ(sizes.front(), QSize(16, 8)) << "scaled keeping the aspect ratio";
    EXPECT_EQ(sizes.back(), QSize(256, 128));
    EXPECT_EQ(icon.pixmap(QSize(256, 128)).toImage().pixelColor(128, 64), QColor("#3366cc"));
}

TEST_F(WindowIcon, AnSvgLogoIsRenderedAtEverySize) {
    ASSERT_TRUE(
        write_test_file(QString::fromStdString(first + "/badge.svg"),
                        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                        R"(<rect x="0" y="0" width="10" height="5" fill="#ff0000"/></svg>)"));
    // icon_svg_text searches the folders registered in SetUp, so "badge" finds badge.svg in the
    // first one.
    EXPECT_EQ(icon_svg_text("badge").find("<svg"), 0u);
    const QIcon icon = build_window_icon({first, second}, "badge");
    QList<int> sides;
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sides.push_back(size.width());
    }
    // An SVG is drawn square at each of the same seven sides.
    EXPECT_EQ(sides, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
    const QImage big = icon.pixmap(QSize(256, 256)).toImage();
    EXPECT_EQ(big.pixelColor(128, 64), QColor("#ff0000"));
    // The rectangle fills the top half of the 10 by 10 view box. At 256 pixels, row 64 is red and
    // row 192 lies in the empty lower half.
    EXPECT_EQ(big.pixelColor(128, 192).alpha(), 0) << "the square is transparent";
}

// A file that is not an image, an absent file with an extension, and an absent name without one
// all give a null icon.
TEST_F(WindowIcon, AMissingOrUnreadableLogoGivesNoIcon) {
    ASSERT_TRUE(write_test_file(QString::fromStdString(first + "/broken.png"), "not an image"));
    EXPECT_TRUE(build_window_icon({first, second}, "broken.png").isNull());
    EXPECT_TRUE(build_window_icon({first, second}, "absent.png").isNull());
    EXPECT_TRUE(build_window_icon({first, second}, "absent").isNull());
    EXPECT_EQ(icon_svg_text("absent"), "");
}

// Runs the application's event loop until it quits, which emits aboutToQuit.
void quit_once() {
    // The zero-delay timer is queued before exec starts, so exec processes it and returns at once.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(MultimediaWarmup, AQuitStopsARunningThread) {
    const QPointer<QThread> thread = start_warmup_thread();
    ASSERT_FALSE(thread.isNull());
    EXPECT_EQ(thread->objectName(), "zintra-mm-warmup");
    quit_once();
    // The thread object outlives the quit because its deletion is queued to the event loop. The
    // wait below lets that loop run until the QPointer clears.
    ASSERT_FALSE(thread.isNull()) << "deleted only from the event loop";
    EXPECT_TRUE(thread->isFinished()) << "the quit asked it to stop and waited";
    EXPECT_TRUE(wait_until([&] { return thread.isNull(); }));
}

TEST(MultimediaWarmup, AQuitAfterTheThreadIsGoneTouchesNothing) {
    const QPointer<QThread> thread = start_warmup_thread();
    // Allows up to 15 seconds for the warm-up to finish on its own before the quit is tried.
    ASSERT_TRUE(wait_until([&] { return thread.isNull(); }, 15000))
        << "the thread ends by itself and deletes itself";
    quit_once();  // a stale stop handler would use the deleted thread here
}

// Interruption is requested before the loop starts. The poll queued at zero delay sees it and
// quits with 0. The 5000 ms timer that exits with 1 fires only if the poll never stops the loop.
TEST(MultimediaWarmup, ThePollQuitsTheLoopOnceInterruptionIsRequested) {
    int result = -1;
    QThread* worker = QThread::create([&result] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] { warmup_poll_interruption(loop); });
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
        QThread::currentThread()->requestInterruption();
        result = loop.exec();
    });
    worker->start();
    // result is written on the worker thread, so it is read only after wait has returned.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_EQ(result, 0) << "the poll quit the loop, not the fallback";
}

}  // namespace
}  // namespace Zintra
