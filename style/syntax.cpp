/*
 * Maps each BlockKind to the words that parse_block puts into its progress and dedent errors.
 */
#include "style/syntax.hpp"

namespace Plexil {

std::string_view block_kind_name(BlockKind kind) {
    switch (kind) {
        case BlockKind::LayerDefinition:
            return "layer definition";
        case BlockKind::StateSet:
            return "state-set";
        case BlockKind::GroupSet:
            return "group-set";
    }
    return "unknown";
}

}  // namespace Plexil
