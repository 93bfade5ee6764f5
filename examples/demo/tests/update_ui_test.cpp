/*
 * Drives wire_update_ui on a ZApp whose services come from FakeServices, then checks what the
 * dialog and settings nodes show after clicks, scheduled tasks and HTTP answers. Each test calls
 * wire() after any setting or hook change it needs. It then runs scheduled tasks and feeds answers
 * in order, and reads app.texts and app.hidden_nodes. Silent checks (start-up and periodic) only
 * surface offers that were not skipped, while checks from the button also report up-to-date and
 * failure. The offer the buttons act on is fixed when the prompt is shown, so later results cannot
 * redirect it.
 */
#include "examples/demo/update_ui.hpp"

#include <gtest/gtest.h>

#include "app/zapp.hpp"
#include "examples/demo/tests/fake_services.hpp"

namespace Zintra {
namespace {

// Node paths as wire_update_ui builds them for root "App" and window "Demo Window"; a change to
// the path layout there must be mirrored here.
const std::string dialog = "App/Update Dialog";
const std::string status = dialog + "/Body/Status";
const std::string download = dialog + "/Body/Actions/Download Button";
const std::string notes = dialog + "/Body/Actions/Notes Button";
const std::string skip = dialog + "/Body/Actions/Skip Button";
const std::string later = dialog + "/Body/Actions/Later Button";
const std::string section = "App/Demo Window/Settings Menu/App Settings/Version Section";
const std::string check_button = section + "/Actions/Check Updates Button";

class UpdateUi : public ::testing::Test {
protected:
    // Settings are written before wiring because wire_update_ui reads its config once; tests
    // change them or the hooks before they call wire().
    void SetUp() override {
        app.app_version = "3.0.1";
        app.settings["update.manifest_url"] = "https://downloads.zintra.example/manifest.json";
        app.settings["update.platform_key"] = "windows-x86_64";
        services.install(app);
    }

    void wire() { wire_update_ui(app, "App", "Demo Window"); }
    // A node counts as shown unless its path is in hidden_nodes, so a node that was never touched
    // reads as shown.
    bool shown(const std::string& path) const { return !app.hidden_nodes.count(path); }
    void click(const std::string& path) { app.dispatch_event(path, "click"); }

    ZApp app;
    FakeServices services;
};

const char* offer_manifest =
    R"({"version":"3.2.0","notes_url":"https://zintra.example/notes",
        "download_page":"https://zintra.example/get"})";

TEST_F(UpdateUi, WiringWritesTheVersionAndHidesTheDialog) {
    wire();
    EXPECT_EQ(app.texts[section + "/Current Version"], "Version 3.0.1");
    EXPECT_FALSE(shown(dialog));
    EXPECT_TRUE(shown(check_button));
    EXPECT_TRUE(app.click_handlers.count(check_button));
}

// An empty manifest url stops wiring after the version text: the button is hidden and no handlers
// or tasks are registered, and an empty app version reads as a development build.
TEST_F(UpdateUi, WithoutManifestUrlNothingIsWired) {
    app.settings.erase("update.manifest_url");
    app.app_version.clear();
    wire();
    EXPECT_EQ(app.texts[section + "/Current Version"], "Development Build");
    EXPECT_FALSE(shown(check_button));
    EXPECT_FALSE(shown(dialog));
    EXPECT_TRUE(app.click_handlers.empty());
    EXPECT_TRUE(services.scheduled.empty());
}

TEST_F(UpdateUi, SchedulesTheStartupCheckAndPeriodicChecksByCheckHours) {
    // Expected delays are the 3000 ms start-up check, then one periodic interval: "200" is capped
    // at 168 hours (604800000 ms), an empty value falls back to 24 hours, and values that give no
    // positive hour count schedule no periodic check.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"200", {3000, 168 * 3600000}},
        {"1", {3000, 3600000}},
        {"", {3000, 24 * 3600000}},
        {"0", {3000}},
        {"-5", {3000}},
        {"abc", {3000}},
    };
    for (const auto& [hours, delays] : cases) {
        // A fresh app and fresh services for each case keep the scheduled lists of the cases
        // apart.
        ZApp fresh;
        fresh.app_version = "3.0.1";
        fresh.settings = app.settings;
        fresh.settings["update.check_hours"] = hours;
        FakeServices fakes;
        fakes.install(fresh);
        wire_update_ui(fresh, "App", "Demo Window");
        std::vector<int> seen;
        for (const auto& entry : fakes.scheduled) {
            seen.push_back(entry.first);
        }
        EXPECT_EQ(seen, delays) << hours;
    }
}

