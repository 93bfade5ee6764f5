/*
 * Drives VideoWidget through a scripted player injected with make_player. The script records each
 * request in order and keeps the events the widget registered, so tests can raise ended, frame and
 * failed as a back end would. Tests cover when a player is made, how sources resolve against the
 * media folder, the deferred looping restart, keeping the last frame, fit modes, and click
 * toggling with controls. One test uses the real Qt back end and skips when the machine cannot
 * play the fixture.
 */
#include "desktop/widgets/video_widget.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/widgets/media_test_support.hpp"
#include "desktop/widgets/asset_dirs.hpp"

namespace Zintra {
namespace {

using testing::fixture_dir;
using testing::wait_until;

// What the widget asked of its player, in order, and the means to answer as a
// back end would.
struct PlayerScript {
    // Source entries carry only the file name, so an emptied source shows as "source " with a
    // trailing space.
    std::vector<std::string> calls;
    // Filled by set_events; tests call these handlers directly to mimic the back end.
    VideoPlayer::Events events;
    // Updated by play, pause and stop, so playing() answers the way the widget's click toggle
    // expects.
    bool playing = false;
    bool muted = false;
    // Counts calls to make_player, showing whether and when the widget created a player.
    int made = 0;
};

class ScriptedPlayer final : public VideoPlayer {
public:
    // Holds a reference, so the script must outlive every player the widget makes.
    explicit ScriptedPlayer(PlayerScript& script) : script_(script) {}

    void set_events(Events events) override { script_.events = std::move(events); }
    void set_source(const QUrl& url) override {
        script_.calls.push_back("source " + url.fileName().toStdString());
    }
    void play() override {
        script_.calls.push_back("play");
        script_.playing = true;
    }
    void pause() override {
        script_.calls.push_back("pause");
        script_.playing = false;
    }
    void stop() override {
        script_.calls.push_back("stop");
        script_.playing = false;
    }
    bool playing() const override { return script_.playing; }
    bool has_audio() const override { return true; }
    // Muting is kept as a flag rather than a call, so call lists stay free of it.
    void set_muted(bool muted) override { script_.muted = muted; }

private:
    PlayerScript& script_;
};

using Calls = std::vector<std::string>;

class VideoWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_media_dirs({fixture_dir("media")});
        // Every player the widget makes shares one script, so counts and calls add up across
        // replacements.
        video_.make_player = [this] {
            ++script_.made;
            return std::make_unique<ScriptedPlayer>(script_);
        };
        video_.resize(32, 24);
    }
    void TearDown() override { set_media_dirs({}); }

    // A fresh RenderProps each time, so every field not named here is left at its default.
    void give_props(bool loop, bool controls, bool muted = false) {
        RenderProps props;
        props.loop = loop;
        props.controls = controls;
        props.muted = muted;
        video_.apply_props(props);
    }

    // Qt propagates a mouse event the widget ignores to its parent. That is how a press without
    // controls reaches the parent's filter in the click test.
    void press() {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5),
                          video_.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&video_, &event);
    }

    // Declared before video_, so it is destroyed after the widget and any player still referring
    // to it.
    PlayerScript script_;
    VideoWidget video_;
};

TEST_F(VideoWidgetTest, AnInactiveVideoMakesNoPlayerUntilPlayed) {
    RenderProps props;
    props.muted = true;
    // Autoplay is for the view to act on when it makes the video active.
    props.autoplay = true;
    // Autoplay and muting are stored, but with the widget inactive no player exists yet.
    video_.apply_props(props);
    EXPECT_TRUE(video_.autoplay);
    video_.set_source("tiny.ogv");
    EXPECT_EQ(script_.made, 0);
    EXPECT_TRUE(video_.url.isLocalFile());
    EXPECT_FALSE(video_.source_set);

    // The first play creates the player, applies the stored mute, then sends the source and plays.
    video_.play();
    EXPECT_EQ(script_.made, 1);
    EXPECT_TRUE(script_.muted);
    EXPECT_EQ(script_.calls, (Calls{"source tiny.ogv", "play"}));
    // A second play sends no source again.
    video_.play();
    EXPECT_EQ(script_.calls, (Calls{"source tiny.ogv", "play", "play"}));

    // A later mute change reaches the existing player.
    give_props(false, false, false);
    EXPECT_FALSE(script_.muted);
}

