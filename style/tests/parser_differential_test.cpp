// The lexer and parser against their former versions, on the fuzz corpora, the shipped style
// files and random sources: the same tokens, the same diagnostics word for word and the same
// syntax trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "style/lexer.hpp"
#include "style/parser.hpp"
#include "style/tests/legacy/lexer.hpp"
#include "style/tests/legacy/parser.hpp"

namespace Plexil {
namespace {

namespace L = Legacy;

// Records are compared as today's records; each former one is read into that form.
Segment convert(const L::Segment& segment) {
    Segment result;
    result.plain = segment.plain;
    result.words = segment.words;
    result.line = segment.line;
    return result;
}

// Traversal segments are converted in order, then the group and the name, through the Segment
// overload.
DeclPath convert(const L::DeclPath& path) {
    DeclPath result;
    for (const L::Segment& segment : path.traversal) {
        result.traversal.push_back(convert(segment));
    }
    result.group = convert(path.group);
    result.name = convert(path.name);
    return result;
}

// Traversal elements are copied one by one with assign; group and name are copied directly.
Reference convert(const L::Reference& reference) {
    Reference result;
    result.traversal.assign(reference.traversal.begin(), reference.traversal.end());
    result.group = reference.group;
    result.name = reference.name;
    return result;
}

// A Legacy reference maps to a Reference. Otherwise the literal is mapped by std::visit, where
// only Color is rebuilt field by field in a, r, g, b order. Every other alternative is returned as
// is and converted to today's Literal.
Expression convert(const L::Expression& expression) {
    if (const L::Reference* reference = std::get_if<L::Reference>(&expression)) {
        return convert(*reference);
    }
    return std::visit(
        [](const auto& value) -> Literal {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, L::Color>) {
                return Color{value.a, value.r, value.g, value.b};
            } else {
                return value;
            }
        },
        std::get<L::Literal>(expression));
}

AttributeDecl convert(const L::AttributeDecl& attribute) {
    AttributeDecl result;
    result.path = convert(attribute.path);
    result.value = convert(attribute.value);
    for (const L::StateDecl& state : attribute.states) {
        StateDecl& converted = result.states.emplace_back();
        converted.states.assign(state.states.begin(), state.states.end());
        converted.value = convert(state.value);
    }
    return result;
}

// These are declared ahead because the bodies below call one another, and LayerDecl nests
// LayerDecl through its definitions.
GroupSet convert(const L::GroupSet& group_set);
StateSet convert(const L::StateSet& state_set);
LayerDecl convert(const L::LayerDecl& layer);

// Appends each converted record to the end, keeping the Legacy order.
template <typename Record, typename Former>
void convert_into(std::vector<Record>& records, const std::vector<Former>& former) {
    for (const Former& record : former) {
        records.push_back(convert(record));
    }
}

GroupSet convert(const L::GroupSet& group_set) {
    GroupSet result;
    result.path = convert(group_set.path);
    convert_into(result.attributes, group_set.attributes);
    return result;
}

StateSet convert(const L::StateSet& state_set) {
    StateSet result;
    result.states.assign(state_set.states.begin(), state_set.states.end());
    convert_into(result.attributes, state_set.attributes);
    convert_into(result.group_sets, state_set.group_sets);
    return result;
}

LayerDecl convert(const L::LayerDecl& layer) {
    LayerDecl result;
    result.path = convert(layer.path);
    // The base is optional, and it is set only when the Legacy record has one.
    if (layer.base) {
        result.base = convert(*layer.base);
    }
    convert_into(result.definitions, layer.definitions);
    convert_into(result.attributes, layer.attributes);
    convert_into(result.group_sets, layer.group_sets);
    convert_into(result.state_sets, layer.state_sets);
    return result;
}

std::vector<Diagnostic> convert(const std::vector<L::Diagnostic>& diagnostics) {
    std::vector<Diagnostic> result;
    for (const L::Diagnostic& diagnostic : diagnostics) {
        result.push_back(Diagnostic{diagnostic.line, diagnostic.message});
    }
    return result;
}

// The size check is an ASSERT so that the helper returns before indexing past the shorter list.
// Kinds are compared as int because the two enum types differ.
void expect_same_tokens(const std::vector<Token>& actual, const std::vector<L::Token>& expected,
                        const std::string& label) {
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].text, expected[i].text) << label << " token " << i;
        EXPECT_EQ(static_cast<int>(actual[i].kind), static_cast<int>(expected[i].kind))
            << label << " token " << i;
        EXPECT_EQ(actual[i].line, expected[i].line) << label << " token " << i;
    }
}

