/*
 * Tests the automation helpers that a run driven by environment variables uses. It covers reading
 * one action string into path segments and optional text, splitting a comma list of actions, and
 * naming the shots of extra windows. It also covers ordering windows, resolving widget paths
 * across them, and pressing or typing into the widget found. The last test runs the timer chain
 * that performs the actions and then writes the shots. The WidgetTree fixture builds a main window
 * with a child dialog, a second visible window and a hidden parentless widget, afresh for each
 * test.
 */
#include "desktop/automation.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/editor_widget.hpp"

namespace Zintra {
namespace {

using testing::wait_until;

// One action string with the segments, text flag and text that parse_action must yield for it.
struct ParseCase {
    std::string action;
    std::vector<QString> segments;
    bool types_text;
    QString text;
};

TEST(AutomationActions, ParsePathsPrefixesTextsAndBlanks) {
    // Only the first '=' splits. For " Search Field = a=b " the left side is trimmed to "Search
    // Field" and the right side stays " a=b " untouched. Empty or blank segments from doubled
    // slashes are dropped, so "=text" has no segments, which names the main window itself.
    const ParseCase cases[] = {
        {"Toggle", {"Toggle"}, false, ""},
        {"Dialog/Save", {"Dialog", "Save"}, false, ""},
        {" Dialog / Save ", {"Dialog", "Save"}, false, ""},
        {"//Dialog//Save/", {"Dialog", "Save"}, false, ""},
        {"Panel/Sea*", {"Panel", "Sea*"}, false, ""},
        {"*", {"*"}, false, ""},
        {"Search Field=hello", {"Search Field"}, true, "hello"},
        {" Search Field = a=b ", {"Search Field"}, true, " a=b "},
        {"Form/Name*=", {"Form", "Name*"}, true, ""},
        {"=text", {}, true, "text"},
        {"", {}, false, ""},
        {"Row/ /Cell", {"Row", "Cell"}, false, ""},
    };
    for (const ParseCase& c : cases) {
        const AutomationAction parsed = parse_action(c.action);
        EXPECT_EQ(parsed.segments, c.segments) << c.action;
        EXPECT_EQ(parsed.types_text, c.types_text) << c.action;
        EXPECT_EQ(parsed.text, c.text) << c.action;
    }
}

TEST(AutomationActions, SplitAtCommasSkippingEmptyPiecesUntrimmed) {
    // Empty pieces are dropped but spaces stay, as in " B" and "C/D=x ". Trimming is left to
    // parse_action.
    EXPECT_EQ(split_actions("A, B,,C/D=x ,"), (std::vector<std::string>{"A", " B", "C/D=x "}));
    EXPECT_EQ(split_actions(""), std::vector<std::string>{});
    EXPECT_EQ(split_actions(",,"), std::vector<std::string>{});
    EXPECT_EQ(split_actions("Toggle"), std::vector<std::string>{"Toggle"});
}

TEST(AutomationShots, OtherWindowsAreNamedFromTheFinalShotsFileName) {
    // The file's extension is replaced, or ".png" is added when it has none. "out.d/final" shows
    // that a dot in the directory is no extension, and "a.b.png" keeps "a.b" whole.
    EXPECT_EQ(other_window_shot_path("C:/out/final.png", 0), "C:/out/final.win0.png");
    EXPECT_EQ(other_window_shot_path("C:/out/final", 0), "C:/out/final.win0.png");
    EXPECT_EQ(other_window_shot_path("out.d/final", 1), "out.d/final.win1.png");
    EXPECT_EQ(other_window_shot_path("out.d/final.jpg", 2), "out.d/final.win2.png");
    EXPECT_EQ(other_window_shot_path("a.b.png", 10), "a.b.win10.png");
}

// Sets an automation variable for one case, or unsets it for null.
void set_variable(const char* name, const char* value) {
    // Unsetting on null keeps a previous case's value from leaking into the next.
    if (value != nullptr) {
        qputenv(name, value);
    } else {
        qunsetenv(name);
    }
}

struct IgnoredStepsCase {
    const char* click;       // ZINTRA_CLICK; null leaves it unset
    const char* final_shot;  // ZINTRA_SHOT2; null leaves it unset
    // Whether the ignore line is expected on stderr.
    bool said;
};

TEST(AutomationRun, StepsAskedForWithoutAFinalShotAreIgnoredWithALine) {
    // The line appears only when ZINTRA_CLICK is non-empty and ZINTRA_SHOT2 is unset or empty. A
    // final shot of "" counts as none.
    const IgnoredStepsCase cases[] = {
        {"Save,Name=Ada", nullptr, true},
        {"Save", "", true},
        {nullptr, nullptr, false},  // the default step is no one's request
        {"", nullptr, false},
        {"Save", "final.png", false},
    };
    QWidget window;
    // Kept set through every case, and each case expects read_automation_run to return a run.
    qputenv("ZINTRA_SHOT", "first.png");
    for (const IgnoredStepsCase& c : cases) {
        set_variable("ZINTRA_CLICK", c.click);
        set_variable("ZINTRA_SHOT2", c.final_shot);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(read_automation_run(&window).has_value());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  c.said ? "automation: ZINTRA_CLICK is ignored: its steps run only when "
                           "ZINTRA_SHOT2 is set (without it the program quits after the first "
                           "shot).\n"
                         : "")
            << (c.click ? c.click : "unset") << ", " << (c.final_shot ? c.final_shot : "unset");
    }
    // The variables are process-wide, so later tests must not see them.
    for (const char* name : {"ZINTRA_SHOT", "ZINTRA_CLICK", "ZINTRA_SHOT2"}) {
        qunsetenv(name);
    }
}

// A box that records what reaches it.
class PressProbe : public ZBoxWidget {
public:
    using ZBoxWidget::ZBoxWidget;
    // Counts release events only.
    int releases = 0;
    // Starts at (-1, -1) so a probe that no press reached can be told apart from one pressed at a
    // real point.
    QPointF press_position{-1, -1};
    Qt::MouseButtons press_buttons;

protected:
    // Records the press, then forwards it so the box's own press handling still runs. The tests
    // expect a click from the press alone.
    void mousePressEvent(QMouseEvent* event) override {
        press_position = event->position();
        press_buttons = event->buttons();
        ZBoxWidget::mousePressEvent(event);
    }
    // Not forwarded: the tests only count releases.
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// A main window with a nested dialog, a visible parentless window and a
// hidden top-level widget like a removed subtree waiting for deletion.
class WidgetTree : public ::testing::Test {
protected:
    // Builds Root > Pane > Toggle and Pane > Search Box > an unnamed line edit. Dialog is a window
    // inside main holding Save, other is a separate top-level window with Only There, and removed
    // is never shown. Children are created before the show calls, so they appear with their
    // windows.
    void SetUp() override {
        main.resize(300, 200);
        main.setObjectName("Root");
        auto* pane = named<QWidget>(&main, "Pane");
        toggle = named<PressProbe>(pane, "Toggle");
        toggle->click_callback = [this] { ++clicks; };
        // The line edit has no name, so "Pane/Sea*" can only match its holder, Search Box.
        named<QLineEdit>(named<QWidget>(pane, "Search Box"), "");

        // The Qt::Dialog flag makes this child of main a window of its own.
        dialog = new QWidget(&main, Qt::Dialog);
        dialog->setObjectName("Dialog");
        dialog->resize(120, 80);
        save = named<PressProbe>(dialog, "Save");

        other.setWindowTitle("Other");
        other.resize(100, 60);
        other_only = named<QWidget>(&other, "Only There");

        // A parentless widget that is never shown, like a subtree waiting for deletion.
        removed = std::make_unique<QWidget>();
        hidden_toggle = named<PressProbe>(removed.get(), "Hidden Only");

        main.show();
        dialog->show();
        other.show();
    }

