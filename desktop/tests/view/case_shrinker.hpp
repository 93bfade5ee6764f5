#pragma once

#include <functional>
#include <optional>

#include "desktop/tests/view/random_window.hpp"

namespace Zintra::testing {

// Tells whether a candidate still fails; when it does, gives it back, maybe cut shorter.
using StillFails = std::function<std::optional<RandomCase>(RandomCase)>;

// Drops one piece at a time of a failing case (a change, a model step, the window's size taken
// after the first pass, a list entry or combo option, a subtree, an attribute line, a state
// variant), keeping each cut after which the case still fails, until no single piece can go.
RandomCase shrink(RandomCase failing, const StillFails& still_fails);

}  // namespace Zintra::testing
