/*
 * Tests theme records and the reading of JSON themes: how a record forms its display key and looks
 * up variables, the fixed built-in variable list, gradient parsing into four stop variables,
 * conversion of a theme object into a record, and the top-level parse. Most tests are case tables
 * run in loops under SCOPED_TRACE, so a failure names its input. The max_theme_* length, depth and
 * count bounds come from the included headers, and each one is probed at the bound and one past
 * it.
 */
#include "app/theme_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/theme_folder.hpp"
#include "app/theme_record.hpp"

namespace Zintra {
namespace {

using Json = nlohmann::ordered_json;

// The second field goes into the key before the third, and the fourth never shows up in it. An
// empty name still gets the parenthesised part, as " (p)" shows.
TEST(ThemeRecord, KeyForms) {
    struct Case {
        ThemeRecord record;
        std::string key;
    };
    const std::vector<Case> cases = {
        {{"Dark", "plindorllc", "u-1", "dark", {}}, "Dark (plindorllc)"},
        {{"Dark", "", "u-1", "", {}}, "Dark (u-1)"},
        {{"Dark", "", "", "dark", {}}, "Dark"},
        {{"", "p", "", "", {}}, " (p)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record.display_key(), c.key);
    }
}

// string_value gives text only for a string-held variable, and "" for other types or missing
// names. find gives null only when the name is absent.
TEST(ThemeRecord, FindAndStringValue) {
    ThemeRecord record;
    record.variables["Primary"] = std::string("#101010");
    record.variables["Radius"] = 4.0;
    record.variables["Flag"] = true;
    record.variables["Empty"] = AttrValue{};
    EXPECT_EQ(record.string_value("Primary"), "#101010");
    EXPECT_EQ(record.string_value("Radius"), "");
    EXPECT_EQ(record.string_value("Missing"), "");
    ASSERT_NE(record.find("Empty"), nullptr);
    // A default-constructed AttrValue holds variant alternative 0, the empty value.
    EXPECT_EQ(record.find("Empty")->index(), 0u);
    ASSERT_NE(record.find("Flag"), nullptr);
    EXPECT_EQ(*record.find("Flag"), AttrValue(true));
    EXPECT_EQ(record.find("Missing"), nullptr);
}

TEST(BuiltinThemeVariables, EightInApplyOrderWithDefaults) {
    const std::vector<std::pair<std::string, AttrValue>> expected = {
        {"Foreground", std::string("#e3e3e3")},
        {"Gradient.Start", 0.0},
        {"Gradient.Start Color", std::string("#3a3c42")},
        {"Gradient.End", 1.0},
        {"Gradient.End Color", std::string("#42454d")},
        {"Primary", std::string("#36393f")},
        {"Secondary", std::string("#2f3136")},
        {"Tertiary", std::string("#25272b")},
    };
    EXPECT_EQ(builtin_theme_variables(), expected);
    // Both calls return the same address, so the function hands out a reference to one shared list
    // rather than a new copy.
    EXPECT_EQ(&builtin_theme_variables(), &builtin_theme_variables());
}

// Only an array of exactly two strings, each holding a colon, is accepted. On success exactly four
// variables are written, and on failure none, so nothing is ever half-written.
TEST(ParseGradient, AllOrNothing) {
    struct Case {
        const char* json;
        bool ok;
    };
    const std::vector<Case> cases = {
        {R"(["0:#111111", "1:#222222"])", true},
        {R"(["0:#111111"])", false},
        {R"(["0:#1", "0.5:#2", "1:#3"])", false},
        {R"(["0:#111111", 1])", false},
        {R"(["0:#111111", ""])", false},
        {R"(["0:#111111", "no colon"])", false},
        {R"("0:#111111")", false},
        {R"({"a": "0:#1", "b": "1:#2"})", false},
        {R"(null)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::map<std::string, AttrValue> variables;
        EXPECT_EQ(parse_gradient(Json::parse(c.json), variables), c.ok);
        EXPECT_EQ(variables.size(), c.ok ? 4u : 0u);
    }
}

// The text before the first colon is read like atof: " .25x" skips the space and stops at the x,
// giving 0.25, while "top" gives 0. The colour keeps any later colons, as in "rgba(1:2)".
TEST(ParseGradient, SplitsAtTheFirstColonAndReadsPositionsLikeAtof) {
    std::map<std::string, AttrValue> variables;
    ASSERT_TRUE(parse_gradient(Json::parse(R"j([" .25x:rgba(1:2)", "top:#ffffff"])j"), variables));
    EXPECT_EQ(variables["Gradient.Start"], AttrValue(0.25));
    EXPECT_EQ(variables["Gradient.Start Color"], AttrValue(std::string("rgba(1:2)")));
    EXPECT_EQ(variables["Gradient.End"], AttrValue(0.0));
    EXPECT_EQ(variables["Gradient.End Color"], AttrValue(std::string("#ffffff")));
}

TEST(ThemeFromJson, MembersInFileOrder) {
    const Json body = Json::parse(R"({
        "Gradient.Start": 0.9,
        "_meta": {"publisher": "pub", "uuid": 7, "type": "dark", "extra": "x"},
        "Gradient": ["0.1:#010101", "0.8:#020202"],
        "Gradient.End": 0.7,
        "Primary": null,
        "Foreground": "#fafafa",
        "Bold": false,
        "Count": -3,
        "Big": 18446744073709551615,
        "Nested": {"a": 1},
        "List": [1, 2]
    })");
    const ThemeRecord record = theme_from_json("Night", body);
    EXPECT_EQ(record.name, "Night");
    EXPECT_EQ(record.publisher, "pub");
    EXPECT_EQ(record.uuid, "");  // not a string
    EXPECT_EQ(record.type, "dark");
    EXPECT_EQ(record.find("_meta"), nullptr);
    EXPECT_EQ(record.find("extra"), nullptr);
    EXPECT_EQ(record.find("Gradient"), nullptr);
    EXPECT_EQ(*record.find("Gradient.Start"), AttrValue(0.1));  // "Gradient" came later
    EXPECT_EQ(*record.find("Gradient.End"), AttrValue(0.7));    // and this later still
    EXPECT_EQ(*record.find("Gradient.End Color"), AttrValue(std::string("#020202")));
    EXPECT_EQ(*record.find("Primary"), AttrValue());
    EXPECT_EQ(*record.find("Bold"), AttrValue(false));
    EXPECT_EQ(*record.find("Count"), AttrValue(-3.0));
    EXPECT_EQ(*record.find("Big"), AttrValue(18446744073709551615.0));
    EXPECT_EQ(*record.find("Nested"), AttrValue());
    EXPECT_EQ(*record.find("List"), AttrValue());
    EXPECT_EQ(record.variables.size(), 11u);
}

// A gradient colour of exactly the byte bound passes, while one byte more fails the whole gradient
// rather than just that stop.
TEST(ParseGradient, AColourTooLongToBeOneIsAMalformedGradient) {
    for (const std::size_t length : {max_theme_color_bytes, max_theme_color_bytes + 1}) {
        const Json value = Json::array({"0:#111111", "1:" + std::string(length, 'c')});
        std::map<std::string, AttrValue> variables;
        EXPECT_EQ(parse_gradient(value, variables), length <= max_theme_color_bytes) << length;
    }
}

// Far beyond any real theme: a name of megabytes froze the theme list, and colour texts of
// megabytes were copied into every node that takes the theme's colours.
TEST(ThemeFromJson, NamesAndMetaTextsAreCutAndTextsTooLongForAColourAreNotUsed) {
    // long_text is ten characters past the bound, and cut is what cutting it to the bound leaves.
    const std::string long_text(max_theme_text_chars + 10, 'n');
    const std::string cut(max_theme_text_chars, 'n');
    // One character fewer than the bound in one-byte characters, then a two-byte one: the cut
    // falls after it, not inside it.
    const std::string wide = std::string(max_theme_text_chars - 1, 'w') + "\xc3\xa9x";
    const std::string colour(max_theme_color_bytes, 'c');
    const std::string variable(max_theme_variable_name_bytes, 'v');
    Json body = Json::object();
    body["_meta"] = {{"publisher", long_text}, {"uuid", wide}, {"type", long_text}};
    body["Primary"] = colour;
    // One byte over the colour bound: the variable is dropped entirely rather than cut.
    body["Secondary"] = colour + "c";
    body["Gradient"] = {"0:#111111", "1:#222222"};
    body["Gradient.Start Color"] = colour + "c";  // passed over: the gradient's colour stays
    // A variable name at the byte bound is kept, and one byte longer is dropped.
    body[variable] = 1;
    body[variable + "v"] = 1;

    const ThemeRecord record = theme_from_json(long_text, body);
    EXPECT_EQ(record.name, cut);
    EXPECT_EQ(record.publisher, cut);
    // wide has the bound plus one characters, so the cut drops only the final "x" and keeps both
    // bytes of the two-byte character.
    EXPECT_EQ(record.uuid, wide.substr(0, wide.size() - 1));
    EXPECT_EQ(record.type, cut);
    EXPECT_EQ(record.string_value("Primary"), colour);
    EXPECT_EQ(record.find("Secondary"), nullptr);
    EXPECT_EQ(record.string_value("Gradient.Start Color"), "#111111");
    EXPECT_NE(record.find(variable), nullptr);
    EXPECT_EQ(record.find(variable + "v"), nullptr);
    // Six: Primary, the four gradient stops and the bound-length variable.
    EXPECT_EQ(record.variables.size(), 6u);
}

// A malformed gradient is kept under "Gradient" as an empty value and writes no stops. A body that
// is not an object gives a record holding only the name.
TEST(ThemeFromJson, BadGradientIsStoredAsNoneAndNonObjectBodyGivesTheNameAlone) {
    const ThemeRecord bad = theme_from_json("A", Json::parse(R"({"Gradient": ["0:#1"]})"));
    ASSERT_NE(bad.find("Gradient"), nullptr);
    EXPECT_EQ(*bad.find("Gradient"), AttrValue());
    EXPECT_EQ(bad.find("Gradient.Start"), nullptr);
    EXPECT_EQ(bad.find("Gradient.Start Color"), nullptr);

    const ThemeRecord plain = theme_from_json("B", Json(42));
    EXPECT_EQ(plain.name, "B");
    EXPECT_TRUE(plain.variables.empty());
    EXPECT_TRUE(plain.publisher.empty());
}

// The first member's key becomes the name, and its value must be an object; later members are
// ignored. Comments, trailing commas, invalid UTF-8, non-object roots and an empty object are all
// refused. The loop checks that a refused text leaves the record's name as it was.
TEST(ParseThemeJson, AcceptsOnlyAnObjectWhoseFirstMemberIsAnObject) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
    };
    const std::vector<Case> cases = {
        {R"({"Dark": {"Primary": "#000000"}, "ignored": 1})", true, "Dark"},
        {R"({"Bare": {}})", true, "Bare"},
        {"", false, ""},
        {"not json", false, ""},
        {R"({"Dark": {"Primary": "#000000",}})", false, ""},  // trailing comma
        {"// c\n{\"Dark\": {}}", false, ""},                  // comment
        {"null", false, ""},
        {"{}", false, ""},
        {"[]", false, ""},
        {R"([{"Primary": "#000000"}])", false, ""},
        {"42", false, ""},
        {R"("Dark")", false, ""},
        {"true", false, ""},
        {R"({"Dark": 5})", false, ""},
        {R"({"name": "zintra-themes", "version": "1.0.0"})", false, ""},  // a package manifest
        {R"({"Dark": [1, 2]})", false, ""},
        {"{\"Dark\": {\"Primary\": \"\xff\"}}", false, ""},  // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ThemeRecord record;
        record.name = "untouched";
        EXPECT_EQ(parse_theme_json(c.text, record), c.ok);
        EXPECT_EQ(record.name, c.ok ? c.name : "untouched");
    }
}

// A theme nests three deep; ten megabytes of nested arrays cost almost a gigabyte.
TEST(ParseThemeJson, RefusesNestingDeeperThanTheBound) {
    // The document, the theme and "_meta" are three levels; the arrays make the rest.
    const auto nested = [](std::size_t depth) {
        // The document, the theme and _meta count as three levels, so a depth of, say, 10 would
        // need 7 arrays. The bound itself passes and one more fails.
        const std::size_t arrays = depth - 3;
        return R"({"Deep": {"_meta": {"x": )" + std::string(arrays, '[') +
               std::string(arrays, ']') + "}}}";
    };
    ThemeRecord record;
    EXPECT_TRUE(parse_theme_json(nested(max_theme_json_depth), record));
    EXPECT_FALSE(parse_theme_json(nested(max_theme_json_depth + 1), record));
    // A file-sized run of opening brackets is far deeper than the bound, and it is refused.
    EXPECT_FALSE(parse_theme_json(std::string(max_theme_file_bytes, '['), record));
}

// A file of many thousand short members: the built-in variables are kept wherever they
// stand, the others only up to the bound, in file order.
TEST(ParseThemeJson, AThemeOfManyVariablesKeepsTheBuiltinOnesAndABoundOfOthers) {
    // The gradient comes first, then twenty times the extra-variable bound of numeric members
    // "v0", "v1" and so on, then late members that rewrite v0 and set two built-ins and one new
    // name.
    std::string text = R"({"Many": {"Gradient": ["0:#010101", "1:#020202"])";
    const std::size_t members = 20 * max_theme_extra_variables;
    for (std::size_t i = 0; i < members; ++i) {
        text += ", \"v" + std::to_string(i) + "\": " + std::to_string(i);
    }
    text += R"(, "v0": "#000000", "Primary": "#101010", "Foreground": true, "Late": 1}})";

    ThemeRecord record;
    ASSERT_TRUE(parse_theme_json(text, record));
    EXPECT_EQ(record.variables.size(), max_theme_extra_variables + 6)
        << "the bound of others, the four gradient stops, Primary and Foreground";
    // v0 was among the kept ones, so its late string overwrites the number. A rewrite of a kept
    // name takes no new place under the bound.
    EXPECT_EQ(record.string_value("v0"), "#000000") << "a kept one is rewritten";
    const AttrValue* last_kept = record.find("v" + std::to_string(max_theme_extra_variables - 1));
    ASSERT_NE(last_kept, nullptr);
    EXPECT_EQ(*last_kept, AttrValue(double(max_theme_extra_variables - 1)));
    EXPECT_EQ(record.find("v" + std::to_string(max_theme_extra_variables)), nullptr);
    // "Late" comes after the bound is full and is dropped, while the built-in Primary and
    // Foreground are kept even this late.
    EXPECT_EQ(record.find("Late"), nullptr);
    EXPECT_EQ(record.string_value("Primary"), "#101010");
    ASSERT_NE(record.find("Foreground"), nullptr);
    EXPECT_EQ(*record.find("Foreground"), AttrValue(true));
    EXPECT_EQ(record.string_value("Gradient.End Color"), "#020202");
}

// End to end: _meta fills publisher and uuid, the display key uses the publisher, and the gradient
// yields its stops.
TEST(ParseThemeJson, ReadsMetaAndVariables) {
    ThemeRecord record;
    ASSERT_TRUE(parse_theme_json(R"({"Dark": {"_meta": {"publisher": "plindorllc", "uuid": "u"},
        "Gradient": ["0:#3a3c42", "1:#42454d"], "Primary": "#36393f"}})",
                                 record));
    EXPECT_EQ(record.display_key(), "Dark (plindorllc)");
    EXPECT_EQ(record.uuid, "u");
    EXPECT_EQ(record.string_value("Primary"), "#36393f");
    EXPECT_EQ(record.string_value("Gradient.End Color"), "#42454d");
}

}  // namespace
}  // namespace Zintra
