/*
 * Generates seeded random test cases for a view. A Generator builds a tree of style nodes and
 * notes each reachable path as it goes. It then draws model steps and a run of changes that aim
 * only at those noted paths. random_case runs one Generator per seed, and style_text writes the
 * tree as indented style source. step_of turns a Change into a runnable Step, and row_text prints
 * a whole case as a C++ table row using the same step text. Every draw comes from one std::mt19937
 * stream in a fixed order, so reordering any call changes what a seed yields.
 */
#include "desktop/tests/view/random_window.hpp"

#include <algorithm>
#include <random>
#include <set>
#include <string_view>
#include <utility>

namespace Zintra::testing {

namespace {

using Values = std::vector<std::string>;

// Each value is the literal source text written after a key, so strings keep their quotes; the
// last entry is the empty string.
const Values kTexts = {"\"short\"", "\"Hello\"", "\"a text longer than one hundred pixels\"",
                       "\"\""};
const Values kMarkdown = {"\"*one*\"", "\"**two** and [a link](https://example.com) too\"", "\"\""};
const Values kSizes = {"0", "40", "160", "200"};
const Values kHeights = {"0", "17", "40", "80", "120"};
const Values kMaxWidths = {"0", "100", "240"};
const Values kGaps = {"0", "6", "12"};
const Values kFills = {"#ff205080", "#ff303030", "#00000000"};
const Values kTextColors = {"#ffc0c0c0", "#ffff8000"};
const Values kFontSizes = {"12", "14", "24"};
const Values kFlags = {"0", "1"};
const Values kFloatingForms = {"\"PinnedBottom\"", "\"SideSheet\"", "\"ModalSheet\"",
                               "\"BottomSheet\""};
// States a variant may name; "Narrow" and "Medium" also appear in kWidthClasses, so a variant can
// follow the window's width class.
const Values kStates = {"A", "B", "Narrow", "Medium"};
const Values kWidthClasses = {"Narrow", "Medium"};
const Values kListIds = {"a", "b", "c", "d", "e"};
const Values kTitles = {"entry", "0", "", "a title longer than one hundred pixels"};
const std::vector<std::pair<std::string, std::string>> kOptions = {
    {"a", "A"}, {"b", "Option b with a much longer label"}, {"c", "C"}};
// Sizes a Resize change draws from.
const std::vector<std::pair<int, int>> kWindowSizes = {{800, 700},  {600, 700}, {500, 600},
                                                       {1000, 600}, {600, 840}, {900, 700}};
// What a label under a maximum width asks for, and what a state makes of it (none: the rule
// follows the window's height alone).
struct LabelRule {
    const char* key;
    const char* value;
    const char* changed;
};
constexpr const char* kWrappingText =
    "\"a longer text that wraps when its column gets narrow enough to need a second line\"";
// Each rule sets one key on a label under a max width; only the third leaves changed null, so
// max_width_label gives it no variant.
const std::vector<LabelRule> kLabelRules = {
    {"Size.Width", "60", "0"},
    {"Size.Width", "300", "0"},
    {"Size.Height Viewport", "0.1", nullptr},
    {"Size.Height Viewport", "0", "0.15"},
    {"Font.Size", "18", "10"},
    {"Font.Size", "10", "18"},
    {"Text", kWrappingText, "\"Save changes\""},
    {"Text", "\"Save changes\"", kWrappingText},
};

// Sizes a window takes after its view was built: each in another width class than the first
// pass knew, so a patch follows.
const std::vector<std::pair<int, int>> kLateSizes = {
    {640, 700}, {600, 700}, {500, 600}, {800, 700}, {640, 600}};
const char* const kLight = "Light (plindorllc)";
const char* const kDark = "Dark (plindorllc)";

const Values kGrows = {"0", "1", "2", "0.5"};
const Values kOpacities = {"1", "0.5", "0"};
// "1" appears twice, so a drawn Visible line is shown two times in three.
const Values kVisibles = {"1", "1", "0"};
const Values kViewportHeights = {"0.1", "0.15"};
const Values kDirections = {"\"Column\"", "\"Row\"", "\"Row-Reverse\"", "\"Column-Reverse\""};
const Values kAligns = {"\"Start\"", "\"Center\"", "\"End\"", "\"Stretch\""};
const Values kJustifies = {"\"Start\"", "\"Center\"", "\"End\""};
const Values kScrolls = {"\"\"", "\"Vertical\"", "\"Horizontal\"", "\"Both\""};
const Values kSpacings = {"0", "4", "8"};
// "Overlay" lines are made apart (see Generator::line): a form changes only to and from the
// flow.
const Values kNoValues = {};

// The keys each kind may carry, with the values a line takes.
struct KeyValues {
    const char* key;
    const Values* values;
};

// Keys any node may draw; "Overlay" points at an empty table, so line() must handle it before
// picking a value, since picking needs a non-empty table.
const std::vector<KeyValues> kAnyKind = {
    {"Size.Width", &kSizes},         {"Size.Height", &kHeights},
    {"Size.Max Width", &kMaxWidths}, {"Size.Height Viewport", &kViewportHeights},
    {"Margins.Left", &kGaps},        {"Margins.Top", &kGaps},
    {"Margins.Right", &kGaps},       {"Margins.Bottom", &kGaps},
    {"Layout.Grow", &kGrows},        {"Opacity", &kOpacities},
    {"Collapsed", &kFlags},          {"Visible", &kVisibles},
    {"Overlay", &kNoValues},
};

const std::vector<KeyValues> kBoxKeys = {
    {"Layout.Direction", &kDirections},
    {"Layout.Align", &kAligns},
    {"Layout.Justify", &kJustifies},
    {"Layout.Scroll", &kScrolls},
    {"Layout.Spacing", &kSpacings},
    {"Padding.Left", &kGaps},
    {"Padding.Top", &kGaps},
    {"Padding.Right", &kGaps},
    {"Padding.Bottom", &kGaps},
    {"Fill", &kFills},
};

const Values kWeights = {"400", "700"};
const std::vector<KeyValues> kTextKeys = {
    {"Text", &kTexts},          {"Font.Size", &kFontSizes},
    {"Font.Weight", &kWeights}, {"Text Color", &kTextColors},
    {"Wrap", &kFlags},          {"Fill", &kFills},
};
const std::vector<KeyValues> kCaptionKeys = {
    {"Text", &kTexts}, {"Font.Size", &kFontSizes}, {"Text Color", &kTextColors}};
const std::vector<KeyValues> kMarkdownKeys = {
    {"Text", &kMarkdown}, {"Font.Size", &kFontSizes}, {"Text Color", &kTextColors}};
const Values kPlaceholders = {"\"type here\"", "\"\""};
const std::vector<KeyValues> kEditorKeys = {
    {"Multiline", &kFlags}, {"Font.Size", &kFontSizes}, {"Placeholder", &kPlaceholders}};
const std::vector<KeyValues> kComboKeys = {{"Font.Size", &kFontSizes}};
const Values kIconSources = {"\"check\"", "\"home\""};
const std::vector<KeyValues> kIconKeys = {{"Source", &kIconSources}, {"Text Color", &kTextColors}};
const Values kQrData = {"\"zintra\"", "\"a longer text for the code to hold\""};
const std::vector<KeyValues> kQrKeys = {{"Data", &kQrData}};

const Values kFits = {"\"Contain\"", "\"Aspect\"", "\"\""};
const std::vector<KeyValues> kImageKeys = {{"Fit", &kFits}};

// Maps a node kind to its own key table; any kind not named here, "Image" included, falls through
// to kImageKeys, and three kinds share kCaptionKeys.
const std::vector<KeyValues>& keys_of(const std::string& kind) {
    if (kind == "Box") {
        return kBoxKeys;
    }
    if (kind == "Text") {
        return kTextKeys;
    }
    if (kind == "Button" || kind == "Check Box" || kind == "Link") {
        return kCaptionKeys;
    }
    if (kind == "Markdown") {
        return kMarkdownKeys;
    }
    if (kind == "Editor") {
        return kEditorKeys;
    }
    if (kind == "Combo Box") {
        return kComboKeys;
    }
    if (kind == "Icon") {
        return kIconKeys;
    }
    if (kind == "QR") {
        return kQrKeys;
    }
    return kImageKeys;
}

// Where changes can land: what the generated tree holds.
struct Targets {
    std::vector<std::string> nodes;
    std::vector<std::string> hideable;
    std::vector<std::string> texts;
    std::vector<std::string> check_boxes;
    std::vector<std::string> combos;
    std::vector<std::string> lists;
    std::vector<std::string> modals;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Builds a Change with zero width and height; Resize changes are built directly with their size
// instead.
Change change_of(Change::Kind kind, std::string target, std::string value = {}, Pairs pairs = {}) {
    return Change{kind, std::move(target), std::move(value), std::move(pairs), 0, 0};
}

// Draws one case; targets filled while the tree is built feed model() and change() afterwards, and
// the call order inside make() fixes the random stream.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    RandomCase make() {
        RandomCase random;
        // Path "App" at depth 0 is the only root, so it alone is barred from "Overlay"; building
        // it fills targets_.
        random.root = node("App", "Box", 0);
        random.root.name = "App";
        // Must follow the tree, since it reads the lists, combos and modals the build noted.
        random.model = model();
        // Runs after the tree so it sees every modal; a window holding a dialog is never sized
        // late.
        take_size_late(random);
        // Five to eight changes.
        const int count = 5 + below(4);
        for (int i = 0; i < count; ++i) {
            random.changes.push_back(change());
        }
        return random;
    }

private:
    // Draws in [0, n) by modulo of the raw engine output, whose sequence std::mt19937 fixes by
    // standard, so a seed gives the same draws with any library; n must be positive.
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    // True with the given percent odds, e.g. chance(30) holds when below(100) returns 0 to 29.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        // The list must not be empty.
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

