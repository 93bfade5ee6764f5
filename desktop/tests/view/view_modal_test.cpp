/*
 * Tests of how the desktop view shows overlay nodes: a modal node becomes its own
 * application-modal window over a translucent backdrop, a side sheet floats with a scrim that
 * forwards presses, and a dialog is sized and placed to fit both the main window and the screen.
 * Each fixture lists its dialogs in the application's hidden_nodes, so erasing a path from that
 * set and running rerender() inserts the dialog and creates its entry in view.modals. The
 * parameterized suites vary entry counts, label wrapping, window sizes and the screen edges a
 * window stands against, with heights given relative to the primary screen's available height so
 * they hold on any display.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

// Counts clicks on Open, so a test can tell whether a modal dialog let a click through to the main
// window.
class ModalTest : public ViewFixture {
protected:
    ModalTest() {
        app.hidden_nodes.insert("App/Dialog");
        render_app(kStyles);
        app.on_click("App/Open", [this] { ++open_clicks; });
    }

    // The click goes to the root's window handle at the button's centre in root coordinates, not
    // to the button itself, so it passes through Qt's window dispatch, which is where an
    // application-modal dialog blocks input.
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

    // Unhiding the node and rerendering inserts it; its Modal overlay makes the view give it a
    // window of its own.
    app.hidden_nodes.erase("App/Dialog");
    rerender();
    ASSERT_EQ(view.modals.count("App/Dialog"), 1u);
    // Held through QPointer so the end of the test can see both windows deleted rather than left
    // dangling.
    QPointer<QWidget> dialog = view.modals["App/Dialog"].dialog;
    QPointer<QWidget> backdrop = view.modals["App/Dialog"].backdrop;
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(dialog->size(), QSize(200, 100));
    const QRect window = view.root->geometry();
    // Centred on the root, which render_app sized 800x600: the dialog stands (800 - 200) / 2 = 300
    // pixels right and (600 - 100) / 2 = 250 down from the root's corner.
    EXPECT_EQ(dialog->pos(), QPoint(window.x() + (window.width() - 200) / 2,
                                    window.y() + (window.height() - 100) / 2));
    // The backdrop covers the whole root, compared in the root's own coordinates.
    EXPECT_EQ(backdrop->geometry(), view.root->rect());
    EXPECT_EQ(backdrop->styleSheet(), "background-color: rgba(0, 0, 0, 0.5);");
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
    // A bar inside a dialog floats at the dialog's foot.
    EXPECT_TRUE(record("App/Dialog/Inner").floating_bar);
    // The 20-pixel bar sits at y = 100 - 20 = 80 and spans the dialog's full 200-pixel width.
    EXPECT_EQ(record("App/Dialog/Inner").outer->geometry(), QRect(0, 80, 200, 20));

    click_open_through_the_window();
    // The modal dialog swallows the click, so the count stays at 1.
    EXPECT_EQ(open_clicks, 1);

    // A resize of the window takes the backdrop along and leaves the dialog where it is.
    const QPoint dialog_at = dialog->pos();
    view.root->resize(900, 650);
    settle();
    EXPECT_EQ(backdrop->geometry(), QRect(0, 0, 900, 650));
    EXPECT_EQ(dialog->pos(), dialog_at);

    app.hidden_nodes.insert("App/Dialog");
    rerender();
    // Hiding the node again deletes both windows, and its child's record goes with it.
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(backdrop.isNull());
    EXPECT_EQ(view.find_node("App/Dialog/Inner"), nullptr);
    click_open_through_the_window();
    // With the dialog gone, clicks reach the main window again.
    EXPECT_EQ(open_clicks, 2);
}

TEST_F(ModalTest, PressOnTheScrimClicksTheSideSheet) {
    std::vector<std::string> clicked;
    app.on_click("App/Pane/Sheet", [&] { clicked.push_back("sheet"); });
    DesktopView::DNode& sheet = record("App/Pane/Sheet");
    ASSERT_TRUE(sheet.floating_side);
    ASSERT_NE(sheet.scrim, nullptr);
    EXPECT_EQ(sheet.outer->width(), 320);
    // geometry().right() is x + width - 1, so a 320-wide sheet whose last column is 599 starts at
    // x = 280 and ends flush with the 600-wide Pane.
    EXPECT_EQ(sheet.outer->geometry().right(), 599);
    // A press anywhere on the scrim counts as a click of the sheet node.
    QTest::mouseClick(sheet.scrim, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked, std::vector<std::string>{"sheet"});
}

// A dialog in the framework's own dialog styles: a list that can grow without end between a
// title and the button that adds to it, and a box that is taller than any screen.
constexpr const char* kLongDialogStyles = R"(App << Zintra/Box:
    Folders Dialog << Zintra/Dialog:
        Size.Width: 300
        Title << Zintra/Text:
            Text: "Folders"
        Folder List << Zintra/Dialog List:
            Bind: "List:folders"
            Folder << Zintra/Text:
                Bind: "Field:label"
                Size.Height: 30
        Add Directory << Zintra/Button:
            Text: "Add Directory"
    Tall Dialog << Zintra/Dialog:
        Size.Width: 300
        // Each list asks for a screenful at most, and can shrink to nothing.
        First List << Zintra/Dialog List:
            Tower << Zintra/Box:
                Size.Height: 5000
        Second List << Zintra/Dialog List:
            Tower << Zintra/Box:
                Size.Height: 5000
        Third List << Zintra/Dialog List:
            Tower << Zintra/Box:
                Size.Height: 5000
    Rigid Dialog << Zintra/Dialog:
        Size.Width: 300
        Tower << Zintra/Box:
            Size.Height: 5000
    // Rows as the demo's theme directories show them: a name that may wrap, and a button.
    Sources Dialog << Zintra/Dialog:
        Size.Width: 300
        Source List << Zintra/Dialog List:
            Bind: "List:sources"
            Source Row << Zintra/Box:
                Layout.Direction: "Row"
                Padding.
                    (Top, Bottom): 6
                Label << Zintra/Text:
                    Bind: "Field:label"
                    Layout.Grow: 1
                Remove << Zintra/Button:
                    Text: "Remove"
        Add << Zintra/Button:
            Text: "Add Directory"
    // As wide and as tall as the window lets it be.
    Wide Dialog << Zintra/Dialog:
        Note << Zintra/Text:
            Text: "A note that asks for more room on one line than any window here is wide"
            Wrap: 1
        Lines << Zintra/Dialog List:
            Tower << Zintra/Box:
                Size.Height: 5000
)";

// Loads kLongDialogStyles with every dialog hidden but builds no window, so each test picks the
// window's size or geometry before the first pass and then opens the one dialog it checks.
class DialogRoomTest : public ViewFixture {
protected:
    DialogRoomTest() {
        app.hidden_nodes = {"App/Folders Dialog", "App/Tall Dialog", "App/Rigid Dialog",
                            "App/Wide Dialog", "App/Sources Dialog"};
        load_styles(kLongDialogStyles);
    }

    // The main window at that size, its first pass rendered.
    void show_window(QSize size) {
        view.build()->resize(size);
        view.root->show();
        settle();
    }
    // The main window at that place and size, as a frameless window stands.
    void show_window(QRect geometry) {
        QWidget* window = view.build();
        // Without a frame, the geometry asked for is exactly where the window's own area stands,
        // which the screen-edge cases compare pixel for pixel.
        window->setWindowFlag(Qt::FramelessWindowHint);
        window->setGeometry(geometry);
        window->show();
        settle();
    }

    QWidget* open(const std::string& path) {
        app.hidden_nodes.erase(path);
        rerender();
        const auto it = view.modals.find(path);
        // nullptr when the view made no modal for the path.
        return it == view.modals.end() ? nullptr : it->second.dialog;
    }
};

// The parameter is the number of folder entries.
class LongListTest : public DialogRoomTest, public ::testing::WithParamInterface<int> {};

TEST_P(LongListTest, ScrollsInsideADialogThatStaysWithinTheWindow) {
    std::vector<ListEntry> entries;
    for (int i = 0; i < GetParam(); ++i) {
        // Each entry gets its own id and the same label, so every row is one line of the same
        // height.
        entries.push_back({"dir:/folders/" + std::to_string(i), {{"label", "folder"}}});
    }
    app.set_list("folders", entries);
    // Shorter than the dialog would be with its list at the list's own height.
    show_window(QSize(640, 300));
    QWidget* dialog = open("App/Folders Dialog");
    ASSERT_NE(dialog, nullptr);

    EXPECT_LE(dialog->height(), 300);
    EXPECT_LE(dialog->width(), 640);
    EXPECT_TRUE(view.root->geometry().contains(dialog->geometry()));
    auto* area = record("App/Folders Dialog/Folder List").box->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // The viewport keeps some height: the list is squeezed, not dropped from the dialog.
    EXPECT_GT(area->viewport()->height(), 0);
    // With rows 30 pixels high, even 30 entries need 900 pixels, so the content outgrows the
    // viewport and scrolls rather than pushing the dialog past the window's 300.
    EXPECT_GT(area->widget()->height(), area->viewport()->height());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // A thin bar without arrow boxes: Qt's bare fallback for a bar under a style sheet draws
    // framed boxes that match no theme.
    const QScrollBar* bar = area->verticalScrollBar();
    // The width of a vertical bar is its thickness.
    EXPECT_EQ(bar->width(), 10);
    // Filled as the bar's own painting would fill it, so the style reports the rectangle it would
    // give the bottom arrow; an empty rectangle means no arrow box is drawn.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    EXPECT_TRUE(
        bar->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
            .isEmpty());
    QWidget* add = record("App/Folders Dialog/Add Directory").widget;
    EXPECT_TRUE(add->isVisibleTo(dialog));
    // The button's rectangle in dialog coordinates must lie inside the dialog, or it would be cut
    // off below the edge.
    const QRect add_in_dialog(add->mapTo(dialog, QPoint(0, 0)), add->size());
    EXPECT_TRUE(dialog->rect().contains(add_in_dialog)) << "below the dialog's edge";
}

// 30 entries already overflow the 300-pixel window; 1000 checks that a much longer list still
// leaves the dialog that size.
INSTANTIATE_TEST_SUITE_P(SavedFolders, LongListTest, ::testing::Values(30, 1000),
                         [](const auto& info) { return std::to_string(info.param) + "_entries"; });

struct ListCase {
    const char* name;
    std::vector<std::string> labels;
    int lines;  // of the longest label
};

// Names the case in test output instead of a dump of the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class ListHeightTest : public DialogRoomTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListHeightTest, AListThatFitsItsDialogShowsEveryRowWithoutABar) {
    const ListCase& c = GetParam();
    std::vector<ListEntry> entries;
    for (const std::string& label : c.labels) {
        entries.push_back({"dir:" + label, {{"label", label}}});
    }
    app.set_list("sources", entries);
    show_window(QSize(640, 600));
    QWidget* dialog = open("App/Sources Dialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog must end short of the window, so no bar could come from the window cutting the
    // list.
    ASSERT_LT(dialog->height(), 600) << "the window leaves the list no room of its own";

    auto* area = record("App/Sources Dialog/Source List").box->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    int tallest = 0;
    for (const QLabel* label : area->widget()->findChildren<QLabel*>()) {
        if (label->text().startsWith('/')) {
            // Only row labels start with '/'; integer division of a label's height by its line
            // spacing counts its lines, for example 36 / 17 = 2.
            tallest = std::max(tallest, label->height() / label->fontMetrics().lineSpacing());
        }
    }
    // Asserted first, so a failure below cannot come from rows that did not wrap as the case set
    // up.
    ASSERT_EQ(tallest, c.lines);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(area->widget()->height(), area->viewport()->height());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ListHeightTest,
    ::testing::Values(ListCase{"one_line_rows", {"/themes", "/more/themes"}, 1},
                      ListCase{"a_wrapped_row",
                               {"/themes", "/home/someone/a folder whose name takes two lines"},
                               2}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoomCase {
    const char* name;
    const char* dialog;
    int window_width;
    int extra_height;  // the window's height beyond the screen's available height
    bool scrolls;      // whether the dialog's content can shrink to the window's height
};

void PrintTo(const RoomCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogRoomCaseTest : public DialogRoomTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(DialogRoomCaseTest, ADialogStaysWithinTheWindowUnlessItsContentCannotShrink) {
    const RoomCase& c = GetParam();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The height is derived from the screen, so on any display the window can be made taller or
    // shorter than the screen.
    const QSize window(c.window_width, screen.height() + c.extra_height);
    show_window(window);
    // A platform may clamp a window to the screen; the case means nothing then.
    ASSERT_EQ(view.root->size(), window) << "the platform kept the window from that size";
    // The dialog's 300-pixel width must fit on the screen for the width check to hold.
    ASSERT_LT(300, screen.width());
    QWidget* dialog = open(c.dialog);
    ASSERT_NE(dialog, nullptr);
    // Content that cannot shrink to the window takes the room it needs, up to the screen's
    // edge, rather than being cut where nobody can reach it.
    EXPECT_EQ(dialog->height(),
              c.scrolls ? std::min(window.height(), screen.height()) : screen.height());
    EXPECT_EQ(dialog->width(), 300) << "the dialog's own width stands whole";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DialogRoomCaseTest,
    ::testing::Values(RoomCase{"shorter_than_the_screen", "App/Tall Dialog", 640, -300, true},
                      RoomCase{"narrower_than_the_dialog", "App/Tall Dialog", 200, -300, true},
                      RoomCase{"taller_than_the_screen", "App/Tall Dialog", 640, 300, true},
                      RoomCase{"shorter_than_content_that_cannot_scroll", "App/Rigid Dialog", 640,
                               -300, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScreenEdgeCase {
    const char* name;
    const char* dialog;
    Qt::Edges edges;  // the edges of the screen's available area the window stands against
    QSize window;
    QSize dialog_size;
};

void PrintTo(const ScreenEdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenEdgeTest : public DialogRoomTest,
                       public ::testing::WithParamInterface<ScreenEdgeCase> {};

TEST_P(ScreenEdgeTest, ADialogLargerThanTheWindowStaysOnTheScreen) {
    const ScreenEdgeCase& c = GetParam();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Every case's window height is -300, so the window is 300 shorter than the available area;
    // without an edge it stands 100 pixels in from the area's top-left corner.
    const QSize window_size(c.window.width(), c.window.height() + available.height());
    QRect window(QPoint(available.x() + 100, available.y() + 100), window_size);
    // Each flag moves the window flush against that side of the available area; no case sets the
    // bottom edge.
    if (c.edges & Qt::LeftEdge) {
        window.moveLeft(available.left());
    }
    if (c.edges & Qt::RightEdge) {
        window.moveRight(available.right());
    }
    if (c.edges & Qt::TopEdge) {
        window.moveTop(available.top());
    }
    show_window(window);
    ASSERT_EQ(view.root->geometry(), window) << "the platform moved the window";
    QWidget* dialog = open(c.dialog);
    ASSERT_NE(dialog, nullptr);
    // The Tall dialog is 300 short of the screen's height, while the Rigid one takes all of it.
    ASSERT_EQ(dialog->size(),
              QSize(c.dialog_size.width(), c.dialog_size.height() + available.height()));
    // Centred over the window where the screen leaves room, else against the screen's edge.
    EXPECT_TRUE(available.contains(dialog->geometry()))
        << "the dialog stands at " << dialog->x() << "," << dialog->y();
    const QPoint centred(window.x() + (window.width() - dialog->width()) / 2,
                         window.y() + (window.height() - dialog->height()) / 2);
    // right() is the last column, so a dialog flush with the right edge starts at right() - width
    // + 1: on an area running from 0 to 1919, a 300-wide dialog starts at 1620.
    EXPECT_EQ(dialog->x(), c.edges & Qt::LeftEdge    ? available.left()
                           : c.edges & Qt::RightEdge ? available.right() - dialog->width() + 1
                                                     : centred.x());
    EXPECT_EQ(dialog->y(), c.edges & Qt::TopEdge ? available.top() : centred.y());
}

// Heights are counted from the screen's available height: the rigid dialog takes all of it.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenEdgeTest,
    ::testing::Values(ScreenEdgeCase{"at_the_left_edge", "App/Tall Dialog", Qt::LeftEdge,
                                     QSize(200, -300), QSize(300, -300)},
                      ScreenEdgeCase{"at_the_right_edge", "App/Tall Dialog", Qt::RightEdge,
                                     QSize(200, -300), QSize(300, -300)},
                      ScreenEdgeCase{"at_the_top_edge", "App/Rigid Dialog", Qt::TopEdge,
                                     QSize(640, -300), QSize(300, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogRoomTest, AnOpenDialogsRoomFollowsTheWindowsSize) {
    const QSize wide(760, 600);
    const QSize narrow(420, 300);
    show_window(wide);
    QPointer<QWidget> dialog = open("App/Wide Dialog");
    ASSERT_NE(dialog, nullptr);
    // The size it takes when the window leaves it room: inside 760x600 yet larger than 420x300, so
    // narrowing has to shrink it.
    const QSize natural = dialog->size();
    ASSERT_TRUE(natural.width() < wide.width() && natural.height() < wide.height());
    ASSERT_TRUE(natural.width() > narrow.width() && natural.height() > narrow.height());

    // Narrowed, maximized, restored and widened again: the room of a dialog opened now.
    const auto after = [&](const char* what, const std::function<void()>& change, QSize expected) {
        change();
        settle();
        EXPECT_EQ(dialog->size(), expected) << what;
    };
    after(
        "narrowed", [&] { view.root->resize(narrow); }, narrow);
    after(
        "maximized", [&] { view.root->showMaximized(); }, natural);
    after(
        "restored", [&] { view.root->showNormal(); }, narrow);
    after(
        "widened", [&] { view.root->resize(wide); }, natural);
}

TEST_F(DialogRoomTest, ADialogOfTheFirstPassTakesItsRoomFromTheShownWindow) {
    // Opened while the window is built, before it has its size.
    app.hidden_nodes.erase("App/Tall Dialog");
    // The first pass runs with the dialog already unhidden, so its modal exists before the window
    // is shown or sized.
    QWidget* window = view.build();
    ASSERT_EQ(view.modals.count("App/Tall Dialog"), 1u);
    QWidget* dialog = view.modals["App/Tall Dialog"].dialog;
    // The height at build time must be short of the final 700, or the later check would pass
    // without any resizing.
    ASSERT_LT(dialog->height(), 700) << "a window of no size yet holds the whole dialog";
    window->resize(640, 700);
    window->show();
    settle();
    EXPECT_EQ(dialog->height(), 700);
    const QRect area = window->geometry();
    // Centred across, and at the window's top because it is as tall as the window: (700 - 700) / 2
    // = 0.
    EXPECT_EQ(dialog->pos(), QPoint(area.x() + (area.width() - dialog->width()) / 2, area.y()));
}

}  // namespace
}  // namespace Zintra
