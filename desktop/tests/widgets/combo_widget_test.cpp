/*
 * Tests ComboWidget, whose `combo` member is a QComboBox, through apply_props, apply(props,
 * options, value) and select_callback. The fixture applies three options with "m" selected and
 * records every report, so the tests can check two rules: a choice by popup or keyboard reports
 * the option's value, and apply never reports. The style tests pin the exact style sheet built
 * from RenderProps, where the QComboBox's own box and arrow are blanked and a popup rule appears
 * only for a visible solid fill. The layout tests pin the inner box's geometry from padding,
 * border and a 17-pixel chevron room, and size hints that follow the labels and the font.
 */
#include "desktop/widgets/combo_widget.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "app/render_props.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/widgets/active_window.hpp"

namespace Zintra {
namespace {

// Each option is a (value, label) pair: the label is the item text, and the value is what itemData
// holds at Qt::UserRole and what select_callback reports.
const ComboWidget::Options sizes = {{"s", "Small"}, {"m", "Medium"}, {"l", "Large"}};

// A combo box applied like the desktop view does, with every report recorded.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        combo.resize(200, 36);
        combo.apply_props(props);
        combo.apply(props, sizes, "m");
        // The callback is set after the initial apply, so nothing that apply might report during
        // set-up is recorded; each test checks the reports of its own calls.
        combo.select_callback = [this](const std::string& value) { reports.push_back(value); };
    }

    // Chooses the row as the user does: in the open popup list.
    void choose_in_popup(int row) {
        // A popup needs an active window, so where activation fails the test is skipped rather
        // than failed.
        if (!testing::show_active(combo)) {
            GTEST_SKIP() << "the platform does not activate windows, so no popup opens";
        }
        combo.combo->showPopup();
        QAbstractItemView* view = combo.combo->view();
        ASSERT_TRUE(testing::wait_until([&] { return view->isVisible(); }));
        const QModelIndex index = view->model()->index(row, 0);
        // The click goes to the centre of the row's rectangle in viewport coordinates, which is
        // where the item view takes mouse presses.
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        // Waiting for the popup to close lets the choice complete before the test reads the
        // reports.
        ASSERT_TRUE(testing::wait_until([&] { return !view->isVisible(); }));
    }

    RenderProps props;
    ComboWidget combo;
    std::vector<std::string> reports;
};

// Set-up selected "m", so index 1 is current; row 2 carries the value "l" as its user data, and
// building the items reported nothing.
TEST_F(ComboTest, ItemsCarryTheValuesAndTheSelectedOneIsCurrent) {
    ASSERT_EQ(combo.combo->count(), 3);
    EXPECT_EQ(combo.combo->currentIndex(), 1);
    EXPECT_EQ(combo.combo->currentText(), "Medium");
    EXPECT_EQ(combo.combo->itemData(2, Qt::UserRole).toString(), "l");
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComboTest, AUserChoiceReportsTheOptionValue) {
    choose_in_popup(0);
    EXPECT_EQ(reports, (std::vector<std::string>{"s"}));
    EXPECT_EQ(combo.combo->currentIndex(), 0);
}

// A press 8 pixels from the right edge lands in the 17-pixel chevron room, to the right of the
// inner QComboBox's geometry, so the ComboWidget itself has to open the list; opening it is no
// choice and reports nothing.
TEST_F(ComboTest, APressOnTheChevronOpensTheList) {
    if (!testing::show_active(combo)) {
        GTEST_SKIP() << "the platform does not activate windows, so no popup opens";
    }
    QTest::mouseClick(&combo, Qt::LeftButton, {}, QPoint(combo.width() - 8, combo.height() / 2));
    EXPECT_TRUE(testing::wait_until([&] { return combo.combo->view()->isVisible(); }));
    combo.combo->hidePopup();
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComboTest, AKeyboardChoiceReportsTheOptionValue) {
    // Down from "m" moves to "l" and reports it; no popup is needed, so this test needs no active
    // window.
    QTest::keyClick(combo.combo, Qt::Key_Down);
    EXPECT_EQ(reports, (std::vector<std::string>{"l"}));
}

