// Render pass and diff over generated style trees: a 4-ary tree of Text and Button nodes whose
// colours link to the layer "Theme", with state variants and per-node states, and a bound list.
#include <benchmark/benchmark.h>

#include <string>

#include "app/tests/style_tree.hpp"
#include "app/zapp.hpp"
#include "style/notifier.hpp"

namespace {

using Plexil::PLayer;
using Zintra::ListEntry;
using Zintra::ZApp;
using Zintra::testing::add_layer;
using Zintra::testing::finish;
using Zintra::testing::set_attr;
using Zintra::testing::set_variant;

// Two themes that differ in every colour, so each switch between them changes every attribute
// linked to the Theme layer; select_theme later picks them by the keys Dark and Light.
constexpr const char* kDark =
    R"({"Dark": {"Foreground": "#e3e3e3", "Primary": "#36393f", "Secondary": "#2f3136",
        "Tertiary": "#25272b", "Gradient": ["0:#3a3c42", "1:#42454d"]}})";
constexpr const char* kLight =
    R"({"Light": {"Foreground": "#111111", "Primary": "#fafafa", "Secondary": "#eeeeee",
        "Tertiary": "#dddddd", "Gradient": ["0:#ffffff", "1:#f0f0f0"]}})";

// Reuses the attribute when the layer already has one under this key and adds it otherwise, then
// points it at `target`; the caller can rely on the attribute existing afterwards.
void link(PLayer& layer, const std::string& key, const std::string& target) {
    Plexil::PAttribute* attribute = layer.attribute(key);
    if (!attribute) {
        attribute = layer.add_attribute(key);
    }
    attribute->set_link(target);
}

// Entry i is named "entry i" and carries the field title = i, which the list's Item layer reads
// through its Field:title binding.
std::vector<ListEntry> entries(int count) {
    std::vector<ListEntry> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(ListEntry{"entry " + std::to_string(i), {{"title", std::to_string(i)}}});
    }
    return list;
}

// An application whose render tree has about `nodes` nodes.
class Fixture {
public:
    // Root layers Box, Text and Button serve as bases for the nodes below. Theme starts with all
    // four colours at #000000 until select_theme overwrites them.
    explicit Fixture(int nodes) {
        PLayer& root = *app.engine.root();
        add_layer(root, "Box");
        add_layer(root, "Text");
        add_layer(root, "Button");
        PLayer* theme = add_layer(root, "Theme");
        for (const char* name : {"Foreground", "Primary", "Secondary", "Tertiary"}) {
            set_attr(*theme, name, std::string("#000000"));
        }
        PLayer* app_layer = add_layer(root, "App");

        // The list takes a quarter of the nodes at every size: entries of one item and one
        // separator each.
        list_size = nodes / 8;
        PLayer* list = add_layer(*app_layer, "List", "Box");
        set_attr(*list, "Bind", std::string("List:items"));
        PLayer* item = add_layer(*list, "Item", "Text");
        set_attr(*item, "Bind", std::string("Field:title"));
        link(*item, "Text Color", "Theme/Foreground");
        set_variant(*item->add_attribute("Fill"), "Last", std::string("#ff0000ff"));
        add_layer(*list, "Sep", "Box");
        app.lists["items"] = entries(list_size);

        // Whatever the App node, the List node and the two nodes per entry leave over goes to the
        // tree; for nodes = 1000 that is 1000 - 2 - 250 = 748.
        int remaining = nodes - 1 - 1 - 2 * list_size;
        std::vector<std::pair<PLayer*, std::string>> level{{app_layer, "App"}};
        int serial = 0;
        // Breadth-first: each parent on a level takes up to four children until `remaining` runs
        // out, so the last level can be partial, and `serial` keeps every name unique.
        while (remaining > 0) {
            std::vector<std::pair<PLayer*, std::string>> next;
            for (auto& [parent, path] : level) {
                for (int i = 0; i < 4 && remaining > 0; ++i, --remaining, ++serial) {
                    // Appended, not "N" + ...: g++ 12 at -O3 warns falsely on the latter.
                    std::string name = "N";
                    name += std::to_string(serial);
                    PLayer* child = add_layer(*parent, name, serial % 3 == 0 ? "Button" : "Text");
                    link(*child, "Fill", "Theme/Primary");
                    link(*child, "Text Color", "Theme/Foreground");
                    // The dereference needs no null check because link just above created Fill.
                    set_variant(*child->attribute("Fill"), "Selected", std::string("#ff00ff00"));
                    set_attr(*child, "Padding.Left", 4.0);
                    set_attr(*child, "Text", name);
                    const std::string child_path = path + "/" + name;
                    // One node in fifty, serials 0, 50, 100 and so on, is in the Selected state,
                    // so its Fill variant applies instead of the linked colour.
                    if (serial % 50 == 0) {
                        app.node_states[child_path] = {"Selected"};
                    }
                    // The first node whose serial passes half of `nodes` becomes BM_OneText's
                    // target; for 1000 that is serial 501, in the deeper part of the tree.
                    if (text_path.empty() && serial > nodes / 2) {
                        text_path = child_path;
                    }
                    next.emplace_back(child, child_path);
                }
            }
            level = std::move(next);
        }
        finish(root);
        // add_theme applies a theme only when its key is already the active one, so the colours
        // reach the Theme layer through select_theme below.
        app.add_theme(kDark);
        app.add_theme(kLight);
        root.resolve_links();
        app.select_theme("Dark");
        app.root_name = "App";
        app.states = {"Desktop"};
        // This pass leaves previous_tree set, so later passes diff against it and report can count
        // its nodes.
        app.update();
    }

