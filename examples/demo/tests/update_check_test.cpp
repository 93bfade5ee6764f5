/*
 * Tests the update check in three parts: parse_update_manifest on fixed texts, read_update_config
 * on check-hours strings, and check_for_updates against FakeServices, where each request waits
 * until the test answers it. The parser gets a fresh UpdateResult each time and fills only
 * version, download URL and error. check_for_updates reports through a completion callback. It
 * writes update.last_check once a check gets past its URL and version checks, including when no
 * http hook is installed.
 */
#include "examples/demo/update_check.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "app/zapp.hpp"
#include "examples/demo/tests/fake_services.hpp"

namespace Zintra {
namespace {

// One manifest text with the return value expected and the fields parse_update_manifest should
// leave in the result.
struct ManifestCase {
    const char* text;
    bool ok;
    const char* error;
    const char* version;
    const char* download_url;
};

TEST(ParseUpdateManifest, ReadsOnlyAJsonObjectWithAVersion) {
    // The download URL is platforms[key].url when that is a string, otherwise download_page,
    // otherwise empty. A url of 7 or a platforms array falls back to the page, and a bare string
    // entry with no page leaves it empty.
    const ManifestCase cases[] = {
        {R"({"version":"3.1.0"})", true, "", "3.1.0", ""},
        {R"({"version":3})", false, "manifest has no \"version\"", "", ""},
        {R"({"version":""})", false, "manifest has no \"version\"", "", ""},
        {R"({"notes_url":"https://x"})", false, "manifest has no \"version\"", "", ""},
        {"", false, "manifest is not a JSON object", "", ""},
        {R"(["version","3"])", false, "manifest is not a JSON object", "", ""},
        {R"("3.1.0")", false, "manifest is not a JSON object", "", ""},
        {R"({"version":"3.1.0"} trailing)", false, "manifest is not a JSON object", "", ""},
        {"// comment\n{\"version\":\"3.1.0\"}", false, "manifest is not a JSON object", "", ""},
        {R"({"version":"3.1.0","download_page":"https://page",
             "platforms":{"windows-x86_64":{"url":"https://direct"}}})",
         true, "", "3.1.0", "https://direct"},
        {R"({"version":"3.1.0","download_page":"https://page",
             "platforms":{"windows-x86_64":{"url":7}}})",
         true, "", "3.1.0", "https://page"},
        {R"({"version":"3.1.0","download_page":"https://page","platforms":[1]})", true, "", "3.1.0",
         "https://page"},
        {R"({"version":"3.1.0","platforms":{"windows-x86_64":"https://direct"}})", true, "",
         "3.1.0", ""},
    };
    for (const auto& c : cases) {
        UpdateResult result;
        EXPECT_EQ(parse_update_manifest(c.text, "windows-x86_64", result), c.ok) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
        EXPECT_EQ(result.version, c.version) << c.text;
        EXPECT_EQ(result.download_url, c.download_url) << c.text;
        // Even on success, the parser leaves ok and update_available false.
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.update_available);
    }
}

TEST(ParseUpdateManifest, RefusesAVersionLongerThanSixtyFourCharacters) {
    struct VersionCase {
        const char* name;
        std::string version;
        bool ok;
    };
    // 64 two-byte characters make 128 bytes, so the limit counts characters, not bytes.
    std::string accented;
    for (int i = 0; i < 64; ++i) {
        accented += "\xC3\xA9";  // é: two bytes, one character
    }
    const VersionCase cases[] = {
        {"a long semantic version",
         "v10.20.30-rc.1.alpha-beta+build.2024.05.17.sha.0123456789abcdef", true},
        {"64 characters", std::string(64, '1'), true},
        {"64 two-byte characters", accented, true},
        {"65 characters", std::string(65, '1'), false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateResult result;
        const std::string manifest =
            R"({"version":")" + c.version + R"(","download_page":"https://page"})";
        EXPECT_EQ(parse_update_manifest(manifest, "windows-x86_64", result), c.ok);
        // A refused version leaves result.version empty rather than holding the rejected text.
        EXPECT_EQ(result.version, c.ok ? c.version : "");
        EXPECT_EQ(result.error, c.ok ? "" : "manifest \"version\" is longer than 64 characters");
    }
}

// An empty platform key is looked up as a literal member name.
TEST(ParseUpdateManifest, EmptyPlatformKeyMatchesOnlyAnEmptyMemberName) {
    UpdateResult result;
    ASSERT_TRUE(parse_update_manifest(R"({"version":"1","platforms":{"":{"url":"https://e"}}})", "",
                                      result));
    EXPECT_EQ(result.download_url, "https://e");
}

// Parsing skips leading spaces, takes an optional sign and digits, and stops at the first
// non-digit; text with no digits gives 0. An empty setting gives the default of 24, and values
// past the int range clamp, so 99999999999 becomes 2147483647.
TEST(ReadUpdateConfig, ReadsCheckHoursLikeAtoiWithSaturation) {
    const std::pair<const char*, int> cases[] = {
        {"", 24},
        {"abc", 0},
        {"12h", 12},
        {"-5", -5},
        {"  +7", 7},
        {"200", 200},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, hours] : cases) {
        // Each case uses a fresh app so that no setting carries over.
        ZApp app;
        app.settings["update.check_hours"] = text;
        app.settings["update.manifest_url"] = "https://m";
        app.settings["update.platform_key"] = "windows-x86_64";
        const UpdateConfig config = read_update_config(app);
        EXPECT_EQ(config.check_hours, hours) << text;
        EXPECT_EQ(config.manifest_url, "https://m");
        EXPECT_EQ(config.platform_key, "windows-x86_64");
    }
}

