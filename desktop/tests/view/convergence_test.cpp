// After any sequence of patches the window shows what a fresh view of the same model shows:
// each row changes a live view's model step by step, applying every pass's operations, and then
// compares the visible widget tree with that of a view built once from the final model.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/tests/view/live_view.hpp"
#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra {
namespace {

using testing::hide;
using testing::input;
using testing::Lines;
using testing::LiveView;
using testing::select_theme;
using testing::set_list;
using testing::set_options;
using testing::set_text;
using testing::Step;
using testing::toggle;
using testing::window_size;
using testing::WindowSetup;

constexpr const char* kStyles = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Layout.Align: "Stretch"
    Title << Zintra/Text:
        Text: "Title"
        Font.Size: 14 @Big: 22 @Huge: 3000000000
        Font.Weight: 400 @Big: 700 @Huge: 5000
        Wrap: 1 @Big: 0
    Go << Zintra/Button:
        Text: "" @Named: "Go"
    Row << Zintra/Box:
        Layout.Direction: "Column" @Across: "Row"
        Layout.Align: "Center" @Across: "Start"
        Layout.Justify: "Start" @Across: "End"
        Left << Zintra/Text:
            Text: "left"
        Card << Zintra/Box:
            Size.Max Width: 0 @Capped: 200
            Margins.
                Left: 0 @Spaced: 6
            Layout.Grow: 0 @Grows: 1
            Fill: #303030
            Size.Height: 20
        Right << Zintra/Text:
            Text: "right"
        Badge << Zintra/Text:
            Text: "badge"
            Size.Max Width: 120 @Unbounded: 3000000000
    Items << Zintra/Box:
        Bind: "List:items"
        Item << Zintra/Box:
            Layout.Direction: "Row"
            Label << Zintra/Text:
                Bind: "Field:title"
        Sep << Zintra/Text:
            Text: "-"
    Pane << Zintra/Box:
        Layout.Scroll: "" @Scrolls: "Vertical" @Both: "Both"
        Size.Height: 80
        Body << Zintra/Text:
            Text: "body"
        Tall << Zintra/Box:
            Size.Height: 300
    Host << Zintra/Box:
        Size.Height: 160
        Before << Zintra/Text:
            Text: "before"
        Bar << Zintra/Box:
            Overlay: "" @Floating: "PinnedBottom"
            Note << Zintra/Text:
                Text: "bar"
        Sheet << Zintra/Box:
            Overlay: "" @Side: "SideSheet"
            Side Note << Zintra/Text:
                Text: "sheet"
        After << Zintra/Text:
            Text: "after"
    Fold << Zintra/Box:
        Collapsed: 0 @Folded: 1
        Size.Height: 30
    Faded << Zintra/Box:
        Opacity: 1 @Faded: 0.5
        Hint << Zintra/Text:
            Text: "hint"
            Opacity: 1 @Faded: 0.5
    Notes << Zintra/Editor:
        Multiline: 0 @Long: 1
        Collapsed: 0 @Folded: 1
    Doc << Zintra/Markdown:
        Text: "*one*" @Edited: "**two** and [a link](https://example.com) too"
        Text Color: #c0c0c0 @Edited: #ff8000
    Half << Zintra/Box:
        Size.Height: 90
        Layout.Justify: "Start"
        Fill: #101010 @Lit: #202020
        Slight << Zintra/Text:
            Text: "slight"
            Layout.Grow: 0.5
    Dialog << Zintra/Box:
        Overlay: "Modal"
        Message << Zintra/Text:
            Text: "modal"
)";

std::vector<ListEntry> entries(const std::vector<std::string>& ids) {
    std::vector<ListEntry> list;
    for (const std::string& id : ids) {
        list.push_back(ListEntry{id, {{"title", "entry " + id}}});
    }
    return list;
}

void base_model(ZApp& app) {
    app.lists["items"] = entries({"a", "b"});
    app.hidden_nodes.insert("App/Dialog");
}

Step list(const std::vector<std::string>& ids) {
    return set_list("items", entries(ids));
}

