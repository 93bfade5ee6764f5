// The view's triggers on a live window: what each sends to the application and whether the
// render pass runs at once, coalesced, or not at all; and the choice of the active video.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "desktop/widgets/combo_widget.hpp"
#include "desktop/widgets/editor_widget.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/video_widget.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {
namespace {

using testing::ViewFixture;

// Sends a left press at (4, 4) synchronously, so whatever the view does for a click, including a
// render, has happened by the time this returns.
void press(QWidget* widget) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The scrolling box's QScrollArea is looked up among its direct children only.
QScrollBar* vertical_bar(DesktopView::DNode& d) {
    return d.box->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)
        ->verticalScrollBar();
}

// Mode's text shows the width class or ControlsHidden. Act carries a window intent only under
// Minimizes. Pane shows 1000 pixels of content in 100. Bar is a pinned bar that Away hides.
constexpr const char* kWindow = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Title << Zintra/Text:
        Text: "idle"
    Mode << Zintra/Text:
        Text: "wide" @Medium: "medium" @Narrow: "narrow" @ControlsHidden: "hidden"
    Name << Zintra/Editor:
        Placeholder: "Name"
    Go << Zintra/Button:
        Text: "Go"
    Minimize << Zintra/Button:
        Text: "_"
        Intent: "window:minimize"
    Act << Zintra/Button:
        Text: "Act"
        Intent: "" @Minimizes: "window:minimize"
    Pick << Zintra/Combo Box:
        Size.Width: 120
    Pane << Zintra/Box:
        Layout.Scroll: "Vertical"
        Size.Height: 100
        Content << Zintra/Box:
            Size.Height: 1000
    Bar << Zintra/Box:
        Overlay: "PinnedBottom"
        Transform.Offset Y: 0 @Away: 1
        Size.Height: 30
)";

class EventsTest : public ViewFixture {
protected:
    // Each test starts from a freshly rendered window.
    void SetUp() override { render_app(kWindow); }

    QString text_of(const std::string& path) { return record(path).label->text(); }

    void resize_window(int width) {
        view.root->resize(width, 600);
        settle();
    }
};

TEST_F(EventsTest, TenEditsGiveTenInputsAndOnePass) {
    std::vector<std::string> inputs;
    app.input_handlers["App/Name"] = [&](const std::string& text) {
        inputs.push_back(text);
        app.texts["App/Title"] = text;
    };
    const std::size_t passes = view.render_passes;
    // Each key reaches the handler at once, but the render it asks for is coalesced: no pass runs
    // until the event loop does, and then exactly one.
    QTest::keyClicks(record("App/Name").editor->line_edit, "abcdefghij");
    ASSERT_EQ(inputs.size(), 10u);
    EXPECT_EQ(inputs.back(), "abcdefghij");
    EXPECT_EQ(view.render_passes, passes);
    EXPECT_EQ(text_of("App/Title"), "idle");

    settle();
    EXPECT_EQ(view.render_passes, passes + 1);
    EXPECT_EQ(text_of("App/Title"), "abcdefghij");
    EXPECT_EQ(app.input_value("App/Name"), "abcdefghij");
}

TEST_F(EventsTest, ClickRendersBeforeThePressReturnsAndANotificationAsksForOneMorePass) {
    app.on_click("App/Go", [&] {
        app.texts["App/Title"] = "clicked";
        // A service completing inside the handler.
        app.change_notification_hook();
        app.change_notification_hook();
    });
    const std::size_t passes = view.render_passes;
    press(record("App/Go").box);
    // The click is rendered before press returns. The two notifications only set render_scheduled,
    // which settle turns into a single extra pass.
    EXPECT_EQ(text_of("App/Title"), "clicked");
    EXPECT_EQ(view.render_passes, passes + 1);
    EXPECT_TRUE(view.render_scheduled);

    settle();
    EXPECT_EQ(view.render_passes, passes + 2);
    EXPECT_FALSE(view.render_scheduled);
}

TEST_F(EventsTest, WindowIntentsActOnTheWindowAndDispatchNothing) {
    int clicks = 0;
    app.on_click("App/Minimize", [&] { ++clicks; });
    const std::size_t passes = view.render_passes;
    press(record("App/Minimize").box);
    // The view handles the window intent itself: the click handler is skipped and no pass runs.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(view.render_passes, passes);
    EXPECT_TRUE(view.root->windowState() & Qt::WindowMinimized);
}

