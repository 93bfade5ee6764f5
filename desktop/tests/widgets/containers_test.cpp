/*
 * Tests the desktop containers and label helpers. RootContainer reports its width and its
 * maximized state through optional callbacks. MaxWidthContainer owns one child, centres it at most
 * a maximum width wide, and derives its hints from the child's hints, its height for width and its
 * own height bounds. WrapLabel shows plain text, colours itself through a style sheet, and uses
 * lines_breaking_wide_words to break words wider than its room. make_label, update_label and
 * make_caption build labels from a RenderNode. Where no word needs breaking, the tests compare
 * against a plain QLabel, so WrapLabel must match Qt's wrapping, measuring and painting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/render_node.hpp"
#include "desktop/widgets/max_width_container.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/text_breaks.hpp"
#include "desktop/widgets/wrap_label.hpp"

namespace Zintra {
namespace {

TEST(RootContainer, ReportsWidthAndMaximizedState) {
    RootContainer root;
    std::vector<int> widths;
    std::vector<bool> maximized;
    root.resize_callback = [&widths](int width) { widths.push_back(width); };
    root.maximized_callback = [&maximized](bool on) { maximized.push_back(on); };
    root.resize(300, 200);
    root.show();
    root.resize(640, 200);
    // Only the last report is pinned; it carries the width of the latest resize, 640.
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths.back(), 640);

    root.setWindowState(Qt::WindowMaximized);
    ASSERT_FALSE(maximized.empty());
    EXPECT_TRUE(maximized.back());
    root.setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(maximized.back());
}

// With neither callback set, resizing and maximizing must go ahead without calling them.
TEST(RootContainer, EmptyCallbacksAreSkipped) {
    RootContainer root;
    root.show();
    root.resize(320, 100);
    root.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(root.isMaximized());
}

// A child that wants 300 x 40 and keeps its height for every width.
class HintedChild : public QWidget {
public:
    QSize sizeHint() const override { return {300, 40}; }
    // The child's minimum width is not passed on: the container's minimum width is 0, while its
    // minimum height is the child's 30.
    QSize minimumSizeHint() const override { return {120, 30}; }
};

// Members are built in declaration order, so the child exists before the container takes it; the
// QPointer lets a test see the child deleted. The maximum width is 400.
struct Wrapped {
    QPointer<QWidget> child = new HintedChild;
    MaxWidthContainer container{child, 400};
};

TEST(MaxWidthContainer, CentresTheChildAtMostMaxWidthWide) {
    Wrapped wrapped;
    EXPECT_EQ(wrapped.child->parentWidget(), &wrapped.container);
    EXPECT_EQ(wrapped.container.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    wrapped.container.resize(1000, 50);
    wrapped.container.show();
    // At 1000 wide the child is capped to 400 and centred at (1000 - 400) / 2 = 300 across the
    // full height; at 1001 integer division still gives 300; at 300 wide the child fills the whole
    // width from x 0.
    EXPECT_EQ(wrapped.child->geometry(), QRect(300, 0, 400, 50));
    wrapped.container.resize(1001, 60);
    EXPECT_EQ(wrapped.child->geometry(), QRect(300, 0, 400, 60));
    wrapped.container.resize(300, 50);
    EXPECT_EQ(wrapped.child->geometry(), QRect(0, 0, 300, 50));
}

TEST(MaxWidthContainer, UncappedAsksForTheChildsWidthUpToTheMaximum) {
    Wrapped wrapped;
    // Uncapped, the hint is the child's 300 x 40 while that stays under the maximum, and a lower
    // maximum of 200 cuts the hint width to 200 without bounding the container's own maximum
    // width.
    EXPECT_EQ(wrapped.container.sizeHint(), QSize(300, 40));
    EXPECT_EQ(wrapped.container.minimumSizeHint(), QSize(0, 30));
    wrapped.container.set_max_width(200);
    EXPECT_EQ(wrapped.container.sizeHint(), QSize(200, 40));
    EXPECT_EQ(wrapped.container.maximumWidth(), QWIDGETSIZE_MAX);
}

TEST(MaxWidthContainer, CappedAsksForMaxWidthAndGoesNoWider) {
    Wrapped wrapped;
    wrapped.container.set_capped(true);
    // Capped, the hint asks for the full maximum of 400 even though the child wants 300; the
    // maximum width is bounded there and the policy becomes Preferred, and both follow a new
    // maximum.
    EXPECT_EQ(wrapped.container.sizeHint(), QSize(400, 40));
    EXPECT_EQ(wrapped.container.maximumWidth(), 400);
    EXPECT_EQ(wrapped.container.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    wrapped.container.set_max_width(350);
    EXPECT_EQ(wrapped.container.maximumWidth(), 350);
    EXPECT_EQ(wrapped.container.sizeHint().width(), 350);

    wrapped.container.set_capped(false);
    // Uncapping restores an unbounded maximum width and the Expanding policy; the vertical policy
    // stays Preferred throughout.
    EXPECT_EQ(wrapped.container.maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(wrapped.container.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(wrapped.container.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
}

TEST(MaxWidthContainer, HeightForWidthAsksTheChildAtTheCappedWidth) {
    auto* label = new QLabel(QString("word ").repeated(200));
    label->setWordWrap(true);
    MaxWidthContainer container(label, 400);
    ASSERT_TRUE(container.hasHeightForWidth());
    // Widths above the maximum reach the child as 400, widths below it as given; the hint's height
    // is the child's height at the maximum width, and a child without height for width leaves the
    // container without it.
    EXPECT_EQ(container.heightForWidth(1000), label->heightForWidth(400));
    EXPECT_EQ(container.heightForWidth(200), label->heightForWidth(200));
    EXPECT_EQ(container.sizeHint().height(), label->heightForWidth(400));
    EXPECT_FALSE(Wrapped().container.hasHeightForWidth());
}

// As a layout holding the child itself bounds its hints: a child held to 120 pixels, or folded
// to none, takes that height whatever hints it gives.
TEST(MaxWidthContainer, HintsKeepToTheChildsOwnHeightBounds) {
    auto* label = new QLabel(QString("word ").repeated(200));
    label->setWordWrap(true);
    MaxWidthContainer container(label, 400);
    // Height 0 is the folded case.
    for (const int height : {120, 0}) {
        label->setFixedHeight(height);
        SCOPED_TRACE(height);
        EXPECT_EQ(container.sizeHint().height(), height);
        EXPECT_EQ(container.minimumSizeHint().height(), height);
        EXPECT_EQ(container.heightForWidth(1000), height);
    }
    // -1 is Qt's value for a widget without height for width.
    EXPECT_EQ(Wrapped().container.heightForWidth(1000), -1) << "no height for width";
}

TEST(MaxWidthContainer, ChildLayoutRequestPlacesTheChildAgain) {
    Wrapped wrapped;
    wrapped.container.resize(1000, 50);
    wrapped.container.show();
    wrapped.child->setGeometry(0, 0, 10, 10);
    QEvent request(QEvent::LayoutRequest);
    // A LayoutRequest from the child, as Qt posts when a child's hints change, makes the container
    // place it again, undoing the manual geometry.
    QApplication::sendEvent(wrapped.child, &request);
    EXPECT_EQ(wrapped.child->geometry(), QRect(300, 0, 400, 50));
}

// A wrapping label under a maximum width of 100, first in a column of an 800 x 600 window.
struct LabelInColumn {
    explicit LabelInColumn(const char* text) {
        label->setText(text);
        label->setWordWrap(true);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(container);
        // Zero margins make the container's coordinates those of the window, and the stretch below
        // keeps the container at its hinted height instead of the window's.
        layout->addStretch(1);
        window.resize(800, 600);
    }
    static void settle() {
        // Three rounds of events let posted layout requests and the resizes they cause run
        // through.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QLabel* label = new QLabel;
    MaxWidthContainer* container = new MaxWidthContainer(label, 100);
};

TEST(MaxWidthContainer, FollowsANewHintOfAChildWithoutLayout) {
    LabelInColumn column("short");
    column.window.show();
    QApplication::processEvents();
    const int one_line = column.container->height();

    column.label->setText("a text longer than one hundred pixels");
    LabelInColumn::settle();
    EXPECT_EQ(column.container->height(), column.label->heightForWidth(100));
    EXPECT_GT(column.container->height(), one_line);
    // The label has no layout of its own, yet the container picks up its new height at width 100
    // and centres it at (800 - 100) / 2 = 350.
    EXPECT_EQ(column.label->geometry(), QRect(350, 0, 100, column.container->height()));
}

// The window's first resize comes before the window becomes visible, and what its first pass
// changes in a label reaches no container that is not visible yet.
TEST(MaxWidthContainer, FollowsAHintItsChildChangedBeforeItShowed) {
    LabelInColumn column("a text longer than one hundred pixels");
    // activate lays the column out while the window is hidden, measuring the long text.
    column.layout->activate();
    const int lines = column.container->height();

    // The text shortens while the container is still hidden; after show the container has to
    // shrink to the new height.
    column.label->setText("short");
    column.window.show();
    LabelInColumn::settle();
    EXPECT_EQ(column.container->height(), column.label->heightForWidth(100));
    EXPECT_LT(column.container->height(), lines);
}

TEST(MaxWidthContainer, OwnsItsChild) {
    QPointer<QWidget> child = new HintedChild;
    // The container is the child's parent, so deleting it deletes the child and the QPointer turns
    // null.
    delete new MaxWidthContainer(child, 100);
    EXPECT_TRUE(child.isNull());
}

// A colour text, an opacity that scales its alpha, and the sheet apply_color should write.
struct ColourCase {
    const char* color;
    double opacity;
    std::optional<QString> sheet;  // none: the palette's text colour at half alpha
};

class LabelColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(LabelColourTest, StyleSheetCarriesTheParsedColour) {
    WrapLabel label("text");
    label.color = GetParam().color;
    label.opacity = GetParam().opacity;
    label.apply_color();
    if (GetParam().sheet) {
        EXPECT_EQ(label.styleSheet(), *GetParam().sheet);
        return;
    }
    // The expected colour is the palette's WindowText with its alpha halved, written in #AARRGGBB
    // form.
    QColor expected = label.palette().color(QPalette::WindowText);
    expected.setAlphaF(expected.alphaF() * 0.5f);
    EXPECT_EQ(label.styleSheet(),
              "background: transparent; color: " + expected.name(QColor::HexArgb) + ";");
}

// Worked alphas: "red" at 0.5 gives 0x80, 0x80 at 0.5 gives 0x40, and an opacity of -2 ends at
// alpha 0; an empty colour at full opacity writes no color at all.
INSTANTIATE_TEST_SUITE_P(
    Colours, LabelColourTest,
    ::testing::Values(ColourCase{"", 1, "background: transparent;"},
                      ColourCase{"#ff0000", 1, "background: transparent; color: #ffff0000;"},
                      ColourCase{"red", 0.5, "background: transparent; color: #80ff0000;"},
                      ColourCase{"#80ff0000", 0.5, "background: transparent; color: #40ff0000;"},
                      ColourCase{"#ff0000", -2, "background: transparent; color: #00ff0000;"},
                      ColourCase{"", 0.5, std::nullopt},
                      // A text that is no colour never reaches the style sheet.
                      ColourCase{"red; background: url(/etc/passwd)", 1,
                                 "background: transparent;"}));

TEST(WrapLabel, ShowsMarkupAsPlainText) {
    WrapLabel label("<b>bold</b>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    WrapLabel plain("x");
    plain.setText("<b>bold</b>");
    // The markup is measured as text, the same whether given at construction or through setText,
    // and its tags make the hint wider than twice the word "bold".
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
    EXPECT_GT(label.sizeHint().width(), QFontMetrics(label.font()).horizontalAdvance("bold") * 2);
}

TEST(WrapLabel, WrappingLabelAsksForItsLongestLine) {
    const QString text = "a short line\n" + QString("a much longer line ").repeated(8);
    WrapLabel wrapping(text);
    wrapping.setWordWrap(true);
    wrapping.setMargin(3);
    wrapping.setContentsMargins(1, 2, 4, 5);
    const QSize line = QFontMetrics(wrapping.font()).size(0, text);
    // The hint is the text's unwrapped size, so its longest line, plus contents margins 1 + 4 and
    // 2 + 5 and the margin 3 on each side, which adds 6 to each dimension.
    EXPECT_EQ(wrapping.sizeHint(), QSize(line.width() + 1 + 4 + 6, line.height() + 2 + 5 + 6));
    // Qt's own hint for a wrapping label is narrower than the text's line.
    EXPECT_LT(wrapping.QLabel::sizeHint().width(), wrapping.sizeHint().width());
}

// What the label shows, as an image of its size.
QImage painted(QLabel& label, int width, int height) {
    label.resize(width, height);
    return label.grab().toImage();
}

// A word wider than the label's room breaks where the room ends, and the label shows those
// lines as a label given them as lines shows them.
TEST(WrapLabel, AWordWiderThanItsRoomBreaksAnywhere) {
    const QString word = "community_theme_collection_for_zintra_downloaded";
    WrapLabel label("in " + word);
    label.setWordWrap(true);
    label.setMargin(2);
    const QFontMetrics metrics(label.font());
    const int whole = metrics.horizontalAdvance(word);
    // The minimum width is at least one "m" plus the margin of 2 on both sides, yet below an
    // eighth of the word, so the label can shrink to about a character.
    EXPECT_GE(label.minimumSizeHint().width(), metrics.horizontalAdvance(QLatin1Char('m')) + 4);
    EXPECT_LT(label.minimumSizeHint().width(), whole / 8) << "no more than a character";

    const int width = whole / 2;
    // The room for text is the width less twice the margin.
    const int room = width - 4;
    const std::optional<QString> lines =
        lines_breaking_wide_words(label.text(), label.font(), room);
    ASSERT_TRUE(lines);
    const QStringList split = lines->split(QLatin1Char('\n'));
    ASSERT_GE(split.size(), 3) << "\"in\" and the word in two or more pieces";
    // Joining the lines with nothing gives back the text, so the breaks are inserted and no space
    // is replaced; a space can stay at a line's end, which is why the width check trims each line.
    EXPECT_EQ(split.join(QString()), label.text()) << "no character lost or added";
    for (const QString& line : split) {
        EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), room) << line.toStdString();
    }
    // A plain QLabel given the broken lines and the same margin is the reference for both the
    // height and the painted image.
    QLabel given(*lines);
    given.setTextFormat(Qt::PlainText);
    given.setMargin(2);
    const int height = label.heightForWidth(width);
    EXPECT_EQ(height, given.sizeHint().height());
    EXPECT_EQ(painted(label, width, height), painted(given, width, height));
}

// Where every word fits its line, the label wraps, measures and paints as Qt's own label.
TEST(WrapLabel, WordsThatFitWrapAsQtWrapsThem) {
    const QString text = "Themes come with the application and from your theme directories.";
    WrapLabel label(text);
    label.setWordWrap(true);
    QLabel qt_label(text);
    qt_label.setWordWrap(true);
    // At the width of the longest word and wider, every word fits its line, so no word is broken
    // and the label must match Qt's height and pixels.
    const int longest = QFontMetrics(label.font()).horizontalAdvance("directories.");
    for (const int width : {longest, longest + 7, 2 * longest, 1000}) {
        SCOPED_TRACE(width);
        EXPECT_FALSE(lines_breaking_wide_words(text, label.font(), width));
        const int height = label.heightForWidth(width);
        EXPECT_EQ(height, qt_label.heightForWidth(width));
        EXPECT_EQ(painted(label, width, height), painted(qt_label, width, height));
    }
}

// Without word wrap the label keeps Qt's own hints and has no height for width.
TEST(WrapLabel, ALabelThatDoesNotWrapKeepsQtsHints) {
    WrapLabel label("community_theme_collection");
    const QLabel qt_label("community_theme_collection");
    EXPECT_EQ(label.minimumSizeHint(), qt_label.minimumSizeHint());
    EXPECT_FALSE(label.hasHeightForWidth());
}

TEST(WrapLabel, ALiftedMinimumHeightLeavesTheSizeHint) {
    const WrapLabel twin("text");
    WrapLabel label("text");
    label.setFixedHeight(40);
    // setFixedHeight sets both the minimum and the maximum height, so a hint measured while they
    // hold is 40 high.
    ASSERT_EQ(label.sizeHint().height(), 40);  // measured under the minimum
    label.setMinimumHeight(0);
    label.setMaximumHeight(QWIDGETSIZE_MAX);
    // Lifting the bounds alone leaves the old hint; refresh_size_hint measures again, to match a
    // twin that was never held.
    label.refresh_size_hint();
    EXPECT_EQ(label.sizeHint(), twin.sizeHint());
}

// A label whose text went measures as one made without text, whatever it showed before.
TEST(UpdateLabel, AnEmptiedLabelMeasuresAsANewEmptyOne) {
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        RenderNode node;
        node.props.wrap = wrap;
        std::unique_ptr<WrapLabel> fresh(make_label(node, 18));
        fresh->setWordWrap(wrap);
        node.text = "some text";
        std::unique_ptr<WrapLabel> emptied(make_label(node, 18));
        emptied->setWordWrap(wrap);
        node.text.clear();
        // update_label empties the label; for both wrap settings its hints and height for width
        // must match a label that was made empty.
        update_label(*emptied, node, 18);
        EXPECT_EQ(emptied->text(), "");
        EXPECT_EQ(emptied->sizeHint(), fresh->sizeHint());
        EXPECT_EQ(emptied->minimumSizeHint(), fresh->minimumSizeHint());
        EXPECT_EQ(emptied->hasHeightForWidth(), fresh->hasHeightForWidth());
    }
}

// A check box's caption is a sentence that wraps beside its indicator; a button keeps
// its caption on one line.
TEST(MakeCaption, WrapsTheCaptionOfACheckBoxAlone) {
    for (const auto& [kind, wraps] :
         {std::pair{NodeKind::CheckBox, true}, std::pair{NodeKind::Button, false}}) {
        RenderNode node;
        // The kind is stored as an int.
        node.kind = static_cast<int>(kind);
        node.text = "I have read the getting-started notes";
        std::unique_ptr<WrapLabel> caption(make_caption(node));
        EXPECT_EQ(caption->wordWrap(), wraps) << int(kind);
        // Every caption lets mouse events pass through to the control beneath it.
        EXPECT_TRUE(caption->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

// Size and weight from the node's props, the default size given to make_label, and the pixel size
// and weight expected.
struct FontCase {
    double size;
    double weight;
    int default_size;
    int pixel_size;
    int font_weight;
};

class MakeLabelFontTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(MakeLabelFontTest, TruncatesSizeAndWeight) {
    RenderNode node;
    node.text = "Hello";
    node.props.font_size = GetParam().size;
    node.props.font_weight = GetParam().weight;
    std::unique_ptr<WrapLabel> label(make_label(node, GetParam().default_size));
    EXPECT_EQ(label->font().pixelSize(), GetParam().pixel_size);
    EXPECT_EQ(label->font().weight(), GetParam().font_weight);
}

// A size of 0 takes the default; 15.9 and 700.9 truncate to 15 and 700; a negative size and weight
// fall back to the default size and 400, as a weight of 0 does; a weight of 5000 is held to 1000.
INSTANTIATE_TEST_SUITE_P(Fonts, MakeLabelFontTest,
                         ::testing::Values(FontCase{0, 0, 28, 28, 400}, FontCase{0, 0, 18, 18, 400},
                                           FontCase{15.9, 700.9, 28, 15, 700},
                                           FontCase{-3, -1, 18, 18, 400},
                                           FontCase{20, 5000, 28, 20, 1000}));

TEST(MakeLabel, TextColourAndFamily) {
    RenderNode node;
    node.text = "<i>x</i>";
    node.props.text_color = "#00ff00";
    node.props.font_family = "monospace";
    std::unique_ptr<WrapLabel> label(make_label(node, 18));
    EXPECT_EQ(label->parentWidget(), nullptr);
    EXPECT_EQ(label->text(), "<i>x</i>");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->color, "#00ff00");
    EXPECT_EQ(label->styleSheet(), "background: transparent; color: #ff00ff00;");
    EXPECT_EQ(label->font().styleHint(), QFont::Monospace);
    // The family text also sets a monospace style hint.
    EXPECT_EQ(label->font().family(), "monospace");
}

}  // namespace
}  // namespace Zintra