    // One attribute line; a floating form changes only to and from the flow, and a node becomes
    // "Modal" only as it is made, as the view decides on purpose.
    StyleLine line(const KeyValues& key, const Values& states) {
        StyleLine made{key.key, {}, {}};
        // Overlay: a 20% draw makes "Modal", set as the base value with no variant; a floating
        // form is the base 40% of the time, otherwise the base is the flow ("") and one drawn
        // state switches to the form.
        if (made.key == "Overlay") {
            const std::string form = chance(20) ? "\"Modal\"" : pick(kFloatingForms);
            if (form == "\"Modal\"" || chance(40)) {
                made.value = form;
            } else {
                made.value = "\"\"";
                made.variants.push_back({pick(states), form});
            }
            return made;
        }
        // Half the lines draw variants: one, or two with 20% odds.
        const int variants = chance(50) ? 1 + (chance(20) ? 1 : 0) : 0;
        const Values& values = *key.values;
        made.value = pick(values);
        std::set<std::string> used;
        for (int i = 0; i < variants; ++i) {
            const std::string& state = pick(states);
            const std::string& value = pick(values);
            // A variant is kept only if its value differs from the base and its state is new on
            // this line, so draws can be lost: with kFlags and base "0", a drawn "0" is dropped.
            if (value != made.value && used.insert(state).second) {
                made.variants.push_back({state, value});
            }
        }
        return made;
    }

