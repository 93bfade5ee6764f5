#pragma once

#include <string>

namespace Zintra {

// The kind of a render node, held as an int in RenderNode::kind. A style layer object whose
// name, or the name of a layer object on its base chain, equals a kind name has that kind.
enum class NodeKind : int {
    Box = 0,
    Text = 1,
    Button = 2,
    Icon = 3,
    Editor = 4,
    Image = 5,
    Video = 6,
    Markdown = 7,
    QR = 8,
    CheckBox = 9,
    Link = 10,
    Host = 11,
    Scanner = 12,
    ComboBox = 13,
};

// The fields of RenderProps, one line each in declaration order: the record, its comparison,
// the keys that style resolution reads and the sizes that mobile scaling scales all follow from
// this list, so that a new property is one more line. The columns:
// - type, name and default of the field;
// - the key that resolve_style reads on the layer object, or nullptr for a field filled
//   otherwise (the fills and the border from keys of their own, the others by the builder);
// - Compared when operator== compares the field, Ignored when what it drives is compared
//   elsewhere (the node's text, its height, its presence in the tree) or is fixed when the
//   widget is made;
// - the factor that the state "Mobile" scales it by: Font, Size (the icon factor for icons) or
//   Other, or Unscaled (the border's width is scaled apart, with the border's "Thickness").
// clang-format off
#define ZINTRA_RENDER_PROPS(X) \
    X(std::string, fill,                {},    nullptr,                     Compared, Unscaled) \
    X(bool,        fill_is_gradient,    false, nullptr,                     Compared, Unscaled) \
    X(std::string, border_fill,         {},    nullptr,                     Compared, Unscaled) \
    X(bool,        border_is_gradient,  false, nullptr,                     Compared, Unscaled) \
    X(double,      border_width,        0,     nullptr,                     Compared, Unscaled) \
    X(double,      radius_top_left,     0,     "Corner Radii.Top Left",     Compared, Other)    \
    X(double,      radius_top_right,    0,     "Corner Radii.Top Right",    Compared, Other)    \
    X(double,      radius_bottom_left,  0,     "Corner Radii.Bottom Left",  Compared, Other)    \
    X(double,      radius_bottom_right, 0,     "Corner Radii.Bottom Right", Compared, Other)    \
    X(double,      margin_left,         0,     "Margins.Left",              Compared, Other)    \
    X(double,      margin_top,          0,     "Margins.Top",               Compared, Other)    \
    X(double,      margin_right,        0,     "Margins.Right",             Compared, Other)    \
    X(double,      margin_bottom,       0,     "Margins.Bottom",            Compared, Other)    \
    X(double,      padding_left,        0,     "Padding.Left",              Compared, Other)    \
    X(double,      padding_top,         0,     "Padding.Top",               Compared, Other)    \
    X(double,      padding_right,       0,     "Padding.Right",             Compared, Other)    \
    X(double,      padding_bottom,      0,     "Padding.Bottom",            Compared, Other)    \
    X(std::string, text_color,          {},    "Text Color",                Compared, Unscaled) \
    X(std::string, code_background,     {},    nullptr,                     Compared, Unscaled) \
    X(double,      font_size,           0,     "Font.Size",                 Compared, Font)     \
    X(double,      font_weight,         0,     "Font.Weight",               Compared, Unscaled) \
    X(std::string, font_family,         {},    "Font.Family",               Ignored,  Unscaled) \
    X(bool,        visible,             true,  "Visible",                   Ignored,  Unscaled) \
    X(bool,        collapsed,           false, "Collapsed",                 Compared, Unscaled) \
    X(std::string, direction,           {},    "Layout.Direction",          Compared, Unscaled) \
    X(double,      spacing,             0,     "Layout.Spacing",            Compared, Other)    \
    X(std::string, align,               {},    "Layout.Align",              Compared, Unscaled) \
    X(std::string, justify,             {},    "Layout.Justify",            Compared, Unscaled) \
    X(std::string, scroll,              {},    "Layout.Scroll",             Compared, Unscaled) \
    X(double,      grow,                0,     "Layout.Grow",               Compared, Unscaled) \
    X(double,      shrink,              -1,    "Layout.Shrink",             Ignored,  Unscaled) \
    X(double,      width,               0,     "Size.Width",                Compared, Size)     \
    X(double,      height,              0,     "Size.Height",               Compared, Size)     \
    X(double,      height_viewport,     0,     "Size.Height Viewport",      Ignored,  Unscaled) \
    X(double,      max_width,           0,     "Size.Max Width",            Compared, Unscaled) \
    X(double,      aspect_ratio,        0,     "Aspect Ratio",              Compared, Unscaled) \
    X(double,      offset_y,            0,     "Transform.Offset Y",        Compared, Unscaled) \
    X(double,      offset_x,            0,     "Transform.Offset X",        Compared, Unscaled) \
    X(double,      rotation,            0,     "Transform.Rotation",        Compared, Unscaled) \
    X(double,      opacity,             1,     "Opacity",                   Compared, Unscaled) \
    X(std::string, text,                {},    "Text",                      Ignored,  Unscaled) \
    X(std::string, placeholder,         {},    "Placeholder",               Compared, Unscaled) \
    X(bool,        secret,              false, "Secret",                    Compared, Unscaled) \
    X(bool,        multiline,           false, "Multiline",                 Compared, Unscaled) \
    X(bool,        read_only,           false, "Read Only",                 Compared, Unscaled) \
    X(bool,        wrap,                true,  "Wrap",                      Compared, Unscaled) \
    X(std::string, source,              {},    "Source",                    Compared, Unscaled) \
    X(std::string, media_source,        {},    nullptr,                     Compared, Unscaled) \
    X(std::string, fit,                 {},    "Fit",                       Compared, Unscaled) \
    X(bool,        autoplay,            false, "Autoplay",                  Compared, Unscaled) \
    X(bool,        loop,                false, "Loop",                      Compared, Unscaled) \
    X(bool,        muted,               false, "Muted",                     Compared, Unscaled) \
    X(bool,        controls,            false, "Controls",                  Compared, Unscaled) \
    X(std::string, data,                {},    "Data",                      Compared, Unscaled) \
    X(std::string, intent,              {},    "Intent",                    Compared, Unscaled) \
    X(std::string, overlay,             {},    "Overlay",                   Compared, Unscaled) \
    X(std::string, href,                {},    "Href",                      Compared, Unscaled) \
    X(std::string, tag,                 {},    "Tag",                       Compared, Unscaled) \
    X(std::string, anchor,              {},    "Anchor",                    Compared, Unscaled) \
    X(std::string, bind,                {},    "Bind",                      Ignored,  Unscaled)
// clang-format on

// The keys of a fill, which resolve_style reads on the layer object for its fill and on its
// child layer object kBorderLayer for the border's: a gradient of two stops when both colours
// are there, else the colour under "Fill".
inline constexpr const char* kFillKeys[] = {"Fill.Start Color", "Fill.End Color", "Fill.Start",
                                            "Fill.End", "Fill"};
// The child layer object that describes a node's border, and the key of its width there.
inline constexpr const char* kBorderLayer = "Border";
inline constexpr const char* kBorderThicknessKey = "Thickness";

// The properties of one render node, read from fixed attribute keys of its style layer object
// and then completed by the data bindings. The desktop view copies and paints from it.
struct RenderProps {
#define ZINTRA_DECLARE_FIELD(type, name, initial, key, compared, scale) type name = initial;
    ZINTRA_RENDER_PROPS(ZINTRA_DECLARE_FIELD)
#undef ZINTRA_DECLARE_FIELD

    // Equal in every field marked Compared.
    bool operator==(const RenderProps& other) const;
};

}  // namespace Zintra
