// Lexing and parsing a megabyte of style source, next to parsing a megabyte of
// JSON with nlohmann::json, so the two rates can be compared in one run.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "style/lexer.hpp"
#include "style/parser.hpp"

namespace {

constexpr std::size_t target_size = 1 << 20;

// Cards of the kind a widget library defines: bases, references, colours,
// group-sets, inline and block state values, nested layers.
std::string style_source() {
    std::string source;
    for (int i = 0; source.size() < target_size; ++i) {
        const std::string n = std::to_string(i);
        source += "// Card " + n + " of the gallery.\n";
        source += "Card-" + n + " << Zintra/Card:\n";
        source += "    Fill: #1e1e2a @Hover: Theme/Primary @Pressed: #ff3d7eff\n";
        source += "    Text Color: Theme/Foreground\n";
        source += "    Corner Radii.\n";
        source += "        (Top, Bottom) (Left, Right): 8\n";
        source += "    Padding: 12.5\n";
        source += "    Title << Text:\n";
        source += "        Text: \"Card number " + n + " \\\"quoted\\\"\"\n";
        source += "        Font.Size: 14\n";
        source += "        Visible: true\n";
        source += "    @Narrow & Selected:\n";
        source += "        Fill: #333\n";
        source += "        Opacity: 0.75\n";
    }
    return source;
}

// The same cards as JSON documents, indented like the style source.
std::string json_source() {
    nlohmann::json cards = nlohmann::json::array();
    std::string text;
    for (int i = 0; text.size() < target_size; ++i) {
        const std::string n = std::to_string(i);
        cards.push_back(
            {{"name", "Card " + n},
             {"base", "Zintra/Card"},
             {"fill", {{"value", "#1e1e2a"}, {"Hover", "Theme/Primary"}, {"Pressed", "#ff3d7eff"}}},
             {"text_color", "Theme/Foreground"},
             {"corner_radii",
              {{"top_left", 8}, {"top_right", 8}, {"bottom_left", 8}, {"bottom_right", 8}}},
             {"padding", 12.5},
             {"title",
              {{"base", "Text"},
               {"text", "Card number " + n + " \"quoted\""},
               {"font", {{"size", 14}}},
               {"visible", true}}},
             {"states", {{"Narrow:Selected", {{"fill", "#333"}, {"opacity", 0.75}}}}}});
        if (i % 64 == 0) {
            text = nlohmann::json{{"cards", cards}}.dump(4);
        }
    }
    return nlohmann::json{{"cards", cards}}.dump(4);
}

void BM_StyleLexAndParse(benchmark::State& state) {
    const std::string source = style_source();
    for (auto _ : state) {
        Plexil::Lexer lexer(source);
        Plexil::Parser parser(lexer.tokenize());
        Plexil::LayerDecl tree = parser.parse_file();
        if (!lexer.diagnostics().empty() || !parser.diagnostics().empty()) {
            state.SkipWithError("the benchmark source does not parse cleanly");
            break;
        }
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_StyleLexAndParse)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state) {
    const std::string source = json_source();
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(source);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