    // `no_overlay`: the node takes no "Overlay" (the root).
    void add_lines(StyleNode& made, const std::vector<KeyValues>& keys, int count,
                   const Values& states, bool no_overlay) {
        for (int i = 0; i < count; ++i) {
            const KeyValues& key = pick(keys);
            // Keys are drawn with replacement and a key already on the node is skipped, so this
            // adds at most count lines and never two of one key.
            const bool taken = std::any_of(made.lines.begin(), made.lines.end(),
                                           [&](const StyleLine& l) { return l.key == key.key; });
            const bool overlay = std::string_view(key.key) == "Overlay";
            if (!taken && !(overlay && no_overlay)) {
                made.lines.push_back(line(key, states));
            }
        }
    }

    std::string text_value() {
        const std::string value = pick(kTexts);
        // Strips the surrounding quotes: "\"Hello\"" gives Hello and "\"\"" gives an empty text.
        return value.substr(1, value.size() - 2);
    }

    std::string kind() {
        // Box fills four of sixteen entries and Text three, so trees tend to nest and hold text.
        static const Values all = {
            "Box",  "Box",    "Box",       "Box",       "Text",     "Text", "Text",  "Button",
            "Icon", "Editor", "Combo Box", "Check Box", "Markdown", "QR",   "Image", "Link"};
        return pick(all);
    }

