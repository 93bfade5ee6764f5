/*
 * Classifies an "Intent" text: one without the "window:" prefix is None, a known "window:" text
 * names its action, and any other "window:" text is Other.
 */
#include "desktop/view/window_intent.hpp"

#include "desktop/view/text_table.hpp"

namespace Zintra {

WindowIntent window_intent(std::string_view intent) {
    if (!intent.starts_with("window:")) {
        return WindowIntent::None;
    }
    constexpr TextRow<WindowIntent> kTexts[] = {
        {"window:drag", WindowIntent::Drag},         {"window:resize", WindowIntent::Resize},
        {"window:minimize", WindowIntent::Minimize}, {"window:maximize", WindowIntent::Maximize},
        {"window:close", WindowIntent::Close},
    };
    return read_text(intent, kTexts, WindowIntent::Other);
}

}  // namespace Zintra
