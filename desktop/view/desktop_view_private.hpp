#pragma once

// The desktop view's own classes, shared by the view's source files and its tests only.

#include <QBoxLayout>
#include <QPointer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/render_node.hpp"
#include "desktop/view/overlay_form.hpp"
#include "desktop/view/scroll_axes.hpp"
#include "desktop/view/window_intent.hpp"

class QGraphicsOpacityEffect;
class QScrollBar;
class QVariantAnimation;
class QVBoxLayout;
class QWidget;

namespace Zintra {

class ComboWidget;
class EditorWidget;
class IconWidget;
class MarkdownWidget;
class MediaWidget;
class QrWidget;
class RootContainer;
class VideoWidget;
class WrapLabel;
class ZApp;
class ZBoxWidget;
struct UpdateOp;

// Mirrors the application model's render tree as Qt widgets: one record per rendered node,
// keyed by the node path. One instance lives for the whole run and is never deleted. Every
// pointer it holds is non-owning: widgets belong to their Qt parents.
class DesktopView {
public:
    // A child out of its parent's layout, and its index in the parent's child order.
    struct OutsideChild {
        std::string path;
        int index = 0;
    };

    // The record of one rendered node.
    struct DNode {
        int kind = 0;                           // NodeKind
        QWidget* widget = nullptr;              // the node's own widget
        QWidget* outer = nullptr;               // what stands in the parent's layout
        QVBoxLayout* margin_wrapper = nullptr;  // layout of the margin wrapper, when there is one
        QBoxLayout* children_layout = nullptr;  // containers only
        ZBoxWidget* box = nullptr;              // containers, editors and combo boxes
        WrapLabel* label = nullptr;             // a Text label or a Button / Check Box caption
        IconWidget* icon = nullptr;
        EditorWidget* editor = nullptr;
        ComboWidget* combo = nullptr;
        MediaWidget* media = nullptr;
        MarkdownWidget* markdown = nullptr;
        QrWidget* qr = nullptr;
        int lead_items = 0;  // layout items ahead of the first child: spacer, caption
        int floating_children = 0;
        int trailing_stretch = 0;
        double flex = 0;  // the node's grow: its stretch in its parent
        bool has_flex_child = false;
        bool is_row = false;
        std::string align;
        std::string justify;
        bool scroll = false;
        int border_inset = 0;
        int base_bottom_margin = 0;  // the container layout's bottom margin without a bar
        bool floating_bar = false;
        bool is_sheet = false;        // floated as "BottomSheet" or "ModalSheet"
        bool is_modal_sheet = false;  // floated as "ModalSheet"
        bool collapsed = false;
        QVariantAnimation* collapse_anim = nullptr;
        std::string host_path;    // the container the node floats over
        double bar_progress = 0;  // 0 shown .. 1 hidden
        int bar_room = 0;         // the room the bar keeps free at the foot of its host
        bool float_animating = false;
        QGraphicsOpacityEffect* bar_effect = nullptr;
        double own_opacity = 1;
        double effective_opacity = 1;  // own_opacity times the parent's effective opacity
        bool floating_side = false;
        ZBoxWidget* scrim = nullptr;  // the dimming layer behind a side sheet
        QGraphicsOpacityEffect* scrim_effect = nullptr;
        double side_progress = 0;  // 0 shown .. 1 hidden
        double side_max_width = 0;

        // The structure, kept here because node names (list ids) may hold '/', so a path's
        // text never tells where its parent ends.
        std::string parent;                    // the parent's path; "" for a top-level node
        std::vector<std::string> child_paths;  // the children's paths in child order
        // The children standing in the child order but not in the layout (floating over the
        // container, or open as dialogs), with their places in the child order. Kept in step
        // with every change of that order, so a layout position costs what stands outside,
        // not the length of the list.
        std::vector<OutsideChild> outside;
        // The running bar or side-sheet animation; a new one stops it first, so the node
        // ends where the last one sent it.
        QVariantAnimation* float_anim = nullptr;
        // The props the node's size rule last used; expanding after a collapse goes back to
        // that rule.
        RenderProps size_props;
    };

    struct ModalOverlay {
        QWidget* dialog = nullptr;    // the modal dialog window
        QWidget* backdrop = nullptr;  // darkens the main window
    };