TEST_F(VideoWidgetTest, AnAddressIsTakenAsItIsAndAMissingFileMakesNoPlayer) {
    // A value with a scheme is kept as the URL unchanged.
    video_.set_source("https://example.org/clips/intro.ogv");
    EXPECT_EQ(video_.url, QUrl("https://example.org/clips/intro.ogv"));
    // A name not found in the media folder empties the URL, so play has nothing to start and makes
    // no player.
    video_.set_source("absent.ogv");
    EXPECT_TRUE(video_.url.isEmpty());
    video_.play();
    EXPECT_EQ(script_.made, 0);
}

TEST_F(VideoWidgetTest, ASourceChangeWhileActivePlaysWithoutAutoplay) {
    // While active, setting a source plays at once even though autoplay is off.
    video_.active = true;
    video_.set_source("tiny.ogv");
    EXPECT_TRUE(video_.source_set);
    EXPECT_EQ(script_.calls, (Calls{"source tiny.ogv", "play"}));

    script_.calls.clear();
    // Switching to a missing file stops the player, and later play calls do nothing.
    video_.set_source("absent.ogv");
    EXPECT_TRUE(video_.url.isEmpty());
    EXPECT_EQ(script_.calls, (Calls{"stop"}));
    video_.play();
    EXPECT_EQ(script_.calls, (Calls{"stop"}));
}

TEST_F(VideoWidgetTest, ALoopingActiveVideoRestartsThroughAnEmptySource) {
    give_props(true, false);
    video_.active = true;
    video_.set_source("tiny.ogv");
    script_.calls.clear();

    // The restart is posted to the event loop, not run inside the ended handler.
    script_.events.ended();
    EXPECT_TRUE(script_.calls.empty()) << "the restart waits for the event loop";
    ASSERT_TRUE(wait_until([&] { return !script_.calls.empty(); }));
    // Setting an empty source first, then the same file again, makes the player reload from the
    // start.
    EXPECT_EQ(script_.calls, (Calls{"stop", "source ", "source tiny.ogv", "play"}));

    script_.calls.clear();
    // An inactive widget ignores ended, so nothing is queued within 20 ms.
    video_.active = false;
    script_.events.ended();
    testing::spin_for(20);
    EXPECT_TRUE(script_.calls.empty());
}

