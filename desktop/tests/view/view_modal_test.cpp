#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra {
namespace {

using testing::ViewFixture;

// An application whose dialog is hidden at first, so that showing it inserts the dialog node
// itself, and whose side sheet floats from the start.
constexpr const char* kStyles = R"(App << Zintra/Box:
    Layout.Direction: "Column"
    Open << Zintra/Button:
        Text: "Open"
        Size.Height: 40
    Pane << Zintra/Box:
        Size.Width: 600
        Size.Height: 300
        Sheet << Zintra/Box:
            Overlay: "SideSheet"
            Size.Max Width: 320
            Size.Height: 100
    Dialog << Zintra/Box:
        Overlay: "Modal"
        Size.Width: 200
        Size.Height: 100
        Inner << Zintra/Box:
            Overlay: "PinnedBottom"
            Size.Height: 20
)";

class ModalTest : public ViewFixture {
protected:
    ModalTest() {
        app.hidden_nodes.insert("App/Dialog");
        render_app(kStyles);
        app.on_click("App/Open", [this] { ++open_clicks; });
    }

    void click_open_through_the_window() {
        QWidget* button = record("App/Open").widget;
        const QPoint at = button->mapTo(view.root, button->rect().center());
        QTest::mouseClick(view.root->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }

    int open_clicks = 0;
};

TEST_F(ModalTest, ModalNodeOpensCentredOverTheWindowAndBlocksIt) {
    click_open_through_the_window();
    ASSERT_EQ(open_clicks, 1);

    app.hidden_nodes.erase("App/Dialog");
    rerender();
    ASSERT_EQ(view.modals.count("App/Dialog"), 1u);
    QPointer<QWidget> dialog = view.modals["App/Dialog"].dialog;
    QPointer<QWidget> backdrop = view.modals["App/Dialog"].backdrop;
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(dialog->size(), QSize(200, 100));
    const QRect window = view.root->geometry();
    EXPECT_EQ(dialog->pos(), QPoint(window.x() + (window.width() - 200) / 2,
                                    window.y() + (window.height() - 100) / 2));
    EXPECT_EQ(backdrop->geometry(), view.root->rect());
    EXPECT_EQ(backdrop->styleSheet(), "background-color: rgba(0, 0, 0, 0.5);");
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
    // A bar inside a dialog floats at the dialog's foot.
    EXPECT_TRUE(record("App/Dialog/Inner").floating_bar);
    EXPECT_EQ(record("App/Dialog/Inner").outer->geometry(), QRect(0, 80, 200, 20));

    click_open_through_the_window();
    EXPECT_EQ(open_clicks, 1);

    // A resize of the window takes the backdrop along and leaves the dialog where it is.
    const QPoint dialog_at = dialog->pos();
    view.root->resize(900, 650);
    settle();
    EXPECT_EQ(backdrop->geometry(), QRect(0, 0, 900, 650));
    EXPECT_EQ(dialog->pos(), dialog_at);

    app.hidden_nodes.insert("App/Dialog");
    rerender();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(backdrop.isNull());
    EXPECT_EQ(view.find_node("App/Dialog/Inner"), nullptr);
    click_open_through_the_window();
    EXPECT_EQ(open_clicks, 2);
}

TEST_F(ModalTest, PressOnTheScrimClicksTheSideSheet) {
    std::vector<std::string> clicked;
    app.on_click("App/Pane/Sheet", [&] { clicked.push_back("sheet"); });
    DesktopView::DNode& sheet = record("App/Pane/Sheet");
    ASSERT_TRUE(sheet.floating_side);
    ASSERT_NE(sheet.scrim, nullptr);
    EXPECT_EQ(sheet.outer->width(), 320);
    EXPECT_EQ(sheet.outer->geometry().right(), 599);
    QTest::mouseClick(sheet.scrim, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked, std::vector<std::string>{"sheet"});
}

}  // namespace
}  // namespace Zintra