struct Row {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class ConvergenceTest : public ::testing::TestWithParam<Row> {};

TEST_P(ConvergenceTest, PatchedWindowShowsWhatAFreshOneShows) {
    const Row& row = GetParam();
    const WindowSetup setup{kStyles, base_model};
    LiveView patched(setup, {});
    ASSERT_TRUE(patched.loaded);
    for (const Step& step : row.steps) {
        patched.pass(step);
    }
    LiveView fresh(setup, row.steps);
    const Lines shown = patched.shown();
    EXPECT_EQ(shown, fresh.shown());
    EXPECT_GT(shown.size(), 10u);
}

const Row kRows[] = {
    {"texts", {set_text("App/Title", "Hello"), set_text("App/Row/Left", "a longer left text")}},
    {"states",
     {toggle("App/Title", "Big"), toggle("App/Row", "Across"), toggle("App/Go", "Named"),
      toggle("App/Row/Card", "Grows")}},
    {"caption_goes", {toggle("App/Go", "Named"), toggle("App/Go", "Named")}},
    {"hidden_nodes",
     {hide("App/Row/Card", true), hide("App/Title", true), hide("App/Row/Card", false)}},
    {"list_growth", {list({"a", "b", "c"}), list({"a", "b", "c", "d", "e"})}},
    {"list_shrink", {list({"a", "b", "c", "d"}), list({"a", "d"})}},
    {"list_reorder", {list({"a", "b", "c"}), list({"c", "a", "b"}), list({"b", "c", "a"})}},
    {"list_id_with_slash", {list({"a", "a/b"}), list({"a/b"}), list({"a/b", "a"})}},
    {"theme_switch", {[](ZApp& app) { app.select_theme("Light (plindorllc)"); }}},
    {"kind_change", {list({"a", "b"}), list({"a", "a:sep"})}},
    {"bar_floats_and_returns",
     {toggle("App/Host/Bar", "Floating"), toggle("App/Host/Bar", "Floating")}},
    {"side_sheet_floats_and_returns",
     {toggle("App/Host/Sheet", "Side"), toggle("App/Host/Sheet", "Side")}},
    {"modal_opens_and_closes",
     {hide("App/Dialog", false), hide("App/Dialog", true), hide("App/Dialog", false)}},
    {"scrolling_on_and_off",
     {toggle("App/Pane", "Scrolls"), toggle("App/Pane", "Both"), toggle("App/Pane", "Both"),
      toggle("App/Pane", "Scrolls")}},
    {"wrappers",
     {toggle("App/Row/Card", "Capped"), toggle("App/Row/Card", "Spaced"),
      toggle("App/Row", "Across"), toggle("App/Row/Card", "Capped")}},
    // An editor folds as a fresh one does: Updates collapse every kind whose height the view
    // owns.
    {"collapse",
     {toggle("App/Fold", "Folded"), toggle("App/Title", "Big"), toggle("App/Notes", "Folded")}},
    {"opacity",
     {toggle("App/Faded", "Faded"), toggle("App/Faded/Hint", "Faded"),
      toggle("App/Faded", "Faded")}},
    // Style numbers beyond what a widget takes are bounded as a fresh widget bounds them.
    {"absurd_numbers",
     {toggle("App/Title", "Huge"), toggle("App/Row", "Across"),
      toggle("App/Row/Badge", "Unbounded")}},
    {"markdown", {toggle("App/Doc", "Edited")}},
    {"half_grow", {toggle("App/Half", "Lit")}},
    {"editor_to_multi_line", {toggle("App/Notes", "Long")}},
    {"editor_back_to_one_line", {toggle("App/Notes", "Long"), toggle("App/Notes", "Long")}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ConvergenceTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

// What the user types into an editor before the steps, key by key (nothing when `path` is
// empty); the fresh window's model holds it as the user's input.
struct Typing {
    std::string path;
    std::string text;
};

// Rows that need a window of their own: a style, a model and a size of their own.
struct StyledRow {
    const char* name;
    WindowSetup setup;
    std::vector<Step> steps;
    // A size the window takes after the steps (none when 0); the fresh window has it from
    // the start.
    int resized_width = 0;
    int resized_height = 0;
    // The window maximizes after the steps (and the resize); the fresh window opens maximized.
    bool maximized = false;
    Typing typed = {};
};

void PrintTo(const StyledRow& row, std::ostream* out) {
    *out << row.name;
}

class StyledConvergenceTest : public ::testing::TestWithParam<StyledRow> {};

TEST_P(StyledConvergenceTest, PatchedWindowShowsWhatAFreshOneShows) {
    const StyledRow& row = GetParam();
    LiveView patched(row.setup, {});
    ASSERT_TRUE(patched.loaded);
    std::vector<Step> steps = row.steps;
    if (!row.typed.path.empty()) {
        patched.type(row.typed.path, row.typed.text);
        steps.insert(steps.begin(), input(row.typed.path, row.typed.text));
    }
    for (const Step& step : row.steps) {
        patched.pass(step);
    }
    WindowSetup final_setup = row.setup;
    final_setup.sized_after_build = false;
    if (row.resized_width > 0) {
        patched.resize(row.resized_width, row.resized_height);
        final_setup.width = row.resized_width;
        final_setup.height = row.resized_height;
    }
    if (row.maximized) {
        patched.maximize(true);
        final_setup.maximized = true;
        final_setup.width = patched.view.root->width();
        final_setup.height = patched.view.root->height();
    }
    LiveView fresh(final_setup, steps);
    EXPECT_EQ(patched.shown(), fresh.shown());
}

constexpr const char* kPinnedInModal = R"(
App << Zintra/Box:
    Dialog << Zintra/Box:
        Overlay: "Modal"
        Size.Width: 200
        Size.Height: 120
        Body << Zintra/Text:
            Text: "body"
        Foot << Zintra/Box:
            Overlay: "" @Pinned: "PinnedBottom"
            Note << Zintra/Text:
                Text: "foot"
)";

// A dialog whose subtree holds "Modal" nodes of its own, one of them growing in its column.
constexpr const char* kModalInModal = R"(
App << Zintra/Box:
    Dialog << Zintra/Box:
        Overlay: "Modal"
        Size.Width: 240
        Size.Height: 200
        Pane << Zintra/Box:
            Size.Height: 160
            Inner << Zintra/Box:
                Overlay: "Modal"
                Layout.Grow: 1
                Fill: #ff303030
                Note << Zintra/Text:
                    Text: "inner"
                Deep << Zintra/Box:
                    Overlay: "Modal"
                    Size.Height: 20
            After << Zintra/Text:
                Text: "after"
)";

// A dialog holding a "Modal" node inside a plain box.
constexpr const char* kModalUnderABoxInModal = R"(
App << Zintra/Box:
    Box1 << Zintra/Box:
        Overlay: "Modal"
        Box2 << Zintra/Box:
            Box4 << Zintra/Box:
                Overlay: "Modal"
)";

