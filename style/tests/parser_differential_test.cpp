// The parser against its former version, on the fuzz corpus, the shipped style files and
// random token soup: the same diagnostics and the same syntax trees, the former segments
// read into today's form.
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
#include "style/tests/legacy/parser.hpp"

namespace Plexil {
namespace {

namespace L = Legacy;

Segment convert(const L::Segment& segment) {
    return Segment::from_words(segment.words, segment.line);
}

DeclPath convert(const L::DeclPath& path) {
    DeclPath result;
    for (const L::Segment& segment : path.traversal) {
        result.traversal.push_back(convert(segment));
    }
    result.group = convert(path.group);
    result.name = convert(path.name);
    return result;
}

Reference convert(const L::Reference& reference) {
    return Reference{reference.traversal, reference.group, reference.name};
}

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
    AttributeDecl result{convert(attribute.path), convert(attribute.value), {}};
    for (const L::StateDecl& state : attribute.states) {
        result.states.push_back(StateDecl{state.states, convert(state.value)});
    }
    return result;
}

std::vector<AttributeDecl> convert(const std::vector<L::AttributeDecl>& attributes) {
    std::vector<AttributeDecl> result;
    for (const L::AttributeDecl& attribute : attributes) {
        result.push_back(convert(attribute));
    }
    return result;
}

std::vector<GroupSet> convert(const std::vector<L::GroupSet>& group_sets) {
    std::vector<GroupSet> result;
    for (const L::GroupSet& group_set : group_sets) {
        result.push_back(GroupSet{convert(group_set.path), convert(group_set.attributes)});
    }
    return result;
}

LayerDecl convert(const L::LayerDecl& layer) {
    LayerDecl result;
    result.path = convert(layer.path);
    if (layer.base) {
        result.base = convert(*layer.base);
    }
    for (const L::LayerDecl& definition : layer.definitions) {
        result.definitions.push_back(convert(definition));
    }
    result.attributes = convert(layer.attributes);
    result.group_sets = convert(layer.group_sets);
    for (const L::StateSet& state_set : layer.state_sets) {
        result.state_sets.push_back(StateSet{state_set.states, convert(state_set.attributes),
                                             convert(state_set.group_sets)});
    }
    return result;
}

void expect_same_parse(const std::string& source, const std::string& label) {
    Lexer lexer(source);
    const std::vector<Token> tokens = lexer.tokenize();
    L::Parser legacy(tokens);
    const LayerDecl expected = convert(legacy.parse_file());
    Parser parser(tokens);
    const LayerDecl actual = parser.parse_file();
    EXPECT_EQ(parser.diagnostics(), legacy.diagnostics()) << label;
    EXPECT_TRUE(actual == expected) << label;
}

std::vector<std::filesystem::path> style_files() {
    const std::filesystem::path root = ZINTRA_SOURCE_DIR;
    std::vector<std::filesystem::path> files;
    for (const char* directory :
         {"fuzz/corpus/parser", "fuzz/corpus/style_pipeline", "styles", "examples/demo/styles"}) {
        if (!std::filesystem::is_directory(root / directory)) {
            continue;
        }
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
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        expect_same_parse(content.str(), file.string());
    }
}

// Fragments that reach every rule of the grammar, its recovery paths included.
TEST(ParserDifferential, RandomTokenSoup) {
    const std::vector<std::string> fragments = {
        "a",     "Text",    " ",      "  ",  "(",      ",",     ")",    "/",    ".",   ":",
        "\n",    "\n  ",    "\n    ", "@",   "&",      "<<",    "#fff", "#12",  "1.5", "-2",
        "\"s\"", "\"\\q\"", "true",   "x y", "(A, A)", "(a, )", "()",   "// c", "\t",  "<"};
    std::mt19937 random(19);
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::uniform_int_distribution<int> length(1, 60);
    for (int round = 0; round < 3000; ++round) {
        std::string source;
        for (int i = length(random); i > 0; --i) {
            source += fragments[pick(random)];
        }
        expect_same_parse(source, source);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace Plexil
