#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/zapp.hpp"

namespace Zintra {

// Records what the demo asks of the platform services, and lets a test answer
// HTTP requests and run scheduled functions when it chooses.
struct FakeServices {
    struct PendingRequest {
        HttpRequest request;
        ZApp::HttpCallback completion;
    };
    std::vector<PendingRequest> requests;
    std::vector<std::pair<int, ZApp::Action>> scheduled;
    std::vector<std::string> opened_urls;
    std::vector<std::pair<std::string, std::string>> changed_settings;

    void install(ZApp& app) {
        app.http_hook = [this](const HttpRequest& request, ZApp::HttpCallback completion) {
            requests.push_back({request, std::move(completion)});
        };
        app.schedule_hook = [this](int delay, ZApp::Action function) {
            scheduled.emplace_back(delay, std::move(function));
        };
        app.open_url_hook = [this](const std::string& url) { opened_urls.push_back(url); };
        app.setting_changed_hook = [this](const std::string& key, const std::string& value) {
            changed_settings.emplace_back(key, value);
        };
    }

    // Answers the oldest pending request.
    void answer(int status, const std::string& body, const std::string& error = "") {
        auto pending = std::move(requests.front());
        requests.erase(requests.begin());
        pending.completion(HttpResponse{status, body, error});
    }

    // Runs the oldest scheduled function; returns its delay.
    int run_next_scheduled() {
        auto [delay, function] = std::move(scheduled.front());
        scheduled.erase(scheduled.begin());
        function();
        return delay;
    }

    int count_changes(const std::string& key) const {
        int count = 0;
        for (const auto& change : changed_settings) {
            count += change.first == key;
        }
        return count;
    }
};

}  // namespace Zintra