// A list inside a dialog whose items are "Modal" nodes.
constexpr const char* kModalItemsInModal = R"(
App << Zintra/Box:
    Dialog << Zintra/Box:
        Overlay: "Modal"
        Size.Width: 300
        Items << Zintra/Box:
            Bind: "List:L"
            Item << Zintra/Box:
                Overlay: "Modal"
                Layout.Grow: 1
                Label << Zintra/Text:
                    Bind: "Field:title"
)";

void pinned(ZApp& app) {
    app.toggle_state("App/Dialog/Foot", "Pinned");
}

constexpr const char* kMarkdownInPane = R"(
App << Zintra/Box:
    Pane << Zintra/Box:
        Layout.Scroll: "" @Scrolls: "Vertical"
        Doc << Zintra/Markdown:
            Text: "some *text*"
)";

// A node of an overlay form whose top margin goes: floating or in its dialog, it loses its
// margin wrapper as a fresh one has none.
StyledRow margin_goes(const char* name, const char* form) {
    const std::string styles = std::string(R"(
App << Zintra/Box:
    Size.Height: 300
    Over << Zintra/Box:
        Overlay: ")") + form + R"("
        Margins.Top: 12 @B: 0
        Note << Zintra/Text:
            Text: "over"
)";
    return {name, {styles, {}}, {toggle("App/Over", "B")}};
}

// An editor whose mode changes by a state while it holds a text: the application's text or
// its style's, with or without a side icon.
StyledRow editor_mode(const char* name, const char* lines, std::vector<Step> steps) {
    const std::string styles = std::string(R"(
App << Zintra/Box:
    Ed7 << Zintra/Editor:
)") + lines;
    return {name, {styles, {}, 640, 700}, std::move(steps)};
}

// A window whose view is built before it takes its size, as the program starts: the width class
// and the height arrive by a patch, with no step of the application's.
StyledRow sized_late(const char* name, int width, int height, const char* styles) {
    return {name, {styles, {}, width, height, true}, {}};
}

// A bar under a maximum width floating over a host whose direction the width class the window
// takes late turns: it stands capped in a row and uncapped in a column, as a bar that started
// floating in that direction does.
StyledRow bar_over_a_host_turning(const char* name, const char* from, const char* to) {
    const std::string styles = std::string(R"(
App << Zintra/Box:
    Layout.Direction: ")") + from +
                               R"(" @Medium: ")" + to + R"("
    Button1 << Zintra/Button:
        Size.Max Width: 100
        Overlay: "PinnedBottom"
)";
    return sized_late(name, 800, 700, styles.c_str());
}