TEST_F(UpdateUi, ThePeriodicCheckRearmsItselfAfterEachCheck) {
    app.settings["update.check_hours"] = "2";
    wire();
    // The two tasks are the start-up check and the first periodic check.
    ASSERT_EQ(services.scheduled.size(), 2u);
    services.run_next_scheduled();  // start-up check
    EXPECT_EQ(services.run_next_scheduled(), 2 * 3600000);
    EXPECT_EQ(services.requests.size(), 2u);
    // The periodic task re-armed itself before returning, so exactly one task stays scheduled and
    // each periodic run adds one request.
    ASSERT_EQ(services.scheduled.size(), 1u);
    EXPECT_EQ(services.run_next_scheduled(), 2 * 3600000);
    EXPECT_EQ(services.requests.size(), 3u);
    EXPECT_EQ(services.scheduled.size(), 1u);
}

TEST_F(UpdateUi, WithoutARunAfterDelayServiceOnlyTheButtonChecks) {
    // The dropped tasks release the periodic holder with them (LeakSanitizer
    // reports a holder that keeps itself alive).
    app.schedule_hook = nullptr;
    wire();
    EXPECT_TRUE(services.requests.empty());
    click(check_button);
    EXPECT_EQ(services.requests.size(), 1u);
}

TEST_F(UpdateUi, UpToDateIsSilentAtStartupButReportedOnRequest) {
    wire();
    // The start-up task is a silent check, so an up-to-date answer leaves the dialog hidden.
    services.run_next_scheduled();
    services.answer(200, R"({"version":"3.0.1"})");
    EXPECT_FALSE(shown(dialog));

    click(check_button);
    EXPECT_TRUE(shown(dialog));
    // A check from the button shows the dialog with this text before any answer arrives.
    EXPECT_EQ(app.texts[status], "Checking for updates...");
    services.answer(200, R"({"version":"3.0.1"})");
    EXPECT_EQ(app.texts[status], "You're up to date (3.0.1).");
    // A status message relabels Later as Close and hides the three offer buttons.
    EXPECT_EQ(app.texts[later], "Close");
    EXPECT_FALSE(shown(download));
    EXPECT_FALSE(shown(notes));
    EXPECT_FALSE(shown(skip));
    EXPECT_TRUE(shown(later));
}

TEST_F(UpdateUi, FailuresAreShownOnlyToInteractiveChecks) {
    wire();
    services.run_next_scheduled();
    // A silent failure shows nothing; the same failure from the button is reported with its HTTP
    // code.
    services.answer(404, "");
    EXPECT_FALSE(shown(dialog));
    click(check_button);
    services.answer(404, "");
    EXPECT_EQ(app.texts[status], "Could not check for updates: manifest fetch returned HTTP 404");
}

TEST_F(UpdateUi, AnOverlongVersionIsReportedAsAFailureAndNeverShown) {
    wire();
    services.run_next_scheduled();
    // Sixty-five characters is one more than manifest_max_version_length, so parsing fails and the
    // version is cleared.
    const std::string overlong = R"({"version":")" + std::string(65, '9') + R"("})";
    services.answer(200, overlong);
    EXPECT_FALSE(shown(dialog));
    click(check_button);
    services.answer(200, overlong);
    EXPECT_EQ(app.texts[status],
              "Could not check for updates: manifest \"version\" is longer than 64 characters");
    EXPECT_FALSE(shown(skip));
}

TEST_F(UpdateUi, AnOfferShowsItsButtonsAndTheyActOnIt) {
    wire();
    services.run_next_scheduled();
    services.answer(200, offer_manifest);
    ASSERT_TRUE(shown(dialog));
    EXPECT_EQ(app.texts[status], "Version 3.2.0 is available. You have 3.0.1.");
    EXPECT_EQ(app.texts[later], "Later");
    EXPECT_TRUE(shown(download));
    EXPECT_TRUE(shown(notes));
    EXPECT_TRUE(shown(skip));

    // Notes opens its address and keeps the dialog open; Download opens its address and then hides
    // the dialog.
    click(notes);
    EXPECT_TRUE(shown(dialog));
    click(download);
    EXPECT_FALSE(shown(dialog));
    EXPECT_EQ(services.opened_urls, (std::vector<std::string>{"https://zintra.example/notes",
                                                              "https://zintra.example/get"}));
}