    ZApp app;
    int list_size = 0;
    std::string text_path;
};

std::size_t count_nodes(const Zintra::RenderNode& node) {
    std::size_t count = 1;
    for (const auto& child : node.children) {
        count += count_nodes(child);
    }
    return count;
}

// `ops` is the size of the last update's result, the changes of one pass against the tree before
// it.
void report(benchmark::State& state, Fixture& fixture, std::size_t ops) {
    state.counters["nodes"] = static_cast<double>(count_nodes(*fixture.app.previous_tree));
    state.counters["ops"] = static_cast<double>(ops);
}

void BM_FirstPass(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    std::size_t ops = 0;
    for (auto _ : state) {
        // A first pass has no tree to diff against or to build into; freeing the trees of the
        // pass before is no part of it.
        state.PauseTiming();
        fixture.app.previous_tree.reset();
        fixture.app.spare_tree.reset();
        state.ResumeTiming();
        // Only the pass itself is timed, from empty trees, so nothing is diffed.
        ops = fixture.app.update().size();
    }
    report(state, fixture, ops);
}

void BM_NoChange(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    std::size_t ops = 0;
    for (auto _ : state) {
        ops = fixture.app.update().size();
    }
    report(state, fixture, ops);
}

void BM_OneText(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    std::size_t ops = 0;
    bool flip = false;
    for (auto _ : state) {
        // The value alternates between two strings, so every pass sees exactly one changed text.
        fixture.app.texts[fixture.text_path] = (flip = !flip) ? "one" : "two";
        ops = fixture.app.update().size();
    }
    report(state, fixture, ops);
}

void BM_SelectTheme(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    std::size_t ops = 0;
    bool flip = false;
    for (auto _ : state) {
        // Alternating the themes makes every pass repaint each node whose colours link to the
        // theme.
        fixture.app.select_theme((flip = !flip) ? "Light" : "Dark");
        ops = fixture.app.update().size();
    }
    report(state, fixture, ops);
}

// The theme switch alone, without the pass that follows it, while some callback is connected:
// then the change notification walks every attribute linked to the theme colours (without one
// the walk is skipped and the switch costs nothing).
void BM_ApplyTheme(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    // The listener only has to exist and be connected; its empty callback keeps the notification
    // walk in the measurement.
    Plexil::Notifier listener;
    listener.connect([] {});
    bool flip = false;
    for (auto _ : state) {
        fixture.app.select_theme((flip = !flip) ? "Light" : "Dark");
    }
    report(state, fixture, 0);
}

void BM_AppendRemoveEntry(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    std::size_t ops = 0;
    for (auto _ : state) {
        std::vector<ListEntry>& list = fixture.app.lists["items"];
        // The list alternates between `list_size` and one more entry, so the passes take turns
        // inserting and removing the last item and separator.
        if (static_cast<int>(list.size()) > fixture.list_size) {
            list.pop_back();
        } else {
            list.push_back(ListEntry{"appended", {{"title", "new"}}});
        }
        ops = fixture.app.update().size();
    }
    report(state, fixture, ops);
}

}  // namespace

// Each size is four times the one before, so a step of about 4 in time means the work grows
// linearly with the node count.
BENCHMARK(BM_FirstPass)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoChange)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneText)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectTheme)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyTheme)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendRemoveEntry)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
