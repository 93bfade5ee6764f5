// A render pass over fuzzed style sources: the sources load the way start-up
// loads its directories, links resolve once, and then two render passes (the
// first builds the tree, the second diffs against it) run over the first
// top-level layer object of the application's directory, under the states and
// lists a window would have.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/zapp.hpp"
#include "fuzz/fuzz_style_load.hpp"
#include "style/engine.hpp"
#include "style/layer.hpp"
#include "style/log.hpp"
#include "style/object_budget.hpp"

namespace {

using namespace Plexil;

void quiet(const std::string&) {}

// The loader's checks before evaluation, with a smaller bound so that every
// run stays quick; the budget is the loader's own.
constexpr std::uint64_t max_work = 20000;

void load(PLayer& root, const std::string& layer_name,
          const std::vector<std::string_view>& sources) {
    PLayer* target = &root;
    if (!layer_name.empty()) {
        target = root.add_child(std::make_unique<PLayer>(layer_name));
    }
    ObjectBudget budget(max_objects_per_directory);
    load_fuzzed_directory(*target, sources, budget, max_work, max_work);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    log_hook = &quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The widgets' sources come before a line "%%", the application's after it.
    const std::size_t split = input.find("\n%%\n");
    std::vector<std::string_view> widgets;
    std::vector<std::string_view> application;
    if (split == std::string_view::npos) {
        application.push_back(input);
    } else {
        widgets.push_back(input.substr(0, split));
        application.push_back(input.substr(split + 4));
    }
    {
        Zintra::ZApp app;
        PLayer& root = *app.engine.root();
        load(root, "Zintra", widgets);
        const std::size_t before = root.layer_children().size();
        load(root, "", application);
        root.resolve_links();

        const std::vector<PLayer*> top = root.layer_children();
        if (top.size() > before) {
            app.root_name = top[before]->name();
        }
        const unsigned char first = size == 0 ? 0 : static_cast<unsigned char>(input[0]);
        if ((first & 1U) != 0) {
            app.states.insert("Narrow");
        }
        if ((first & 2U) != 0) {
            app.states.insert("Selected");
        }
        app.lists["Items"] = {{"a", {{"Title", "First"}}}, {"b", {{"Title", "Second"}}}};
        app.texts[app.root_name + "/Title"] = "text";
        app.update();
        app.update();
    }
    log_hook = nullptr;
    return 0;
}