    // A node and its subtree; `path` is empty inside a list item's template, whose nodes are no
    // targets of their own.
    StyleNode node(const std::string& path, const std::string& node_kind, int depth) {
        // Counts every node made; growth checks stop at 8 or 9, but a subtree already started may
        // still pass that.
        ++budget_;
        StyleNode made;
        made.kind = node_kind;
        // A copy, so "Checked" reaches only a Check Box's own lines.
        Values states = kStates;
        if (node_kind == "Check Box") {
            states.push_back("Checked");
        }
        // Zero to two general lines, then one to three of the kind's own; only the root, at depth
        // 0, is kept from Overlay.
        add_lines(made, kAnyKind, below(3), states, depth == 0);
        add_lines(made, keys_of(node_kind), 1 + below(3), states, false);
        if (node_kind == "Markdown") {
            // A Markdown node keeps the collapse state it was made with, as the view decides on
            // purpose.
            for (StyleLine& l : made.lines) {
                if (l.key == "Collapsed") {
                    l.variants.clear();
                }
            }
        }
        if (node_kind == "Editor") {
            draw_editor_mode(made, states);
        }
        // Read before note_target so a Modal lands in targets_.modals; a floating form is not
        // recorded there.
        const std::string form = overlay_of(made);
        if (!path.empty()) {
            note_target(path, made, form);
        }
        // Children stop at depth 3, so the deepest boxes are leaves.
        if (node_kind == "Box" && depth < 3) {
            add_children(made, path, depth, states);
        }
        // A list box's children are its item template and separator.
        const bool list = std::any_of(made.lines.begin(), made.lines.end(),
                                      [](const StyleLine& l) { return l.key == "Bind"; });
        // A Bind line means add_children made a list, whose children are only template and
        // separator, so no label joins it; otherwise a label may be added after any children, as
        // the last child.
        if ((node_kind == "Box" || node_kind == "Button") && !path.empty() && !list &&
            budget_ < 9 && chance(30)) {
            made.children.push_back(max_width_label(path, states));
        }
        return made;
    }

    void add_children(StyleNode& made, const std::string& path, int depth, const Values& states) {
        // Only below the root and on a non-empty path may a box become a list, with 20% odds while
        // the budget is under 8; it then takes no ordinary children.
        if (depth > 0 && !path.empty() && chance(20) && budget_ < 8) {
            make_list(made, states);
            return;
        }
        // The root takes one to three children and other boxes zero to two, each checked against
        // the budget before it is made.
        const int children = depth == 0 ? 1 + below(3) : below(3);
        for (int i = 0; i < children && budget_ < 9; ++i) {
            const std::string child_kind = kind();
            // The name is the kind's first word plus a counter shared with labels, e.g. "Combo
            // Box" as the seventh name gives "Combo7", so names stay unique across the tree.
            const std::string name =
                child_kind.substr(0, child_kind.find(' ')) + std::to_string(++names_);
            StyleNode child =
                node(path.empty() ? std::string() : path + "/" + name, child_kind, depth + 1);
            child.name = name;
            made.children.push_back(std::move(child));
        }
    }