TEST_F(UpdateUi, SkipStoresTheVersionAndSilencesLaterChecksForIt) {
    wire();
    click(check_button);
    services.answer(200, offer_manifest);
    // Skip stores the offered version and reports exactly one setting change.
    click(skip);
    EXPECT_FALSE(shown(dialog));
    EXPECT_EQ(app.setting("update.skip_version"), "3.2.0");
    EXPECT_EQ(services.count_changes("update.skip_version"), 1);

    services.run_next_scheduled();  // silent start-up check finds the skipped version
    services.answer(200, offer_manifest);
    EXPECT_FALSE(shown(dialog));

    services.run_next_scheduled();  // silent periodic check finds a newer one
    services.answer(200, R"({"version":"3.3.0"})");
    // 3.3.0 differs from the skipped 3.2.0, so the silent check shows it.
    EXPECT_TRUE(shown(dialog));
    EXPECT_EQ(app.texts[status], "Version 3.3.0 is available. You have 3.0.1.");

    click(later);
    click(check_button);  // asked for, the skipped version is still offered
    services.answer(200, offer_manifest);
    EXPECT_TRUE(shown(dialog));
    EXPECT_EQ(app.texts[status], "Version 3.2.0 is available. You have 3.0.1.");
}

TEST_F(UpdateUi, AnOfferWithoutAddressesHidesDownloadAndNotes) {
    wire();
    click(check_button);
    services.answer(200, R"({"version":"4.0.0"})");
    EXPECT_FALSE(shown(download));
    EXPECT_FALSE(shown(notes));
    EXPECT_TRUE(shown(skip));
}

TEST_F(UpdateUi, AddressesThatAreNotWebUrlsAreNeverOpened) {
    wire();
    click(check_button);
    services.answer(200, R"json({"version":"4.0.0","notes_url":"file:///etc/passwd",
                                 "download_page":"javascript:alert(1)"})json");
    EXPECT_FALSE(shown(download));
    EXPECT_FALSE(shown(notes));
    // The buttons are hidden, but clicking still runs their handlers; the blanked addresses keep
    // them from opening anything.
    click(download);
    click(notes);
    EXPECT_TRUE(services.opened_urls.empty());
}

TEST_F(UpdateUi, APlatformDownloadThatIsNoWebUrlFallsBackToTheDownloadPage) {
    app.settings["update.platform_key"] = "windows-x86_64";
    wire();
    click(check_button);
    services.answer(200, R"json({"version":"4.0.0","download_page":"https://zintra.example/get",
                                 "platforms":{"windows-x86_64":{"url":"smb://host/setup.exe"}}})json");
    // The smb address is blanked, so the download button falls back to the web download page.
    ASSERT_TRUE(shown(download));
    click(download);
    EXPECT_EQ(services.opened_urls, std::vector<std::string>{"https://zintra.example/get"});
}

TEST_F(UpdateUi, OverlappingChecksLeaveTheLastAnswerOnScreen) {
    wire();
    click(check_button);
    click(check_button);
    ASSERT_EQ(services.requests.size(), 2u);
    // Answers are applied in arrival order with no matching to their requests, so the second
    // answer replaces the offer text.
    services.answer(200, offer_manifest);
    services.answer(200, R"({"version":"3.0.1"})");
    EXPECT_EQ(app.texts[status], "You're up to date (3.0.1).");
}

TEST_F(UpdateUi, ASilentCheckDoesNotChangeWhatTheShownOfferActsOn) {
    wire();
    click(check_button);
    services.answer(200, offer_manifest);
    // The silent start-up check fails while the offer is still on screen.
    services.run_next_scheduled();
    // The failed silent check overwrites the shared result but not the offer copy, and a silent
    // failure shows nothing, so every offer button still acts on 3.2.0.
    services.answer(0, "", "timed out");
    EXPECT_TRUE(shown(dialog));
    EXPECT_EQ(app.texts[status], "Version 3.2.0 is available. You have 3.0.1.");
    click(notes);
    click(download);
    EXPECT_EQ(services.opened_urls, (std::vector<std::string>{"https://zintra.example/notes",
                                                              "https://zintra.example/get"}));
    click(skip);
    EXPECT_EQ(app.setting("update.skip_version"), "3.2.0");
}

}  // namespace
}  // namespace Zintra