    // The new widget is owned by its Qt parent. The 40 x 20 size puts the press point (5, 5)
    // inside it.
    template <typename W>
    static W* named(QWidget* parent, const QString& name) {
        auto* widget = new W(parent);
        widget->setObjectName(name);
        widget->resize(40, 20);
        return widget;
    }

    QWidget main;
    QWidget other;
    // Owned here because it has no Qt parent to delete it.
    std::unique_ptr<QWidget> removed;
    QWidget* dialog = nullptr;
    PressProbe* toggle = nullptr;
    PressProbe* save = nullptr;
    PressProbe* hidden_toggle = nullptr;
    QWidget* other_only = nullptr;
    int clicks = 0;
};

// The second window is shown after other, yet the test expects it before other. Hiding the dialog
// drops only the dialog.
TEST_F(WidgetTree, WindowsComeMainFirstThenItsOwnThenOthersAndNeverHiddenOnes) {
    QWidget second;
    second.setWindowTitle("Another");
    second.show();
    const std::vector<QWidget*> expected{&main, dialog, &second, &other};
    EXPECT_EQ(automation_windows(&main), expected);
    dialog->hide();
    EXPECT_EQ(automation_windows(&main), (std::vector<QWidget*>{&main, &second, &other}));
}

// A path resolves in main first, then in other visible windows. Segments must nest, so
// "Toggle/Save" finds nothing.
TEST_F(WidgetTree, PathsResolveInTheMainWindowThenInOtherVisibleWindows) {
    EXPECT_EQ(resolve_widget_path({"Toggle"}, &main), toggle);
    EXPECT_EQ(resolve_widget_path({"Pane", "Toggle"}, &main), toggle);
    EXPECT_EQ(resolve_widget_path({"Dialog", "Save"}, &main), save);
    EXPECT_EQ(resolve_widget_path({"Sa*"}, &main), save);
    EXPECT_EQ(resolve_widget_path({"Pane", "Sea*"}, &main)->objectName(), "Search Box");
    EXPECT_EQ(resolve_widget_path({"Only There"}, &main), other_only);
    EXPECT_EQ(resolve_widget_path({}, &main), &main);
    EXPECT_EQ(resolve_widget_path({"Toggle", "Save"}, &main), nullptr);
    EXPECT_EQ(resolve_widget_path({"toggle"}, &main), nullptr) << "names are case-sensitive";
    EXPECT_EQ(resolve_widget_path({"Hidden Only"}, &main), nullptr)
        << "a hidden top-level widget is never a target";
    dialog->hide();
    EXPECT_EQ(resolve_widget_path({"Save"}, &main), nullptr)
        << "nor is anything in a hidden window inside the main window";
    EXPECT_EQ(resolve_widget_path({"Sa*"}, &main), nullptr);
}

TEST_F(WidgetTree, AHiddenWidgetInsideAShownWindowIsNoTarget) {
    // A removed subtree stays in its window, hidden, until it is deleted.
    toggle->parentWidget()->hide();
    EXPECT_EQ(resolve_widget_path({"Toggle"}, &main), nullptr);
    EXPECT_EQ(resolve_widget_path({"Tog*"}, &main), nullptr);
    toggle->parentWidget()->show();
    toggle->hide();
    EXPECT_EQ(resolve_widget_path({"Pane", "Toggle"}, &main), nullptr);
    toggle->show();
    EXPECT_EQ(resolve_widget_path({"Pane", "Toggle"}, &main), toggle);
}

TEST_F(WidgetTree, AWholeNameTakesANearerWidgetBeforeADeeperOneOfTheSameName) {
    // Pane/Toggle comes first in a walk of the tree, but a name is looked up
    // among the direct children before their subtrees.
    auto* near = named<PressProbe>(&main, "Toggle");
    near->show();  // added after its window was shown
    ASSERT_EQ(main.findChild<QWidget*>("Toggle"), near) << "Qt's own look-up";
    EXPECT_EQ(resolve_widget_path({"Toggle"}, &main), near);
    EXPECT_EQ(resolve_widget_path({"Pane", "Toggle"}, &main), toggle);
    EXPECT_EQ(resolve_widget_path({"Togg*"}, &main), toggle)
        << "a prefix takes the first widget of the walk";
    // A never-shown dialog window named Save, nearer to main than the dialog's Save.
    auto* hidden_window = named<QWidget>(&main, "Save");
    hidden_window->setWindowFlag(Qt::Dialog);
    EXPECT_EQ(resolve_widget_path({"Save"}, &main), save)
        << "a nearer hidden window of the name is passed over";
}

TEST_F(WidgetTree, APressDeliversOnePressAtFiveFiveAndNoRelease) {
    // Blanks around segments are trimmed. The press lands at local (5, 5) with the left button,
    // and no release follows.
    automation_act(&main, " Pane / Toggle ");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(toggle->press_position, QPointF(5, 5));
    EXPECT_EQ(toggle->press_buttons, Qt::MouseButtons(Qt::LeftButton));
    EXPECT_EQ(toggle->releases, 0);
    ::testing::internal::CaptureStderr();
    // Unresolved actions write one line each to stderr and are skipped.
    automation_act(&main, "Missing/Toggle");
    automation_act(&main, "Hidden Only");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "automation: Skipped `Missing/Toggle`: no widget has that path.\n"
              "automation: Skipped `Hidden Only`: no widget has that path.\n");
    EXPECT_EQ(clicks, 1) << "an action that resolves to nothing does nothing";
    EXPECT_EQ(hidden_toggle->press_position, QPointF(-1, -1));
}

TEST_F(WidgetTree, TextIntoAnEditorReplacesItsTextAsOneUserEdit) {
    auto* editor = new EditorWidget();
    editor->setParent(dialog);
    editor->setObjectName("Search Field");
    editor->show();  // added after its window was shown
    editor->line_edit->setText("old text");
    std::vector<std::string> inputs;
    editor->change_callback = [&](const std::string& text) { inputs.push_back(text); };
    // "Search*" matches Search Field inside Dialog. The text replaces "old text", and
    // change_callback fires once with the whole new text.
    automation_act(&main, "Dialog/Search*= a=b ");
    EXPECT_EQ(inputs, std::vector<std::string>{" a=b "});
    EXPECT_EQ(editor->line_edit->text(), " a=b ");
    ::testing::internal::CaptureStderr();
    // Save is a PressProbe with no line edit, so the text action is reported and skipped.
    automation_act(&main, "Save=ignored");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "automation: Skipped `Save=ignored`: that widget has no text field.\n");
    EXPECT_EQ(inputs.size(), 1u) << "a text action without a line edit is skipped";
}