    // A label under a maximum width whose size rule changes by a state (a width class
    // included) or with the window's height: the boxes around it must follow what it asks for.
    StyleNode max_width_label(const std::string& parent, const Values& states) {
        ++budget_;
        StyleNode made;
        made.kind = "Text";
        made.name = "Text" + std::to_string(++names_);
        // Max width comes first; no label rule uses that key, so the label keeps one line per key.
        made.lines.push_back({"Size.Max Width", chance(50) ? "100" : "240", {}});
        const LabelRule& rule = pick(kLabelRules);
        StyleLine line{rule.key, rule.value, {}};
        // A rule with changed set gets one variant: 60% a width class, else any state from the
        // parent's list.
        if (rule.changed != nullptr) {
            // Mostly a width class, which the window's first size may bring by a patch.
            line.variants.push_back(
                {chance(60) ? pick(kWidthClasses) : pick(states), rule.changed});
        }
        made.lines.push_back(std::move(line));
        // A rule that already sets Text needs no second one; otherwise 70% of labels get a text
        // from kTexts.
        if (made.lines.back().key != "Text" && chance(70)) {
            made.lines.push_back({"Text", pick(kTexts), {}});
        }
        // A label that does not wrap asks for its text's width, which its box then takes.
        if (chance(60)) {
            // Seven in ten of these set Wrap to 0.
            made.lines.push_back({"Wrap", chance(70) ? "0" : "1", {}});
        }
        // Noted with no form, so a label never becomes a modal target.
        note_target(parent + "/" + made.name, made, {});
        return made;
    }

    // Most editors change their mode by a state, while they hold a text (the style's here, the
    // application's through a text change) and maybe a side icon.
    void draw_editor_mode(StyleNode& made, const Values& states) {
        if (!chance(70)) {
            return;
        }
        // Drops any Multiline drawn from kEditorKeys so the node keeps one line per key.
        std::erase_if(made.lines, [](const StyleLine& l) { return l.key == "Multiline"; });
        const bool multi_line = chance(30);
        // Multiline always gets one variant holding the opposite value, e.g. base "0" switches to
        // "1" under the drawn state.
        made.lines.push_back(
            {"Multiline", multi_line ? "1" : "0", {{pick(states), multi_line ? "0" : "1"}}});
        if (chance(50)) {
            // Text and Source are in neither kEditorKeys nor kAnyKind, so these lines cannot
            // repeat a drawn key.
            made.lines.push_back(line({"Text", &kTexts}, states));
        }
        if (chance(50)) {
            made.lines.push_back({"Source", pick(kIconSources), {}});
        }
    }

    // Now and then the window takes its size only after the view's first pass. An open dialog
    // stays where it stood when the main window is resized, as the view decides on purpose.
    void take_size_late(RandomCase& random) {
        // With no modal, 35% of cases take a size from kLateSizes and mark sized_after_build.
        if (targets_.modals.empty() && chance(35)) {
            const auto& [width, height] = pick(kLateSizes);
            random.width = width;
            random.height = height;
            random.sized_after_build = true;
        }
    }

    // The overlay form the node takes in any state, "" when it stays in the flow.
    static std::string overlay_of(const StyleNode& made) {
        for (const StyleLine& l : made.lines) {
            if (l.key == "Overlay") {
                // With variants the form sits in the first one, since line() puts a floating form
                // only there; e.g. value "" with a "SideSheet" variant yields "SideSheet".
                return l.variants.empty() ? l.value : l.variants.front().value;
            }
        }
        return {};
    }

    void note_target(const std::string& path, const StyleNode& made, const std::string& form) {
        targets_.nodes.push_back(path);
        // The root cannot be hidden; every other noted node can.
        if (path != "App") {
            targets_.hideable.push_back(path);
        }
        // Kinds that take a Text change; Icon, Combo Box, QR and Image do not.
        if (made.kind == "Text" || made.kind == "Button" || made.kind == "Check Box" ||
            made.kind == "Markdown" || made.kind == "Link" || made.kind == "Editor") {
            targets_.texts.push_back(path);
        }
        if (made.kind == "Check Box") {
            targets_.check_boxes.push_back(path);
        }
        if (made.kind == "Combo Box") {
            targets_.combos.push_back(path);
        }
        if (form == "\"Modal\"") {
            targets_.modals.push_back(path);
        }
    }

