#pragma once

#include <string>
#include <vector>

#include "app/render_props.hpp"

namespace Plexil {
class PLayer;
}

namespace Zintra {

// Reads the node properties of a layer object under a list of active states; a null layer gives
// the defaults. The same layer object under the same states always gives the same record.
RenderProps resolve_style(const Plexil::PLayer* layer, const std::vector<std::string>& states);
// The same into `props`, every field of which it sets: the builder reads straight into the node
// it is making, keeping the storage of its texts, instead of moving a whole record in.
void resolve_style(const Plexil::PLayer* layer, const std::vector<std::string>& states,
                   RenderProps& props);

// Writes a solid fill or a gradient text when the layer object has one, else leaves both outputs.
void resolve_fill(const Plexil::PLayer* layer, const std::vector<std::string>& states,
                  std::string& out_fill, bool& out_is_gradient);

// A number as "%f" prints it in the C locale, without trailing zeros or a trailing point.
std::string format_decimal(double x);

// Scales sizes in place under the state "Mobile", except values the style gives for "Mobile".
void apply_mobile_scaling(RenderProps& props, const Plexil::PLayer* layer,
                          const std::vector<std::string>& states, bool is_icon, double icon_scale,
                          double font_scale, double scale);

// The name of a layer object (not null), read with its other facts: one look-up instead of a
// visit to the object for every node.
const std::string& layer_name(const Plexil::PLayer* layer);

// The NodeKind value of the first kind name on the layer object or up its base chain.
int node_kind_of(const Plexil::PLayer* layer);

// The child layer objects that become child nodes: those whose base chain holds no "Detail".
// The list stays valid until the structure of a style tree next changes.
const std::vector<const Plexil::PLayer*>& non_detail_children(const Plexil::PLayer* layer);

}  // namespace Zintra