TEST_F(ComboTest, ApplyNeverReportsAndKeepsTheUsersItemWhenNothingMatches) {
    combo.apply(props, sizes, "s");
    EXPECT_EQ(combo.combo->currentIndex(), 0);
    // "s" moves the selection to row 0 without a report; "L", which matches no value, and "" both
    // leave row 0 current.
    combo.apply(props, sizes, "L");  // values match case-sensitively
    EXPECT_EQ(combo.combo->currentIndex(), 0);
    combo.apply(props, sizes, "");
    EXPECT_EQ(combo.combo->currentIndex(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComboTest, ItemsAreRebuiltOnlyWhenTheOptionsChange) {
    QTest::keyClick(combo.combo, Qt::Key_Down);  // the user moves to "Large"
    ASSERT_EQ(combo.combo->currentIndex(), 2);
    // The model has not stored the choice yet and still selects "m": an unchanged list keeps
    // the items, and the selection moves back only through a real change of the value.
    const QAbstractItemModel* model = combo.combo->model();
    const QModelIndex before = model->index(2, 0);
    // The options are unchanged and "x" matches no value, so the user's row 2 stays current; the
    // test takes an equal model index as the items having been kept.
    combo.apply(props, sizes, "x");
    EXPECT_EQ(combo.combo->currentIndex(), 2);
    EXPECT_EQ(model->index(2, 0), before);

    const ComboWidget::Options relabelled = {{"s", "S"}, {"m", "M"}, {"l", "L"}};
    // New labels rebuild the items, "l" selects row 2 again, and the stored options follow; the
    // only report is still the user's keyboard choice.
    combo.apply(props, relabelled, "l");
    EXPECT_EQ(combo.combo->itemText(2), "L");
    EXPECT_EQ(combo.combo->currentIndex(), 2);
    EXPECT_EQ(combo.options, relabelled);
    EXPECT_EQ(reports, (std::vector<std::string>{"l"}));
}

// Cases in order: no fill, a fill with zero alpha, a gradient fill and an unparsable fill get no
// popup rule; an opaque solid fill gets one. The popup border takes border_fill when it is a solid
// colour and falls back to the text colour for a gradient or an empty border.
TEST(ComboStyle, ThePopupIsStyledOnlyForAVisibleSolidFill) {
    struct Case {
        std::string fill;
        bool fill_is_gradient;
        std::string border_fill;
        bool border_is_gradient;
        QString popup;  // the popup rule, empty for none
    };
    const std::string gradient = "0:#ff0000, 1:#0000ff";
    for (const Case& c : {
             Case{"", false, "", false, ""},
             Case{"#00202020", false, "#ff00ff00", false, ""},
             Case{gradient, true, "#ff00ff00", false, ""},
             Case{"not a colour", false, "#ff00ff00", false, ""},
             Case{"#ff202020", false, "#ff00ff00", false,
                  " QComboBox QAbstractItemView { background: #ff202020; border: 1px solid "
                  "#ff00ff00; color: #ffeeeeee; }"},
             Case{"#ff202020", false, gradient, true,
                  " QComboBox QAbstractItemView { background: #ff202020; border: 1px solid "
                  "#ffeeeeee; color: #ffeeeeee; }"},
             Case{"#ff202020", false, "", false,
                  " QComboBox QAbstractItemView { background: #ff202020; border: 1px solid "
                  "#ffeeeeee; color: #ffeeeeee; }"},
         }) {
        SCOPED_TRACE(c.fill + " / " + c.border_fill);
        ComboWidget combo;
        RenderProps props;
        // Given without alpha, the text colour comes back in the sheet as #ffeeeeee.
        props.text_color = "#eeeeee";
        props.fill = c.fill;
        props.fill_is_gradient = c.fill_is_gradient;
        props.border_fill = c.border_fill;
        props.border_is_gradient = c.border_is_gradient;
        combo.apply(props, sizes, "s");
        // The fixed part makes the QComboBox transparent and borderless and gives its drop-down
        // zero width; the case's popup rule, with its leading space, is appended.
        EXPECT_EQ(combo.combo->styleSheet(),
                  "QComboBox { background: transparent; border: none; color: #ffeeeeee; } "
                  "QComboBox::drop-down { border: none; width: 0px; }" +
                      c.popup);
    }
}

TEST(ComboStyle, AnUnparsableTextColourIsLeftOutOfTheSheet) {
    ComboWidget combo;
    RenderProps props;
    props.text_color = "red; } QWidget { background: url(/tmp/x.png)";
    props.fill = "#ff202020";
    combo.apply(props, sizes, "s");
    // An unparsable text colour drops every colour it would supply: the box rule has no color, and
    // the popup rule has only its background, with neither the border that would fall back to it
    // nor a color.
    EXPECT_EQ(combo.combo->styleSheet(),
              "QComboBox { background: transparent; border: none; } "
              "QComboBox::drop-down { border: none; width: 0px; } "
              "QComboBox QAbstractItemView { background: #ff202020; }");
}

TEST(ComboLayout, TheChevronHasItsRoomAndThePopupIsAsWideAsTheWidget) {
    ComboWidget combo;
    RenderProps props;
    props.padding_left = 6;
    props.padding_right = 4;
    props.padding_top = 2;
    props.padding_bottom = 2;
    props.border_width = 1;
    combo.apply(props, sizes, "s");
    combo.show();  // a hidden widget gets its resize event only when shown
    combo.resize(240, 40);
    // Insets are padding plus border: left 6 + 1 = 7, top and bottom 2 + 1 = 3, right 4 + 1 = 5,
    // and the chevron takes 17 more, so 240 - 5 - 7 - 17 = 211 wide and 40 - 6 = 34 high; the
    // popup is at least the whole widget's 240 wide.
    EXPECT_EQ(combo.combo->geometry(), QRect(7, 3, 240 - 5 - 7 - 17, 40 - 3 - 3));
    EXPECT_EQ(combo.combo->view()->minimumWidth(), 240);

    const QSize hint = combo.sizeHint();
    combo.resize(hint);
    // At its own size hint the widget leaves the inner box at least as wide as the box's hint, and
    // its minimum hint allows any width but not less than the hinted height.
    EXPECT_GE(combo.combo->width(), combo.combo->sizeHint().width()) << "labels are not cut";
    EXPECT_EQ(combo.minimumSizeHint(), QSize(0, hint.height()));
}

TEST(ComboLayout, TheComboBoxKeepsTheBoxWhenItAdjustsItselfToItsContents) {
    ComboWidget combo;
    RenderProps props;
    props.padding_left = 6;
    combo.apply(props, sizes, "s");
    combo.show();
    combo.resize(240, 40);
    // What the combo box does on its own some time after its items change.
    combo.combo->adjustSize();
    // adjustSize makes the inner box take its own hint; the widget puts it back to the box from
    // padding_left 6 and the chevron room, 240 - 6 - 17 = 218 wide.
    EXPECT_EQ(combo.combo->geometry(), QRect(6, 0, 240 - 6 - 17, 40));
}

TEST(ComboLayout, LongerOptionsWidenTheWidgetInItsLayout) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* combo = new ComboWidget();
    RenderProps props;
    combo->apply(props, {{"a", "A"}}, "a");
    // Left alignment makes the layout give the widget its hinted width rather than stretch it, so
    // the width follows the hint.
    layout->addWidget(combo, 0, Qt::AlignLeft);
    window.resize(600, 60);
    window.show();
    ASSERT_TRUE(testing::wait_until([&] { return combo->width() == combo->sizeHint().width(); }));
    const int narrow = combo->width();

    // A longer label raises the hint, and the layout has to pick that up and widen the widget.
    combo->apply(props, {{"a", "A"}, {"b", "Option b with a much longer label"}}, "a");
    EXPECT_TRUE(testing::wait_until([&] { return combo->width() == combo->sizeHint().width(); }));
    EXPECT_GT(combo->width(), narrow);
}

// The window's first resize comes before the window becomes visible, and a font its first pass
// gives the combo box reaches no widget that is not visible yet.
TEST(ComboLayout, AFontTakenBeforeTheWidgetShowedWidensItInItsLayout) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* combo = new ComboWidget();
    RenderProps props;
    combo->apply(props, {}, "");
    layout->addWidget(combo, 0, Qt::AlignLeft);
    window.resize(600, 60);
    // activate runs the layout while the window is still hidden, so the first width comes from the
    // default font.
    layout->activate();
    const int small = combo->width();

    props.font_size = 24;
    // The font grows while the widget is still hidden; after show and three rounds of events the
    // widget must be as wide as its new, larger hint.
    combo->apply(props, {}, "");
    window.show();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
    EXPECT_EQ(combo->width(), combo->sizeHint().width());
    EXPECT_GT(combo->width(), small);
}

TEST(ComboLayout, TheChevronIsPaintedInTheTextColourAtHalfAlpha) {
    ComboWidget combo;
    RenderProps props;
    props.text_color = "#ffff0000";
    props.fill = "#ffffffff";
    // apply_props comes first, as in the fixture; the white fill and the chevron are painted by
    // the widget itself.
    combo.apply_props(props);
    combo.apply(props, sizes, "s");
    combo.resize(100, 30);
    const QImage image = combo.grab().toImage();
    // Chevron room 17: the tip lies 8.5 pixels left of the right edge, below the middle.
    const QColor tip = image.pixelColor(91, 16);
    EXPECT_GT(tip.red(), 200);
    EXPECT_LT(tip.green(), 200);
    EXPECT_GT(tip.green(), 40) << "half transparent over the white fill";
    EXPECT_EQ(image.pixelColor(96, 26), QColor(Qt::white)) << "nothing outside the chevron";
}

}  // namespace
}  // namespace Zintra