TEST_F(VideoWidgetTest, FramesAreKeptUntilTheNextValidOneAndSurviveAnError) {
    video_.active = true;
    video_.set_source("tiny.ogv");
    QImage frame(32, 24, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    script_.events.frame(frame);
    EXPECT_EQ(video_.last_frame, frame);
    // A null frame does not replace the last valid one.
    script_.events.frame(QImage());
    EXPECT_EQ(video_.last_frame, frame);

    // A failure stops the player, but the kept frame is still painted at the centre.
    script_.events.failed();
    EXPECT_EQ(script_.calls.back(), "stop");
    EXPECT_TRUE(testing::near_color(testing::paint_widget(video_).pixelColor(16, 12), Qt::blue));
}

TEST_F(VideoWidgetTest, AspectCoversTheBoxWhereContainKeepsInsideIt) {
    video_.active = true;
    video_.set_source("tiny.ogv");
    // Twice as wide as high, in a 32 x 24 box.
    QImage frame(16, 8, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    script_.events.frame(frame);

    RenderProps props;
    props.fit = "Aspect";
    video_.apply_props(props);
    const QImage covered = testing::paint_widget(video_);
    EXPECT_TRUE(testing::near_color(covered.pixelColor(16, 1), Qt::blue));
    EXPECT_TRUE(testing::near_color(covered.pixelColor(16, 22), Qt::blue));

    props.fit = "Contain";
    video_.apply_props(props);
    const QImage contained = testing::paint_widget(video_);
    EXPECT_EQ(contained.pixelColor(16, 1).alpha(), 0);
    EXPECT_TRUE(testing::near_color(contained.pixelColor(16, 12), Qt::blue));
}

TEST_F(VideoWidgetTest, AClickTogglesPlaybackOnlyWithControls) {
    QWidget parent;
    // Counts presses that reach the parent, to tell a consumed press from a propagated one.
    struct PressCounter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            presses += event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } counter;
    parent.installEventFilter(&counter);
    video_.setParent(&parent);
    video_.set_source("tiny.ogv");

    give_props(false, true);
    // The first press creates the player, then sends the source and plays.
    press();
    EXPECT_EQ(script_.calls, (Calls{"source tiny.ogv", "play"}));
    press();
    EXPECT_EQ(script_.calls.back(), "pause");
    press();
    EXPECT_EQ(script_.calls.back(), "play");
    // With controls, the widget keeps each press, so none reach the parent.
    EXPECT_EQ(counter.presses, 0);

    give_props(false, false);
    const std::size_t calls = script_.calls.size();
    press();
    EXPECT_EQ(script_.calls.size(), calls);
    EXPECT_EQ(counter.presses, 1) << "without controls the press goes to the parent";
    // The widget is a fixture member, not heap-allocated. Detaching it stops the local parent from
    // deleting it when the test body ends.
    video_.setParent(nullptr);
}

// The real back end, where the machine can play the Ogg/Theora fixture.
TEST(VideoPlaybackTest, TheQtBackEndDeliversAFrameOfTheFixture) {
    set_media_dirs({fixture_dir("media")});
    bool failed = false;
    VideoWidget video;
    // Wraps the real Qt player and forwards each call unchanged, only watching for errors.
    video.make_player = [&failed] {
        // Watches for a back-end error on the way to the widget.
        struct Watching final : VideoPlayer {
            std::unique_ptr<VideoPlayer> inner = make_qt_video_player();
            bool& failed;
            explicit Watching(bool& f) : failed(f) {}
            void set_events(Events events) override {
                // Records the error first, then calls the widget's own handler.
                events.failed = [this, widget_failed = std::move(events.failed)] {
                    failed = true;
                    widget_failed();
                };
                inner->set_events(std::move(events));
            }
            void set_source(const QUrl& url) override { inner->set_source(url); }
            void play() override { inner->play(); }
            void pause() override { inner->pause(); }
            void stop() override { inner->stop(); }
            bool playing() const override { return inner->playing(); }
            bool has_audio() const override { return inner->has_audio(); }
            void set_muted(bool muted) override { inner->set_muted(muted); }
        };
        return std::make_unique<Watching>(failed);
    };
    video.resize(32, 24);
    RenderProps props;
    props.autoplay = true;
    props.muted = true;
    video.apply_props(props);
    video.set_source("tiny.ogv");
    video.active = true;
    video.play();
    // Waits up to 5000 ms for either a frame or a reported error.
    const bool framed = wait_until([&] { return failed || !video.last_frame.isNull(); }, 5000);
    // Cleared before the skips below, since GTEST_SKIP returns from the test.
    set_media_dirs({});
    if (failed) {
        GTEST_SKIP() << "the multimedia back end reported an error for the Ogg/Theora fixture";
    }
    if (!framed) {
        GTEST_SKIP() << "the multimedia back end delivered no frame within 5 seconds";
    }
    // The kept frame is expected at 32 x 24.
    EXPECT_EQ(video.last_frame.size(), QSize(32, 24));
}

}  // namespace
}  // namespace Zintra
