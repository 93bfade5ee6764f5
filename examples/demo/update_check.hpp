#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/service_records.hpp"

namespace Zintra {

class ZApp;

// A manifest is a few hundred bytes: a longer answer is no manifest, and the
// check fails rather than hold it.
inline constexpr std::int64_t manifest_max_body_bytes = 1024 * 1024;

// The longest "version" a manifest may name, in characters. Semantic versions,
// with a leading v, pre-release and build parts, stay far below it; a longer
// text would only stall the window that shows it.
inline constexpr std::size_t manifest_max_version_length = 64;

// The update settings of one check.
struct UpdateConfig {
    std::string manifest_url;  // empty disables all checks
    std::string platform_key;  // key into the manifest's "platforms"
    int check_hours = 24;      // hours between periodic checks
};

// The outcome of one update check.
struct UpdateResult {
    bool ok = false;  // fetched with status 200 and read successfully
    std::string error;
    bool update_available = false;
    std::string version;
    std::string notes_url;
    std::string download_page;
    std::string download_url;  // the platform's download, else the download page
};

using UpdateCompletion = std::function<void(const UpdateResult)>;

UpdateConfig read_update_config(const ZApp& app);

// Starts one check. The completion runs exactly once when it is not empty:
// inside this call for a configuration error or a missing HTTP service,
// otherwise from the HTTP completion.
void check_for_updates(ZApp& app, const UpdateConfig& config, UpdateCompletion completion);

// The completion handed to ZApp::http: forwards the answer to
// handle_manifest_response.
std::function<void(const HttpResponse&)> manifest_response_callback(ZApp& app,
                                                                    std::string platform_key,
                                                                    UpdateCompletion completion);

void handle_manifest_response(ZApp& app, const std::string& platform_key,
                              const UpdateCompletion& completion, const HttpResponse& response);

// Fills version, notes_url, download_page and download_url; on failure sets
// error and returns false (a version longer than manifest_max_version_length
// is refused and not kept). Never sets ok or update_available.
bool parse_update_manifest(const std::string& text, const std::string& platform_key,
                           UpdateResult& result);

// The member's value when it exists and is a JSON string, else "".
std::string json_string_or_empty(const nlohmann::json& object, const std::string& name);

}  // namespace Zintra