    explicit DesktopView(ZApp& application);

    ZApp* app;
    RootContainer* root = nullptr;
    bool render_scheduled = false;
    std::vector<VideoWidget*> videos;  // every live video widget, in creation order
    bool video_check_scheduled = false;
    QVBoxLayout* root_layout = nullptr;  // holds the widgets of top-level nodes
    std::map<std::string, DNode> nodes;
    std::map<std::string, ModalOverlay> modals;   // the open modal dialogs by node path
    std::map<QScrollBar*, int> scroll_values;     // last reported value per vertical bar
    std::map<QWidget*, std::string> outer_paths;  // each record's `outer` widget to its path

    // --- records and creation ---
    DNode* find_node(const std::string& path);
    // The record whose `outer` is that widget, or null.
    DNode* find_node_by_widget(QWidget* widget);
    // Makes `outer` the record's outermost widget and keeps `outer_paths` in step; every
    // change of a record's `outer` goes through here.
    void set_outer(DNode& d, const std::string& path, QWidget* outer);
    // Creates the node's widgets and stores its record under `parent`. A record already at
    // the path is released first, with its subtree.
    QWidget* create_widget(const RenderNode& node, const std::string& parent);
    QWidget* build_subtree(const RenderNode& node, const std::string& parent);
    // Builds a subtree that stands inside a dialog: its "Modal" nodes stay in their parents'
    // layouts, as the dialog's own build leaves them.
    QWidget* build_dialog_content(const RenderNode& node, const std::string& parent);
    bool building_dialog = false;  // set while `build_dialog_content` runs
    // Places a built subtree at `index` of its parent's children (the child order and the
    // layout); a top-level node (empty parent) goes to `root_layout`.
    void insert_into_parent(QWidget* outer, const std::string& parent, int index,
                            const RenderNode& node);
    // The layout position for a child entering at `index` of the parent's child order: the
    // lead items plus the children before it that stand in the layout.
    int layout_position(const DNode& parent, int index) const;
    // Records `path`, a record not yet in any child order, as the child at `index` of
    // `parent` (clamped), and `parent` in its record. Returns the index it took, or -1 when
    // the parent has no record.
    int link_child(const std::string& parent, int index, const std::string& path);
    // Takes `path` out of the parent's child order; returns the index it had, or -1.
    int unlink_child(DNode& parent, const std::string& path);
    // Notes that the child stands outside the parent's layout (floating, a dialog) or back
    // inside it.
    void set_outside(DNode& parent, const std::string& path, bool outside);
    // Inserts a child's `outer` at a layout position with the child's stretch and alignment
    // (none, stretch 0 and a capped wrapper for a maximum-width child in a row).
    void place_child(DNode& parent, QWidget* outer, int position, const RenderProps& props);
    QWidget* make_scroll_area(ZBoxWidget* box, const RenderProps& props);
    void update_spacers(DNode& d);
    // The record's size rule for these props (icon, media, or fixed size; none for Markdown),
    // remembered for a later expand.
    void apply_size(DNode& d, const RenderProps& props);
    // The paths of the node and its whole subtree, the node first, each parent before its
    // children.
    std::vector<std::string> subtree_paths(const std::string& path) const;
    // Takes the node and its subtree away: animations stopped, floats ended in their hosts,
    // modal dialogs inside closed, records erased, the node unlinked from its parent and its
    // `outer` released. Returns the stored parent path ("" when there was no record).
    std::string release_subtree(const std::string& path);

    // --- effective opacity ---
    // The effective opacity of the record at `parent` (1 when there is none).
    double parent_opacity(const std::string& parent) const;
    // Sets the node's own opacity; the new effective opacity reaches its descendants.
    void set_opacity(DNode& d, double own);
    void apply_opacity(DNode& d);

