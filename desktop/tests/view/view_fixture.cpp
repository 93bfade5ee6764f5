/*
 * Helpers behind ViewFixture: they write style text into a temporary directory and load it with
 * the framework's styles, build render nodes by hand, push Insert and Remove updates through the
 * desktop view, and tear the view down again. settle_events runs after a change, so layouts and
 * deferred deletions have happened before a test looks at geometry or at which widgets still
 * exist. At destruction release_view deletes the parentless subtrees first, then the root with
 * everything inside it.
 */
#include "desktop/tests/view/view_fixture.hpp"

#include <QApplication>
#include <QFile>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <set>

#include "app/tree_diff.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra::testing {

RenderNode make_node(NodeKind kind, const std::string& parent, const std::string& name,
                     std::vector<RenderNode> children) {
    RenderNode node;
    node.kind = static_cast<int>(kind);
    node.name = name;
    // A top-level node's path is its bare name; a child named "Open" of parent "App" gets
    // "App/Open".
    node.path = parent.empty() ? name : parent + "/" + name;
    node.children = std::move(children);
    return node;
}

bool load_app_styles(ZApp& app, const QString& dir, const std::string& style_text) {
    QFile file(dir + "/app.pxs");
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QByteArray::fromStdString(style_text));
    // Closed before loading, so the loader reads the whole text from disk.
    file.close();
    const std::string source = ZINTRA_SOURCE_ROOT;
    const bool loaded =
        app.load_styles_and_themes(source + "/themes", source + "/styles", "", {dir.toStdString()});
    // Set whether or not the load succeeded; the result is only reported to the caller.
    app.root_name = "App";
    return loaded;
}

void settle_events() {
    // Several rounds, since delivering events can post new ones that only a later round runs.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are not delivered by a plain sendPostedEvents(), so widgets given to
        // deleteLater() are sent their event explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

void finish_animations(QWidget* window) {
    for (QVariantAnimation* animation : window->findChildren<QVariantAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running) {
            // Setting the time to the duration applies the end value at once, so a test can check
            // final geometry without waiting.
            animation->setCurrentTime(animation->duration());
        }
    }
}

void release_view(DesktopView& view) {
    // Widgets of subtrees placed nowhere have no parent; the rest go with the root.
    std::set<QWidget*> orphans;
    // A set, so a widget shared by several records is deleted only once.
    for (auto& [path, d] : view.nodes) {
        if (d.outer != nullptr && d.outer->parentWidget() == nullptr && d.outer != view.root) {
            orphans.insert(d.outer);
        }
    }
    for (QWidget* orphan : orphans) {
        delete orphan;
    }
    // Cleared before the root goes, so no record keeps a pointer into widgets the root's deletion
    // frees.
    view.nodes.clear();
    view.outer_paths.clear();
    delete view.root;
    // Delivers the deferred deletions these deletes posted, so they do not run during a later
    // test.
    settle_events();
}

ViewFixture::ViewFixture() = default;

ViewFixture::~ViewFixture() {
    release_view(view);
}

void ViewFixture::load_styles(const std::string& style_text) {
    // A fatal assertion in a helper only returns from the helper; the calling test keeps running
    // after a failed load.
    ASSERT_TRUE(load_app_styles(app, styles_dir.path(), style_text));
}

void ViewFixture::mount_root(int width, int height) {
    // A bare root whose column layout has no margins, so the first inserted node starts at the
    // root's top-left corner.
    view.root = new RootContainer();
    view.root_layout = new QVBoxLayout(view.root);
    view.root_layout->setContentsMargins(0, 0, 0, 0);
    view.root->resize(width, height);
    view.root->show();
}

QWidget* ViewFixture::insert(const RenderNode& node, const std::string& parent, int index) {
    UpdateOp op;
    op.kind = static_cast<int>(UpdateKind::Insert);
    op.path = node.path;
    op.parent = parent;
    op.index = index;
    op.node = node;
    // The Insert is applied alone; settle() then lays it out before the outer widget is looked up.
    view.apply_updates({op});
    settle();
    DesktopView::DNode* d = view.find_node(node.path);
    return d != nullptr ? d->outer : nullptr;
}

void ViewFixture::remove(const std::string& path) {
    UpdateOp op;
    op.kind = static_cast<int>(UpdateKind::Remove);
    op.path = path;
    view.apply_updates({op});
}

DesktopView::DNode& ViewFixture::record(const std::string& path) {
    DesktopView::DNode* d = view.find_node(path);
    EXPECT_NE(d, nullptr) << "no record at " << path;
    // A static fallback so a missing path fails the expectation without dereferencing null; every
    // such call shares it, and writes to it last between calls.
    static DesktopView::DNode none;
    return d != nullptr ? *d : none;
}

}  // namespace Zintra::testing
