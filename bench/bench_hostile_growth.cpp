// Growth of the input families a hostile style file, theme file, SVG or child
// process's output can carry: each runs at n and 8n, and the ratio of the two
// times is printed per family.
// Linear work gives about 8, n log n a little more; 64 means quadratic.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/theme_json.hpp"
#include "app/zapp.hpp"
#include "desktop/services/output_lines.hpp"
#include "style/engine.hpp"
#include "style/evaluator.hpp"
#include "style/layer.hpp"
#include "style/log.hpp"
#include "svg/svg_animator.hpp"

namespace {

namespace fs = std::filesystem;

void quiet(const std::string&) {}

// One style directory holding one generated file, removed afterwards.
class StyleDir {
public:
    explicit StyleDir(const std::string& content) {
        std::random_device seed;
        path_ = fs::temp_directory_path() / ("zintra-growth-" + std::to_string(seed()));
        fs::create_directories(path_);
        std::ofstream(path_ / "app.pxs", std::ios::binary) << content;
    }
    ~StyleDir() { fs::remove_all(path_); }
    StyleDir(const StyleDir&) = delete;
    StyleDir& operator=(const StyleDir&) = delete;

    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

// Loads the file into a fresh application, resolves links, runs two render
// passes over "App" and tears everything down, all of it timed.
void load_and_render(benchmark::State& state, const std::string& content) {
    Plexil::log_hook = &quiet;
    const StyleDir dir(content);
    for (auto _ : state) {
        auto app = std::make_unique<Zintra::ZApp>();
        app->engine.load_directory(dir.path(), "");
        app->engine.root()->resolve_links();
        app->root_name = "App";
        benchmark::DoNotOptimize(app->update());
        benchmark::DoNotOptimize(app->update());
        app.reset();
    }
    Plexil::log_hook = nullptr;
}

// Appends the pieces: GCC 12 warns falsely on `"literal" + std::string` at -O3.
template <class... Pieces>
void append(std::string& text, const Pieces&... pieces) {
    (text.append(pieces), ...);
}

std::string n_text(int i) {
    return std::to_string(i);
}

// A path header of n segments: layer objects nested n deep.
void NestedPath(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string path = "App";
    for (int i = 0; i < n; ++i) {
        path += "/a";
    }
    append(path, ":\n    X: Y\n");
    load_and_render(state, path);
}

// Li << L(i-1), one attribute each: every level inherits all levels below.
void LinearBaseChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text = "L0:\n    V0: 1\n";
    for (int i = 1; i <= n; ++i) {
        append(text, "L", n_text(i), " << L", n_text(i - 1), ":\n    V", n_text(i), ": 1\n");
    }
    append(text, "App:\n    Top << L", n_text(n), ":\n        W: 1\n");
    load_and_render(state, text);
}

// Empty layer objects in one base chain declared from its far end, all rendered.
void EmptyBaseChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text = "App:\n";
    for (int i = n; i >= 1; --i) {
        append(text, "    L", n_text(i), " << L", n_text(i - 1), ":\n        W: 1\n");
    }
    append(text, "    L0:\n        W: 1\n");
    load_and_render(state, text);
}

// Ai: A(i+1): one chain of n links declared from its near end, read by every render pass
// and torn down.
void LinkChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text = "App:\n    Text:\n";
    for (int i = 0; i < n; ++i) {
        append(text, "        A", n_text(i), ": A", n_text(i + 1), "\n");
    }
    append(text, "        A", n_text(n), ": 1\n");
    load_and_render(state, text);
}

// n bare-name links that resolve nowhere, each reported.
void UnresolvedLinks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text = "App/a/b/c/d/e/f/g/h:\n";
    for (int i = 0; i < n; ++i) {
        append(text, "    A", n_text(i), ": Missing\n");
    }
    load_and_render(state, text);
}

// expand_traversal and expand_words over n plain segments and words.
void ExpandedNames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Plexil::Segment> traversal(static_cast<std::size_t>(n));
    Plexil::Segment words;
    for (auto& segment : traversal) {
        segment.words = {{"a"}};
        words.words.push_back({"w"});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Plexil::expand_traversal(traversal));
        benchmark::DoNotOptimize(Plexil::expand_words(words));
    }
}

// A theme file of n members.
void ThemeMembers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text = R"({"Wide": {)";
    for (int i = 0; i < n; ++i) {
        append(text, "\"Key ", n_text(i), "\": \"#000000\", ");
    }
    text += R"("_meta": {"publisher": "p"}}})";
    for (auto _ : state) {
        Zintra::ThemeRecord record;
        benchmark::DoNotOptimize(Zintra::parse_theme_json(text, record));
    }
}

// n empty CSS rules over n elements.
void CssRules(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string svg = "<svg><style>";
    for (int i = 0; i < n; ++i) {
        svg += "rect{} ";
    }
    svg += "</style>";
    for (int i = 0; i < n; ++i) {
        svg += "<rect/>";
    }
    svg += "</svg>";
    for (auto _ : state) {
        const Zintra::SvgAnimator animator(svg);
        benchmark::DoNotOptimize(animator.animated());
    }
}

// A child process writing n KiB without a line feed, arriving 4 KiB at a time.
void ProcessOutputLine(benchmark::State& state) {
    const std::string arrival(4096, 'z');
    const int arrivals = static_cast<int>(state.range(0)) / 4;
    for (auto _ : state) {
        Zintra::OutputLines pending;
        std::vector<std::string> lines;
        for (int i = 0; i < arrivals; ++i) {
            pending.feed(QByteArrayView(arrival), lines);
            lines.clear();
        }
        benchmark::DoNotOptimize(pending.pending_bytes());
    }
}

void at_n_and_8n(benchmark::internal::Benchmark* family, int n) {
    family->Arg(n)
        ->Arg(8 * n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(NestedPath)->Apply([](auto* b) { at_n_and_8n(b, 500); });
BENCHMARK(LinearBaseChain)->Apply([](auto* b) { at_n_and_8n(b, 250); });
BENCHMARK(EmptyBaseChain)->Apply([](auto* b) { at_n_and_8n(b, 1000); });
BENCHMARK(LinkChain)->Apply([](auto* b) { at_n_and_8n(b, 2000); });
BENCHMARK(UnresolvedLinks)->Apply([](auto* b) { at_n_and_8n(b, 4000); });
BENCHMARK(ExpandedNames)->Apply([](auto* b) { at_n_and_8n(b, 8000); });
BENCHMARK(ThemeMembers)->Apply([](auto* b) { at_n_and_8n(b, 12500); });
BENCHMARK(CssRules)->Apply([](auto* b) { at_n_and_8n(b, 25000); });
BENCHMARK(ProcessOutputLine)->Apply([](auto* b) { at_n_and_8n(b, 8192); });

// Prints the usual table, then per family the median time at 8n over the one at n.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") {
                continue;
            }
            const std::string name = run.run_name.function_name;
            medians_[name].push_back(run.GetAdjustedRealTime());
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nfamily             time(n)/ms  time(8n)/ms  ratio\n");
        for (const auto& [name, times] : medians_) {
            if (times.size() == 2 && times[0] > 0) {
                std::printf("%-18s %10.2f  %11.2f  %5.1f\n", name.c_str(), times[0], times[1],
                            times[1] / times[0]);
            }
        }
    }

private:
    std::map<std::string, std::vector<double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