// A growing child that starts floating when the window turns narrow stretches nothing in its
// host any more: the host's spacers centre what stays, as in a fresh window.
StyledRow growing_child_floats(const char* name, const char* form) {
    const std::string styles = std::string(R"(
App << Zintra/Box:
    Markdown2 << Zintra/Markdown:
        Layout.Grow: 0 @A: 2
        Overlay: "" @Narrow: ")") +
                               form + R"("
    Link3 << Zintra/Link
)";
    return {name, {styles, {}}, {toggle("App", "A")}, 600, 840};
}

// A part of a dialog hidden and shown again: a "Modal" node in or under it stands in the
// dialog's layout, however its ancestor inside the dialog arrived.
StyledRow hidden_and_shown(const char* name, const char* styles, const char* path) {
    return {name, {styles, {}}, {hide(path, true), hide(path, false)}};
}

const StyledRow kStyledRows[] = {
    editor_mode("editor_keeps_the_application_text_into_multi_line",
                "        Multiline: 0 @Alt: 1\n",
                {set_text("App/Ed7", "Settings"), toggle("App/Ed7", "Alt")}),
    editor_mode("editor_keeps_the_style_text_into_multi_line",
                "        Text: \"some text\"\n        Multiline: 0 @Big: 1\n",
                {toggle("App/Ed7", "Big")}),
    editor_mode("editor_with_an_icon_into_multi_line",
                "        Source: \"check\"\n        Multiline: 0 @Alt: 1\n",
                {set_text("App/Ed7", "Settings"), toggle("App/Ed7", "Alt")}),
    editor_mode("editor_with_an_icon_back_to_one_line",
                "        Source: \"check\"\n        Text: \"some text\"\n"
                "        Multiline: 1 @Alt: 0\n",
                {toggle("App/Ed7", "Alt")}),
    editor_mode("editor_changes_text_and_mode_at_once",
                "        Text: \"some text\" @Alt: \"other text\"\n        Multiline: 0 @Alt: 1\n",
                {toggle("App/Ed7", "Alt")}),
    // An editor that goes multi-line and back to one line, by a state or by the width class,
    // shows its style's text of the moment: its focused line, hidden as it turns multi-line,
    // reports nothing as typed.
    {"focused_editor_back_to_one_line_by_a_state",
     {R"(
App << Zintra/Box:
    Box3 << Zintra/Box:
        Editor5 << Zintra/Editor:
            Multiline: 0 @B: 1
            Text: "" @B: "short"
)",
      {},
      800,
      700},
     {toggle("App", "B"), toggle("App", "B")}},
    {"focused_editor_back_to_one_line_by_the_width_class",
     {R"(
App << Zintra/Box:
    Box3 << Zintra/Box:
        Editor5 << Zintra/Editor:
            Multiline: 0 @Narrow: 1
            Text: "" @Narrow: "a text longer than one hundred pixels"
)",
      {},
      800,
      700},
     {window_size(600, 840), window_size(800, 700)}},
    // Two bars on one host: the content keeps clear of the taller, whichever was placed last.
    {"two_bars_keep_the_taller_room",
     {R"(
App << Zintra/Box:
    Go << Zintra/Button:
        Overlay: "PinnedBottom"
    Note << Zintra/Text:
        Text: "" @A: "note"
    Empty << Zintra/Box:
        Overlay: "PinnedBottom"
)",
      {}},
     {toggle("App/Note", "A")}},
    // A Markdown bar fits its height to its text after it is placed: a fresh one stands on the
    // bottom edge as a patched one does.
    {"markdown_bar_fits_its_text",
     {R"(
App << Zintra/Box:
    Size.Width: 40
    Doc << Zintra/Markdown:
        Overlay: "PinnedBottom"
)",
      {}},
     {set_text("App/Doc", "short")}},
    // A bar shown while the content was narrower must not stay once the wrapping text, at
    // the full width, fits.
    {"scroll_both_drops_a_needless_bar",
     {R"(
App << Zintra/Box:
    Box2 << Zintra/Box:
        Layout.Scroll: "Both"
        Bind: "List:L1"
        Item << Zintra/Box:
            Label << Zintra/Text:
                Bind: "Field:title"
        Sep << Zintra/Text:
            Margins.Bottom: 12
)",
      {}},
     {set_list("L1", {{"d", {{"title", "a title longer than one hundred pixels"}}},
                      {"c", {{"title", ""}}}})}},
    margin_goes("margin_goes_modal", "Modal"),
    margin_goes("margin_goes_pinnedbottom", "PinnedBottom"),
    margin_goes("margin_goes_sidesheet", "SideSheet"),
    margin_goes("margin_goes_modalsheet", "ModalSheet"),
    margin_goes("margin_goes_bottomsheet", "BottomSheet"),
    // A node that starts floating as a side sheet shows its maximum width as its own width, as
    // a fresh side sheet does, without a container.
    {"side_sheet_with_max_width_starts_floating",
     {R"(
App << Zintra/Box:
    Size.Height: 300
    Field << Zintra/Editor:
        Size.Max Width: 100
        Overlay: "" @A: "SideSheet"
)",
      {}},
     {toggle("App/Field", "A")}},
    {"empty_label_font",
     {R"(
App << Zintra/Box:
    Caption << Zintra/Text:
        Font.Size: 24 @B: 12
)",
      {}},
     {toggle("App/Caption", "B")}},
    {"root_max_width_goes",
     {R"(
App << Zintra/Box:
    Size.Max Width: 240 @B: 0
)",
      {}},
     {toggle("App", "B")}},
    {"inner_max_width_goes",
     {R"(
App << Zintra/Box:
    Inner << Zintra/Box:
        Size.Max Width: 240 @B: 0
        Size.Height: 40
)",
      {}},
     {toggle("App/Inner", "B")}},
    {"fill_by_state",
     {R"(
App << Zintra/Box:
    Card << Zintra/Box:
        Fill: #303030 @Lit: #505050
        Size.Height: 40
)",
      {}},
     {toggle("App/Card", "Lit")}},
    // The inner combo box fills the widget's box whatever resized it last: its own size
    // adjustment comes some time after its items change.
    {"combo_width",
     {R"(
App << Zintra/Box:
    Pick << Zintra/Combo Box:
        Size.Width: 160 @Wide: 200
)",
      set_options("App/Pick", {{"a", "A"}})},
     {toggle("App/Pick", "Wide")}},
    {"combo_options_grow",
     {R"(
App << Zintra/Box:
    Pick << Zintra/Combo Box:
        Fill: #ff303030
)",
      set_options("App/Pick", {{"a", "A"}})},
     {set_options("App/Pick", {{"a", "A"}, {"b", "Option b with a much longer label"}})}},
    {"text_empties",
     {R"(
App << Zintra/Box:
    Card << Zintra/Box:
        Fill: #ff303030
        Label << Zintra/Text:
            Text: "some text" @Empty: ""
)",
      {}},
     {toggle("App/Card/Label", "Empty")}},
    {"text_height_goes",
     {R"(
App << Zintra/Box:
    Card << Zintra/Box:
        Fill: #ff303030
        Label << Zintra/Text:
            Wrap: 0
            Text: "text"
            Size.Height: 40 @Off: 0
)",
      {}},
     {toggle("App/Card/Label", "Off")}},
    {"text_grows_in_max_width",
     {R"(
App << Zintra/Box:
    Note << Zintra/Text:
        Wrap: 1
        Size.Max Width: 100
        Text: "short" @Long: "a text longer than one hundred pixels"
)",
      {}},
     {toggle("App/Note", "Long")}},
    {"modal_sheet_takes_max_width",
     {R"(
App << Zintra/Box:
    Sheet << Zintra/Box:
        Overlay: "ModalSheet"
        Fill: #ff303030
        Size.Max Width: 0 @Capped: 240
        Note << Zintra/Text:
            Text: "sheet"
)",
      {}},
     {toggle("App/Sheet", "Capped")}},
    {"pinned_bar_gains_and_loses_wrappers",
     {R"(
App << Zintra/Box:
    Layout.Direction: "Row"
    Before << Zintra/Text:
        Text: "before"
    Bar << Zintra/Box:
        Overlay: "PinnedBottom"
        Fill: #ff303030
        Size.Max Width: 0 @Capped: 240
        Margins.
            Left: 0 @Spaced: 8
        Note << Zintra/Text:
            Text: "bar"
)",
      {}},
     {toggle("App/Bar", "Capped"), toggle("App/Bar", "Spaced"), toggle("App/Bar", "Capped")}},
    // A floating child stands outside its parent's layout: its grow stretches nothing there.
    {"floating_grow_stretches_nothing",
     {R"(
App << Zintra/Box:
    Other << Zintra/Text:
        Text: "other"
    Go << Zintra/Button:
        Layout.Direction: "Column"
        Size.Width: 30
        Fill: #ff303030
    Sheet << Zintra/Box:
        Overlay: "ModalSheet"
        Layout.Grow: 2
        Note << Zintra/Text:
            Text: "sheet"
)",
      {}},
     {hide("App/Other", true)}},
    // The collapse reaches the bar's size only through its margin wrapper's own request to be
    // laid out again, after the patch list.
    {"modal_sheet_content_collapses",
     {R"(
App << Zintra/Box:
    Sheet << Zintra/Box:
        Overlay: "ModalSheet"
        Note << Zintra/Text:
            Text: "sheet"
            Margins.
                Left: 4
            Collapsed: 0 @Alt: 1
)",
      {}},
     {toggle("App/Sheet/Note", "Alt")}},
    {"editor_font_grows",
     {R"(
App << Zintra/Box:
    Field << Zintra/Editor:
        Font.Size: 14 @Alt: 24
)",
      {}},
     {toggle("App/Field", "Alt")}},
    {"editor_turns_multi_line_in_a_centred_column",
     {R"(
App << Zintra/Box:
    Field << Zintra/Editor:
        Multiline: 0 @Alt: 1
        Size.Height: 80
)",
      {}},
     {toggle("App/Field", "Alt")}},
    // The fresh window knows its width class before its first pass.
    {"scrolling_spacing_by_width_class",
     {R"(
App << Zintra/Box:
    Strip << Zintra/Box:
        Layout.Scroll: "Horizontal"
        Layout.Spacing: 8 @Medium: 4
        One << Zintra/Icon:
            Source: "check"
        Two << Zintra/Icon:
            Source: "check"
        Label << Zintra/Text:
            Text: "label"
            Size.Height: 24
)",
      {}},
     {window_size(800, 700)}},
    {"modal_widens",
     {R"(
App << Zintra/Box:
    Dialog << Zintra/Box:
        Overlay: "Modal"
        Size.Width: 200 @Alt: 400
        Size.Height: 100
        Message << Zintra/Text:
            Text: "modal"
)",
      {}},
     {toggle("App/Dialog", "Alt")}},
    {"modal_takes_a_maximum_width",
     {R"(
App << Zintra/Box:
    Dialog << Zintra/Box:
        Overlay: "Modal"
        Size.Max Width: 0 @Alt: 120
        Message << Zintra/Text:
            Text: "a text far longer than the one hundred and twenty pixels it gets"
)",
      {}},
     {toggle("App/Dialog", "Alt")}},
    // A bar pinned inside a dialog floats at the dialog's foot however it got there.
    {"bar_pins_inside_a_modal", {kPinnedInModal, {}}, {toggle("App/Dialog/Foot", "Pinned")}},
    {"bar_leaves_its_pin_inside_a_modal",
     {kPinnedInModal, pinned},
     {toggle("App/Dialog/Foot", "Pinned")}},
    {"markdown_into_a_scroll_area_after_a_theme_switch",
     {kMarkdownInPane, {}},
     {select_theme("Light (plindorllc)"), toggle("App/Pane", "Scrolls")}},
    {"row_alignment_to_stretch",
     {R"(
App << Zintra/Box:
    Strip << Zintra/Box:
        Layout.Direction: "Row"
        Size.Height: 120
        Layout.Align: "Center" @Alt: "Stretch"
        Mark << Zintra/Icon:
            Source: "check"
)",
      {}},
     {toggle("App/Strip", "Alt")}},
    {"stretching_child_of_fixed_width_by_width_class",
     {R"(
App << Zintra/Box:
    Layout.Direction: "Column" @Narrow: "Row"
    Choice << Zintra/Text:
        Text: "choice"
        Size.Width: 160
        Layout.Grow: 1
)",
      {}},
     {window_size(600, 840)},
     600,
     840},
    // Labels under a maximum width, and a combo box, whose size rule changes with the width
    // class or the height the window takes after the first pass: the boxes around them follow.
    sized_late("label_drops_its_fixed_width_as_the_window_takes_its_size", 640, 700, R"(
App << Zintra/Box:
    Box << Zintra/Box:
        Title << Zintra/Text:
            Text: "entry y"
            Wrap: 0
            Size.Width: 60 @Medium: 0
            Size.Max Width: 240
)"),
    sized_late("button_label_takes_its_viewport_height_as_the_window_takes_its_size", 640, 600, R"(
App << Zintra/Box:
    Card << Zintra/Button:
        Name << Zintra/Text:
            Size.Max Width: 240
            Size.Height Viewport: 0.1
)"),
    sized_late("button_label_font_shrinks_as_the_window_takes_its_size", 800, 700, R"(
App << Zintra/Box:
    Card << Zintra/Button:
        Name << Zintra/Text:
            Text: "Save"
            Font.Size: 18 @Medium: 10
            Size.Max Width: 240
)"),
    sized_late("combo_font_grows_as_the_window_takes_its_size", 500, 600, R"(
App << Zintra/Box:
    Pick << Zintra/Combo Box:
        Font.Size: 14 @Narrow: 24
)"),
    sized_late("label_text_shortens_as_the_window_takes_its_size", 640, 700, R"(
App << Zintra/Box:
    Note << Zintra/Text:
        Text: "a longer text that wraps when its column gets narrow enough to need a second line" @Medium: "Save changes"
        Size.Max Width: 240
)"),
    sized_late("markdown_colour_by_width_class_in_a_scroll_area", 640, 600, R"(
App << Zintra/Box:
    Layout.Scroll: "Horizontal"
    Markdown8 << Zintra/Markdown:
        Text Color: #ffc0c0c0 @Medium: #ffff8000
)"),
    bar_over_a_host_turning("floating_bar_uncaps_as_its_host_turns_a_column", "Row", "Column"),
    bar_over_a_host_turning("floating_bar_caps_as_its_host_turns_a_row", "Column", "Row"),
    // A side sheet, which floats without a maximum-width container, that turns a bar over a
    // row stands capped as a bar that started floating there.
    {"side_sheet_turns_a_capped_bar_in_a_row",
     {R"(
App << Zintra/Box:
    Layout.Direction: "Row"
    Size.Height: 300
    Over << Zintra/Box:
        Fill: #ff303030
        Size.Max Width: 100
        Overlay: "SideSheet" @B: "PinnedBottom"
        Note << Zintra/Text:
            Text: "over"
)",
      {}},
     {toggle("App/Over", "B")}},
    growing_child_floats("growing_bottom_sheet_floats_by_width_class", "BottomSheet"),
    growing_child_floats("growing_side_sheet_floats_by_width_class", "SideSheet"),
    hidden_and_shown("modal_inside_a_modal_comes_back_in_place", kModalUnderABoxInModal,
                     "App/Box1/Box2"),
    hidden_and_shown("modal_inside_a_modal_shown_again_in_place", kModalInModal,
                     "App/Dialog/Pane/Inner"),
    hidden_and_shown("modal_inside_a_modal_comes_back_with_its_parent", kModalInModal,
                     "App/Dialog/Pane"),
    {"modal_list_items_inside_a_modal_stay_in_place",
     {kModalItemsInModal, set_list("L", {{"a", {{"title", "a"}}}, {"b", {{"title", "b"}}}})},
     {set_list("L",
               {{"c", {{"title", "c"}}}, {"a", {{"title", "a"}}}, {"b", {{"title", "bbb"}}}})}},
    // A Markdown bar grows taller as its host narrows: the host keeps room for its new height.
    {"markdown_bar_grows_as_its_host_narrows",
     {R"(
App << Zintra/Box:
    Box2 << Zintra/Box:
        Markdown3 << Zintra/Markdown:
            Overlay: "PinnedBottom"
            Font.Size: 24
        Text4 << Zintra/Text
)",
      {},
      800,
      700},
     {
         set_text("App/Box2/Markdown3", "short"),
         set_text("App/Box2/Text4", "short"),
     }},
    // A bar that hosts a side sheet lays its content out at the height it is placed at.
    {"bar_over_a_side_sheet_lays_out_at_its_placed_height",
     {R"(
App << Zintra/Box:
    Box3 << Zintra/Box:
        Margins.Left: 12
        Overlay: "PinnedBottom"
        Text4 << Zintra/Text:
            Overlay: "SideSheet"
        Markdown5 << Zintra/Markdown
)",
      {},
      800,
      700},
     {
         select_theme("Light (plindorllc)"),
     }},
    // A box that scrolls both ways once the window is narrow: dropping a vertical bar its
    // content does not need resizes the viewport, which ran the check again inside itself
    // without end where Qt kept the bar.
    {"scroll_turning_both_ways_drops_its_bar_once",
     {R"(
App << Zintra/Box:
    Box1 << Zintra/Box:
        Layout.Scroll: "Horizontal" @Narrow: "Both"
        Text2 << Zintra/Text:
            Margins.Top: 6 @Medium: 0
            Font.Weight: 400 @Medium: 700
            Text: "a text longer than one hundred pixels"
        Markdown3 << Zintra/Markdown
        Text4 << Zintra/Text:
            Size.Max Width: 100
            Font.Size: 10 @Medium: 18
            Text: "Hello"
)",
      {},
      800,
      700},
     {},
     500,
     600},
    // A growing QR that floats by the width class the window takes late, in a scrolling root.
    {"growing_modal_sheet_floats_in_a_scrolling_root_as_the_window_takes_its_size",
     {R"(
App << Zintra/Box:
    Layout.Scroll: "Horizontal"
    QR1 << Zintra/QR:
        Overlay: "" @Medium: "ModalSheet"
        Layout.Grow: 2
    Text3 << Zintra/Text
)",
      {},
      500,
      600,
      true},
     {},
     800,
     700},
    // A folded label under a maximum width unfolds by the width class the maximized window
    // takes, to a height that follows the window's new height.
    {"folded_label_unfolds_as_the_window_maximizes",
     {R"(
App << Zintra/Box:
    Txt1 << Zintra/Text:
        Size.Max Width: 100
        Collapsed: 1 @Medium: 0
        Size.Height Viewport: 0.15
)",
      {},
      560,
      600},
     {},
     0,
     0,
     true},
    // A multi-line field shows its text from the top, with a bar only while the text needs one,
    // whatever sizes it went through: narrow with a bar in a column that turns a row as the
    // window narrows, folded to no height, short while the user typed until it grew a bar.
    {"multi_line_field_drops_its_bar_as_its_box_turns_a_row",
     {R"(
App << Zintra/Box:
    Box1 << Zintra/Box:
        Layout.Direction: "Column" @Medium: "Row"
        Size.Width: 40 @Medium: 310
        Editor1 << Zintra/Editor:
            Multiline: 1
            Text: "hello"
            Layout.Grow: 1
        Button2 << Zintra/Button:
            Size.Max Width: 240
)",
      {},
      1000,
      700},
     {},
     800,
     700},
    {"folded_multi_line_field_unfolds_showing_its_first_line",
     {R"(
App << Zintra/Box:
    Notes << Zintra/Editor:
        Multiline: 1
        Collapsed: 1 @Open: 0
)",
      set_text("App/Notes", "one\ntwo\nthree\nfour\nfive")},
     {toggle("App/Notes", "Open")}},
    {"typed_multi_line_field_drops_its_bar_as_it_grows",
     {R"(
App << Zintra/Box:
    Notes << Zintra/Editor:
        Multiline: 1
        Size.Width: 160
        Size.Height: 36 @Tall: 90
)",
      {}},
     {toggle("App/Notes", "Tall")},
     0,
     0,
     false,
     {"App/Notes", "one two three four five six seven eight nine ten eleven twelve"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, StyledConvergenceTest, ::testing::ValuesIn(kStyledRows),
                         [](const ::testing::TestParamInfo<StyledRow>& info) {
                             return std::string(info.param.name);
                         });

