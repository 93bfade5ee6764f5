/*
 * Drives a desktop view of a real application for tests and turns what the window shows into text
 * lines. Steps are closures that each change the ZApp model; LiveView either runs them all before
 * building the window or applies each through pass(), which feeds the model's update to the view.
 * describe walks the widget tree in layout order, then floating children, writing one line per
 * visible widget through line_for. shown() clears focus and finishes animations before calling
 * describe_window, so two windows of the same state give the same lines.
 */
#include "desktop/tests/view/live_view.hpp"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <utility>

#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/editor_widget.hpp"
#include "desktop/widgets/markdown_widget.hpp"
#include "desktop/widgets/max_width_container.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra::testing {

namespace {

// Whether the bar shows, and how far the field is scrolled along it.
std::string bar_state(const QScrollBar* bar, const QWidget* field) {
    // Gives, for example, "shown 0..400@120"; visibility is judged relative to the field, so the
    // line does not depend on whether the window itself is on screen.
    return std::string(bar->isVisibleTo(field) ? "shown" : "hidden") + " 0.." +
           std::to_string(bar->maximum()) + "@" + std::to_string(bar->value());
}

// What the user sees of one widget: its kind and name, its texts, fonts and colours, its place
// in the window.
std::string line_for(QWidget* widget, int depth) {
    // Two spaces per tree level, so depth 2 starts with four spaces.
    std::string line(2 * static_cast<std::size_t>(depth), ' ');
    // The casts are tried in order and the first match wins, so a widget that matches several
    // kinds is written in the form of the earliest branch.
    if (auto* label = dynamic_cast<WrapLabel*>(widget)) {
        const QFont font = label->font();
        line +=
            "label '" + label->text().toStdString() + "' px=" + std::to_string(font.pixelSize()) +
            " weight=" + std::to_string(font.weight()) + " family=" + font.family().toStdString() +
            " wrap=" + std::to_string(label->wordWrap()) +
            " sheet=" + label->styleSheet().toStdString();
    } else if (auto* markdown = dynamic_cast<MarkdownWidget*>(widget)) {
        // The HTML is reduced to a hash: the line stays short while a change in the rendered
        // markup still changes it.
        line += "markdown '" + markdown->toPlainText().toStdString() +
                "' color=" + markdown->palette().color(QPalette::Text).name().toStdString() +
                " html=" + std::to_string(qHash(markdown->toHtml()));
    } else if (auto* editor = dynamic_cast<EditorWidget*>(widget)) {
        // A multi-line editor shows its QTextEdit; otherwise the text comes from the line edit.
        const bool multi_line =
            editor->text_edit != nullptr && editor->text_edit->isVisibleTo(widget);
        const QString text =
            multi_line ? editor->text_edit->toPlainText() : editor->line_edit->text();
        line += "editor " + editor->objectName().toStdString() +
                (multi_line ? " multi-line '" : " line '") + text.toStdString() + "'";
    } else if (auto* box = dynamic_cast<ZBoxWidget*>(widget)) {
        line += "box '" + box->objectName().toStdString() + "' fill=" + box->props.fill +
                " opacity=" + std::to_string(box->opacity);
    } else if (auto* container = dynamic_cast<MaxWidthContainer*>(widget)) {
        line += "max-width " + std::to_string(container->max_width) +
                (container->capped ? " capped" : "");
    } else if (auto* area = dynamic_cast<QScrollArea*>(widget)) {
        line += "scroll v=" + std::to_string(area->verticalScrollBarPolicy()) +
                " h=" + std::to_string(area->horizontalScrollBarPolicy());
    } else if (auto* field = dynamic_cast<QTextEdit*>(widget)) {
        // A multi-line editor's field: which part of its text it shows, and its bars.
        line += std::string("text field v=") + bar_state(field->verticalScrollBar(), field) +
                " h=" + bar_state(field->horizontalScrollBar(), field);
    } else if (widget->layout() != nullptr) {
        // Only the left and top margins are written.
        const QMargins m = widget->layout()->contentsMargins();
        line += "wrapper " + std::to_string(m.left()) + "," + std::to_string(m.top());
    } else {
        line += widget->metaObject()->className();
    }
    // Position is in window coordinates, so a moved parent shows up in every descendant's line,
    // e.g. " @12,40 200x30".
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    line += " @" + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
            std::to_string(widget->width()) + "x" + std::to_string(widget->height());
    return line;
}

// Flattens nested layouts into their visual order; items that are neither widget nor layout, such
// as spacers, are skipped.
void layout_widgets(QLayout* layout, std::vector<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            out.push_back(widget);
        } else if (QLayout* inner = item->layout()) {
            layout_widgets(inner, out);
        }
    }
}

