/*
 * Replays diff operations on a tree whose nodes are known only by their paths, so the tests can
 * check that the operations rebuild the new tree. Construction inserts the whole starting tree as
 * the root. apply handles the operations in order, finding nodes by a depth-first path search.
 * gtest checks flag duplicate paths, unknown parents or paths, and out-of-range indices.
 * expect_same_tree then compares the result with the wanted tree level by level.
 */
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/tree_diff.hpp"

namespace Zintra::testing {

// A stand-in for the desktop view: it holds nodes by path only and applies operations the way
// the view does, failing on every operation that the view could not apply faithfully.
class ViewModel {
public:
    ViewModel() = default;
    // An empty parent while no root is held makes the node the root.
    explicit ViewModel(const RenderNode& tree) { insert("", 0, tree); }

    void apply(const std::vector<UpdateOp>& ops) {
        for (const UpdateOp& op : ops) {
            switch (static_cast<UpdateKind>(op.kind)) {
                case UpdateKind::Insert:
                    insert(op.parent, op.index, op.node);
                    break;
                case UpdateKind::Remove:
                    remove(op.path);
                    break;
                case UpdateKind::Update: {
                    // An Update must carry no children. The node's current children are moved
                    // aside and put back, so only its own fields change.
                    EXPECT_TRUE(op.node.children.empty());
                    RenderNode* node = find(root_, op.path);
                    // An ASSERT failure returns from apply, so the remaining operations are
                    // skipped.
                    ASSERT_NE(node, nullptr) << "update of unknown " << op.path;
                    std::vector<RenderNode> children = std::move(node->children);
                    *node = op.node;
                    node->children = std::move(children);
                    break;
                }
                case UpdateKind::Replace:
                    // A Replace is a remove followed by an insert, so its index counts positions
                    // after the old node has gone.
                    remove(op.path);
                    insert(op.parent, op.index, op.node);
                    break;
                case UpdateKind::SetText:
                    break;
            }
        }
    }

    const RenderNode& tree() const { return root_; }

private:
    // The search is depth-first and returns the first match, which is fine because paths are kept
    // unique.
    static RenderNode* find(RenderNode& node, const std::string& path) {
        if (node.path == path) {
            return &node;
        }
        for (RenderNode& child : node.children) {
            if (RenderNode* found = find(child, path)) {
                return found;
            }
        }
        return nullptr;
    }

    void insert(const std::string& parent, int index, const RenderNode& node) {
        // Every path in the incoming subtree is checked against the current tree, because a second
        // node at the same path would make later lookups ambiguous.
        std::set<std::string> paths;
        collect(root_, paths);
        std::set<std::string> added;
        collect(node, added);
        for (const std::string& path : added) {
            EXPECT_FALSE(has_root_ && paths.count(path)) << "second node at " << path;
        }
        if (parent.empty() && !has_root_) {
            root_ = node;
            has_root_ = true;
            return;
        }
        RenderNode* target = find(root_, parent);
        ASSERT_NE(target, nullptr) << "insert into unknown " << parent;
        ASSERT_GE(index, 0);
        // The index may equal the child count, which appends.
        ASSERT_LE(static_cast<std::size_t>(index), target->children.size());
        target->children.insert(target->children.begin() + index, node);
    }

    void remove(const std::string& path) {
        // Removing the root empties the model, so a later insert with an empty parent can set a
        // new root.
        if (has_root_ && root_.path == path) {
            root_ = RenderNode();
            has_root_ = false;
            return;
        }
        ASSERT_TRUE(erase(root_, path)) << "remove of unknown " << path;
    }

    // erase searches only below the given node, which is why remove deals with the root itself.
    static bool erase(RenderNode& node, const std::string& path) {
        auto& children = node.children;
        for (auto it = children.begin(); it != children.end(); ++it) {
            if (it->path == path) {
                children.erase(it);
                return true;
            }
            if (erase(*it, path)) {
                return true;
            }
        }
        return false;
    }

    static void collect(const RenderNode& node, std::set<std::string>& paths) {
        paths.insert(node.path);
        for (const RenderNode& child : node.children) {
            collect(child, paths);
        }
    }

    RenderNode root_;
    bool has_root_ = false;
};

inline void expect_same_tree(const RenderNode& shown, const RenderNode& wanted) {
    EXPECT_EQ(shown.path, wanted.path);
    EXPECT_EQ(shown.kind, wanted.kind) << wanted.path;
    EXPECT_TRUE(same_content(shown, wanted)) << wanted.path;
    // The ASSERT on the child count returns before the loop could index past the shorter list.
    // Names are covered through their paths.
    ASSERT_EQ(shown.children.size(), wanted.children.size()) << wanted.path;
    for (std::size_t i = 0; i < wanted.children.size(); ++i) {
        expect_same_tree(shown.children[i], wanted.children[i]);
    }
}

}  // namespace Zintra::testing