    // A list box: an item template whose caption shows the entry's title, and maybe a separator.
    void make_list(StyleNode& made, const Values& states) {
        // Lists are named in creation order, L1, L2 and so on, and the Bind line names the list
        // the model fills.
        const std::string list = "L" + std::to_string(targets_.lists.size() + 1);
        targets_.lists.push_back(list);
        made.lines.push_back({"Bind", "\"List:" + list + "\"", {}});
        // Template lines may also vary on First and Last.
        Values item_states = states;
        item_states.push_back("First");
        item_states.push_back("Last");
        StyleNode item;
        item.name = "Item";
        item.kind = chance(70) ? "Box" : "Text";
        ++budget_;
        // Each table adds at most one template line, never Overlay.
        add_lines(item, kAnyKind, below(2), item_states, true);
        add_lines(item, keys_of(item.kind), below(2), item_states, true);
        if (chance(25)) {
            item.lines.push_back({"Bind", "\"State:A:title\"", {}});
        }
        // The caption is the item itself when it is Text, else a Label child; the pointer is used
        // before item moves into made.
        StyleNode* caption = &item;
        if (item.kind == "Box") {
            StyleNode label;
            label.name = "Label";
            label.kind = "Text";
            ++budget_;
            add_lines(label, kTextKeys, below(2), item_states, true);
            item.children.push_back(std::move(label));
            caption = &item.children.back();
        }
        // Any drawn Text is removed so the caption shows only the bound title.
        std::erase_if(caption->lines, [](const StyleLine& l) { return l.key == "Text"; });
        caption->lines.push_back({"Bind", "\"Field:title\"", {}});
        made.children.push_back(std::move(item));
        // A separator, in 30% of lists, is not counted in the budget and uses the outer states
        // without First and Last.
        if (chance(30)) {
            StyleNode separator;
            separator.name = "Sep";
            separator.kind = "Text";
            separator.lines.push_back({"Text", "\"-\"", {}});
            add_lines(separator, kAnyKind, below(2), states, true);
            made.children.push_back(std::move(separator));
        }
    }

    Pairs entries() {
        // Drawn by hand rather than by std::shuffle, whose draws differ between libraries:
        // a seed gives the same case everywhere.
        std::vector<std::string> ids = kListIds;
        // Fisher-Yates from the end: each slot i-1 swaps with a draw in [0, i).
        for (std::size_t i = ids.size(); i > 1; --i) {
            std::swap(ids[i - 1], ids[static_cast<std::size_t>(below(static_cast<int>(i)))]);
        }
        // Keeps the first zero to four ids, so a list can be empty but never holds all five.
        ids.resize(static_cast<std::size_t>(below(5)));
        Pairs made;
        for (const std::string& id : ids) {
            const std::string title = pick(kTitles);
            // "entry" becomes "entry " plus the id, e.g. "entry c"; other titles stay as drawn,
            // the empty one included.
            made.emplace_back(id, title == "entry" ? "entry " + id : title);
        }
        return made;
    }

    Pairs options() {
        Pairs made;
        for (const auto& option : kOptions) {
            // Each option is kept with 60% odds, in table order.
            if (chance(60)) {
                made.push_back(option);
            }
        }
        // At least one option: an empty draw falls back to the first.
        if (made.empty()) {
            made.push_back(kOptions.front());
        }
        return made;
    }

    std::vector<Change> model() {
        std::vector<Change> made;
        for (const std::string& list : targets_.lists) {
            made.push_back(change_of(Change::Kind::List, list, {}, entries()));
        }
        for (const std::string& combo : targets_.combos) {
            made.push_back(change_of(Change::Kind::Options, combo, {}, options()));
        }
        for (const std::string& modal : targets_.modals) {
            // Half the modals start hidden; hidden_ records it so a later Hide change on that path
            // shows it again.
            if (chance(50)) {
                made.push_back(change_of(Change::Kind::Hide, modal, "1"));
                hidden_.insert(modal);
            }
        }
        return made;
    }

