/*
 * Maps an "Overlay" text to its OverlayForm through an exact-match table, and sorts the forms into
 * nested groups: the sheet forms lie inside the bar forms, which lie inside the float forms.
 */
#include "desktop/view/overlay_form.hpp"

#include "desktop/view/text_table.hpp"

namespace Zintra {

OverlayForm overlay_form(std::string_view overlay) {
    // Read on every Update of every node, and most nodes have no overlay.
    if (overlay.empty()) {
        return OverlayForm::None;
    }
    constexpr TextRow<OverlayForm> kTexts[] = {
        {"Modal", OverlayForm::Modal},
        {"PinnedBottom", OverlayForm::PinnedBottom},
        {"BottomSheet", OverlayForm::BottomSheet},
        {"ModalSheet", OverlayForm::ModalSheet},
        {"SideSheet", OverlayForm::SideSheet},
    };
    return read_text(overlay, kTexts, OverlayForm::None);
}

bool is_bar_form(OverlayForm form) {
    return form == OverlayForm::PinnedBottom || is_sheet_form(form);
}

bool is_sheet_form(OverlayForm form) {
    return form == OverlayForm::BottomSheet || form == OverlayForm::ModalSheet;
}

bool is_float_form(OverlayForm form) {
    // Modal belongs to none of the three groups, and SideSheet floats without being a bar.
    return form == OverlayForm::SideSheet || is_bar_form(form);
}

}  // namespace Zintra
