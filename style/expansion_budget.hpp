#pragma once

#include <cstdint>

#include "style/syntax.hpp"

namespace Plexil {

// Expansions multiply: a few hundred bytes of nested "(a, b)" words would ask
// the evaluator for billions of objects. The loader refuses a file whose
// declarations could create more objects than this.
inline constexpr std::uint64_t max_objects_per_file = 100000;

// An upper bound of the layer objects and attributes that evaluating the file
// creates, counting every expansion alternative; saturates just above `limit`.
std::uint64_t bounded_object_count(const LayerDecl& file, std::uint64_t limit);

}  // namespace Plexil