    Change change() {
        for (;;) {
            // Thirteen slots: 0-3 toggle A or B on any node, 4 checks a check box, 5-6 set a text,
            // 7-8 hide or show, 9 refills a list, 10 flips the theme, 11 moves the window, 12
            // changes options. A slot with no target redraws; slots 0-3 and 10 always return,
            // since nodes holds at least "App".
            switch (below(13)) {
                case 0:
                case 1:
                case 2:
                case 3: {
                    const std::string path = pick(targets_.nodes);
                    return change_of(Change::Kind::Toggle, path, chance(50) ? "A" : "B");
                }
                case 4:
                    if (!targets_.check_boxes.empty()) {
                        return change_of(Change::Kind::Toggle, pick(targets_.check_boxes),
                                         "Checked");
                    }
                    break;
                case 5:
                case 6:
                    if (!targets_.texts.empty()) {
                        return change_of(Change::Kind::Text, pick(targets_.texts), text_value());
                    }
                    break;
                case 7:
                case 8:
                    if (!targets_.hideable.empty()) {
                        const std::string path = pick(targets_.hideable);
                        // Hide flips what hidden_ holds: a hidden path gets "0" and a shown one
                        // "1".
                        const bool hidden = hidden_.contains(path);
                        if (hidden) {
                            hidden_.erase(path);
                        } else {
                            hidden_.insert(path);
                        }
                        return change_of(Change::Kind::Hide, path, hidden ? "0" : "1");
                    }
                    break;
                case 9:
                    if (!targets_.lists.empty()) {
                        return change_of(Change::Kind::List, pick(targets_.lists), {}, entries());
                    }
                    break;
                case 10:
                    // light_ starts false, so the first theme change picks the light theme and
                    // later ones alternate.
                    light_ = !light_;
                    return change_of(Change::Kind::Theme, light_ ? kLight : kDark);
                case 11:
                    // An open dialog stays where it stood when the main window is resized, as
                    // the view decides on purpose, while a fresh one is centred over it. A
                    // maximized window is restored before it takes another size.
                    if (targets_.modals.empty()) {
                        // A maximized window is always restored first; otherwise 30% maximize and
                        // the rest resize.
                        if (maximized_ || chance(30)) {
                            maximized_ = !maximized_;
                            return change_of(Change::Kind::Maximize, {}, maximized_ ? "1" : "0");
                        }
                        const auto& [width, height] = pick(kWindowSizes);
                        return Change{Change::Kind::Resize, {}, {}, {}, width, height};
                    }
                    break;
                default:
                    if (!targets_.combos.empty()) {
                        return change_of(Change::Kind::Options, pick(targets_.combos), {},
                                         options());
                    }
                    break;
            }
        }
    }

