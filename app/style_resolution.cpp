#include "app/style_resolution.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "numbers/number_text.hpp"
#include "style/attribute.hpp"
#include "style/layer.hpp"

namespace Zintra {

namespace {

using Plexil::PAttribute;
using Plexil::PLayer;
using States = std::vector<std::string>;

// Readers of one attribute, which may be absent (null).
double read_number(const PAttribute* attribute, const States& states) {
    const double* number = attribute ? attribute->get_number(states) : nullptr;
    return number ? *number : 0;
}

// Into the field, without a temporary string per key.
void read_text(const PAttribute* attribute, const States& states, std::string& field) {
    const std::string* text = attribute ? attribute->get_string(states) : nullptr;
    if (text) {
        field = *text;
    } else {
        field.clear();
    }
}

// Only a number decides a flag (a NaN counts as set); a boolean or a text keeps the default.
void read_flag(const PAttribute* attribute, const States& states, bool& field) {
    if (const double* number = attribute ? attribute->get_number(states) : nullptr) {
        field = *number != 0;
    }
}

// Sizes that the state "Mobile" scales, each by the factor of its class.
enum class ScaleClass { Unscaled, Font, Size, Other };

// One field of RenderProps as style resolution and mobile scaling see it.
struct PropertyField {
    const char* key;  // read on the layer object; nullptr for a field filled otherwise
    std::variant<double RenderProps::*, std::string RenderProps::*, bool RenderProps::*> field;
    ScaleClass scale;
};

constexpr PropertyField kPropertyFields[] = {
#define ZINTRA_PROPERTY_FIELD(type, name, initial, key, compared, scale) \
    {key, &RenderProps::name, ScaleClass::scale},
    ZINTRA_RENDER_PROPS(ZINTRA_PROPERTY_FIELD)
#undef ZINTRA_PROPERTY_FIELD
};

constexpr bool is_scaled(const PropertyField& entry) {
    return entry.scale != ScaleClass::Unscaled;
}

// Mobile scaling compares a field's number under its own key with and without "Mobile".
static_assert(std::ranges::all_of(kPropertyFields, [](const PropertyField& entry) {
    return !is_scaled(entry) ||
           (entry.key && std::holds_alternative<double RenderProps::*>(entry.field));
}));

// The fields that mobile scaling scales, by their index in kPropertyFields.
constexpr auto kScaledFields = [] {
    std::array<std::size_t, std::ranges::count_if(kPropertyFields, is_scaled)> scaled{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(kPropertyFields); ++i) {
        if (is_scaled(kPropertyFields[i])) {
            scaled[next++] = i;
        }
    }
    return scaled;
}();

// The attributes under kFillKeys, in their order.
struct FillParts {
    const PAttribute* start_color = nullptr;
    const PAttribute* end_color = nullptr;
    const PAttribute* start = nullptr;
    const PAttribute* end = nullptr;
    const PAttribute* fill = nullptr;
};

// What resolve_style reads of a layer object's children, found by one walk over them instead of
// one look-up per key: the attribute of each key of kPropertyFields and kFillKeys (of equal names
// the later child wins, as in PLayer::attribute) and the first child layer object named
// kBorderLayer.
struct LayerParts {
    std::array<const PAttribute*, std::size(kPropertyFields)> attributes{};
    FillParts fill;
    const PLayer* border = nullptr;
};

LayerParts layer_parts(const PLayer* layer) {
    // Slots past the property keys are the fill keys.
    static const std::map<std::string_view, std::size_t> index = [] {
        std::map<std::string_view, std::size_t> keys;
        for (std::size_t i = 0; i < std::size(kPropertyFields); ++i) {
            if (kPropertyFields[i].key) {
                keys.emplace(kPropertyFields[i].key, i);
            }
        }
        for (std::size_t i = 0; i < std::size(kFillKeys); ++i) {
            keys.emplace(kFillKeys[i], std::size(kPropertyFields) + i);
        }
        return keys;
    }();
    LayerParts parts;
    const std::array<const PAttribute**, std::size(kFillKeys)> fill_slots = {
        &parts.fill.start_color, &parts.fill.end_color, &parts.fill.start, &parts.fill.end,
        &parts.fill.fill};
    for (const auto& child : layer->children()) {
        if (auto* attribute = dynamic_cast<const PAttribute*>(child.get())) {
            if (auto it = index.find(attribute->name()); it != index.end()) {
                if (it->second < std::size(kPropertyFields)) {
                    parts.attributes[it->second] = attribute;
                } else {
                    *fill_slots[it->second - std::size(kPropertyFields)] = attribute;
                }
            }
        } else if (!parts.border && child->name() == kBorderLayer) {
            parts.border = dynamic_cast<const PLayer*>(child.get());
        }
    }
    return parts;
}

void fill_from(const FillParts& parts, const States& states, std::string& out_fill,
               bool& out_is_gradient) {
    const std::string* start_color =
        parts.start_color ? parts.start_color->get_string(states) : nullptr;
    const std::string* end_color = parts.end_color ? parts.end_color->get_string(states) : nullptr;
    if (start_color && end_color) {
        out_fill = format_decimal(read_number(parts.start, states)) + ":" + *start_color + "," +
                   format_decimal(read_number(parts.end, states)) + ":" + *end_color;
        out_is_gradient = true;
        return;
    }
    if (parts.fill) {
        if (const std::string* text = parts.fill->get_string(states)) {
            out_fill = *text;
            out_is_gradient = false;
        }
    }
}

struct KindName {
    std::string_view name;
    NodeKind kind;
};

constexpr KindName kKindNames[] = {
    {"Box", NodeKind::Box},         {"Text", NodeKind::Text},
    {"Button", NodeKind::Button},   {"Icon", NodeKind::Icon},
    {"Editor", NodeKind::Editor},   {"Image", NodeKind::Image},
    {"Video", NodeKind::Video},     {"Markdown", NodeKind::Markdown},
    {"QR", NodeKind::QR},           {"Check Box", NodeKind::CheckBox},
    {"Link", NodeKind::Link},       {"Host", NodeKind::Host},
    {"Scanner", NodeKind::Scanner}, {"Combo Box", NodeKind::ComboBox},
};

bool derives_from_detail(const PLayer* layer) {
    for (const PLayer* base = layer->base(); base; base = base->base()) {
        if (base->name() == "Detail") {
            return true;
        }
    }
    return false;
}

int find_node_kind(const PLayer* layer) {
    for (const PLayer* current = layer; current; current = current->base()) {
        for (const KindName& entry : kKindNames) {
            if (current->name() == entry.name) {
                return static_cast<int>(entry.kind);
            }
        }
    }
    return static_cast<int>(NodeKind::Box);
}

// Everything a render pass reads of one layer object's structure: which attribute objects
// stand under the keys it reads, its border, its kind and its child nodes. Values are read
// from those attributes on every pass; only where they are is kept.
struct LayerFacts {
    FillParts fill;
    const PLayer* border = nullptr;
    // The slots of kPropertyFields that hold an attribute, in field order: a fresh record
    // already holds what an absent attribute gives, so only these are read.
    std::vector<std::pair<std::size_t, const PAttribute*>> present;
    FillParts border_fill;
    const PAttribute* border_thickness = nullptr;
    // Under the keys of kScaledFields, for the "Mobile" scaling, which also scales
    // border_thickness.
    std::array<const PAttribute*, std::size(kScaledFields)> scaled{};
    std::string name;
    int kind = static_cast<int>(NodeKind::Box);
    std::vector<const PLayer*> children;
    // The last record resolve_style gave, under these states while the attributes' value serial
    // held this value: while it holds, every read would give the same again.
    RenderProps resolved;
    std::vector<std::string> resolved_states;
    std::size_t resolved_values = static_cast<std::size_t>(-1);
};

LayerFacts find_facts(const PLayer* layer) {
    LayerFacts facts;
    const LayerParts parts = layer_parts(layer);
    for (std::size_t i = 0; i < parts.attributes.size(); ++i) {
        if (const PAttribute* attribute = parts.attributes[i]) {
            facts.present.emplace_back(i, attribute);
        }
    }
    facts.fill = parts.fill;
    facts.border = parts.border;
    if (const PLayer* border = parts.border) {
        facts.border_fill = layer_parts(border).fill;
        facts.border_thickness = border->attribute(kBorderThicknessKey);
    }
    for (std::size_t i = 0; i < std::size(kScaledFields); ++i) {
        facts.scaled[i] = layer->attribute(kPropertyFields[kScaledFields[i]].key);
    }
    facts.name = layer->name();
    facts.kind = find_node_kind(layer);
    for (const auto& child : layer->children()) {
        auto* child_layer = dynamic_cast<const PLayer*>(child.get());
        if (child_layer && !derives_from_detail(child_layer)) {
            facts.children.push_back(child_layer);
        }
    }
    return facts;
}

// The facts of the layer objects met so far, all found while the style trees' structure serial
// had its current value (the resolved records also check the attributes' value serial). Any change
// of structure anywhere (a child added, reordered, renamed or destroyed, a base changed) moves the
// serial and empties the cache, so no entry outlives what it describes; values and links are never
// cached. One cache per thread, as the serial is shared by all trees and every pass of a thread
// reads the same trees.
class LayerFactsCache {
public:
    LayerFacts& of(const PLayer* layer) {
        const std::size_t serial = Plexil::PObject::structure_serial();
        if (serial != serial_) {
            facts_.clear();
            last_layer_ = nullptr;
            serial_ = serial;
        }
        // The builder asks for the same layer object several times in a row.
        if (layer != last_layer_) {
            auto it = facts_.find(layer);
            if (it == facts_.end()) {
                it = facts_.emplace(layer, find_facts(layer)).first;
            }
            last_layer_ = layer;
            last_facts_ = &it->second;
        }
        return *last_facts_;
    }

private:
    std::size_t serial_ = 0;
    std::unordered_map<const PLayer*, LayerFacts> facts_;
    const PLayer* last_layer_ = nullptr;
    LayerFacts* last_facts_ = nullptr;
};

LayerFacts& facts_of(const PLayer* layer) {
    thread_local LayerFactsCache cache;
    return cache.of(layer);
}

}  // namespace

RenderProps resolve_style(const PLayer* layer, const States& states) {
    RenderProps p;
    resolve_style(layer, states, p);
    return p;
}

void resolve_style(const PLayer* layer, const States& states, RenderProps& p) {
    static const RenderProps defaults;
    if (!layer) {
        p = defaults;
        return;
    }
    LayerFacts& facts = facts_of(layer);
    const std::size_t values = Plexil::PAttribute::value_serial();
    if (facts.resolved_values == values && facts.resolved_states == states) {
        p = facts.resolved;
        return;
    }
    p = defaults;
    fill_from(facts.fill, states, p.fill, p.fill_is_gradient);
    if (facts.border) {
        fill_from(facts.border_fill, states, p.border_fill, p.border_is_gradient);
        p.border_width = read_number(facts.border_thickness, states);
    }
    // Only present attributes are read, into a fresh record: a field keeps its default exactly
    // when its key is absent, which is all that "Layout.Shrink", "Opacity" and "Text Color" ask.
    for (const auto& slot : facts.present) {
        // A plain local, not a structured binding: clang 14, which builds the fuzz targets,
        // cannot capture a structured binding in a lambda.
        const PAttribute* attribute = slot.second;
        std::visit(
            [&](auto field) {
                using Field = std::remove_reference_t<decltype(p.*field)>;
                if constexpr (std::is_same_v<Field, bool>) {
                    read_flag(attribute, states, p.*field);
                } else if constexpr (std::is_same_v<Field, double>) {
                    p.*field = read_number(attribute, states);
                } else {
                    read_text(attribute, states, p.*field);
                }
            },
            kPropertyFields[slot.first].field);
    }
    p.media_source = p.source;
    facts.resolved = p;
    facts.resolved_states = states;
    facts.resolved_values = values;
}

void resolve_fill(const PLayer* layer, const States& states, std::string& out_fill,
                  bool& out_is_gradient) {
    if (layer) {
        fill_from(facts_of(layer).fill, states, out_fill, out_is_gradient);
    }
}

std::string format_decimal(double x) {
    std::string text = format_number(x, std::chars_format::fixed, 6);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

void apply_mobile_scaling(RenderProps& props, const PLayer* layer, const States& states,
                          bool is_icon, double icon_scale, double font_scale, double scale) {
    if (!layer || std::find(states.begin(), states.end(), "Mobile") == states.end()) {
        return;
    }
    States reduced;
    std::copy_if(states.begin(), states.end(), std::back_inserter(reduced),
                 [](const std::string& state) { return state != "Mobile"; });

    // A value the style gives specially for "Mobile" is taken as written.
    auto scale_field = [&](const PAttribute* attribute, double factor, double& field) {
        if (factor == 1 || !(field > 0)) {
            return;
        }
        if (attribute) {
            const double* full = attribute->get_number(states);
            const double* plain = attribute->get_number(reduced);
            if ((full ? *full : 0) != (plain ? *plain : 0)) {
                return;
            }
        }
        field *= factor;
    };

    const LayerFacts& facts = facts_of(layer);
    for (std::size_t i = 0; i < std::size(kScaledFields); ++i) {
        const PropertyField& entry = kPropertyFields[kScaledFields[i]];
        const double factor = entry.scale == ScaleClass::Font   ? font_scale
                              : entry.scale == ScaleClass::Size ? (is_icon ? icon_scale : scale)
                                                                : scale;
        scale_field(facts.scaled[i], factor, props.*std::get<double RenderProps::*>(entry.field));
    }
    scale_field(facts.border_thickness, scale, props.border_width);
}

int node_kind_of(const PLayer* layer) {
    return layer ? facts_of(layer).kind : static_cast<int>(NodeKind::Box);
}

const std::string& layer_name(const PLayer* layer) {
    return facts_of(layer).name;
}

const std::vector<const PLayer*>& non_detail_children(const PLayer* layer) {
    static const std::vector<const PLayer*> none;
    return layer ? facts_of(layer).children : none;
}

}  // namespace Zintra
