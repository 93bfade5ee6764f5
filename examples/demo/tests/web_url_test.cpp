/*
 * Checks is_web_url on accepted and refused addresses: only http or https, in any letter case and
 * with a non-empty host, passes, while other schemes, a missing host, spaces, control characters
 * and leading blanks fail.
 */
#include "examples/demo/web_url.hpp"

#include <gtest/gtest.h>

namespace Zintra {
namespace {

TEST(IsWebUrl, AcceptsOnlyHttpAndHttpsWithAHost) {
    const std::pair<const char*, bool> cases[] = {
        {"https://downloads.zintra.example/notes/3.1.0", true},
        {"HTTP://host", true},
        {"https://user@host:8443/x?y#z", true},
        {"https://[::1]:8080/", true},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/path", false},
        {"https://:443/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://host/file", false},
        {"data:text/html,hi", false},
        {"https://host/a b", false},
        {"https://host/\n", false},
        {"", false},
        {" https://host", false},
    };
    // A failing case prints its address.
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(is_web_url(url), expected) << url;
    }
}

}  // namespace
}  // namespace Zintra
