// The view reads each of its style texts in one place; these tables are what it reads.

#include <gtest/gtest.h>

#include <QScrollArea>

#include "desktop/view/overlay_form.hpp"
#include "desktop/view/scroll_axes.hpp"
#include "desktop/view/window_intent.hpp"

namespace Zintra {
namespace {

// The table shows that overlay names must match exactly: lower-case "sidesheet" and "Modal" with a
// trailing space both give None. None and Modal neither float nor count as a bar or sheet. Both
// sheet forms are also bars that float, and SideSheet floats without being a bar or sheet.
TEST(ViewTextsTest, OverlayTextsNameTheirFormsExactly) {
    struct Case {
        const char* text;
        OverlayForm form;
        bool bar;
        bool sheet;
        bool floats;
    };
    const Case cases[] = {
        {"", OverlayForm::None, false, false, false},
        {"Modal", OverlayForm::Modal, false, false, false},
        {"PinnedBottom", OverlayForm::PinnedBottom, true, false, true},
        {"BottomSheet", OverlayForm::BottomSheet, true, true, true},
        {"ModalSheet", OverlayForm::ModalSheet, true, true, true},
        {"SideSheet", OverlayForm::SideSheet, false, false, true},
        {"sidesheet", OverlayForm::None, false, false, false},
        {"Modal ", OverlayForm::None, false, false, false},
    };
    for (const Case& c : cases) {
        // The three predicates are applied to the parsed form rather than to c.form, so a parse
        // error also shows up in the predicate checks.
        const OverlayForm form = overlay_form(c.text);
        EXPECT_EQ(form, c.form) << c.text;
        EXPECT_EQ(is_bar_form(form), c.bar) << c.text;
        EXPECT_EQ(is_sheet_form(form), c.sheet) << c.text;
        EXPECT_EQ(is_float_form(form), c.floats) << c.text;
    }
}

// Only exact texts set scroll axes, so "both" in lower case falls to None with both bars always
// off. Each axis that scrolls gets its bar as needed, and the other axis stays always off.
TEST(ViewTextsTest, ScrollTextsSetTheBarsOfTheirAxes) {
    struct Case {
        const char* text;
        ScrollAxes axes;
        Qt::ScrollBarPolicy vertical;
        Qt::ScrollBarPolicy horizontal;
    };
    const Case cases[] = {
        {"", ScrollAxes::None, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
        {"Vertical", ScrollAxes::Vertical, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff},
        {"Horizontal", ScrollAxes::Horizontal, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded},
        {"Both", ScrollAxes::Both, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded},
        {"both", ScrollAxes::None, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
    };
    for (const Case& c : cases) {
        const ScrollAxes axes = scroll_axes(c.text);
        EXPECT_EQ(axes, c.axes) << c.text;
        // A fresh scroll area for each row, so the policies it reports come only from the one
        // set_scroll_bar_policies call.
        QScrollArea area;
        set_scroll_bar_policies(area, axes);
        EXPECT_EQ(area.verticalScrollBarPolicy(), c.vertical) << c.text;
        EXPECT_EQ(area.horizontalScrollBarPolicy(), c.horizontal) << c.text;
        EXPECT_FALSE(scroll_bar_policies_differ(area, axes)) << c.text;
        // After setting the policies for axes, all four axes are asked about. A difference must be
        // reported exactly when the other axes are not the ones just set; for example, after
        // Vertical, asking about Both gives true.
        for (const ScrollAxes other :
             {ScrollAxes::None, ScrollAxes::Vertical, ScrollAxes::Horizontal, ScrollAxes::Both}) {
            EXPECT_EQ(scroll_bar_policies_differ(area, other), other != axes) << c.text;
        }
    }
}

// Only the lower-case "window:" prefix counts, so texts without it give None. After the prefix, an
// empty or unknown action gives Other, and so does a known action followed by more text.
TEST(ViewTextsTest, IntentTextsNameTheirWindowActionsExactly) {
    struct Case {
        const char* text;
        WindowIntent intent;
    };
    const Case cases[] = {
        {"", WindowIntent::None},
        {"open", WindowIntent::None},
        {"Window:close", WindowIntent::None},
        {"window:drag", WindowIntent::Drag},
        {"window:resize", WindowIntent::Resize},
        {"window:minimize", WindowIntent::Minimize},
        {"window:maximize", WindowIntent::Maximize},
        {"window:close", WindowIntent::Close},
        {"window:", WindowIntent::Other},
        {"window:minimize:later", WindowIntent::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window_intent(c.text), c.intent) << c.text;
    }
}

}  // namespace
}  // namespace Zintra
