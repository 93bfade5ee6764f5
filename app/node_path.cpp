#include "app/node_path.hpp"

namespace Zintra {

std::string parent_path(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return path.substr(0, slash);
}

}  // namespace Zintra
