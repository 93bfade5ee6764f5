// Collapse: a node's widget folds to no height and unfolds to its natural height, animated.
// Margins of a margin wrapper stay, since only the node's own widget folds.

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/markdown_widget.hpp"

namespace Zintra {

namespace {

constexpr int kCollapseAnimationMs = 150;

}  // namespace

void DesktopView::restore_height(DNode& d) {
    // A Markdown widget's height is its document's; every other widget has its size rule.
    if (d.markdown != nullptr) {
        d.markdown->fit_height();
    } else {
        apply_size(d, d.size_props);
    }
}

void DesktopView::set_collapsed(DNode& d, const std::string& path, bool collapsed) {
    if (d.widget == nullptr) {
        return;
    }
    if (collapsed == d.collapsed) {
        // The update's size step may have given the height its rule again.
        if (d.collapse_anim == nullptr) {
            if (collapsed) {
                fold_height(d.widget);
            } else {
                restore_height(d);
            }
        }
        return;
    }
    d.collapsed = collapsed;
    stop_animation(d.collapse_anim);
    // The natural height is the one the node's own size rule gives: a fixed height when it
    // has one, else its size hint.
    restore_height(d);
    QWidget* widget = d.widget;
    const int natural =
        qBound(widget->minimumHeight(), widget->sizeHint().height(), widget->maximumHeight());
    const int start = collapsed ? natural : 0;
    widget->setMinimumHeight(start);
    widget->setMaximumHeight(start);

    auto* animation = new QVariantAnimation(widget);
    animation->setDuration(kCollapseAnimationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(start);
    animation->setEndValue(collapsed ? 0 : natural);
    d.collapse_anim = animation;

    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [this, path, animation](const QVariant& value) {
                         DNode* node = find_node(path);
                         if (node == nullptr || node->collapse_anim != animation) {
                             return;
                         }
                         node->widget->setMinimumHeight(value.toInt());
                         node->widget->setMaximumHeight(value.toInt());
                         position_float_bars();
                     });
    QObject::connect(animation, &QAbstractAnimation::finished, animation,
                     [this, path, animation, collapsed] {
                         DNode* node = find_node(path);
                         if (node == nullptr || node->collapse_anim != animation) {
                             return;
                         }
                         node->collapse_anim = nullptr;
                         if (collapsed) {
                             fold_height(node->widget);
                         } else {
                             restore_height(*node);
                         }
                         position_float_bars();
                     });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void stop_animation(QVariantAnimation*& slot) {
    if (QVariantAnimation* animation = slot) {
        slot = nullptr;
        animation->stop();
    }
}

void DesktopView::stop_animations(DNode& d) {
    stop_animation(d.float_anim);
    stop_animation(d.collapse_anim);
    d.float_animating = false;
}

}  // namespace Zintra
