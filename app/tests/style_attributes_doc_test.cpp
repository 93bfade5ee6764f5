// docs/style_attributes.md lists every attribute key that style resolution reads, with the
// kind of value it takes; the lists here come from the table in the code, so a key added
// there or a changed type fails until the document says so.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <type_traits>

#include "app/render_props.hpp"

namespace Zintra {
namespace {

template <class Field>
std::string kind_of_value() {
    if constexpr (std::is_same_v<Field, bool>) {
        return "flag";
    } else if constexpr (std::is_same_v<Field, double>) {
        return "number";
    } else {
        return "text";
    }
}

// Key to kind of value, of the fields that style resolution reads under a key.
std::map<std::string, std::string> property_keys() {
    std::map<std::string, std::string> keys;
    const auto add = [&keys](const char* key, std::string kind) {
        if (key) {
            keys[key] = std::move(kind);
        }
    };
#define ZINTRA_KEY_OF_FIELD(type, name, initial, key, compared, scale) \
    add(key, kind_of_value<type>());
    ZINTRA_RENDER_PROPS(ZINTRA_KEY_OF_FIELD)
#undef ZINTRA_KEY_OF_FIELD
    return keys;
}

// Key to kind of value, of the rows of the document's tables ("| `Key` | kind | ...").
std::map<std::string, std::string> documented_keys(const std::string& path) {
    std::map<std::string, std::string> keys;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("| `", 0) != 0) {
            continue;
        }
        const std::size_t key_end = line.find('`', 3);
        const std::size_t kind_start = line.find("| ", key_end);
        const std::size_t kind_end = line.find(" |", kind_start + 2);
        if (key_end == std::string::npos || kind_start == std::string::npos ||
            kind_end == std::string::npos) {
            ADD_FAILURE() << "a row without key and kind: " << line;
            continue;
        }
        const std::string key = line.substr(3, key_end - 3);
        EXPECT_FALSE(keys.count(key)) << key << " is listed twice";
        keys[key] = line.substr(kind_start + 2, kind_end - kind_start - 2);
    }
    return keys;
}

TEST(StyleAttributesDoc, ListsEveryKeyThatStyleResolutionReads) {
    std::map<std::string, std::string> documented =
        documented_keys(std::string(ZINTRA_SOURCE_DIR) + "/docs/style_attributes.md");
    ASSERT_FALSE(documented.empty());

    for (const auto& [key, kind] : property_keys()) {
        const auto found = documented.find(key);
        if (found == documented.end()) {
            ADD_FAILURE() << key << " is not documented";
            continue;
        }
        EXPECT_EQ(found->second, kind) << key;
        documented.erase(found);
    }
    // The fill's keys are read on the layer and on its border layer.
    const std::string border = std::string(kBorderLayer) + "/";
    for (const std::string key : kFillKeys) {
        EXPECT_EQ(documented.erase(key), 1u) << key << " is not documented";
        EXPECT_EQ(documented.erase(border + key), 1u) << border + key << " is not documented";
    }
    EXPECT_EQ(documented.erase(border + kBorderThicknessKey), 1u);
    for (const auto& [key, kind] : documented) {
        ADD_FAILURE() << key << " is documented, but nothing reads it";
    }
}

}  // namespace
}  // namespace Zintra