void describe(QWidget* widget, int depth, Lines& lines) {
    // A hidden widget is dropped together with its whole subtree; a top-level window is kept even
    // when it is not shown.
    if (!widget->isVisibleTo(widget->window()) && !widget->isWindow()) {
        return;
    }
    lines.push_back(line_for(widget, depth));
    if (dynamic_cast<EditorWidget*>(widget) != nullptr) {
        // The field, the floating label and the side icon, bottom to top as they are painted;
        // what each holds inside is Qt's own.
        for (QWidget* part : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The editor's parts are listed one level deep and never recursed into.
            if (part->isVisibleTo(widget)) {
                lines.push_back(line_for(part, depth + 1));
            }
        }
        return;
    }
    if (dynamic_cast<WrapLabel*>(widget) != nullptr ||
        dynamic_cast<MarkdownWidget*>(widget) != nullptr) {
        // Labels and markdown are leaves: their text is already in their own line.
        return;
    }
    std::vector<QWidget*> children;
    if (auto* area = dynamic_cast<QScrollArea*>(widget)) {
        // Only the scrolled content is followed, so the viewport and the scroll bars never appear
        // as children.
        children.push_back(area->widget());
    } else {
        if (widget->layout() != nullptr) {
            layout_widgets(widget->layout(), children);
        }
        // Floating children stand outside the layout: in a fixed order after it.
        std::vector<std::pair<std::string, QWidget*>> floating;
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Child windows are left out here; modal dialogs are described separately by
            // describe_window.
            if (!child->isWindow() &&
                std::find(children.begin(), children.end(), child) == children.end()) {
                // Floating children are keyed by their own depth-0 line, so the order follows what
                // they show, not when they were created.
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

}  // namespace

Step toggle(const std::string& path, const std::string& state) {
    // Every step captures its arguments by value, so it can run after the caller's strings are
    // gone.
    return [=](ZApp& app) { app.toggle_state(path, state); };
}

Step set_text(const std::string& path, const std::string& text) {
    return [=](ZApp& app) { app.texts[path] = text; };
}

Step hide(const std::string& path, bool hidden) {
    return [=](ZApp& app) {
        if (hidden) {
            // Inserting an already hidden path or erasing one that is not hidden leaves the set
            // unchanged.
            app.hidden_nodes.insert(path);
        } else {
            app.hidden_nodes.erase(path);
        }
    };
}

Step set_list(const std::string& name, std::vector<ListEntry> entries) {
    return [=](ZApp& app) { app.lists[name] = entries; };
}

Step select_theme(const std::string& key) {
    return [=](ZApp& app) { app.select_theme(key); };
}

Step set_options(const std::string& path, ZApp::ComboOptions options) {
    return [=](ZApp& app) { app.combo_options[path] = options; };
}

Step window_size(int width, int height) {
    return [=](ZApp& app) {
        // Only the model hears the size; no widget is resized.
        app.set_window_width(width);
        app.set_window_height(height);
    };
}

Step input(const std::string& path, const std::string& text) {
    return [=](ZApp& app) { app.dispatch_event(path, "input:" + text); };
}

Lines describe_window(const DesktopView& view) {
    Lines lines;
    describe(view.root, 0, lines);
    for (const auto& [path, modal] : view.modals) {
        // Where the dialog stands over the main window.
        const QPoint at =
            modal.dialog->geometry().topLeft() - view.root->window()->geometry().topLeft();
        // The offset is the dialog's top-left minus the main window's: a dialog at 300,200 over a
        // window at 100,100 reads "@200,100".
        lines.push_back("modal " + path + " @" + std::to_string(at.x()) + "," +
                        std::to_string(at.y()));
        // A dialog of no size shows nothing of what it holds.
        if (!modal.dialog->size().isEmpty()) {
            describe(modal.dialog, 1, lines);
        }
    }
    return lines;
}

LiveView::LiveView(const WindowSetup& setup, const std::vector<Step>& steps) {
    // Styles go into the temporary directory owned by this view; the result is kept for the test
    // to check, and the build still proceeds if loading failed.
    loaded = load_app_styles(app, dir.path(), setup.styles);
    if (setup.base_model) {
        // The base model runs first, so the steps change it rather than being overwritten by it.
        setup.base_model(app);
    }
    for (const Step& step : steps) {
        step(app);
    }
    // A fresh window is built for its size: the width class and the height are known to the
    // first pass, so no resize patches the window before it is compared.
    if (!setup.sized_after_build) {
        app.set_window_width(static_cast<double>(setup.width));
        app.set_window_height(static_cast<double>(setup.height));
        // The model is given the size before view.build(), so the first pass already lays out for
        // that width class and height.
        app.set_maximized(setup.maximized);
    }
    QWidget* window = view.build();
    // As the program shows it.
    window->setWindowFlag(Qt::FramelessWindowHint);
    // Resizing after the build is what delivers the size to the model when sized_after_build is
    // set.
    window->resize(setup.width, setup.height);
    if (setup.maximized) {
        window->showMaximized();
    } else {
        window->show();
    }
    // Lets the show, resize and any scheduled render passes run before the constructor returns.
    settle_events();
}

LiveView::~LiveView() {
    release_view(view);
}

void LiveView::pass(const Step& step) {
    step(app);
    // The model's update is applied as a patch list to the existing widgets, not as a rebuild.
    view.apply_updates(app.update());
    // Render passes scheduled while the list was applied run only here, in the event loop.
    settle_events();
}

void LiveView::resize(int width, int height) {
    view.root->resize(width, height);
    settle_events();
}

void LiveView::maximize(bool on) {
    QWidget* window = view.root->window();
    if (on) {
        window->showMaximized();
    } else {
        window->showNormal();
    }
    settle_events();
}

void LiveView::type(const std::string& path, const std::string& text) {
    const DesktopView::DNode* d = view.find_node(path);
    if (d == nullptr || d->editor == nullptr) {
        // Records a test failure without aborting, so the calling test carries on.
        ADD_FAILURE() << "no editor at " << path;
        return;
    }
    EditorWidget* editor = d->editor;
    QWidget* field = editor->is_multiline ? static_cast<QWidget*>(editor->text_edit)
                                          : static_cast<QWidget*>(editor->line_edit);
    // Focus comes first so the key events reach the field as a click would leave it.
    field->setFocus(Qt::MouseFocusReason);
    // keyClicks sends a press and release for each character, so the editor sees each keystroke
    // separately.
    QTest::keyClicks(field, QString::fromStdString(text));
    settle_events();
}

Lines LiveView::shown() {
    // The window shown last is the active one, and the field that has its focus raises its
    // editor's label: no field keeps the focus while two windows are compared.
    std::vector<QWidget*> windows{view.root->window()};
    for (const auto& [path, modal] : view.modals) {
        windows.push_back(modal.dialog);
    }
    for (QWidget* window : windows) {
        if (QWidget* focus = window->focusWidget()) {
            // Clearing the focus lowers any raised floating label, which would otherwise differ
            // between a fresh window and a patched one.
            focus->clearFocus();
        }
    }
    // Animations are driven to their end values before describing, so sizes and opacities are
    // final.
    finish_animations(view.root);
    settle_events();
    return describe_window(view);
}

}  // namespace Zintra::testing