    // The single stream behind every draw.
    std::mt19937 rng_;
    Targets targets_;
    // Paths hidden now, by model() or an earlier Hide change.
    std::set<std::string> hidden_;
    bool light_ = false;
    bool maximized_ = false;
    // Counter behind unique node names.
    int names_ = 0;
    // Nodes made so far, bounding the tree's size.
    int budget_ = 0;
};

// Writes "name << Zintra/kind"; when the node has lines or children it adds a colon, each line
// four spaces deeper as "key: value @state: value", then the children one level down. E.g. "App <<
// Zintra/Box:" then "    Size.Width: 40 @Narrow: 0".
void write_node(const StyleNode& node, int depth, std::string& out) {
    const std::string indent(4 * static_cast<std::size_t>(depth), ' ');
    out += indent + node.name + " << Zintra/" + node.kind;
    if (node.lines.empty() && node.children.empty()) {
        out += "\n";
        return;
    }
    out += ":\n";
    for (const StyleLine& l : node.lines) {
        out += indent + "    " + l.key + ": " + l.value;
        for (const StyleVariant& variant : l.variants) {
            out += " @" + variant.state + ": " + variant.value;
        }
        out += "\n";
    }
    for (const StyleNode& child : node.children) {
        write_node(child, depth + 1, out);
    }
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string pairs_code(const std::vector<std::pair<std::string, std::string>>& pairs,
                       bool entries) {
    std::string out = "{";
    for (const auto& [first, second] : pairs) {
        // A separator goes before every pair but the first, since out is then longer than "{".
        out += out.size() > 1 ? ", " : "";
        // Entries write each title as a one-field map, e.g. {"a", {{"title", "entry a"}}}; options
        // write a plain pair, e.g. {"a", "A"}.
        out += entries ? "{" + quoted(first) + ", {{\"title\", " + quoted(second) + "}}}"
                       : "{" + quoted(first) + ", " + quoted(second) + "}";
    }
    return out + "}";
}

std::string step_code(const Change& change) {
    switch (change.kind) {
        case Change::Kind::Toggle:
            return "toggle(" + quoted(change.target) + ", " + quoted(change.value) + ")";
        case Change::Kind::Text:
            return "set_text(" + quoted(change.target) + ", " + quoted(change.value) + ")";
        case Change::Kind::Hide:
            return "hide(" + quoted(change.target) + (change.value == "1" ? ", true)" : ", false)");
        case Change::Kind::List:
            return "set_list(" + quoted(change.target) + ", " + pairs_code(change.pairs, true) +
                   ")";
        case Change::Kind::Theme:
            return "select_theme(" + quoted(change.target) + ")";
        case Change::Kind::Options:
            return "set_options(" + quoted(change.target) + ", " + pairs_code(change.pairs, false) +
                   ")";
        case Change::Kind::Maximize:
            // Window changes have no step text and print as comments.
            return change.value == "1" ? "// the window maximizes" : "// the window is restored";
        case Change::Kind::Resize:
            // Resize leaves the switch to use the trailing text.
            break;
    }
    return "// the window resized to " + std::to_string(change.width) + " x " +
           std::to_string(change.height);
}

}  // namespace

// A fresh Generator per call, so one seed always gives one case.
RandomCase random_case(std::uint32_t seed) {
    return Generator(seed).make();
}

std::string style_text(const StyleNode& root) {
    std::string out;
    write_node(root, 0, out);
    return out;
}

// Builds the runnable Step that step_code prints; list pairs become a ListEntry with one title
// field.
Step step_of(const Change& change) {
    std::vector<ListEntry> list;
    switch (change.kind) {
        case Change::Kind::Toggle:
            return toggle(change.target, change.value);
        case Change::Kind::Text:
            return set_text(change.target, change.value);
        case Change::Kind::Hide:
            return hide(change.target, change.value == "1");
        case Change::Kind::List:
            for (const auto& [id, title] : change.pairs) {
                list.push_back(ListEntry{id, {{"title", title}}});
            }
            return set_list(change.target, std::move(list));
        case Change::Kind::Theme:
            return select_theme(change.target);
        case Change::Kind::Options:
            return set_options(change.target, change.pairs);
        case Change::Kind::Resize:
        case Change::Kind::Maximize:
            // Resize and Maximize yield an empty Step.
            break;
    }
    return {};
}

std::string row_text(const RandomCase& random, const std::string& name) {
    // Prints one table row: the name, the style source in a raw string, a model lambda applying
    // each model step to app or {} when there is none, the window size with true when sized late,
    // then the change list.
    std::string out =
        "    {" + quoted(name) + ",\n     {R\"(\n" + style_text(random.root) + ")\",\n";
    if (random.model.empty()) {
        out += "      {},\n      ";
    } else {
        out += "      [](ZApp& app) {\n";
        for (const Change& change : random.model) {
            // Each step text is called on app at once, e.g. set_list("L1", {})(app);.
            out += "          " + step_code(change) + "(app);\n";
        }
        out += "      },\n      ";
    }
    out += std::to_string(random.width) + ", " + std::to_string(random.height) +
           (random.sized_after_build ? ", true" : "") + "},\n     {\n";
    for (const Change& change : random.changes) {
        // Window changes print as comment lines with no comma, since they are not list elements.
        const bool comment =
            change.kind == Change::Kind::Resize || change.kind == Change::Kind::Maximize;
        out += "      " + step_code(change) + (comment ? "\n" : ",\n");
    }
    return out + "     }},\n";
}

}  // namespace Zintra::testing
