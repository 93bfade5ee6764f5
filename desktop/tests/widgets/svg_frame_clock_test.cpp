#include "desktop/widgets/svg_frame_clock.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <memory>
#include <vector>

#include "desktop/tests/support/large_png.hpp"
#include "desktop/tests/widgets/media_test_support.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/icon_widget.hpp"
#include "desktop/widgets/svg_playback.hpp"

namespace Zintra {
namespace {

using testing::fixture_dir;
using testing::paint_widget;

QString fixture_svg(const char* name) {
    QFile file(QString::fromStdString(fixture_dir("icons_second")) + "/" + name + ".svg");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// The frame shown after building the one at that animation time, as drawn into the spinner's box.
QImage painted_at(SvgPlayback& playback, double elapsed_ms) {
    playback.render_at(elapsed_ms);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    playback.paint(painter, QRectF(0, 0, 20, 20));
    painter.end();
    return image;
}

// The frame clock's time comes from the test, so ticks cost what the test says they cost.
class SvgFrameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_icon_dirs({fixture_dir("icons_second")});
        saved_now_ = clock().now;
        clock().now = [this] { return now_ms; };
    }
    void TearDown() override {
        clock().now = saved_now_;
        set_icon_dirs({});
    }

    static SvgFrameClock& clock() { return SvgFrameClock::instance(); }

    static std::unique_ptr<IconWidget> make_icon(const std::string& name,
                                                 const std::string& color) {
        auto icon = std::make_unique<IconWidget>(name);
        icon->resize(20, 20);
        RenderProps props;
        props.source = name;
        props.text_color = color;
        icon->apply_props(props);
        return icon;
    }

    qint64 now_ms = 1000;

private:
    std::function<qint64()> saved_now_;
};

TEST_F(SvgFrameClockTest, IconsOfOneDocumentInOneTintShareOneFramePerTick) {
    std::vector<std::unique_ptr<IconWidget>> icons;
    for (int i = 0; i < 200; ++i) {
        // The tint's alpha is painted as opacity, so it does not part the frames.
        icons.push_back(make_icon("spinner", i % 2 == 0 ? "#ff10e020" : "#8010e020"));
    }
    auto other_tint = make_icon("spinner", "#ff0000ff");
    const std::shared_ptr<SvgFrames> shared = icons.front()->playback.frames;
    ASSERT_NE(shared, nullptr);
    for (const auto& icon : icons) {
        ASSERT_EQ(icon->playback.frames, shared);
    }
    EXPECT_NE(other_tint->playback.frames, shared);
    EXPECT_EQ(shared->frames_built(), 1);

    now_ms += 250;  // a quarter turn
    clock().tick();
    EXPECT_EQ(shared->frames_built(), 2);
    EXPECT_EQ(other_tint->playback.frames->frames_built(), 2);
    const QImage first = paint_widget(*icons[0]);
    EXPECT_EQ(first.pixelColor(3, 17).alpha(), 0);
    EXPECT_EQ(first.pixelColor(16, 3).alpha(), 255);
    EXPECT_EQ(paint_widget(*icons[198]), first);
}

TEST_F(SvgFrameClockTest, AWidgetJoiningLaterShowsTheSharedMomentAndATintChangeKeepsIt) {
    auto first = make_icon("spinner", "#ff10e020");
    now_ms += 250;
    clock().tick();
    auto later = make_icon("spinner", "#ff10e020");
    EXPECT_EQ(later->playback.frames, first->playback.frames);
    EXPECT_EQ(paint_widget(*later), paint_widget(*first));

    // Alone in its new tint, the icon goes on from where its animation stood.
    const qint64 start = first->playback.frames->start_ms();
    RenderProps props;
    props.source = "spinner";
    props.text_color = "#ff0000ff";
    later->apply_props(props);
    EXPECT_NE(later->playback.frames, first->playback.frames);
    EXPECT_EQ(later->playback.frames->start_ms(), start);
}

TEST_F(SvgFrameClockTest, AWidgetDestroyedWhileItsFramesMoveLeavesTheOthersMoving) {
    auto kept = make_icon("spinner", "#ff10e020");
    auto gone = make_icon("spinner", "#ff10e020");
    const std::weak_ptr<SvgFrames> frames = kept->playback.frames;
    ASSERT_EQ(gone->playback.frames, frames.lock());
    gone.reset();

    now_ms += 250;
    clock().tick();
    ASSERT_FALSE(frames.expired());
    EXPECT_EQ(frames.lock()->frames_built(), 2);
    const QImage quarter = paint_widget(*kept);
    EXPECT_EQ(quarter.pixelColor(3, 17).alpha(), 0);
    EXPECT_EQ(quarter.pixelColor(16, 3).alpha(), 255);

    kept.reset();
    EXPECT_TRUE(frames.expired());
}

TEST_F(SvgFrameClockTest, ASlowTickPostponesTheNextOne) {
    // A viewer whose repaint the clock counts as part of the tick's cost.
    qint64 frame_cost_ms = 0;
    SvgPlayback slow([this, &frame_cost_ms] { now_ms += frame_cost_ms; });
    slow.show(fixture_svg("spinner"), "");
    struct Case {
        qint64 cost_ms;
        int next_delay_ms;
    };
    for (const Case& c : {Case{0, 16}, Case{6, 10}, Case{12, 12}, Case{40, 40}, Case{500, 500}}) {
        SCOPED_TRACE(c.cost_ms);
        frame_cost_ms = c.cost_ms;
        clock().tick();
        const QTimer* const next = clock().pending_tick();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->isSingleShot());
        EXPECT_TRUE(next->isActive());
        EXPECT_EQ(next->interval(), c.next_delay_ms);
    }
}

