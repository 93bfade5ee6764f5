#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>

#include "app/render_node.hpp"
#include "app/zapp.hpp"
#include "desktop/view/desktop_view_private.hpp"

namespace Zintra::testing {

// A node for trees built by hand: `path` is the parent's path, '/', and the name (just the
// name at the top level).
RenderNode make_node(NodeKind kind, const std::string& parent, const std::string& name,
                     std::vector<RenderNode> children = {});

// Writes the style text as the application's styles in `dir` and loads them with the
// framework's widget styles and themes (root view "App"); false when either fails.
bool load_app_styles(ZApp& app, const QString& dir, const std::string& style_text);
// Lays out every pending layout and runs posted events, deferred deletions included.
void settle_events();
// Every running animation of the window jumped to its end.
void finish_animations(QWidget* window);
// Deletes every widget the view made: the root with what it holds, and the subtrees placed
// nowhere, which have no parent.
void release_view(DesktopView& view);

// A real application object over the framework's own widget styles and themes, and a desktop
// view of it. Tests either render the application's own tree from style text (`render_app`)
// or mount hand-built trees on a bare root (`mount_root`, `insert`). Everything the view made
// is released at the end of the test.
class ViewFixture : public ::testing::Test {
protected:
    ViewFixture();
    ~ViewFixture() override;

    // Loads the style text as the application's styles (root view "App") and builds the view
    // with its first render pass. Fails the test when no theme loads.
    void render_app(const std::string& style_text) {
        load_styles(style_text);
        QWidget* window = view.build();
        window->resize(800, 600);
        window->show();
        settle();
    }
    // Runs one render pass of the application and applies it.
    void rerender() {
        view.apply_updates(app.update());
        settle();
    }
    // Writes the style text as the application's styles and loads them with the framework's
    // widget styles and themes.
    void load_styles(const std::string& style_text);

    // A root without a render pass, for trees built by hand.
    void mount_root(int width = 800, int height = 600);
    // Applies an Insert of the node at `index` of `parent` (the root for ""); returns the
    // node's outer widget.
    QWidget* insert(const RenderNode& node, const std::string& parent = {}, int index = 0);
    // Applies a Remove of the node at `path`, without running the event loop: what goes at
    // once can be told from what dies later.
    void remove(const std::string& path);
    // Lays out every pending layout and runs posted events.
    static void settle() { settle_events(); }

    DesktopView::DNode& record(const std::string& path);

    QTemporaryDir styles_dir;
    ZApp app;
    DesktopView view{app};
};

}  // namespace Zintra::testing
