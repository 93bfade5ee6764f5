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

// The properties of one render node, read from fixed attribute keys of its style layer object
// and then completed by the data bindings. The desktop view copies and paints from it.
struct RenderProps {
    std::string fill;
    bool fill_is_gradient = false;
    std::string border_fill;
    bool border_is_gradient = false;
    double border_width = 0;
    double radius_top_left = 0;
    double radius_top_right = 0;
    double radius_bottom_left = 0;
    double radius_bottom_right = 0;
    double margin_left = 0;
    double margin_top = 0;
    double margin_right = 0;
    double margin_bottom = 0;
    double padding_left = 0;
    double padding_top = 0;
    double padding_right = 0;
    double padding_bottom = 0;
    std::string text_color;
    std::string code_background;
    double font_size = 0;
    double font_weight = 0;
    std::string font_family;
    bool visible = true;
    bool collapsed = false;
    std::string direction;
    double spacing = 0;
    std::string align;
    std::string justify;
    std::string scroll;
    double grow = 0;
    double shrink = -1;
    double width = 0;
    double height = 0;
    double height_viewport = 0;
    double max_width = 0;
    double aspect_ratio = 0;
    double offset_y = 0;
    double offset_x = 0;
    double rotation = 0;
    double opacity = 1;
    std::string text;
    std::string placeholder;
    bool secret = false;
    bool multiline = false;
    bool read_only = false;
    bool wrap = true;
    std::string source;
    std::string media_source;
    std::string fit;
    bool autoplay = false;
    bool loop = false;
    bool muted = false;
    bool controls = false;
    std::string data;
    std::string intent;
    std::string overlay;
    std::string href;
    std::string tag;
    std::string anchor;
    std::string bind;

    // Equal in every field that the view shows. font_family, visible, shrink, height_viewport,
    // text and bind are left out: what they drive is compared elsewhere (the node's text, its
    // height, its presence in the tree) or is fixed when the widget is made.
    bool operator==(const RenderProps& other) const;
};

}  // namespace Zintra
