// Cost of loading style directories, stage by stage, and probes that would show
// a step growing faster than its input: many attributes in one layer object,
// many sibling layer objects, long link chains, many state variants, and wide
// inheritance merges.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "style/attribute.hpp"
#include "style/engine.hpp"
#include "style/evaluator.hpp"
#include "style/layer.hpp"
#include "style/lexer.hpp"
#include "style/log.hpp"
#include "style/parser.hpp"

namespace {

using namespace Plexil;
namespace fs = std::filesystem;

// A log hook that does nothing with each message; the link-resolving runs install it as log_hook
// so message handling is not printed inside the timed loops.
void quiet(const std::string&) {}

// For example numbered("N", 7) gives "N7"; it names layer objects, attributes and file names
// alike.
std::string numbered(const char* prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// One generated style file: a few layer objects with bases, state values,
// group-sets, a state-set and links into a shared theme.
std::string generated_file(int index) {
    // The same suffix names the widget, its derived card and the Label size, so index 3 yields
    // "Widget N3", "Card N3 << Widget N3" and a Body fill linked as "Widget N3/Fill".
    const std::string n = numbered("N", index);
    return "Widget " + n + " << Base:\n" +
           "    Fill: #fff @Hover: Theme/Primary @Pressed & Hover: #ddd\n"
           "    Text Color: Theme/Foreground\n"
           "    Corner Radii.\n"
           "        (Top, Bottom) (Left, Right): 4\n"
           "    @Selected:\n"
           "        Fill: Theme/Secondary\n"
           "    Label << Text:\n"
           "        Size: " +
           n +
           "\n"
           "        Font.Family: \"sans\"\n"
           "Card " +
           n + " << Widget " + n +
           ":\n"
           "    Padding: 8\n"
           "    Body:\n"
           "        Fill: Widget " +
           n + "/Fill\n";
}

// Defines Theme, Base and Text, which every generated file names as a base (<< Base, << Text) or a
// link target (Theme/Primary, Theme/Secondary, Theme/Foreground).
const std::string common_file =
    "Theme:\n    Primary: #336\n    Secondary: #663\n    Foreground: #eee\n"
    "Base:\n    Fill: #000\n    Opacity: 1\nText:\n    Size: 12\n";

// The generated style directories, one per size, made on first use and deleted when the
// program ends.
class StyleDirs {
public:
    // Copying is deleted because the destructor removes the directories on disk, so two copies
    // would both remove the same ones.
    StyleDirs() = default;
    StyleDirs(const StyleDirs&) = delete;
    StyleDirs& operator=(const StyleDirs&) = delete;
    // Uses the error_code overload so a directory that cannot be removed does not throw out of the
    // destructor at program exit.
    ~StyleDirs() {
        for (const auto& [count, dir] : dirs_) {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    }

    // operator[] inserts an empty path on the first request for a size, so an empty path means the
    // directory has not been made yet. The directory holds common.pxs plus files w1 to w(count-1),
    // giving count files in all: for count 10, w2, w4, w6 and w8 go into sub and w1, w3, w5, w7
    // and w9 go into the top directory.
    const fs::path& of(int count) {
        auto& dir = dirs_[count];
        if (dir.empty()) {
            // The random suffix keeps directories of different runs of the same size apart in the
            // shared temporary directory.
            dir = fs::temp_directory_path() / ("zintra-bench-styles-" + std::to_string(count) +
                                               "-" + std::to_string(std::random_device()()));
            fs::create_directories(dir / "sub");
            std::ofstream(dir / "common.pxs") << common_file;
            for (int i = 1; i < count; ++i) {
                std::ofstream(dir / (i % 2 == 0 ? "sub" : ".") / (numbered("w", i) + ".pxs"))
                    << generated_file(i);
            }
        }
        // The reference stays valid after later sizes are added, because inserting into a std::map
        // does not move existing elements.
        return dir;
    }

private:
    // Keyed by file count; each entry is filled once by of().
    std::map<int, fs::path> dirs_;
};

// A style directory of `count` generated files, made once per size.
const fs::path& style_dir(int count) {
    // Function-local static: made on the first call and destroyed at program exit, which is when
    // ~StyleDirs deletes every directory made.
    static StyleDirs dirs;
    return dirs.of(count);
}

// Parses a generated source; a generator mistake would make the figures
// meaningless, so any diagnostic stops the run.
LayerDecl parse_clean(const std::string& source) {
    Lexer lexer(source);
    Parser parser(lexer.tokenize());
    LayerDecl decl = parser.parse_file();
    // Both the lexer and the parser collect diagnostics, so both are checked only after the whole
    // file has been parsed.
    if (!lexer.diagnostics().empty() || !parser.diagnostics().empty()) {
        std::fprintf(stderr, "generated source does not parse cleanly\n");
        std::abort();
    }
    return decl;
}

// One declaration per file, in the order the files were collected.
std::vector<LayerDecl> parse_all(const std::vector<StyleFile>& files) {
    std::vector<LayerDecl> decls;
    for (const auto& file : files) {
        decls.push_back(parse_clean(file.content));
    }
    return decls;
}

// A single Evaluator works on root for every declaration in the set.
void evaluate_all(PLayer& root, const std::vector<LayerDecl>& decls) {
    Evaluator evaluator(&root);
    for (const auto& decl : decls) {
        evaluator.evaluate(decl);
    }
}

void set_counters(benchmark::State& state, std::size_t bytes) {
    // The byte count is per iteration, so multiplying by the iteration count gives the rate;
    // "files" is the requested size, which includes common.pxs.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["files"] = static_cast<double>(state.range(0));
}

std::size_t total_bytes(const std::vector<StyleFile>& files) {
    std::size_t bytes = 0;
    for (const auto& file : files) {
        bytes += file.content.size();
    }
    return bytes;
}

// Times finding and reading every file from disk; the byte total is taken from the last iteration,
// since every iteration reads the same directory.
void BM_Read(benchmark::State& state) {
    const fs::path& dir = style_dir(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto files = collect_style_files(dir);
        bytes = total_bytes(files);
        benchmark::DoNotOptimize(files);
    }
    set_counters(state, bytes);
}

void BM_LexParse(benchmark::State& state) {
    // Files are read once, outside the timed loop, so only lexing and parsing are measured; the
    // returned vector is destroyed inside the loop, so freeing it counts too.
    const auto files = collect_style_files(style_dir(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse_all(files));
    }
    set_counters(state, total_bytes(files));
}

void BM_Evaluate(benchmark::State& state) {
    const auto files = collect_style_files(style_dir(static_cast<int>(state.range(0))));
    const auto decls = parse_all(files);
    for (auto _ : state) {
        // Making the root and evaluating into it are timed; its destruction is paused out, so
        // freeing the layer tree is not part of the figure.
        auto root = std::make_unique<PLayer>();
        evaluate_all(*root, decls);
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    set_counters(state, total_bytes(files));
}

void BM_Inheritance(benchmark::State& state) {
    const auto files = collect_style_files(style_dir(static_cast<int>(state.range(0))));
    const auto decls = parse_all(files);
    for (auto _ : state) {
        // Building the tree by evaluation is paused out, so only apply_directory_inheritance is
        // measured.
        state.PauseTiming();
        auto root = std::make_unique<PLayer>();
        evaluate_all(*root, decls);
        state.ResumeTiming();
        apply_directory_inheritance(*root);
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    set_counters(state, total_bytes(files));
}

void BM_ResolveLinks(benchmark::State& state) {
    const auto files = collect_style_files(style_dir(static_cast<int>(state.range(0))));
    const auto decls = parse_all(files);
    // Resolving links may log; the quiet hook stays installed for the whole loop and is cleared
    // afterwards.
    log_hook = &quiet;
    for (auto _ : state) {
        // Evaluation and inheritance run untimed first, so the tree given to resolve_links is in
        // the state it has during a full load.
        state.PauseTiming();
        auto root = std::make_unique<PLayer>();
        evaluate_all(*root, decls);
        apply_directory_inheritance(*root);
        state.ResumeTiming();
        root->resolve_links();
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    log_hook = nullptr;
    set_counters(state, total_bytes(files));
}

// The whole load through Engine, with engine construction and destruction timed; no byte rate is
// set because the files are never collected here.
void BM_LoadDirectory(benchmark::State& state) {
    const fs::path& dir = style_dir(static_cast<int>(state.range(0)));
    log_hook = &quiet;
    for (auto _ : state) {
        Engine engine;
        engine.load_directory(path_to_utf8(dir), "Zintra");
        engine.root()->resolve_links();
    }
    log_hook = nullptr;
    state.counters["files"] = static_cast<double>(state.range(0));
}

// Each stage runs at 10, 100 and 1000 files, so a stage whose time grows faster than tenfold per
// step stands out.
BENCHMARK(BM_Read)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LexParse)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inheritance)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveLinks)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDirectory)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Scaling probes: the whole in-memory pipeline over one generated source whose
// size grows with N. Each reports its fitted complexity.
std::string many_attributes(int n) {
    // N attributes in one layer object, named "Attribute N0" onward.
    std::string text = "Layer:\n";
    for (int i = 0; i < n; ++i) {
        text += "    Attribute " + numbered("N", i) + ": " + std::to_string(i) + "\n";
    }
    return text;
}

// N sibling layer objects at the top level, each with one attribute.
std::string many_layers(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "Layer " + numbered("N", i) + ":\n    Fill: 1\n";
    }
    return text;
}

// Declared in the order in which each link finds its target already attached,
// so a walk along the chain from every new link would be quadratic.
std::string link_chain(int n) {
    // Each attribute links to the one before it: for n = 3 the text is A0: 1, A1: A0, A2: A1.
    std::string text = "Chain:\n    A0: 1\n";
    for (int i = 1; i < n; ++i) {
        text += "    A" + std::to_string(i) + ": A" + std::to_string(i - 1) + "\n";
    }
    return text;
}

// N state variants of the same Fill attribute in one layer object.
std::string many_variants(int n) {
    std::string text = "Layer:\n    Fill: 0\n";
    for (int i = 0; i < n; ++i) {
        text += "    @State" + std::to_string(i) + ":\n        Fill: " + std::to_string(i) + "\n";
    }
    return text;
}

// One base with N attributes and N child layer objects, merged into a derived one.
std::string wide_merge(int n) {
    // The derived object overrides every second attribute: for n = 4 the base has A0 to A3 and C0
    // to C3, and the derived object overrides only A0 and A2.
    std::string base = "Base:\n";
    std::string derived = "Derived << Base:\n";
    for (int i = 0; i < n; ++i) {
        base +=
            "    A" + std::to_string(i) + ": 1\n    C" + std::to_string(i) + ":\n        X: 1\n";
        if (i % 2 == 0) {
            derived += "    A" + std::to_string(i) + ": 2\n";
        }
    }
    return base + derived;
}

// Each instantiation is one probe, with the source generator given as a template argument.
template <std::string (*Make)(int)>
void BM_Scaling(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The source is generated and parsed once, outside the loop; parse_clean aborts on any
    // diagnostic.
    const LayerDecl decl = parse_clean(Make(n));
    log_hook = &quiet;
    for (auto _ : state) {
        auto root = std::make_unique<PLayer>();
        // The braced list builds a one-element vector, so copying the declaration is part of each
        // timed iteration along with evaluation, inheritance and link resolution.
        evaluate_all(*root, {decl});
        apply_directory_inheritance(*root);
        root->resolve_links();
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    log_hook = nullptr;
    // Records N so that Complexity() can fit the measured times against it.
    state.SetComplexityN(n);
}

// Reading the end of a link chain follows every link: linear per read by design.
void BM_ReadLinkChainEnd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The chain is built and resolved once; only the reads are timed, and root outlives the loop,
    // which keeps the pointer to the last attribute usable.
    PLayer root;
    evaluate_all(root, {parse_clean(link_chain(n))});
    root.resolve_links();
    // The last attribute, A(n-1), is the one whose read has to follow the whole chain.
    const PAttribute* last = root.find_layer("Chain")->attribute(numbered("A", n - 1));
    const StateList states = {"Hover"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(last->get_number(states));
    }
    state.SetComplexityN(n);
}

// Names each probe after its generator and runs it at N = 1024, 4096 and 16384; Complexity()
// without an argument picks the best-fitting order itself.
#define SCALING(make)                   \
    BENCHMARK(BM_Scaling<make>)         \
        ->Name("BM_Scaling/" #make)     \
        ->RangeMultiplier(4)            \
        ->Range(1 << 10, 1 << 14)       \
        ->Unit(benchmark::kMillisecond) \
        ->Complexity()

SCALING(many_attributes);
SCALING(many_layers);
SCALING(link_chain);
SCALING(many_variants);
SCALING(wide_merge);
// No Unit is set here, so this probe reports in the library's default unit of nanoseconds rather
// than milliseconds.
BENCHMARK(BM_ReadLinkChainEnd)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

}  // namespace

// Supplies main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
