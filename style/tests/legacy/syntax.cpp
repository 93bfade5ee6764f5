// The parser as it was before segments of plain words became one text, kept
// only so that the differential test can compare the two on many inputs.
#include "style/tests/legacy/syntax.hpp"

namespace Plexil::Legacy {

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

}  // namespace Plexil::Legacy
