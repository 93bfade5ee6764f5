#pragma once

#include <map>
#include <string>

namespace Zintra {

// One entry of a named list: its identity names the item node that list
// expansion makes for it.
struct ListEntry {
    std::string id;
    std::map<std::string, std::string> fields;
};

}  // namespace Zintra
