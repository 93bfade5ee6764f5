// The update manifest comes from a server: any bytes must be read or refused
// with an error, never a crash, and the version it names must compare.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "examples/demo/update_check.hpp"
#include "examples/demo/version_compare.hpp"
#include "numbers/number_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line names the platform, the rest is the manifest.
    const std::size_t line_end = input.find('\n');
    const std::string platform(input.substr(0, line_end));
    const std::string manifest(line_end == std::string_view::npos ? std::string_view()
                                                                  : input.substr(line_end + 1));
    Zintra::UpdateResult result;
    const bool read = Zintra::parse_update_manifest(manifest, platform, result);
    if (result.ok || result.update_available || read != result.error.empty()) {
        std::abort();  // a reading never decides the check, and fails only with an error
    }
    if (read) {
        // The check compares the manifest's version with the running one.
        Zintra::compare_versions(result.version, "1.2.3");
        Zintra::compare_versions("1.2.3-rc.1", result.version);
    }
    Zintra::leading_int(platform);
    return 0;
}