// Items sized by the window's height must never make the window taller: the height they are
// measured against would grow with every pass, without end.
class ViewportHeightTest : public ::testing::TestWithParam<StyledRow> {};

TEST_P(ViewportHeightTest, WindowKeepsItsSizeAndPassesSettle) {
    const StyledRow& row = GetParam();
    LiveView view(row.setup, {});
    ASSERT_TRUE(view.loaded);
    for (const Step& step : row.steps) {
        view.pass(step);
    }
    // Bounded: without a fixed point every turn of the event loop would grow the window again.
    constexpr int kTurns = 8;
    std::size_t passes = view.view.render_passes;
    int settled_turns = 0;
    for (int turn = 0; turn < kTurns && view.view.root->height() == row.setup.height; ++turn) {
        testing::settle_events();
        settled_turns += view.view.render_passes == passes ? 1 : 0;
        passes = view.view.render_passes;
    }
    EXPECT_EQ(view.view.root->width(), row.setup.width);
    EXPECT_EQ(view.view.root->height(), row.setup.height);
    EXPECT_EQ(settled_turns, kTurns);
}

std::vector<ListEntry> numbered(int count) {
    std::vector<ListEntry> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(ListEntry{std::to_string(i), {}});
    }
    return list;
}

const StyledRow kViewportRows[] = {
    {"items_need_more_than_the_window",
     {R"(
App << Zintra/Box:
    Lst << Zintra/Box:
        Bind: "List:L"
        Item << Zintra/Box:
            Fill: #ff205080
            Size.Height Viewport: 0.1
)",
      set_list("L", numbered(12))},
     {}},
    // Patched: the window stood before the entries came.
    {"check_boxes_come_after_the_window",
     {R"(
App << Zintra/Box:
    Lst << Zintra/Box:
        Bind: "List:L"
        Item << Zintra/Check Box:
            Text: "check"
            Size.Height Viewport: 0.15
)",
      {},
      1000,
      600},
     {set_list("L", numbered(7))}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ViewportHeightTest, ::testing::ValuesIn(kViewportRows),
                         [](const ::testing::TestParamInfo<StyledRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Zintra
