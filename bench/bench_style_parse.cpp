// Lexing and parsing a megabyte of style source, next to nlohmann::json parsing the same cards
// as compact and as indented JSON and a megabyte of indented JSON, so that the rates per card
// and per byte can be compared in one run. Every figure includes freeing what was built.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "style/lexer.hpp"
#include "style/parser.hpp"

namespace {

constexpr std::size_t target_size = 1 << 20;

// One card of the kind a widget library defines: a base, references, colours, a group-set,
// inline and block state values, a nested layer.
std::string style_card(int i) {
    const std::string n = std::to_string(i);
    std::string card;
    card += "// Card " + n + " of the gallery.\n";
    card += "Card-" + n + " << Zintra/Card:\n";
    card += "    Fill: #1e1e2a @Hover: Theme/Primary @Pressed: #ff3d7eff\n";
    card += "    Text Color: Theme/Foreground\n";
    card += "    Corner Radii.\n";
    card += "        (Top, Bottom) (Left, Right): 8\n";
    card += "    Padding: 12.5\n";
    card += "    Title << Text:\n";
    card += "        Text: \"Card number " + n + " \\\"quoted\\\"\"\n";
    card += "        Font.Size: 14\n";
    card += "        Visible: true\n";
    card += "    @Narrow & Selected:\n";
    card += "        Fill: #333\n";
    card += "        Opacity: 0.75\n";
    return card;
}

// The same card as a JSON document.
nlohmann::json json_card(int i) {
    const std::string n = std::to_string(i);
    return {{"name", "Card " + n},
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
            {"states", {{"Narrow:Selected", {{"fill", "#333"}, {"opacity", 0.75}}}}}};
}

// A megabyte of style source and the number of cards it holds.
const std::pair<std::string, int>& style_source() {
    static const std::pair<std::string, int> source = [] {
        std::string text;
        int cards = 0;
        while (text.size() < target_size) {
            text += style_card(cards++);
        }
        return std::pair{text, cards};
    }();
    return source;
}

// `cards` cards as one JSON document, compact (indent < 0) or indented.
std::string json_source(int cards, int indent) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < cards; ++i) {
        list.push_back(json_card(i));
    }
    return nlohmann::json{{"cards", list}}.dump(indent);
}

// As many indented cards as fill a megabyte: the same bytes, fewer cards, as whitespace takes
// more than half of them.
std::string indented_megabyte() {
    const std::size_t one = json_source(1, 4).size();
    const std::size_t per_card = json_source(2, 4).size() - one;
    const std::size_t cards = (target_size - one + per_card - 1) / per_card + 1;
    return json_source(static_cast<int>(cards), 4);
}

// Lexing, parsing and freeing the syntax tree and the tokens.
void BM_StyleLexAndParse(benchmark::State& state) {
    const std::string& source = style_source().first;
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
    state.counters["cards"] = style_source().second;
}
BENCHMARK(BM_StyleLexAndParse)->Unit(benchmark::kMillisecond);

// Parsing and freeing a JSON document.
void json_parse(benchmark::State& state, const std::string& source) {
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(source);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
    state.counters["bytes"] = static_cast<double>(source.size());
}

// The cards of the style megabyte, written as compact JSON.
void BM_JsonSameCardsCompact(benchmark::State& state) {
    json_parse(state, json_source(style_source().second, -1));
}
BENCHMARK(BM_JsonSameCardsCompact)->Unit(benchmark::kMillisecond);

// The cards of the style megabyte, written as indented JSON.
void BM_JsonSameCardsIndented(benchmark::State& state) {
    json_parse(state, json_source(style_source().second, 4));
}
BENCHMARK(BM_JsonSameCardsIndented)->Unit(benchmark::kMillisecond);

// A megabyte of indented JSON, for the rate per byte.
void BM_JsonIndentedMegabyte(benchmark::State& state) {
    json_parse(state, indented_megabyte());
}
BENCHMARK(BM_JsonIndentedMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
