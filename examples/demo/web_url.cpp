#include "examples/demo/web_url.hpp"

#include <algorithm>
#include <cctype>

namespace Zintra {

namespace {

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool is_blank_or_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

}  // namespace

bool is_web_url(const std::string& text) {
    std::string::size_type authority = 0;
    if (starts_with_ignoring_case(text, "https://")) {
        authority = 8;
    } else if (starts_with_ignoring_case(text, "http://")) {
        authority = 7;
    } else {
        return false;
    }
    if (std::any_of(text.begin(), text.end(), is_blank_or_control)) {
        return false;
    }
    const auto authority_end = text.find_first_of("/?#", authority);
    std::string host =
        text.substr(authority, authority_end == std::string::npos ? std::string::npos
                                                                  : authority_end - authority);
    // The last '@' ends any user info, and a colon counts as a port only outside a bracketed host:
    // authority "u@h:8080" gives host "h", while ":80" leaves nothing and is rejected.
    if (const auto at = host.rfind('@'); at != std::string::npos) {
        host.erase(0, at + 1);
    }
    if (const auto colon = host.rfind(':'); colon != std::string::npos && host.front() != '[') {
        host.erase(colon);
    }
    return !host.empty() && host.front() != ':';
}

}  // namespace Zintra
