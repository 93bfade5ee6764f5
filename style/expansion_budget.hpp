#pragma once

#include <cstdint>

#include "style/syntax.hpp"

namespace Plexil {

// Expansions multiply: a few hundred bytes of nested "(a, b)" words would ask
// the evaluator for billions of objects. The loader refuses a file with a
// declaration that could create more objects than this on its own, before
// anything is created.
inline constexpr std::uint64_t max_objects_per_file = 100000;
// Repeating a declaration creates nothing new, but each repetition is still
// evaluated: the loader refuses a file whose declarations expand to more than
// this many in all.
inline constexpr std::uint64_t max_expanded_declarations = 4000000;

// An upper bound of the layer objects and attributes that evaluating the file
// creates, counting every expansion alternative; saturates just above `limit`.
std::uint64_t bounded_object_count(const LayerDecl& file, std::uint64_t limit);

// The most objects that one declaration of the file can create, its enclosing
// definitions' expansions multiplied in; saturates just above `limit`.
std::uint64_t largest_expansion(const LayerDecl& file, std::uint64_t limit);

}  // namespace Plexil
