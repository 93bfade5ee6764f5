// After any sequence of patches the window shows what a fresh view of the same model shows:
// each row changes a live view's model step by step, applying every pass's operations, and then
// compares the visible widget tree with that of a view built once from the final model.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVariantAnimation>
#include <functional>
#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/view/view_private.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/editor_widget.hpp"
#include "desktop/widgets/markdown_widget.hpp"
#include "desktop/widgets/max_width_container.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {
namespace {

using Lines = std::vector<std::string>;
using Step = std::function<void(ZApp&)>;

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

Step toggle(const std::string& path, const std::string& state) {
    return [=](ZApp& app) { app.toggle_state(path, state); };
}

Step set_text(const std::string& path, const std::string& text) {
    return [=](ZApp& app) { app.texts[path] = text; };
}

Step hide(const std::string& path, bool hidden) {
    return [=](ZApp& app) {
        if (hidden) {
            app.hidden_nodes.insert(path);
        } else {
            app.hidden_nodes.erase(path);
        }
    };
}

Step list(const std::vector<std::string>& ids) {
    return [=](ZApp& app) { app.lists["items"] = entries(ids); };
}

void finish_animations(QWidget* window) {
    for (QVariantAnimation* animation : window->findChildren<QVariantAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running) {
            animation->setCurrentTime(animation->duration());
        }
    }
}

// A window of its own over the framework's styles and the convergence styles.
class LiveView {
public:
    explicit LiveView(const std::vector<Step>& steps) {
        EXPECT_TRUE(testing::load_app_styles(app, dir.path(), kStyles));
        base_model(app);
        for (const Step& step : steps) {
            step(app);
        }
        QWidget* window = view.build();
        window->resize(800, 700);
        window->show();
        testing::settle_events();
    }

    ~LiveView() { testing::release_view(view); }

    void pass(const Step& step) {
        step(app);
        view.apply_updates(app.update());
        testing::settle_events();
    }

    Lines shown() {
        finish_animations(view.root);
        testing::settle_events();
        Lines lines;
        describe(view.root, 0, lines);
        for (const auto& [path, modal] : view.modals) {
            lines.push_back("modal " + path);
            describe(modal.dialog, 1, lines);
        }
        return lines;
    }

    QTemporaryDir dir;
    ZApp app;
    DesktopView view{app};

private:
    // What the user sees of one widget: its kind and name, its texts, fonts and colours, its
    // place in the window.
    std::string line_for(QWidget* widget, int depth) const {
        std::string line(2 * static_cast<std::size_t>(depth), ' ');
        if (auto* label = dynamic_cast<WrapLabel*>(widget)) {
            const QFont font = label->font();
            line += "label '" + label->text().toStdString() +
                    "' px=" + std::to_string(font.pixelSize()) +
                    " weight=" + std::to_string(font.weight()) +
                    " family=" + font.family().toStdString() +
                    " wrap=" + std::to_string(label->wordWrap()) +
                    " sheet=" + label->styleSheet().toStdString();
        } else if (auto* markdown = dynamic_cast<MarkdownWidget*>(widget)) {
            line += "markdown '" + markdown->toPlainText().toStdString() +
                    "' color=" + markdown->palette().color(QPalette::Text).name().toStdString() +
                    " html=" + std::to_string(qHash(markdown->toHtml()));
        } else if (auto* editor = dynamic_cast<EditorWidget*>(widget)) {
            line += "editor " + editor->objectName().toStdString() +
                    (editor->text_edit != nullptr && editor->text_edit->isVisibleTo(widget)
                         ? " multi-line"
                         : " line");
        } else if (auto* box = dynamic_cast<ZBoxWidget*>(widget)) {
            line += "box '" + box->objectName().toStdString() + "' fill=" + box->props.fill +
                    " opacity=" + std::to_string(box->opacity);
        } else if (auto* container = dynamic_cast<MaxWidthContainer*>(widget)) {
            line += "max-width " + std::to_string(container->max_width) +
                    (container->capped ? " capped" : "");
        } else if (auto* area = dynamic_cast<QScrollArea*>(widget)) {
            line += "scroll v=" + std::to_string(area->verticalScrollBarPolicy()) +
                    " h=" + std::to_string(area->horizontalScrollBarPolicy());
        } else if (widget->layout() != nullptr) {
            const QMargins m = widget->layout()->contentsMargins();
            line += "wrapper " + std::to_string(m.left()) + "," + std::to_string(m.top());
        } else {
            line += widget->metaObject()->className();
        }
        const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
        line += " @" + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                std::to_string(widget->width()) + "x" + std::to_string(widget->height());
        return line;
    }

    static void layout_widgets(QLayout* layout, std::vector<QWidget*>& out) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* widget = item->widget()) {
                out.push_back(widget);
            } else if (QLayout* inner = item->layout()) {
                layout_widgets(inner, out);
            }
        }
    }

    void describe(QWidget* widget, int depth, Lines& lines) const {
        if (!widget->isVisibleTo(widget->window()) && !widget->isWindow()) {
            return;
        }
        lines.push_back(line_for(widget, depth));
        if (dynamic_cast<WrapLabel*>(widget) != nullptr ||
            dynamic_cast<EditorWidget*>(widget) != nullptr ||
            dynamic_cast<MarkdownWidget*>(widget) != nullptr) {
            return;
        }
        std::vector<QWidget*> children;
        if (auto* area = dynamic_cast<QScrollArea*>(widget)) {
            children.push_back(area->widget());
        } else {
            if (widget->layout() != nullptr) {
                layout_widgets(widget->layout(), children);
            }
            // Floating children stand outside the layout: in a fixed order after it.
            std::vector<std::pair<std::string, QWidget*>> floating;
            for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->isWindow() &&
                    std::find(children.begin(), children.end(), child) == children.end()) {
                    floating.emplace_back(line_for(child, 0), child);
                }
            }
            std::sort(floating.begin(), floating.end());
            for (const auto& entry : floating) {
                children.push_back(entry.second);
            }
        }
        for (QWidget* child : children) {
            describe(child, depth + 1, lines);
        }
    }
};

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
    LiveView patched({});
    for (const Step& step : row.steps) {
        patched.pass(step);
    }
    LiveView fresh(row.steps);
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

}  // namespace
}  // namespace Zintra
