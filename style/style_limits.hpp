#pragma once

#include <cstddef>
#include <cstdint>

namespace Plexil {

// Bounds that no real style tree comes near but that a hostile style file would
// otherwise push without end. Every walk over the tree may recurse once per
// nesting level, and reads follow base and link chains step by step, so these
// keep both the stack and the work of one render pass bounded.

// Nested blocks in one style source; deeper ones are reported and skipped, so
// that the parser's recursion never follows the input.
inline constexpr std::size_t max_block_depth = 100;
// Layer objects below the root: block nesting plus path segments.
inline constexpr std::size_t max_nesting_depth = 256;
// Base layer objects along one chain.
inline constexpr std::size_t max_base_chain = 256;
// Link targets along one chain.
inline constexpr std::size_t max_link_chain = 256;
// Console lines about links written by one link resolution; the rest is counted.
inline constexpr std::size_t max_link_lines = 100;
// Layer objects and attributes that loading one style directory may create,
// inherited copies included.
inline constexpr std::uint64_t max_objects_per_directory = 100000;

}  // namespace Plexil
