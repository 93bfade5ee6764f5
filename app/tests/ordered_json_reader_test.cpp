/*
 * Checks that read_ordered_json gives the same documents as nlohmann's ordered parsing, refuses
 * malformed text, and keeps order and the last value of repeated keys at large sizes. The last
 * test also runs parse_theme_json, whose variable count is capped at max_theme_extra_variables.
 */
#include "app/ordered_json_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/theme_json.hpp"

namespace Zintra {
namespace {

using Json = nlohmann::ordered_json;

// The reader must give exactly what nlohmann's ordered parsing gives, repeated
// keys included, only in one pass.
TEST(OrderedJsonReader, GivesTheSameDocumentsAsOrderedParsing) {
    const std::vector<std::string> texts = {
        R"({"Dark": {"B": 1, "A": 2, "B": 3}})",
        R"({"T": {"x": {"k": 1, "j": 2}, "y": [1, {"a": 1, "a": [2]}], "x": {"j": 5}}})",
        R"({"T": 1, "U": {"a": 1}, "T": {"z": true, "y": null}})",
        R"([1, 2.5, -3, 18446744073709551615, "s", false, null, [], {}])",
        R"("plain")",
        R"({"a": {"b": {"c": {"d": {"e": {}}}}}, "a": 1})",
    };
    for (const std::string& text : texts) {
        Json read;
        ASSERT_TRUE(read_ordered_json(text, read)) << text;
        // Comparing dumps checks values and member order together, repeated keys included.
        EXPECT_EQ(read.dump(), Json::parse(text).dump()) << text;
    }
}

TEST(OrderedJsonReader, RefusesInvalidText) {
    // The last text shows that a comment line is refused, not skipped.
    for (const std::string text : {"", "{", R"({"a": })", "[1,]", R"({"a": 1} x)", "// c\n{}"}) {
        Json read;
        EXPECT_FALSE(read_ordered_json(text, read)) << text;
    }
}

TEST(OrderedJsonReader, ManyMembersKeepOrderAndTheLastValue) {
    // A hundred thousand members used to take seconds, each found by linear search.
    std::string text = R"({"Theme": {)";
    const int members = 100000;
    for (int i = 0; i < members; ++i) {
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    }
    // k0 is repeated last, with a string value.
    text += R"("k0": "last"}})";
    ThemeRecord record;
    ASSERT_TRUE(parse_theme_json(text, record));
    EXPECT_EQ(record.name, "Theme");
    EXPECT_EQ(record.variables.size(), max_theme_extra_variables);
    EXPECT_EQ(record.string_value("k0"), "last");
    Json read;
    ASSERT_TRUE(read_ordered_json(text, read));
    // The repeated k0 keeps its first place while taking the last value.
    EXPECT_EQ(read["Theme"].begin().key(), "k0");
    EXPECT_EQ((--read["Theme"].end()).key(), "k" + std::to_string(members - 1));
}

}  // namespace
}  // namespace Zintra