// The first Legacy lexer's tokens go to the Legacy parser, so a second Legacy lexer supplies the
// token list for comparison. Lexer diagnostics are read after tokenize has run.
void expect_same_parse(const std::string& source, const std::string& label) {
    L::Lexer legacy_lexer(source);
    L::Parser legacy_parser(legacy_lexer.tokenize());
    const LayerDecl expected = convert(legacy_parser.parse_file());

    L::Lexer former_tokens_lexer(source);
    const std::vector<L::Token> former_tokens = former_tokens_lexer.tokenize();
    Lexer lexer(source);
    std::vector<Token> tokens = lexer.tokenize();
    expect_same_tokens(tokens, former_tokens, label);
    EXPECT_EQ(lexer.diagnostics(), convert(legacy_lexer.diagnostics())) << label;

    // Tokens are moved into the Parser only after they have been compared.
    Parser parser(std::move(tokens));
    const LayerDecl actual = parser.parse_file();
    EXPECT_EQ(parser.diagnostics(), convert(legacy_parser.diagnostics())) << label;
    // EXPECT_TRUE prints no tree on a mismatch, only the label.
    EXPECT_TRUE(actual == expected) << label;
}

// Collects every regular file below four directories of the ZINTRA_SOURCE_DIR tree. The
// std::filesystem iterator throws if a directory is missing.
std::vector<std::filesystem::path> style_files() {
    const std::filesystem::path root = ZINTRA_SOURCE_DIR;
    std::vector<std::filesystem::path> files;
    for (const char* directory :
         {"fuzz/corpus/parser", "fuzz/corpus/style_pipeline", "styles", "examples/demo/styles"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / directory)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST(ParserDifferential, CorpusAndStyleFiles) {
    const std::vector<std::filesystem::path> files = style_files();
    // Requiring more than 20 files keeps a wrong or empty source root from passing with nothing
    // compared.
    ASSERT_GT(files.size(), 20U);
    for (const std::filesystem::path& file : files) {
        // Binary mode keeps CR and NUL bytes as they are in the file.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        expect_same_parse(content.str(), file.string());
        // Each file also without its last byte, so that every construct meets the end of text.
        if (!content.str().empty()) {
            const std::string cut = content.str().substr(0, content.str().size() - 1);
            expect_same_parse(cut, file.string() + " (cut)");
        }
    }
}

// Fragments that reach every rule of the grammar and of the lexer, their recovery paths
// included: bad escapes, stray bytes, byte-order marks, CR, NUL, tabs, nesting.
TEST(ParserDifferential, RandomSources) {
    const std::vector<std::string> fragments = {
        "a",
        "Text",
        " ",
        "  ",
        "(",
        ",",
        ")",
        "/",
        ".",
        ":",
        "\n",
        "\n  ",
        "\n    ",
        "@",
        "&",
        "<<",
        "#fff",
        "#12",
        "1.5",
        "-2",
        "\"s\"",
        "\"\\q\"",
        "true",
        "false",
        "x y",
        "(A, A)",
        "(a, )",
        "()",
        "// c",
        "\t",
        "<",
        "\r\n",
        "\r",
        std::string(1, '\0'),
        "\"open",
        "#1e1e2a",
        "#aBcD",
        "#12345",
        "#ff3d7eff",
        "1e999999",
        "0.000",
        "\xEF\xBB\xBF",
        "$",
        "-",
        "a very long name word beyond the short string size",
        "_x",
        "9.",
        "\\"};
    // The fixed seed draws the same 4000 sources on every run, so a failing round number can be
    // run again.
    std::mt19937 random(19);
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::uniform_int_distribution<int> length(1, 80);
    for (int round = 0; round < 4000; ++round) {
        std::string source;
        // Each source joins 1 to 80 fragments picked at random, repeats allowed.
        for (int i = length(random); i > 0; --i) {
            source += fragments[pick(random)];
        }
        expect_same_parse(source, "round " + std::to_string(round));
        // Stops at the first failing round so later rounds don't bury its messages.
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace Plexil