TEST_F(EventsTest, AnIntentChangedByAnUpdateDecidesTheNextPress) {
    int clicks = 0;
    app.on_click("App/Act", [&] {
        ++clicks;
        app.toggle_state("App/Act", "Minimizes");  // rendered inside this very press
    });
    // On the first press the intent is empty, so the handler runs. Its render gives Act the
    // minimize intent, which the second press obeys instead of clicking.
    press(record("App/Act").box);
    EXPECT_EQ(clicks, 1);
    settle();
    press(record("App/Act").box);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(view.root->windowState() & Qt::WindowMinimized);
}

TEST_F(EventsTest, ASelectionRendersAtOnce) {
    app.combo_options["App/Pick"] = {{"a", "Apple"}, {"b", "Banana"}};
    app.select_handlers["App/Pick"] = [&](const std::string& value) {
        app.texts["App/Title"] = "picked " + value;
    };
    rerender();
    const std::size_t passes = view.render_passes;
    // A selection renders synchronously in one pass and stores the chosen value in the app.
    record("App/Pick").combo->select_callback("b");
    EXPECT_EQ(view.render_passes, passes + 1);
    EXPECT_EQ(text_of("App/Title"), "picked b");
    EXPECT_EQ(app.combo_values["App/Pick"], "b");
}

TEST_F(EventsTest, ForcedTextsReachEditorsOnly) {
    // Forced texts are applied to editors only, so the label keeps its rendered text.
    app.pending_texts = {{"App/Name", "forced"}, {"App/Title", "ignored"}};
    rerender();
    EXPECT_EQ(record("App/Name").editor->line_edit->text(), "forced");
    EXPECT_EQ(text_of("App/Title"), "idle");
}

TEST_F(EventsTest, WidthClassesRenderAndEveryResizeReplacesFloats) {
    struct Step {
        int width;
        bool renders;
        const char* mode;
    };
    // The widths run in order on one window. A pass runs only when the width class changes: narrow
    // covers at least 500 to 590, medium covers 700 to 900, and wide starts at 901.
    const Step steps[] = {
        {500, true, "narrow"},  {590, false, "narrow"}, {700, true, "medium"},
        {900, false, "medium"}, {901, true, "wide"},    {1100, false, "wide"},
    };
    for (const Step& step : steps) {
        const std::size_t passes = view.render_passes;
        resize_window(step.width);
        EXPECT_EQ(view.render_passes - passes, step.renders ? 1u : 0u) << step.width;
        EXPECT_EQ(text_of("App/Mode"), step.mode) << step.width;
        // Width first, then the height, every time.
        EXPECT_EQ(app.window_height, 600) << step.width;
        // The bar is placed again on every resize, with or without a pass, and spans the window's
        // width.
        EXPECT_EQ(record("App/Bar").outer->width(), step.width) << step.width;
    }
}

TEST_F(EventsTest, ScrollingTogglesControlsHiddenWhileNarrow) {
    QScrollBar* bar = vertical_bar(record("App/Pane"));
    std::size_t passes = view.render_passes;
    bar->setValue(40);  // wide: reported, nothing to render
    EXPECT_EQ(view.render_passes, passes);
    EXPECT_EQ(view.scroll_values.at(bar), 40);

    // While narrow, scroll movement toggles ControlsHidden.
    resize_window(500);
    passes = view.render_passes;
    // Moving 40 pixels down sets ControlsHidden and renders at once.
    bar->setValue(80);
    EXPECT_EQ(view.render_passes, passes + 1);
    EXPECT_EQ(text_of("App/Mode"), "hidden");

    bar->setValue(60);  // 20 up: not yet
    EXPECT_EQ(view.render_passes, passes + 1);
    bar->setValue(40);  // 40 up in all
    EXPECT_EQ(view.render_passes, passes + 2);
    EXPECT_EQ(text_of("App/Mode"), "narrow");
}

TEST_F(EventsTest, MovementWhileABarAnimatesIsNeverReported) {
    resize_window(500);
    // Away starts the bar's hide animation.
    app.toggle_state("App/Bar", "Away");
    // No event loop until the animation is driven below: it cannot end on its own meanwhile.
    view.apply_updates(app.update());
    ASSERT_TRUE(record("App/Bar").float_animating);

    QScrollBar* bar = vertical_bar(record("App/Pane"));
    // While the bar animates, the new value is recorded as the bar's last value but not added to
    // the app's accumulator.
    bar->setValue(100);
    EXPECT_EQ(app.scroll_accumulator, 0);
    EXPECT_EQ(view.scroll_values.at(bar), 100);

    record("App/Bar").float_anim->setCurrentTime(200);
    ASSERT_FALSE(record("App/Bar").float_animating);
    // Measured from the recorded 100, so only 10 is reported.
    bar->setValue(110);
    EXPECT_EQ(app.scroll_accumulator, 10);

    // The value it last reported again: nothing reported.
    view.on_scroll_changed(bar, 110);
    EXPECT_EQ(app.scroll_accumulator, 10);
}

