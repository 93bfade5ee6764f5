// Random windows converge: a seeded generator makes a style tree over the framework's widget
// kinds, a model and a sequence of changes (states, texts, hidden paths, list edits, combo
// options, theme switches, window resizes, maximizing and restoring); after each change, and after
// the window took its size when it took it only after the view's first pass, the patched window
// must show what a window built fresh from the same state at the same size shows. A failing case is
// made smaller (changes, model steps, the late size, subtrees, attribute lines and state variants
// dropped while it still fails) and printed as a row of the styled convergence table.
//
// CI runs a fixed set of seeds. By hand:
//   ZINTRA_CONVERGENCE_SEEDS=<count>  runs <count> seeds, from 1 or from the seed below;
//   ZINTRA_CONVERGENCE_SEED=<n>       starts at seed <n> (alone, unless a count is given).
// A single seed also runs as --gtest_filter='Seeds/*/<index>' of the set.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/tests/view/case_shrinker.hpp"
#include "desktop/tests/view/live_view.hpp"
#include "desktop/tests/view/random_window.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra {
namespace {

using testing::Change;
using testing::Lines;
using testing::LiveView;
using testing::RandomCase;
using testing::Step;
using testing::WindowSetup;

constexpr std::uint32_t kCiSeeds = 20;

std::optional<std::uint32_t> environment_number(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::string_view view(text);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::uint32_t> seeds() {
    const std::optional<std::uint32_t> first = environment_number("ZINTRA_CONVERGENCE_SEED");
    const std::optional<std::uint32_t> count = environment_number("ZINTRA_CONVERGENCE_SEEDS");
    const std::uint32_t start = first.value_or(1);
    const std::uint32_t total = count.value_or(first ? 1 : kCiSeeds);
    std::vector<std::uint32_t> made;
    for (std::uint32_t i = 0; i < total; ++i) {
        made.push_back(start + i);
    }
    return made;
}

Step model_step(const std::vector<Change>& model) {
    std::vector<Step> steps;
    for (const Change& change : model) {
        steps.push_back(testing::step_of(change));
    }
    return [steps](ZApp& app) {
        for (const Step& step : steps) {
            step(app);
        }
    };
}

// Where a case first diverges: after how many changes (0: as the window took its size), and
// what each window showed.
struct Divergence {
    std::size_t changes = 0;
    Lines patched;
    Lines fresh;
};

struct WindowRun {
    bool loaded = false;
    std::optional<Divergence> divergence;
};

// The patched window against a fresh one of the same state and size; nothing when they agree.
std::optional<Divergence> compare(LiveView& patched, WindowSetup setup,
                                  const std::vector<Step>& steps, std::size_t changes) {
    // A fresh window knows its size from the start.
    setup.sized_after_build = false;
    LiveView fresh(setup, steps);
    Lines shown = patched.shown();
    Lines expected = fresh.shown();
    if (shown == expected) {
        return std::nullopt;
    }
    return Divergence{changes, std::move(shown), std::move(expected)};
}

WindowRun run(const RandomCase& random) {
    WindowSetup setup{testing::style_text(random.root), model_step(random.model), random.width,
                      random.height, random.sized_after_build};
    LiveView patched(setup, {});
    WindowRun result{patched.loaded, {}};
    if (!patched.loaded) {
        return result;
    }
    std::vector<Step> steps;
    // Before any change the two windows differ only when the size came by a patch.
    if (random.sized_after_build) {
        result.divergence = compare(patched, setup, steps, 0);
    }
    for (std::size_t i = 0; i < random.changes.size() && !result.divergence; ++i) {
        const Change& change = random.changes[i];
        if (change.kind == Change::Kind::Resize) {
            setup.width = change.width;
            setup.height = change.height;
            patched.resize(change.width, change.height);
        } else if (change.kind == Change::Kind::Maximize) {
            setup.maximized = change.value == "1";
            patched.maximize(setup.maximized);
            // The size the screen gives a maximized window, or the one it is restored to.
            setup.width = patched.view.root->width();
            setup.height = patched.view.root->height();
        } else {
            steps.push_back(testing::step_of(change));
            patched.pass(steps.back());
        }
        result.divergence = compare(patched, setup, steps, i + 1);
    }
    return result;
}

// The case cut after the change where it first diverges; nothing when it converges.
std::optional<RandomCase> failing(RandomCase random) {
    const WindowRun result = run(random);
    if (!result.loaded || !result.divergence) {
        return std::nullopt;
    }
    random.changes.resize(result.divergence->changes);
    return random;
}

// The lines only one window shows: "-" the patched one, "+" the fresh one.
std::string difference(const Lines& patched, const Lines& fresh) {
    const std::size_t n = patched.size();
    const std::size_t m = fresh.size();
    std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[i][j] = patched[i] == fresh[j] ? common[i + 1][j + 1] + 1
                                                  : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::ostringstream out;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && patched[i] == fresh[j]) {
            out << "   " << patched[i] << "\n";
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            out << " - " << patched[i++] << "\n";
        } else {
            out << " + " << fresh[j++] << "\n";
        }
    }
    return out.str();
}

class ConvergenceRandomTest : public ::testing::TestWithParam<std::uint32_t> {};

// A failing case as a row to paste, with what the two windows show.
std::string report(const RandomCase& random, const std::string& name) {
    const WindowRun again = run(random);
    return testing::row_text(random, name) + "patched (-) against fresh (+):\n" +
           (again.divergence ? difference(again.divergence->patched, again.divergence->fresh)
                             : "(converges when run again: the window depends on timing)\n");
}

TEST_P(ConvergenceRandomTest, PatchedWindowShowsWhatAFreshOneShows) {
    const std::uint32_t seed = GetParam();
    const RandomCase random = testing::random_case(seed);
    const WindowRun first = run(random);
    ASSERT_TRUE(first.loaded) << "seed " << seed << " made a style that does not load:\n"
                              << testing::style_text(random.root);
    if (!first.divergence) {
        return;
    }
    RandomCase cut = random;
    cut.changes.resize(first.divergence->changes);
    const RandomCase smallest = testing::shrink(cut, failing);
    ADD_FAILURE() << "seed " << seed << ": the patched window diverges from a fresh one after "
                  << cut.changes.size() << " changes; the smallest case that still does:\n"
                  << report(smallest, "seed_" + std::to_string(seed));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ConvergenceRandomTest, ::testing::ValuesIn(seeds()));

}  // namespace
}  // namespace Zintra
