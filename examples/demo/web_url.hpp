#pragma once

#include <string>

namespace Zintra {

// True for an absolute http or https URL with a host and no blank or control
// character. Addresses that come from a downloaded manifest are opened only when
// this holds, so a manifest cannot make the desktop open a local file or run a
// custom URL scheme handler.
bool is_web_url(const std::string& text);

}  // namespace Zintra