TEST_F(EventsTest, WindowActionsWorkOnTheWindowOnly) {
    struct Case {
        const char* intent;
        Qt::WindowStates state;
        bool visible;
    };
    // What the window then reports (a new size, the maximized state) is rendered as any such
    // report; the action itself sends nothing, so an unknown one leaves everything as it was.
    const Case cases[] = {
        {"window:maximize", Qt::WindowMaximized, true},
        {"window:fullscreen", Qt::WindowMaximized, true},
        {"window:maximize", Qt::WindowNoState, true},
        {"window:", Qt::WindowNoState, true},
        {"window:close", Qt::WindowNoState, false},
    };
    for (const Case& c : cases) {
        // The cases run in order on one window. Fullscreen leaves it maximized, the second
        // maximize restores it, the bare prefix changes nothing, and close hides it.
        view.on_window_action(c.intent);
        EXPECT_EQ(view.root->windowState(), c.state) << c.intent;
        EXPECT_EQ(view.root->isVisible(), c.visible) << c.intent;
    }
    const std::size_t passes = view.render_passes;
    // An action with an unrecognised suffix neither renders nor schedules a pass.
    view.on_window_action("window:minimize:later");
    EXPECT_EQ(view.render_passes, passes);
    EXPECT_FALSE(view.render_scheduled);
}

// A window whose tree follows the maximized state and, through a viewport-relative height,
// the window's height.
constexpr const char* kWindowReports = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Frame << Zintra/Text:
        Text: "normal" @Maximized: "maximized"
    Quarter << Zintra/Box:
        Size.Height Viewport: 0.25
)";

class WindowReportsTest : public ViewFixture {
protected:
    void SetUp() override { render_app(kWindowReports); }
};

TEST_F(WindowReportsTest, AHeightReportRendersWhenTheTreeUsesTheHeight) {
    struct Step {
        int width;
        int height;
        bool renders;
    };
    // Inside one width class throughout: only a new rounded height can ask for a pass.
    const Step steps[] = {{800, 400, true}, {850, 400, false}, {850, 480, true}};
    for (const Step& step : steps) {
        const std::size_t passes = view.render_passes;
        view.root->resize(step.width, step.height);
        settle();
        // At 850 × 400 both the width class and the height are unchanged, so no pass runs.
        EXPECT_EQ(view.render_passes - passes, step.renders ? 1u : 0u) << step.height;
        EXPECT_EQ(app.window_height, step.height);
        // Quarter is capped at a quarter of the height: 100, then 120 after the 480 report.
        EXPECT_EQ(record("App/Quarter").widget->maximumHeight(), step.height / 4) << step.height;
    }
}

TEST_F(WindowReportsTest, TheMaximizedStateRendersWhenItChanges) {
    const std::size_t passes = view.render_passes;
    view.root->maximized_callback(true);
    EXPECT_EQ(view.render_passes, passes + 1);
    EXPECT_EQ(record("App/Frame").label->text(), "maximized");
    // Reporting the same state again causes no pass.
    view.root->maximized_callback(true);
    EXPECT_EQ(view.render_passes, passes + 1);
    view.root->maximized_callback(false);
    EXPECT_EQ(view.render_passes, passes + 2);
    EXPECT_EQ(record("App/Frame").label->text(), "normal");
}

// Plays nothing; counts what the widget asks of it.
class CountingPlayer : public VideoPlayer {
public:
    // The log is borrowed and must outlive the player. Only play and pause are written to it.
    explicit CountingPlayer(std::vector<std::string>* log) : log_(log) {}
    void set_events(Events) override {}
    void set_source(const QUrl&) override {}
    void play() override {
        playing_ = true;
        log_->push_back("play");
    }
    void pause() override {
        playing_ = false;
        log_->push_back("pause");
    }
    // Stopping is not logged, so the logs hold only play and pause requests.
    void stop() override { playing_ = false; }
    bool playing() const override { return playing_; }
    bool has_audio() const override { return false; }
    void set_muted(bool) override {}

private:
    std::vector<std::string>* log_;
    bool playing_ = false;
};

// Two 100-pixel videos in a 300-pixel scrolling pane, after a spacer of `Lead` pixels. They
// autoplay only once the test has given them a counting player.
constexpr const char* kVideos = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Pane << Zintra/Box:
        Layout.Scroll: "Vertical"
        Layout.Justify: "Start"
        Layout.Align: "Stretch"
        Size.Height: 300
        Lead << Zintra/Box:
            Size.Height: 100 @Short: 50
        First << Zintra/Video:
            Source: "http://127.0.0.1:9/first.mp4"
            Autoplay: 0 @Playing: 1
            Size.Height: 100
        Second << Zintra/Video:
            Source: "http://127.0.0.1:9/second.mp4"
            Autoplay: 0 @Playing: 1
            Size.Height: 100
        Tail << Zintra/Box:
            Size.Height: 1000
)";