    // --- overlays and collapse ---
    // Opens a "Modal" node as a dialog over the main window; the node becomes the child at
    // `index` of `parent` in the child order, outside the parent's layout.
    void open_modal(const RenderNode& node, const std::string& parent, int index);
    void close_modal(const std::string& path);
    void apply_floats(const RenderNode& node);
    void float_bar(DNode& d, double progress);
    // Has the floating bar placed again whenever its content asks for another size.
    void follow_bar_size(QWidget* outer);
    QObject* bar_follower = nullptr;  // the event filter of `follow_bar_size`, made once
    void place_bar(DNode& d, double progress);
    void set_bar_margin(DNode& d, int extra);
    void float_side(DNode& d, const std::string& path, double progress, double max_width);
    void place_side(DNode& d, double progress);
    void update_side_visibility(DNode& d);
    void animate_bar(const std::string& path, double from, double to);
    void animate_side(const std::string& path, double from, double to);
    // Places every floating node that is not animating where its progress puts it; records
    // that stopped floating leave `floating_paths`.
    void position_float_bars();
    // Places the floating node where its progress puts it, unless it is animating.
    void place_again(DNode& d);
    // Has the nodes floating over the host placed again whenever the host's box is resized.
    void follow_host_size(DNode& host, const std::string& host_path);
    // Caps or uncaps the bar's maximum-width container as a bar that started floating over
    // the host now would stand: capped in a row, except a sheet. True when the cap changed.
    bool cap_floating_bar(DNode& bar, const DNode& host);
    // Caps or uncaps the bars floating over the host, after its axis changed.
    void recap_floating_bars(const DNode& host, const std::string& host_path);
    // Returns a floating bar to its parent's layout as the first child.
    void unfloat(DNode& d, const RenderNode& node);
    // Ends a side-sheet float in its host without returning the sheet to a layout.
    void unfloat_side(DNode& d);
    // Ends whichever float the record has in its host (count, reserved room, scrim); for
    // removal.
    void release_float(DNode& d);
    // The overlay step of the Update patch: start, move, animate or end floating.
    void update_overlay(DNode& d, const RenderNode& node, const std::string& path);
    void set_collapsed(DNode& d, const std::string& path, bool collapsed);
    void stop_animations(DNode& d);

    // --- patches, re-render and events ---
    QWidget* build();
    void apply_updates(const std::vector<UpdateOp>& ops);
    void insert_node(const UpdateOp& op);
    void remove_node(const std::string& path);
    void update_node(const UpdateOp& op);
    void set_child_stretch(const std::string& path, DNode& d, double grow);
    void rebuild_container_layout(DNode& d, const RenderProps& props);
    void rewrap_child(DNode& d, const RenderNode& node, const std::string& path);
    // Wraps a floating bar again over its host, at its progress.
    void rewrap_bar(DNode& d, const RenderNode& node, const std::string& path);
    // Wraps a floating side sheet again over its host, at its progress.
    void rewrap_side(DNode& d, const RenderNode& node, const std::string& path);
    // Releases the record's wrappers and wraps its widget again for the props; returns the new
    // outermost widget, its maximum-width container capped when asked.
    QWidget* wrap_again(DNode& d, const RenderProps& props, bool capped);
    void schedule_rebuild();
    void schedule_video_check();
    void update_active_video();
    void on_node_click(const std::string& path);
    void on_window_action(const std::string& intent);
    void on_edit_input(const std::string& path, const std::string& text);
    void on_combo_select(const std::string& path, const std::string& value);
    void on_root_resized(int width);
    void on_root_maximized(bool maximized);
    void on_app_changed();
    void on_scroll_changed(QScrollBar* bar, int value);