TEST_F(SvgFrameClockTest, AnAnimatedDocumentOrFramePastTheSizeBoundIsShownStillAtItsFirstFrame) {
    const QString spinner = fixture_svg("spinner");
    const int close = static_cast<int>(spinner.lastIndexOf("</svg>"));
    const auto bound = static_cast<qsizetype>(max_animated_svg_bytes);
    const qsizetype blanks_to_bound = bound - spinner.toUtf8().size();
    // Every empty group gains a transform in each frame, so the frames outgrow the document
    // nearly ninefold.
    const QString turning_groups =
        "<style>@keyframes k{from{transform:rotate(0deg)}to{transform:rotate(360deg)}}"
        " g{animation:k 1s infinite}</style>" +
        QString("<g/>").repeated(bound / 32);
    // Qt's reader would decode an embedded image again at every frame.
    const auto embedded = [](int width, int height) {
        return R"(<image width="4" height="4" href="data:image/png;base64,)" +
               QString::fromLatin1(testing::large_png_bytes(Qt::red, width, height).toBase64()) +
               R"("/>)";
    };
    ASSERT_GT(qint64(1100) * 1000 * 4, max_animated_svg_image_bytes);
    struct Case {
        const char* what;
        QString padding;
        bool document_within_bound;
        bool engine_reads_it;
        bool moves;
    };
    // Blank character data pads the document to the bound, or one byte past it.
    for (const Case& c :
         {Case{"at the bound", QString(blanks_to_bound, QLatin1Char(' ')), true, true, true},
          Case{"one byte past it", QString(blanks_to_bound + 1, QLatin1Char(' ')), false, false,
               false},
          Case{"frames past it", turning_groups, true, true, false},
          Case{"with a small embedded image", embedded(4, 4), true, true, true},
          Case{"with a large embedded image", embedded(1100, 1000), true, false, false}}) {
        SCOPED_TRACE(c.what);
        QString svg = spinner;
        svg.insert(close, c.padding);
        ASSERT_EQ(svg.toUtf8().size() <= bound, c.document_within_bound);
        SvgPlayback playback([] {});
        playback.show(svg, "");
        ASSERT_TRUE(playback.valid());
        EXPECT_EQ(playback.frames->moves(), c.moves);
        // The engine reads only a document that may move.
        EXPECT_EQ(playback.frames->animator() != nullptr, c.engine_reads_it);
        now_ms += 250;
        clock().tick();
        EXPECT_EQ(playback.frames->frames_built(), c.moves ? 2 : 1);
        // Later in its animation, a still document still shows the bar where it started.
        EXPECT_EQ(painted_at(playback, 250) == painted_at(playback, 0), !c.moves);
    }
}

TEST_F(SvgFrameClockTest, AStillAnimatedDocumentLeavesItsAnimationElementsOut) {
    // Qt SVG would play the animateTransform itself at every repaint.
    QString svg = fixture_svg("spinner");
    svg.insert(svg.lastIndexOf("</svg>"),
               QString(static_cast<qsizetype>(max_animated_svg_bytes), QLatin1Char(' ')));
    SvgPlayback playback([] {});
    playback.show(svg, "");
    ASSERT_TRUE(playback.valid());
    EXPECT_FALSE(playback.frames->renderer.animated());
}

}  // namespace
}  // namespace Zintra
