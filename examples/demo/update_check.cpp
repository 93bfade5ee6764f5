/*
 * Runs one update check: settings become an UpdateConfig, the manifest is fetched through
 * ZApp::http, and the parsed JSON answer reaches the caller's completion as an UpdateResult.
 * check_for_updates completes at once when the manifest url or app version is missing. Otherwise
 * handle_manifest_response runs when the HTTP answer arrives, records the check time and sorts the
 * answer by status. parse_update_manifest fills the version and addresses, and update_available
 * comes from compare_versions against the app version.
 */
#include "examples/demo/update_check.hpp"

#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/utf8_text.hpp"
#include "app/zapp.hpp"
#include "examples/demo/version_compare.hpp"
#include "numbers/number_text.hpp"

namespace Zintra {

namespace {

constexpr const char* last_check_key = "update.last_check";

// An empty completion is allowed; every result path goes through here, so an empty function is
// never called.
void finish(const UpdateCompletion& completion, const UpdateResult& result) {
    if (completion) {
        completion(result);
    }
}

}  // namespace

std::string json_string_or_empty(const nlohmann::json& object, const std::string& name) {
    const auto member = object.find(name);
    return member != object.end() && member->is_string() ? member->get<std::string>()
                                                         : std::string();
}

UpdateConfig read_update_config(const ZApp& app) {
    UpdateConfig config;
    config.manifest_url = app.setting("update.manifest_url");
    config.platform_key = app.setting("update.platform_key");
    const std::string hours = app.setting("update.check_hours");
    // An absent or empty setting means 24 hours; any other text goes through leading_int, and the
    // caller decides what a count that is not positive means.
    config.check_hours = hours.empty() ? 24 : leading_int(hours);
    return config;
}

void check_for_updates(ZApp& app, const UpdateConfig& config, UpdateCompletion completion) {
    UpdateResult result;
    if (config.manifest_url.empty()) {
        result.error = "no update manifest url configured";
        finish(completion, result);
        return;
    }
    if (app.app_version.empty()) {
        result.error = "no app version set";
        finish(completion, result);
        return;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = config.manifest_url;
    request.max_body_bytes = manifest_max_body_bytes;
    app.http(request, manifest_response_callback(app, config.platform_key, std::move(completion)));
}

std::function<void(const HttpResponse&)> manifest_response_callback(ZApp& app,
                                                                    std::string platform_key,
                                                                    UpdateCompletion completion) {
    // The app is captured by address, so it must outlive the pending request; the completion is
    // moved into the closure and runs when the answer arrives.
    return [app = &app, platform_key = std::move(platform_key),
            completion = std::move(completion)](const HttpResponse& response) {
        handle_manifest_response(*app, platform_key, completion, response);
    };
}

void handle_manifest_response(ZApp& app, const std::string& platform_key,
                              const UpdateCompletion& completion, const HttpResponse& response) {
    // The time of the last check is stored and announced for every answer, success or failure,
    // before the status is looked at.
    const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
    app.settings[last_check_key] = now;
    if (app.setting_changed_hook) {
        app.setting_changed_hook(last_check_key, now);
    }

    UpdateResult result;
    if (response.status == 200) {
        if (parse_update_manifest(response.body, platform_key, result)) {
            result.ok = true;
            // Only a strictly newer manifest version counts as an update: 3.2.0 against 3.0.1
            // compares as 1, and an equal version compares as 0.
            result.update_available = compare_versions(result.version, app.app_version) > 0;
        }
    } else if (response.status == 0) {
        result.error = response.error.empty() ? "network failure" : response.error;
    } else {
        result.error = "manifest fetch returned HTTP " + std::to_string(response.status);
    }
    finish(completion, result);
}

bool parse_update_manifest(const std::string& text, const std::string& platform_key,
                           UpdateResult& result) {
    // With exceptions off, malformed text yields a value that is not an object, which is reported
    // below instead of thrown.
    const auto manifest = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false,
                                                /*ignore_comments=*/false);
    if (!manifest.is_object()) {
        result.error = "manifest is not a JSON object";
        return false;
    }
    result.version = json_string_or_empty(manifest, "version");
    if (result.version.empty()) {
        result.error = "manifest has no \"version\"";
        return false;
    }
    // The length counts UTF-8 characters, not bytes, and the version is cleared so a refused text
    // never reaches the result.
    if (utf8_length(result.version) > manifest_max_version_length) {
        result.version.clear();
        result.error = "manifest \"version\" is longer than " +
                       std::to_string(manifest_max_version_length) + " characters";
        return false;
    }
    result.notes_url = json_string_or_empty(manifest, "notes_url");
    result.download_page = json_string_or_empty(manifest, "download_page");
    // The download page is the default; a string url under platforms[platform_key] replaces it,
    // while a missing key or a wrong type keeps the page.
    result.download_url = result.download_page;

    const auto platforms = manifest.find("platforms");
    if (platforms != manifest.end() && platforms->is_object()) {
        const auto platform = platforms->find(platform_key);
        if (platform != platforms->end() && platform->is_object()) {
            const auto url = platform->find("url");
            if (url != platform->end() && url->is_string()) {
                result.download_url = url->get<std::string>();
            }
        }
    }
    return true;
}

}  // namespace Zintra