class VideoTest : public ViewFixture {
protected:
    // The order matters. The counting-player factory is installed before Playing turns autoplay
    // on. Then any check the view already scheduled is waited out, and each video's active flag,
    // player and source state are reset, so tests begin from empty logs.
    void SetUp() override {
        render_app(kVideos);
        for (const char* name : {"First", "Second"}) {
            auto* video = dynamic_cast<VideoWidget*>(record(std::string("App/Pane/") + name).media);
            ASSERT_NE(video, nullptr);
            // Each player the widget creates writes into this test's log under the video's name.
            video->make_player = [this, name] {
                return std::make_unique<CountingPlayer>(&logs[name]);
            };
            videos[name] = video;
            app.toggle_state(std::string("App/Pane/") + name, "Playing");
        }
        rerender();
        // On a slow machine the view's own delayed check may already have run, some of it
        // with Qt's players: every test starts from videos that never played.
        ASSERT_TRUE(Zintra::testing::wait_until([&] { return !view.video_check_scheduled; }));
        for (auto& [name, video] : videos) {
            video->active = false;
            video->player.reset();
            video->source_set = false;
        }
        logs.clear();
    }

    // Borrowed from the view's records and keyed by node name.
    std::map<std::string, VideoWidget*> videos;
    // Filled by CountingPlayer and keyed by video name.
    std::map<std::string, std::vector<std::string>> logs;
};

TEST_F(VideoTest, TheVideoNearestTheViewportsMiddlePlays) {
    // Centres at 150 and 250 against the viewport's 150.
    view.update_active_video();
    // First's centre matches the middle exactly, so it becomes active and is played once.
    EXPECT_TRUE(videos["First"]->active);
    EXPECT_FALSE(videos["Second"]->active);
    EXPECT_EQ(logs["First"], std::vector<std::string>{"play"});

    // Scrolled by 250: the first video is out of sight and pauses, the second plays.
    vertical_bar(record("App/Pane"))->setValue(250);
    // The viewport now spans 250 to 550 with its middle at 400. First, at 100 to 200, is out of
    // sight and is paused.
    view.update_active_video();
    EXPECT_FALSE(videos["First"]->active);
    EXPECT_TRUE(videos["Second"]->active);
    EXPECT_EQ(logs["First"], (std::vector<std::string>{"play", "pause"}));
    EXPECT_EQ(logs["Second"], std::vector<std::string>{"play"});
}

TEST_F(VideoTest, OnATieTheEarlierVideoWins) {
    // Centres at 100 and 200 against 150.
    app.toggle_state("App/Pane/Lead", "Short");
    rerender();
    // Both centres are 50 away from 150, so the earlier video in order wins.
    view.update_active_video();
    EXPECT_TRUE(videos["First"]->active);
    EXPECT_FALSE(videos["Second"]->active);
}

TEST_F(VideoTest, AHiddenVideoNeverCounts) {
    // A hidden widget is skipped, which leaves Second as the only candidate.
    videos["First"]->hide();
    view.update_active_video();
    EXPECT_FALSE(videos["First"]->active);
    EXPECT_TRUE(videos["Second"]->active);
    EXPECT_TRUE(logs["First"].empty());
    EXPECT_EQ(logs["Second"], std::vector<std::string>{"play"});
}

TEST_F(VideoTest, OneCheckFollowsPatchesAndScrolling) {
    // An update and a scroll each ask for a check, but they share one scheduled check.
    view.apply_updates({});
    vertical_bar(record("App/Pane"))->setValue(10);
    EXPECT_TRUE(view.video_check_scheduled);
    // wait_until runs the event loop until the check has activated First.
    ASSERT_TRUE(Zintra::testing::wait_until([&] { return videos["First"]->active; }));
    EXPECT_FALSE(view.video_check_scheduled);
    EXPECT_EQ(logs["First"], std::vector<std::string>{"play"});

    // A bar reporting the value it last reported still asks for a check.
    QScrollBar* bar = vertical_bar(record("App/Pane"));
    // Unlike the report to the app, the video check is requested even for an unchanged value.
    view.on_scroll_changed(bar, bar->value());
    EXPECT_TRUE(view.video_check_scheduled);
}

}  // namespace
}  // namespace Zintra
