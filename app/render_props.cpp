/*
 * Equality of property records, generated from ZINTRA_RENDER_PROPS so that only fields marked
 * Compared are checked.
 */
#include "app/render_props.hpp"

namespace Zintra {

namespace {

// The comparison column of ZINTRA_RENDER_PROPS.
constexpr bool Compared = true;
constexpr bool Ignored = false;

}  // namespace

bool RenderProps::operator==(const RenderProps& other) const {
#define ZINTRA_COMPARE_FIELD(type, name, initial, key, compared, scale) \
    &&(!compared || name == other.name)
    // Each field appends one && term; an Ignored field's term is always true.
    return true ZINTRA_RENDER_PROPS(ZINTRA_COMPARE_FIELD);
#undef ZINTRA_COMPARE_FIELD
}

}  // namespace Zintra
