// Runs the whole style pipeline in memory: several sources evaluated into one
// tree the way start-up loads its directories, bases and inheritance per
// directory, links once over the tree, then reads under random state lists and
// random value writes, and last the destruction of the tree. Broken promises of
// the tree (acyclic base and link chains, dependents lists) abort.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_style_load.hpp"
#include "style/attribute.hpp"
#include "style/engine.hpp"
#include "style/layer.hpp"
#include "style/log.hpp"
#include "style/object_budget.hpp"
#include "style/style_limits.hpp"

namespace {

using namespace Plexil;

// Aborting lets the fuzzer keep the input that broke a promise.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

void quiet(const std::string&) {}

// The loader's checks and object budget, with a smaller bound so that every run
// stays quick; reaching it is part of what is fuzzed.
constexpr std::uint64_t max_work = 20000;

class Random {
public:
    // Or-ing in 1 keeps the state nonzero, since these shifts and xors would leave a zero state at
    // zero forever.
    explicit Random(std::uint64_t seed) : state_(seed | 1) {}
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // A zero bound gives 0 instead of dividing by zero.
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : next() % bound; }

private:
    std::uint64_t state_;
};

// Walks the tree depth first and gathers every layer and attribute below the given object, not the
// object itself; children of other kinds are only descended into.
void collect(PObject& object, std::vector<PLayer*>& layers, std::vector<PAttribute*>& attributes) {
    for (const auto& child : object.children()) {
        if (auto* layer = dynamic_cast<PLayer*>(child.get())) {
            layers.push_back(layer);
        } else if (auto* attribute = dynamic_cast<PAttribute*>(child.get())) {
            attributes.push_back(attribute);
        }
        collect(*child, layers, attributes);
    }
}

void check_tree(const std::vector<PLayer*>& layers, const std::vector<PAttribute*>& attributes) {
    for (PLayer* layer : layers) {
        std::unordered_set<const PLayer*> seen;
        // The set catches a layer met twice on the base walk, which would otherwise loop forever.
        for (const PLayer* up = layer; up != nullptr; up = up->base()) {
            require(seen.insert(up).second, "base chains are acyclic");
        }
        // The set holds the layer itself plus its bases, hence the limit plus one.
        require(seen.size() <= max_base_chain + 1, "base chains keep to the limit");
        require(layer_depth_of(*layer) <= max_nesting_depth, "layers keep to the nesting limit");
    }
    for (PAttribute* attribute : attributes) {
        std::unordered_set<const PAttribute*> seen;
        for (const PAttribute* up = attribute; up != nullptr; up = up->link_target()) {
            require(seen.insert(up).second, "link chains are acyclic");
        }
        require(seen.size() <= max_link_chain + 1, "link chains keep to the limit");
        // Link targets and dependents lists must mirror each other: an attribute with a target
        // appears exactly once among that target's dependents, and every dependent points back.
        if (PAttribute* target = attribute->link_target()) {
            std::size_t count = 0;
            for (const PAttribute* dependent : target->dependents()) {
                count += dependent == attribute ? 1 : 0;
            }
            require(count == 1, "a linked attribute is once among its target's dependents");
            require(attribute->link() != nullptr, "only a linked attribute has a target");
        }
        for (const PAttribute* dependent : attribute->dependents()) {
            require(dependent->link_target() == attribute, "every dependent links here");
        }
    }
}

// Evaluates the sources of one directory into `target`, as the loader does.
void load(PLayer& root, const std::string& layer_name,
          const std::vector<std::string_view>& sources) {
    PLayer* target = &root;
    if (!layer_name.empty()) {
        // Reusing an existing layer of that name makes a second call for the same name add to it
        // rather than create a sibling.
        target = root.find_layer(layer_name);
        if (target == nullptr) {
            target = root.add_child(std::make_unique<PLayer>(layer_name));
        }
    }
    // Each directory gets a fresh budget, and objects are bounded at four times the expansion
    // limit, 80000.
    ObjectBudget budget(max_work);
    load_fuzzed_directory(*target, sources, budget, max_work, 4 * max_work);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    log_hook = &quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Sources are separated by lines "%%"; the even ones load into "Zintra", the
    // odd ones into the root, like the widgets and the other style directories.
    std::vector<std::string_view> zintra;
    std::vector<std::string_view> rest;
    std::size_t start = 0;
    // The loop also runs when start equals the size, so an empty input or a trailing separator
    // yields one empty source. "A\n%%\nB\n%%\nC" puts A and C into "Zintra" and B into the root,
    // each step skipping the four separator bytes.
    for (std::size_t index = 0; start <= input.size(); ++index) {
        std::size_t end = input.find("\n%%\n", start);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        (index % 2 == 0 ? zintra : rest).push_back(input.substr(start, end - start));
        start = end + 4;
    }

    // The seed hashes every input byte, so the same input always makes the same random choices and
    // a crash reproduces.
    std::uint64_t seed = 1469598103934665603ULL;
    for (char c : input) {
        seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    Random random(seed);

    {
        PLayer root;
        load(root, "Zintra", zintra);
        load(root, "", rest);
        root.resolve_links();

        std::vector<PLayer*> layers;
        std::vector<PAttribute*> attributes;
        collect(root, layers, attributes);
        check_tree(layers, attributes);

        // Besides a few common names and the empty one, states are drawn from the ':'-separated
        // pieces of attribute names, so reads can reach the variants the sources declared.
        std::vector<std::string> state_names = {"Hover", "Selected", "Narrow", ""};
        for (PAttribute* attribute : attributes) {
            for (const auto& piece : split_path(attribute->name(), ':')) {
                state_names.push_back(piece);
            }
        }
        for (int round = 0; round < 3; ++round) {
            StateList states;
            // Each round picks zero to three states, repeats allowed.
            for (std::size_t n = random.below(4); n > 0; --n) {
                states.push_back(state_names[random.below(state_names.size())]);
            }
            for (PAttribute* attribute : attributes) {
                const double* number = attribute->get_number(states);
                const std::string* text = attribute->get_string(states);
                // An attribute may answer as a number or as text for a given state list, never
                // both.
                require(number == nullptr || text == nullptr, "one alternative at a time");
                attribute->state_variant(states);
                attribute->resolved_value();
            }
            // Zero to seven writes of a number, a fixed text, a boolean or an empty value follow.
            // The tree is then checked again, since writes must not break the link or base
            // bookkeeping.
            for (std::size_t n = attributes.empty() ? 0 : random.below(8); n > 0; --n) {
                PAttribute* attribute = attributes[random.below(attributes.size())];
                switch (random.below(4)) {
                    case 0:
                        attribute->set_value(AttrValue(static_cast<double>(random.below(100))));
                        break;
                    case 1:
                        attribute->set_value(AttrValue(std::string("#ff000000")));
                        break;
                    case 2:
                        attribute->set_value(AttrValue(true));
                        break;
                    default:
                        attribute->set_value(AttrValue());
                        break;
                }
            }
            check_tree(layers, attributes);
        }
    }
    // The tree was destroyed at the end of the block above, before the hook is cleared, so
    // teardown logging stays silent too.
    log_hook = nullptr;
    return 0;
}
