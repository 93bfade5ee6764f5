// After any sequence of patches the window shows what a fresh view of the same model shows:
// each row changes a live view's model step by step, applying every pass's operations, and then
// compares the visible widget tree with that of a view built once from the final model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/tests/view/live_view.hpp"

namespace Zintra {
namespace {

using testing::hide;
using testing::Lines;
using testing::LiveView;
using testing::set_list;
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

// Rows that need a window of their own: a style, a model and a size of their own.
struct StyledRow {
    const char* name;
    WindowSetup setup;
    std::vector<Step> steps;
    // A size the window takes after the steps (none when 0); the fresh window has it from
    // the start.
    int resized_width = 0;
    int resized_height = 0;
};

void PrintTo(const StyledRow& row, std::ostream* out) {
    *out << row.name;
}

class StyledConvergenceTest : public ::testing::TestWithParam<StyledRow> {};

TEST_P(StyledConvergenceTest, PatchedWindowShowsWhatAFreshOneShows) {
    const StyledRow& row = GetParam();
    LiveView patched(row.setup, {});
    ASSERT_TRUE(patched.loaded);
    for (const Step& step : row.steps) {
        patched.pass(step);
    }
    WindowSetup final_setup = row.setup;
    if (row.resized_width > 0) {
        patched.resize(row.resized_width, row.resized_height);
        final_setup.width = row.resized_width;
        final_setup.height = row.resized_height;
    }
    LiveView fresh(final_setup, row.steps);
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

void light_theme(ZApp& app) {
    app.select_theme("Light (plindorllc)");
}

const StyledRow kStyledRows[] = {
    {"fill_by_state",
     {R"(
App << Zintra/Box:
    Card << Zintra/Box:
        Fill: #303030 @Lit: #505050
        Size.Height: 40
)",
      {}},
     {toggle("App/Card", "Lit")}},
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
     {light_theme, toggle("App/Pane", "Scrolls")}},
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
};

INSTANTIATE_TEST_SUITE_P(Rows, StyledConvergenceTest, ::testing::ValuesIn(kStyledRows),
                         [](const ::testing::TestParamInfo<StyledRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Zintra