// make_automation_step yields a shared function. Calling it runs the first action at once and
// schedules the rest on timers that hold the function. After the final shot nothing holds it.
TEST_F(WidgetTree, TheChainHoldsItselfOnlyThroughItsPendingTimer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AutomationRun run;
    run.main_window = &main;
    // A dot in the directory name checks that extra shots are named from the file name alone.
    run.final_shot = dir.path() + "/out.d/final";
    ASSERT_TRUE(QDir(dir.path()).mkdir("out.d"));
    run.final_shot += ".png";
    // "Missing" resolves to nothing and is skipped, and the chain goes on to Dialog/Save.
    run.actions = {"Toggle", "Missing", "Dialog/Save"};
    run.click_delay_ms = 1;
    run.final_delay_ms = 1;

    std::weak_ptr<std::function<void(int)>> weak;
    {
        // Leaving this scope drops the test's own owner, so only the pending timer keeps the
        // chain.
        const std::shared_ptr<std::function<void(int)>> step = make_automation_step(run);
        weak = step;
        (*step)(0);
    }
    EXPECT_FALSE(weak.expired()) << "the pending timer holds the chain";
    EXPECT_EQ(clicks, 1) << "the first action runs inside the call";
    // win1 is the last shot written, so its file marks the chain's end.
    ASSERT_TRUE(wait_until([&] { return QFile::exists(dir.path() + "/out.d/final.win1.png"); }));
    EXPECT_TRUE(weak.expired()) << "nothing holds the chain after its last timer";
    EXPECT_EQ(save->press_position, QPointF(5, 5));

    const QImage final_shot(run.final_shot);
    // The final shot is the main window at its 300 x 200 size. The dialog gives 120 x 80 as win0,
    // other gives 100 x 60 as win1, and the hidden removed widget gets no shot.
    EXPECT_EQ(final_shot.size(), QSize(300, 200));
    EXPECT_EQ(QImage(dir.path() + "/out.d/final.win0.png").size(), QSize(120, 80))
        << "win0 is the main window's own dialog";
    EXPECT_EQ(QImage(dir.path() + "/out.d/final.win1.png").size(), QSize(100, 60));
    EXPECT_FALSE(QFile::exists(dir.path() + "/out.d/final.win2.png"))
        << "hidden top-level widgets are not photographed";
}

}  // namespace
}  // namespace Zintra
