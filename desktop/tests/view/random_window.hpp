#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/tests/view/live_view.hpp"

namespace Zintra::testing {

// A random window: a style tree over the framework's widget kinds, a model, and the changes a
// user or the application makes to it. Everything is plain data, so a failing case can be made
// smaller piece by piece and printed as code.

struct StyleVariant {
    std::string state;
    std::string value;  // as written in a style file: a quoted text, a number or a colour
};

struct StyleLine {
    std::string key;
    std::string value;
    std::vector<StyleVariant> variants;
};

struct StyleNode {
    std::string name;
    std::string kind;  // a widget style of the framework: "Box", "Text", "Combo Box", ...
    std::vector<StyleLine> lines;
    // Of a list box ("Bind: List:..."): the item template, then the separator when there is one.
    std::vector<StyleNode> children;
};

struct Change {
    // A Maximize maximizes the window ("1") or restores it ("0").
    enum class Kind { Toggle, Text, Hide, List, Theme, Resize, Options, Maximize };
    Kind kind = Kind::Toggle;
    std::string target;  // a node path, a list name or a theme key
    std::string value;   // the state or the text; "1" hides and "0" shows
    // A list's entries (id, then title) or a combo box's options (value, then label).
    std::vector<std::pair<std::string, std::string>> pairs;
    int width = 0;
    int height = 0;
};

struct RandomCase {
    StyleNode root;
    std::vector<Change> model;  // applied before the window is built; never a Resize
    std::vector<Change> changes;
    int width = 800;
    int height = 700;
    // The view is built before the window takes its size, as the program starts: the width
    // class and the height arrive by a patch.
    bool sized_after_build = false;
};

RandomCase random_case(std::uint32_t seed);

// The style text of the tree, loadable after the framework's widget and mount styles.
std::string style_text(const StyleNode& root);
// The change as a step of the live-view harness; a Resize or a Maximize has none.
Step step_of(const Change& change);
// The case as a row of the styled convergence table, ready to paste; a resize or a maximize,
// which no step can make, shows as a comment.
std::string row_text(const RandomCase& random, const std::string& name);

}  // namespace Zintra::testing