    // --- additions for patches, re-render and events ---
    // Set while a patch list is applied: a render asked for meanwhile becomes a coalesced
    // pass (a geometry change can move a scroll bar mid-list), and each touched container's
    // spacer pass waits for the end of the list.
    bool patching = false;
    std::vector<std::string> touched_containers;
    std::size_t render_passes = 0;  // render passes the view has run, for tests and benchmarks
    // A render pass: ZApp::update, then apply_updates; coalesced while patching.
    void render_now();
    // Re-balances the container's spacers now, or once at the end of the current patch list.
    void touch_container(const std::string& path);
    // The inserted subtrees of the current patch list, shown together at its end.
    std::vector<std::pair<std::string, QPointer<QWidget>>> pending_shows;
    void show_inserted();
    // Update steps that work on a record in place (see desktop_view_patches.cpp).
    void update_container(DNode& d, const RenderProps& props, const std::string& path);
    bool update_wrappers(DNode& d, const RenderNode& node, const std::string& path);
    void update_caption(DNode& d, const RenderNode& node);
    // Drag, resize or click behaviour of a container whose intent changed.
    void apply_intent(DNode& d, const std::string& intent, const std::string& path);
    // What a click on the clickable node at the path does for its intent: a window action,
    // or the click sent to the application.
    std::function<void()> click_action(const std::string& intent, const std::string& path);
    // Gives back the layout place of a node that stopped floating, among its siblings.
    void return_to_place(DNode& d, const RenderNode& node, const std::string& path);
    // Builds the node again in its place: an update the widget cannot take.
    void rebuild_node(const RenderNode& node, const std::string& path);
    // Opens the "Modal" nodes below an inserted node as dialogs, as their own Insert would.
    void open_nested_modals(const RenderNode& node);
    // The record at the path is an open dialog's node or lies in its subtree.
    bool inside_dialog(const std::string& path);
    // The paths of records that may float (stale ones are dropped when met), so that placing
    // the floating nodes costs what floats, not the whole tree.
    std::set<std::string> floating_paths;
    void note_floating(const RenderNode& node);

private:
    void animate_progress(const std::string& path, double from, double to, bool side);
    void refresh_descendant_opacity(const DNode& d);
    // Floats a bar in the form its overlay names, unless it floats as a bar already.
    void start_bar(DNode& d, OverlayForm form, double progress);
    // Sends a floating node toward a new progress; an animation already heading there is
    // left to finish.
    void move_float(DNode& d, const std::string& path, double target, bool side);
    // Gives an expanded widget its size rule back.
    void restore_height(DNode& d);
    void forget_scroll_bar(const DNode& d);
};

// A style number as whole pixels (or a stretch): truncated toward zero and kept inside the
// sizes Qt takes, so an absurd or non-numeric value never overflows; NaN gives 0.
int pixels(double value);
// Cross-axis alignment of a child for the container's align text.
Qt::Alignment cross_alignment(bool row, const std::string& align);
// The layout direction for a direction text; sets `is_row`.
QBoxLayout::Direction box_direction(const std::string& direction, bool& is_row);
// The stretches of the leading and trailing spacers of a container.
void justify_stretches(bool scroll, const std::string& justify, bool has_flex_child, int& leading,
                       int& trailing);
// A node's text, name or path (UTF-8) as Qt's text.
QString qt_text(const std::string& text);
// Only Button and Check Box nodes take clicks.
bool is_clickable(int kind);
bool has_margin(const RenderProps& props);
// A node shows at most its maximum width through a container, except a side sheet, which
// applies the maximum to its own width as it floats.
bool wants_max_width_container(const RenderProps& props);
void apply_margin(QLayout* layout, const RenderProps& props);
// The record's widget inside a margin wrapper when the props set a margin (kept in
// `margin_wrapper`), else the widget itself.
QWidget* wrap_in_margin(DesktopView::DNode& d, const RenderProps& props);
// Padding plus border width, so children never overlap the painted border.
void apply_layout_padding(QLayout* layout, const RenderProps& props);
// A container's children layout takes the props' direction, padding and spacing; sets
// `is_row`.
void apply_children_layout(QBoxLayout& layout, const RenderProps& props, bool& is_row);
// What a container's record keeps of its props: alignment, justification, scrolling, the
// border inset and the bottom margin a floating bar adds to.
void note_container_props(DesktopView::DNode& d, const RenderProps& props);
void apply_fixed_size(QWidget* widget, const RenderProps& props);
void apply_icon_size(IconWidget* icon, const RenderProps& props);
void apply_media_size(MediaWidget* media, const RenderProps& props);
// Minimum and maximum height 0: collapsed whatever its size rule.
void fold_height(QWidget* widget);
// Takes the widget out of its parent widget's layout, when it stands in one.
void take_out_of_layout(QWidget* widget);
// Stops the running animation in the slot, if any, and clears the slot first, so that the
// animation's own handlers see it is no longer the node's.
void stop_animation(QVariantAnimation*& slot);
// Window moves or resizes through the box for a drag or resize intent, and the cursor that
// goes with it; neither for any other.
void set_window_behaviour(ZBoxWidget& box, WindowIntent intent);

}  // namespace Zintra
