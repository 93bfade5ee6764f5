// The real program on an X server (run under xvfb-run as "desktop_end_to_end"):
// automation chains through the settings, the theme directories dialog, an
// update offer from a loopback manifest and a theme switch.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include "desktop/tests/startup/program_runner.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/support/test_http_server.hpp"

namespace Zintra {
namespace {

using testing::ProgramResult;
using testing::ProgramRunner;
using testing::TestHttpServer;
using testing::wait_until;
using testing::write_test_file;

const QByteArray manifest = R"({
  "version": "9.9.9",
  "notes_url": "https://downloads.zintra.example/notes/9.9.9",
  "download_page": "https://downloads.zintra.example/downloads/zintra/",
  "platforms": {"windows-x86_64": {"url": "https://downloads.zintra.example/zintra-9.9.9.exe"}}
})";

// How many distinct colours the image shows: a blank or failed grab has one.
int colour_count(const QImage& image) {
    QList<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb pixel = image.pixel(x, y);
            if (!seen.contains(pixel)) {
                seen.push_back(pixel);
                if (seen.size() > 16) {
                    return static_cast<int>(seen.size());
                }
            }
        }
    }
    return static_cast<int>(seen.size());
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("ZINTRA_END_TO_END") ||
            qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << "needs an X server; the CTest entry desktop_end_to_end runs it "
                            "under xvfb-run";
        }
        // No URL handler is installed here: a stand-in first on PATH records
        // what the program asks it to open.
        const QString bin = runner.path("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(write_test_file(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" +
                                                           opened_file().toUtf8() + "\"\n"));
        QFile(bin + "/xdg-open")
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        runner.set("PATH", bin + ':' + qEnvironmentVariable("PATH"));
        runner.set("QT_QPA_PLATFORM", "xcb");
        QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
        lsan +=
            (lsan.isEmpty() ? "" : ":") + QStringLiteral("suppressions=" ZINTRA_LSAN_SUPPRESSIONS);
        runner.set("LSAN_OPTIONS", lsan);
        runner.set("ZINTRA_UPDATE_URL", server.url("/latest.json"));
        runner.set("ZINTRA_SHOT", runner.path("shots.d/first.png"));
        runner.set("ZINTRA_SHOT2", runner.path("shots.d/final.png"));
        runner.set("ZINTRA_SHOT_DELAY", "400");
        // Room for a loaded machine: each action, and the manifest's answer
        // after the update check, completes well within one click delay.
        runner.set("ZINTRA_CLICK_DELAY", "1000");
        runner.set("ZINTRA_SHOT2_DELAY", "400");
        ASSERT_TRUE(QDir().mkpath(runner.path("shots.d")));
    }

    void run_chain(const QString& actions) {
        runner.set("ZINTRA_CLICK", actions);
        const ProgramResult result = runner.run(120000);
        ASSERT_TRUE(result.finished);
        ASSERT_EQ(result.exit_code, 0) << result.standard_error.toStdString();
    }

    QImage shot(const QString& name) const { return QImage(runner.path("shots.d/" + name)); }
    QString opened_file() const { return runner.path("opened.txt"); }

    QByteArray served_manifest = manifest;
    TestHttpServer server{
        [this](const QByteArray&) { return TestHttpServer::answer(200, "OK", served_manifest); }};
    ProgramRunner runner;
};

TEST_F(EndToEnd, TheThemeDirectoriesDialogIsSavedAsTheFirstOtherWindow) {
    // The demo's own check at start-up finds nothing new, so no update dialog
    // joins the theme directories dialog.
    served_manifest = R"({"version": "1.0.0"})";
    run_chain("Settings Tab,Appearance Tab,Manage Theme Directories Button");
    const QImage final_shot = shot("final.png");
    EXPECT_EQ(final_shot.size(), QSize(1000, 700));
    const QImage dialog = shot("final.win0.png");
    ASSERT_FALSE(dialog.isNull()) << "the dialog is its own window";
    EXPECT_LT(dialog.width(), 1000);
    EXPECT_GT(colour_count(dialog), 4) << "the dialog shows its contents";
    // Beside the title, where the window shows its own background: the
    // backdrop behind the dialog darkens it.
    EXPECT_LT(final_shot.pixelColor(500, 6).lightness(),
              shot("first.png").pixelColor(500, 6).lightness());
    EXPECT_TRUE(shot("final.win1.png").isNull()) << "no other window is open";
}

TEST_F(EndToEnd, AnUpdateOfferShowsItsActions) {
    run_chain("Settings Tab,Settings Menu/App Tab,Check Updates Button");
    ASSERT_FALSE(server.requests().empty());
    EXPECT_TRUE(server.requests()[0].startsWith("GET /latest.json "));
    const QImage offer = shot("final.win0.png");
    ASSERT_FALSE(offer.isNull()) << "the update dialog is open";
    EXPECT_EQ(offer.width(), 540);
    EXPECT_GT(colour_count(offer), 4);
    // The leading action, Download, is the one light button at the right end
    // of the action row, on the dialog's dark body.
    EXPECT_GT(offer.pixelColor(offer.width() - 40, offer.height() - 25).lightness(), 180);
    EXPECT_LT(offer.pixelColor(offer.width() / 2, 10).lightness(), 100);
}

TEST_F(EndToEnd, SkipSavesTheVersionNotesOpenAndTheThemeSwitches) {
    run_chain(
        "Settings Tab,Settings Menu/App Tab,Check Updates Button,Notes Button,Skip Button,"
        "Appearance Tab,"
        "Theme List/Light*");
    const auto saved = runner.saved_settings();
    EXPECT_EQ(saved->value("store/update.skip_version").toString(), "9.9.9");
    EXPECT_EQ(saved->value("themes/active_theme").toString(), "Light (plindorllc)");
    EXPECT_TRUE(wait_until([&] { return QFile::exists(opened_file()); }));
    QFile opened(opened_file());
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll().trimmed(), "https://downloads.zintra.example/notes/9.9.9");
    EXPECT_TRUE(shot("final.win0.png").isNull()) << "skip closed the update dialog";

    // The window's own background, beside the title: dark first, light at the end.
    const QColor before = shot("first.png").pixelColor(500, 6);
    const QColor after = shot("final.png").pixelColor(500, 6);
    EXPECT_LT(before.lightness(), 100) << before.name().toStdString();
    EXPECT_GT(after.lightness(), 200) << after.name().toStdString();
}

}  // namespace
}  // namespace Zintra
