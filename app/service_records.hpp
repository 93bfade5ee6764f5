#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Zintra {

// The records that cross the platform service hooks of ZApp.

// The largest response body a request takes unless it asks for another bound.
// The body is held in memory whole, and more than once on its way to the
// caller, so an answer must not be able to grow without end; 64 MiB is far
// above any JSON or form answer an application reads through this service and
// still a small part of a desktop's memory.
inline constexpr std::int64_t default_max_body_bytes = 64LL * 1024 * 1024;

struct HttpRequest {
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;
    std::string content_type;  // empty: none
    // A longer response body ends the transfer, which then fails without a status.
    std::int64_t max_body_bytes = default_max_body_bytes;
};

struct HttpResponse {
    int status = 0;  // 0 when no response arrived
    std::string body;
    std::string error;  // empty unless the request failed without a status
};

struct UploadResult {
    bool cancelled = false;  // the user cancelled the file choice
    int status = 0;
    std::string body;
    std::string error;
};

struct PickRequest {
    std::string mode;  // "dir", "save", or anything else for an existing file
    std::string title;
    std::string filter;     // empty: no name filter
    std::string directory;  // empty: the default start directory
    bool show_hidden = false;
};

}  // namespace Zintra
