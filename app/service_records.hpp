#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Zintra {

// The records that cross the platform service hooks of ZApp.

struct HttpRequest {
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;
    std::string content_type;  // empty: none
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