class CheckForUpdates : public ::testing::Test {
protected:
    void SetUp() override {
        app.app_version = "3.0.1";
        services.install(app);
        config.manifest_url = "https://downloads.zintra.example/manifest.json";
        config.platform_key = "windows-x86_64";
    }

    void check() {
        // The callback counts its calls and keeps the last result, so a test can see both whether
        // and how often it ran.
        check_for_updates(app, config, [this](const UpdateResult result) {
            ++completions;
            last = result;
        });
    }

    ZApp app;
    FakeServices services;
    UpdateConfig config;
    int completions = 0;
    std::optional<UpdateResult> last;
};

TEST_F(CheckForUpdates, SendsOneGetAndReportsANewerVersion) {
    check();
    // Exactly one request goes out, and the completion waits until the test answers it.
    ASSERT_EQ(services.requests.size(), 1u);
    const HttpRequest& request = services.requests[0].request;
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, config.manifest_url);
    // The request is a bare GET with no headers, body or content type.
    EXPECT_TRUE(request.headers.empty());
    EXPECT_TRUE(request.body.empty());
    EXPECT_TRUE(request.content_type.empty());
    EXPECT_EQ(completions, 0);

    services.answer(200, R"({"version":"3.1.0"})");
    ASSERT_EQ(completions, 1);
    EXPECT_TRUE(last->ok);
    EXPECT_TRUE(last->update_available);
    EXPECT_EQ(last->error, "");
    // notes_url and download_url stay empty because the manifest names neither.
    EXPECT_EQ(last->notes_url, "");
    EXPECT_EQ(last->download_url, "");
    // The check time goes through the setting hook exactly once, after the answer.
    EXPECT_FALSE(app.setting("update.last_check").empty());
    EXPECT_EQ(services.count_changes("update.last_check"), 1);
}

TEST_F(CheckForUpdates, AsksTheHttpServiceForAtMostOneMebibyte) {
    // A manifest is a few hundred bytes; the service refuses a longer body,
    // which then reads as a failed check.
    check();
    ASSERT_EQ(services.requests.size(), 1u);
    // 1024 * 1024 bytes is one mebibyte.
    EXPECT_EQ(services.requests[0].request.max_body_bytes, 1024 * 1024);
}

TEST_F(CheckForUpdates, TurnsEveryAnswerIntoAResultAndRecordsTheTime) {
    struct AnswerCase {
        int status;
        const char* body;
        const char* error_text;
        bool ok;
        bool update_available;
        const char* error;
    };
    // An equal or older version is ok with no update, and a 200 with an unparsable body fails with
    // the parser's error. A non-200 status fails with that status even when the body is valid.
    // Status 0 fails with the service's error text, or "network failure" when the service gives
    // none.
    const AnswerCase cases[] = {
        {200, R"({"version":"3.0.1"})", "", true, false, ""},
        {200, R"({"version":"2.9"})", "", true, false, ""},
        {200, "", "", false, false, "manifest is not a JSON object"},
        {404, R"({"version":"9"})", "", false, false, "manifest fetch returned HTTP 404"},
        {0, "", "Connection refused", false, false, "Connection refused"},
        {0, "", "", false, false, "network failure"},
    };
    for (const auto& c : cases) {
        // Erasing the time before each check shows that every answer writes it again.
        app.settings.erase("update.last_check");
        check();
        services.answer(c.status, c.body, c.error_text);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->ok, c.ok) << c.status << c.body;
        EXPECT_EQ(last->update_available, c.update_available) << c.status << c.body;
        EXPECT_EQ(last->error, c.error) << c.status << c.body;
        const std::string time = app.setting("update.last_check");
        ASSERT_FALSE(time.empty());
        // The stored time holds only digits and minus signs.
        EXPECT_EQ(time.find_first_not_of("-0123456789"), std::string::npos) << time;
    }
    EXPECT_EQ(completions, 6);
}

// A missing URL or version fails through the completion before any request and leaves last_check
// unset. A missing http hook fails too, but still writes last_check.
TEST_F(CheckForUpdates, FailsAtOnceWithoutUrlVersionOrHttpService) {
    config.manifest_url.clear();
    check();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(last->error, "no update manifest url configured");
    EXPECT_TRUE(services.requests.empty());
    EXPECT_EQ(app.setting("update.last_check"), "");

    config.manifest_url = "https://m";
    app.app_version.clear();
    check();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(last->error, "no app version set");
    EXPECT_EQ(app.setting("update.last_check"), "");

    app.app_version = "3.0.1";
    app.http_hook = nullptr;
    check();
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(last->error, "no http handler installed");
    EXPECT_FALSE(app.setting("update.last_check").empty());
}

// A null completion is never called, neither after an answer nor on an early failure. The answered
// check still writes last_check.
TEST_F(CheckForUpdates, AnEmptyCompletionIsNeverCalled) {
    check_for_updates(app, config, nullptr);
    services.answer(200, R"({"version":"3.1.0"})");
    config.manifest_url.clear();
    check_for_updates(app, config, nullptr);
    EXPECT_FALSE(app.setting("update.last_check").empty());
}

}  // namespace
}  // namespace Zintra
