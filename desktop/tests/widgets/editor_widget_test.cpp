/*
 * Tests EditorWidget, which edits through a QLineEdit or, for multi-line props, a QTextEdit, with
 * a floating label made from the placeholder, an optional side icon and a change_callback for user
 * edits. apply(props, placeholder, text, first) sets sizes, colours, mode and text, and set_text
 * writes the application's text; neither reports. The label rests centred in an empty, unfocused
 * field and rises over a 150 ms InOutCubic animation when the field takes focus, shrinking and
 * turning italic. A multi-line editor holds at most max_multiline_chars from every source,
 * including typing, pasting and input methods, and once multi-line it stays so.
 */
#include "desktop/widgets/editor_widget.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/render_props.hpp"
#include "desktop/tests/widgets/active_window.hpp"
#include "desktop/widgets/bounded_text_edit.hpp"
#include "desktop/widgets/icon_widget.hpp"

namespace Zintra {
namespace {

// The label animation's duration, which the tests also use to jump it to its end.
constexpr int label_ms = 150;

// An editor in an active window beside a second field that can take the focus away, with
// every report of the change callback recorded.
class EditorTest : public ::testing::Test {
protected:
    // The second field lets a test move the focus away from the editor and so exercise its
    // focus-out handling.
    void SetUp() override {
        window.resize(400, 200);
        editor = new EditorWidget;
        editor->setParent(&window);
        editor->setGeometry(10, 10, 300, 60);
        other = new QLineEdit(&window);
        other->setGeometry(10, 100, 300, 30);
        editor->change_callback = [this](const std::string& text) { reports.push_back(text); };
    }

    // Applies like the desktop view does right after construction.
    void create(const RenderProps& props, const std::string& placeholder, const std::string& text) {
        // The fourth argument to apply is true only here, on the first apply after construction;
        // every later apply in the tests passes false.
        editor->apply_props(props);
        editor->apply(props, placeholder, text, true);
    }

    void activate() {
        // Focus needs an active window, so where activation fails the test is skipped rather than
        // failed.
        if (!testing::show_active(window)) {
            GTEST_SKIP() << "the platform does not activate windows, so no widget takes focus";
        }
    }

    void focus_editor() {
        editor->line_edit->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(editor->line_edit->hasFocus());
    }

    void focus_other() {
        other->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(editor->line_edit->hasFocus());
    }

    // Setting the current time to the full duration puts the animation at its end values without
    // waiting.
    void finish_label_animation() { editor->label_anim->setCurrentTime(label_ms); }

    QWidget window;
    EditorWidget* editor = nullptr;
    QLineEdit* other = nullptr;
    std::vector<std::string> reports;
};

// Each inset is padding plus border: padded(12, 1) gives left 9, top 13, right 9 and bottom 7.
RenderProps padded(double padding_top, double border_width) {
    RenderProps props;
    props.padding_left = 8;
    props.padding_top = padding_top;
    props.padding_right = 8;
    props.padding_bottom = 6;
    props.border_width = border_width;
    return props;
}

RenderProps multiline(bool read_only) {
    RenderProps props = padded(4, 1);
    props.multiline = true;
    props.read_only = read_only;
    return props;
}

TEST(EditorSizes, TextAndRaisedLabelSizesFollowTheFontSize) {
    struct Case {
        double font_size;
        double font_px;
        double label_px;
        int raised_pixels;
    };
    // A font size of 0 takes 14. The raised label is 0.72 of the text size, 14 to 10.08 and 20 to
    // 14.4, but 10 gives 9 rather than 7.2; pixel sizes truncate, so 10.08 shows as 10.
    for (const Case& c : {Case{0, 14, 10.08, 10}, Case{20, 20, 14.4, 14}, Case{10, 10, 9, 9}}) {
        SCOPED_TRACE(c.font_size);
        EditorWidget editor;
        RenderProps props;
        props.font_size = c.font_size;
        editor.apply(props, "Name", "", true);
        EXPECT_DOUBLE_EQ(editor.font_px, c.font_px);
        EXPECT_DOUBLE_EQ(editor.label_px, c.label_px);
        EXPECT_EQ(editor.line_edit->font().pixelSize(), int(c.font_px));
        EXPECT_FALSE(editor.line_edit->font().italic());
        EXPECT_EQ(editor.label->font().pixelSize(), int(c.font_px)) << "resting in the text size";
        // At progress 1 the label takes the raised size and turns italic; at rest it used the text
        // size.
        editor.set_label_progress(1);
        EXPECT_EQ(editor.label->font().pixelSize(), c.raised_pixels);
        EXPECT_TRUE(editor.label->font().italic());
    }
}

TEST(EditorSizes, StyleNumbersOutOfRangeGiveUsableSizes) {
    EditorWidget editor;
    RenderProps props;
    props.font_size = std::numeric_limits<double>::infinity();
    props.padding_left = -std::numeric_limits<double>::infinity();
    props.border_width = 1e300;
    editor.apply(props, "", "", true);
    editor.resize(200, 40);
    // An infinite font size, an infinitely negative padding and a border of 1e300 must still give
    // a positive font size and a non-negative field width.
    EXPECT_GT(editor.line_edit->font().pixelSize(), 0);
    EXPECT_GE(editor.line_edit->width(), 0);
}

// A layout that centres its children gives each its hinted width: a multi-line field asks for
// one that follows its font, as a single-line field does.
TEST(EditorSizes, EveryModeAsksForAWidthThatFollowsTheFont) {
    for (const bool multiline : {false, true}) {
        SCOPED_TRACE(multiline);
        std::vector<int> widths;
        for (const double font_size : {14.0, 24.0}) {
            EditorWidget editor;
            RenderProps props = padded(4, 1);
            props.multiline = multiline;
            props.font_size = font_size;
            editor.apply(props, "", "", true);
            widths.push_back(editor.sizeHint().width());
            // Both modes allow any width down to 0, so only the hint follows the font.
            EXPECT_EQ(editor.minimumSizeHint().width(), 0);
        }
        EXPECT_GT(widths[0], 0);
        EXPECT_GT(widths[1], widths[0]);
    }
}

TEST(EditorSizes, ASideIconTakesRoomAtTheLeft) {
    EditorWidget editor;
    // The left inset is 10 + 2 = 12, less than the comment suggests; the code below checks
    // positions of 14, 26 and 36 from the icon values.
    RenderProps props = padded(10, 2);  // left inset 10
    props.source = "search";
    props.text_color = "#ff336699";
    editor.apply(props, "Find", "", true);
    editor.show();  // a hidden widget gets its resize event only when shown
    editor.resize(300, 60);
    ASSERT_NE(editor.side_icon, nullptr);
    EXPECT_EQ(editor.side_icon->name, "search");
    EXPECT_EQ(editor.side_icon->color, "#ff336699");
    EXPECT_DOUBLE_EQ(editor.side_icon->opacity, 0.5);
    EXPECT_EQ(editor.icon_size, 16);
    // The icon is 16 pixels with an inset of 22; it sits 4 pixels in from x 10, centred at (60 -
    // 16) / 2 = 22, and the text margin is 22 + 4 = 26, which the resting label follows.
    EXPECT_EQ(editor.icon_inset, 22);
    // The icon takes the text colour at half opacity.
    EXPECT_EQ(editor.side_icon->geometry(), QRect(14, (60 - 16) / 2, 16, 16));
    EXPECT_EQ(editor.line_edit->textMargins().left(), 26);
    EXPECT_EQ(editor.label_rest.x(), 10 + 26);

    props.source.clear();
    // Without a source the icon is hidden rather than removed, and the label goes back to 10 + 4.
    editor.apply(props, "Find", "", false);
    EXPECT_TRUE(editor.side_icon->isHidden());
    EXPECT_EQ(editor.icon_inset, 0);
    EXPECT_EQ(editor.label_rest.x(), 10 + 4);
}

TEST(EditorModes, SecretShowsPasswordEchoAndReadOnlyRefusesEdits) {
    EditorWidget editor;
    std::vector<std::string> reports;
    editor.change_callback = [&](const std::string& text) { reports.push_back(text); };
    RenderProps props;
    props.secret = true;
    editor.apply(props, "", "", true);
    // A secret field echoes as a password, and turning secret off restores normal echo.
    EXPECT_EQ(editor.line_edit->echoMode(), QLineEdit::Password);

    props.secret = false;
    props.read_only = true;
    editor.apply(props, "", "fixed", false);
    EXPECT_EQ(editor.line_edit->echoMode(), QLineEdit::Normal);
    // Keys typed into a read-only field neither change the text nor report.
    QTest::keyClicks(editor.line_edit, "xy");
    EXPECT_EQ(editor.line_edit->text(), "fixed");
    EXPECT_TRUE(reports.empty());
}

TEST(EditorModes, PlaceholderAndFieldColoursAreWrittenOnlyAsParsedColours) {
    struct Case {
        std::string text_color;
        QString field_sheet;
    };
    // Where the text colour does not parse, the field's sheet has no color at all.
    const QString plain = "QLineEdit { background: transparent; border: none; }";
    for (const Case& c : {
             // Cases: a colour name is written as #ffff0000, an alpha of 0x80 is kept, and text
             // that is no colour or empty writes no color.
             Case{"red", "QLineEdit { background: transparent; border: none; color: #ffff0000; }"},
             Case{"#8010e020",
                  "QLineEdit { background: transparent; border: none; color: #8010e020; }"},
             Case{"red; background: url(/tmp/x.png)", plain},
             Case{"", plain},
         }) {
        SCOPED_TRACE(c.text_color);
        EditorWidget editor;
        RenderProps props;
        props.text_color = c.text_color;
        editor.apply(props, "<b>Name</b>", "", true);
        EXPECT_EQ(editor.line_edit->styleSheet(), c.field_sheet);
        // Whatever the colour text, the label's sheet never takes it raw, and the placeholder's
        // markup is shown as plain text.
        EXPECT_FALSE(editor.label->styleSheet().contains("url")) << "no raw text in the sheet";
        EXPECT_EQ(editor.label->textFormat(), Qt::PlainText);
        EXPECT_EQ(editor.label->text(), "<b>Name</b>");
    }
    EditorWidget editor;
    RenderProps props;
    props.text_color = "#ff10e020";
    editor.apply(props, "", "", true);
    // Without a placeholder, the label's colour is the text colour at half alpha, written as rgba.
    EXPECT_EQ(editor.label->styleSheet(),
              "background: transparent; color: rgba(16, 224, 32, 0.5);");
}

TEST_F(EditorTest, OnlyUserEditsReachTheChangeCallback) {
    create(RenderProps{}, "Name", "");
    activate();
    focus_editor();
    QTest::keyClicks(editor->line_edit, "ab");
    QTest::keyClick(editor->line_edit, Qt::Key_Backspace);
    // Every keystroke reports the whole text, so backspace brings a third report of "a".
    EXPECT_EQ(reports, (std::vector<std::string>{"a", "ab", "a"}));

    reports.clear();
    editor->apply(RenderProps{}, "Name", "from the model", false);
    // New text from apply or set_text reaches the field without a report.
    editor->set_text("set by the application");
    EXPECT_EQ(editor->line_edit->text(), "set by the application");
    EXPECT_TRUE(reports.empty());
}

TEST_F(EditorTest, AnEchoedTextKeepsTheCursorWhereTheUserTypes) {
    create(RenderProps{}, "Name", "");
    activate();
    focus_editor();
    QTest::keyClicks(editor->line_edit, "abcd");
    editor->line_edit->setCursorPosition(2);
    QTest::keyClicks(editor->line_edit, "X");
    // With the cursor at 2, typing X leaves it at 3.
    ASSERT_EQ(reports.back(), "abXcd");
    // The application stores the input and renders it back, both ways a text comes in.
    editor->apply(RenderProps{}, "Name", "abXcd", false);
    // Text equal to what the field shows is not written again, as writing it would move the
    // cursor; so Y lands after X.
    editor->set_text("abXcd");
    EXPECT_EQ(editor->line_edit->cursorPosition(), 3);
    QTest::keyClicks(editor->line_edit, "Y");
    EXPECT_EQ(editor->line_edit->text(), "abXYcd");

    // A text that really differs is written.
    editor->apply(RenderProps{}, "Name", "other", false);
    EXPECT_EQ(editor->line_edit->text(), "other");
}

// With padded(12, 1), the left inset 9 plus the label's 4 gives x 13; at rest the label is centred
// by the text font's height, and raised it sits at y 10.
TEST_F(EditorTest, TheLabelRestsInTheEmptyFieldAndRisesOnFocusIn150Ms) {
    create(padded(12, 1), "Name", "");  // top inset 13
    activate();
    const int big = QFontMetrics(editor->label_font(editor->font_px)).height();
    EXPECT_EQ(editor->label_rest, QPoint(9 + 4, (60 - big) / 2));
    EXPECT_EQ(editor->label_raised, QPoint(9 + 4, 10));
    EXPECT_EQ(editor->label->pos(), editor->label_rest);
    EXPECT_EQ(editor->label->font().pixelSize(), 14);

    focus_editor();
    ASSERT_EQ(editor->label_anim->state(), QAbstractAnimation::Running);
    EXPECT_EQ(editor->label_anim->duration(), label_ms);
    EXPECT_EQ(editor->label_anim->easingCurve().type(), QEasingCurve::InOutCubic);
    // Halfway through, progress lies strictly between 0 and 1 and the label strictly between its
    // two places.
    editor->label_anim->setCurrentTime(label_ms / 2);
    EXPECT_GT(editor->label_progress, 0);
    EXPECT_LT(editor->label_progress, 1);
    EXPECT_LT(editor->label->y(), editor->label_rest.y());
    EXPECT_GT(editor->label->y(), editor->label_raised.y());
    finish_label_animation();
    EXPECT_DOUBLE_EQ(editor->label_progress, 1);
    EXPECT_EQ(editor->label->pos(), editor->label_raised);
    EXPECT_EQ(editor->label->font().pixelSize(), 10);

    QTest::keyClicks(editor->line_edit, "a");
    focus_other();
    // A field that holds text keeps the label raised when the focus leaves, so no animation
    // starts.
    EXPECT_NE(editor->label_anim->state(), QAbstractAnimation::Running) << "filled: stays up";
    EXPECT_EQ(editor->label->pos(), editor->label_raised);
}

TEST_F(EditorTest, AProgrammaticTextMovesTheLabelAtOnce) {
    create(padded(12, 1), "Name", "");
    // Application text moves the label at once, without animation, both up and back down.
    editor->set_text("typed elsewhere");
    EXPECT_NE(editor->label_anim->state(), QAbstractAnimation::Running);
    EXPECT_EQ(editor->label->pos(), editor->label_raised);
    editor->set_text("");
    EXPECT_EQ(editor->label->pos(), editor->label_rest);
    EXPECT_TRUE(reports.empty());
}

TEST_F(EditorTest, LeavingTheFieldEmptyBringsBackTheNodeText) {
    create(padded(12, 1), "Name", "hello");
    activate();
    focus_editor();
    editor->line_edit->selectAll();
    QTest::keyClick(editor->line_edit, Qt::Key_Backspace);
    ASSERT_EQ(reports, (std::vector<std::string>{""}));
    focus_other();
    // A field left empty takes back the node's "hello" and reports it, so the model gets the text
    // the field shows; the label stays up.
    EXPECT_EQ(editor->line_edit->text(), "hello");
    EXPECT_EQ(reports, (std::vector<std::string>{"", "hello"}));
    EXPECT_TRUE(editor->label_up);
    EXPECT_EQ(editor->label->pos(), editor->label_raised);
}

TEST_F(EditorTest, LeavingTheFieldEmptyWithoutNodeTextLowersTheLabel) {
    create(padded(12, 1), "Name", "");
    activate();
    focus_editor();
    finish_label_animation();
    focus_other();
    EXPECT_EQ(editor->line_edit->text(), "");
    EXPECT_TRUE(reports.empty());
    // An empty field without node text animates the label back down when the focus leaves, to the
    // text size 14.
    ASSERT_EQ(editor->label_anim->state(), QAbstractAnimation::Running);
    finish_label_animation();
    EXPECT_EQ(editor->label->pos(), editor->label_rest);
    EXPECT_EQ(editor->label->font().pixelSize(), 14);
}

TEST_F(EditorTest, APressOnThePaddingFocusesTheField) {
    create(padded(12, 1), "Name", "");
    activate();
    editor->click_callback = [] { FAIL() << "an editor is no button"; };
    // (3, 3) lies in the padding, outside the line's geometry; the press focuses the field and
    // does not call click_callback.
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(editor->line_edit->hasFocus());

    editor->apply(multiline(false), "Notes", "", false);
    focus_other();
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, 3));
    // In multi-line mode the same press focuses the text edit.
    EXPECT_TRUE(editor->text_edit->hasFocus());
}

TEST_F(EditorTest, DestroyingAFocusedEditorWhileTheLabelMovesIsSafe) {
    create(RenderProps{}, "Name", "");
    activate();
    focus_editor();
    ASSERT_EQ(editor->label_anim->state(), QAbstractAnimation::Running);
    // Deleting the focused editor while the animation runs must neither crash nor report.
    delete editor;
    editor = nullptr;
    EXPECT_TRUE(reports.empty());
}

TEST_F(EditorTest, MultiLineReportsUserEditsOnlyAndKeepsTheCursorOnEcho) {
    create(multiline(false), "Notes", "first");
    ASSERT_NE(editor->text_edit, nullptr);
    EXPECT_EQ(editor->text_edit->toPlainText(), "first");
    EXPECT_TRUE(editor->line_edit->isHidden());
    // The multi-line field refuses rich text, and the line is hidden.
    EXPECT_FALSE(editor->text_edit->acceptRichText());
    EXPECT_TRUE(reports.empty()) << "writing the text, font and placeholder is no edit";
    activate();
    editor->text_edit->setFocus();
    QTextCursor cursor = editor->text_edit->textCursor();
    cursor.setPosition(2);
    editor->text_edit->setTextCursor(cursor);
    QTest::keyClicks(editor->text_edit, "X");
    ASSERT_EQ(reports, (std::vector<std::string>{"fiXrst"}));

    editor->apply(multiline(false), "Notes", "fiXrst", false);
    editor->set_text("fiXrst");
    // An echo of equal text through apply and set_text leaves the cursor after the typed X, at 3.
    EXPECT_EQ(editor->text_edit->textCursor().position(), 3);
    editor->set_text("replaced");
    editor->apply(multiline(false), "Notes", "from the model", false);
    EXPECT_EQ(editor->text_edit->toPlainText(), "from the model");
    // Text from set_text and from apply replaces the field's text, and neither reports.
    EXPECT_EQ(reports.size(), 1u);
}

// Turning multi-line, the editor shows what its line showed, as a fresh multi-line editor of
// the same node shows it, and no side icon, as a fresh one has none.
TEST_F(EditorTest, TurningMultiLineKeepsTheTextAndDropsTheSideIcon) {
    struct Case {
        const char* created_with;  // the node's text at construction
        const char* applied;       // the node's text at an update before the mode changes
        const char* typed;         // what the user types at the end of the line then
        const char* turned_with;   // the node's text as the editor turns multi-line
        const char* shown;
        bool focused = false;  // the line has the focus as it turns, though nothing was typed
    };
    const Case cases[] = {
        {"", "Settings", "", "Settings", "Settings"},                // the application's text
        {"some text", "some text", "", "some text", "some text"},    // the style's
        {"model", "model", "X", "model", "modelX"},                  // what the user typed stays
        {"some text", "some text", "", "other text", "other text"},  // a new text wins
        // The hidden line loses the focus, but the user did not leave it empty.
        {"", "", "", "short", "short", true},
    };
    activate();
    for (const bool icon : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.applied) + " " + c.typed + (icon ? " with an icon" : ""));
            // Each case gets a fresh editor, shown in the active window; deleting the fixture's
            // one first.
            delete editor;
            editor = new EditorWidget;
            editor->setParent(&window);
            editor->setGeometry(10, 10, 300, 60);
            editor->show();
            RenderProps props = padded(4, 1);
            props.source = icon ? "check" : "";
            create(props, "Name", c.created_with);
            editor->apply(props, "Name", c.applied, false);
            // The callback is set anew after creation and update, and the earlier reports are
            // cleared, so only typing within the case counts.
            editor->change_callback = [this](const std::string& text) { reports.push_back(text); };
            reports.clear();
            // Focus, and typing at the line's end, happen only where the case asks for them.
            if (c.focused || *c.typed != '\0') {
                focus_editor();
                editor->line_edit->end(false);
                QTest::keyClicks(editor->line_edit, c.typed);
            }
            // Before the switch the icon is shown exactly when the props name a source.
            ASSERT_EQ(editor->side_icon != nullptr && editor->side_icon->isVisibleTo(editor), icon);
            props.multiline = true;
            editor->apply(props, "Name", c.turned_with, false);
            ASSERT_NE(editor->text_edit, nullptr);
            EXPECT_EQ(editor->text_edit->toPlainText().toStdString(), c.shown);
            EXPECT_EQ(reports.size(), *c.typed != '\0' ? 1u : 0u)
                << "taking the text over is no edit";
            EXPECT_FALSE(editor->side_icon != nullptr && editor->side_icon->isVisibleTo(editor));
            // A second apply with the same text changes nothing shown.
            editor->apply(props, "Name", c.turned_with, false);
            EXPECT_EQ(editor->text_edit->toPlainText().toStdString(), c.shown);
        }
    }
}

// Lines of nine letters, `length` code units in all but for a last, shorter line.
std::string lines_of(int length) {
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    while (static_cast<int>(text.size()) < length) {
        // Every tenth character, at indices 9, 19 and so on, is a newline; lines_of(12) gives nine
        // "a", a newline, then "aa".
        text += text.size() % 10 == 9 ? '\n' : 'a';
    }
    return text;
}

int shown_length(const EditorWidget& editor) {
    // The length in UTF-16 code units, the unit the bound counts.
    return static_cast<int>(editor.text_edit->toPlainText().size());
}

TEST_F(EditorTest, AMultiLineEditorHoldsAtMostItsBoundWhereverTheTextComesFrom) {
    create(multiline(false), "Notes", lines_of(max_multiline_chars + 100));
    EXPECT_EQ(shown_length(*editor), max_multiline_chars) << "the application's text";
    editor->set_text(lines_of(max_multiline_chars + 200));
    EXPECT_EQ(shown_length(*editor), max_multiline_chars) << "a text the application holds";
    editor->apply(multiline(false), "Notes", lines_of(max_multiline_chars - 1) + "\U0001F600",
                  false);
    // Max - 1 units plus an emoji of two units would be max + 1; the cut drops the whole pair and
    // leaves max - 1 rather than split it.
    EXPECT_EQ(shown_length(*editor), max_multiline_chars - 1) << "no half of a surrogate pair";
    EXPECT_TRUE(reports.empty());

    editor->text_edit->moveCursor(QTextCursor::End);
    QTest::keyClick(editor->text_edit, Qt::Key_X);
    ASSERT_EQ(reports.size(), 1u);
    // The one free unit takes the x, and the report holds exactly the bound.
    EXPECT_EQ(reports.back().size(), std::size_t(max_multiline_chars)) << "typed into the room";
    for (const Qt::Key key : {Qt::Key_Y, Qt::Key_Return}) {
        QTest::keyClick(editor->text_edit, key);
        // In a full field, further characters and newlines are refused, so the last report still
        // ends in x.
        EXPECT_EQ(shown_length(*editor), max_multiline_chars) << "typed into a full field";
    }
    EXPECT_EQ(reports.back().size(), std::size_t(max_multiline_chars));
    EXPECT_EQ(reports.back().back(), 'x');

    // A paste brings only what fits in place of the selection.
    QTextCursor selection = editor->text_edit->textCursor();
    selection.setPosition(0);
    selection.setPosition(3, QTextCursor::KeepAnchor);
    editor->text_edit->setTextCursor(selection);
    QApplication::clipboard()->setText(QString(1000, 'p'));
    reports.clear();
    editor->text_edit->paste();
    EXPECT_EQ(shown_length(*editor), max_multiline_chars);
    ASSERT_FALSE(reports.empty());
    // The selection frees 3 units in the full field, so only 3 of the 1000 p's go in and the
    // original fourth character "a" follows them.
    EXPECT_EQ(reports.back().substr(0, 4), "pppa");
    EXPECT_EQ(reports.back().size(), std::size_t(max_multiline_chars));
}

// An input method's pre-edit text of `length` code units, its cursor at its end.
void send_preedit(QWidget& field, int length) {
    // The Cursor attribute puts the input method's cursor at the end of the pre-edit.
    QInputMethodEvent event(QString(length, 'p'),
                            {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, length, 1)});
    QApplication::sendEvent(&field, &event);
}

TEST(EditorInputMethod, TheLineTakesAPreEditOnlyAsLongAsTheRoomItsBoundLeaves) {
    EditorWidget editor;
    editor.resize(300, 60);
    QLineEdit& line = *editor.line_edit;
    const int room = 10;
    // The text fills all but 10 of the line's maxLength.
    editor.apply(RenderProps{}, "", std::string(std::size_t(line.maxLength() - room), 'x'), true);
    line.end(false);
    // The cursor stands after the pre-edit; the line is not shown, so it does not scroll.
    const auto cursor_after = [&line](int length) {
        send_preedit(line, length);
        return line.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int at_room = cursor_after(room);
    EXPECT_GT(at_room, cursor_after(room / 2));
    // The cursor moves further for 10 pre-edit units than for 5, and no further for 10000, so the
    // pre-edit is cut to the room.
    EXPECT_EQ(cursor_after(1000 * room), at_room);

    // What the input method commits is cut as well.
    QInputMethodEvent commit;
    commit.setCommitString(QString(1000, 'c'));
    QApplication::sendEvent(&line, &commit);
    // A 1000-unit commit is cut so that the text ends at exactly maxLength.
    EXPECT_EQ(line.text().size(), line.maxLength());
}

TEST_F(EditorTest, AMultiLineEditorTakesInputMethodTextsOnlyAsLongAsTheRoomLeft) {
    const int room = 10;
    create(multiline(false), "Notes", lines_of(max_multiline_chars - room));
    editor->text_edit->moveCursor(QTextCursor::End);
    const auto shown_preedit = [this] {
        // The pre-edit length shown in the cursor's block, as its text layout holds it.
        return editor->text_edit->textCursor().block().layout()->preeditAreaText().size();
    };
    send_preedit(*editor->text_edit, room / 2);
    EXPECT_EQ(shown_preedit(), room / 2);
    send_preedit(*editor->text_edit, 1000 * room);
    // A 10000-unit pre-edit shows only the 10 units of room.
    EXPECT_EQ(shown_preedit(), room);

    // A commit comes into the document no longer than the room, so it is never laid out whole.
    QTextDocument& document = *editor->text_edit->document();
    int most_held = 0;
    QObject::connect(&document, &QTextDocument::contentsChanged,
                     [&] { most_held = std::max(most_held, document.characterCount() - 1); });
    QInputMethodEvent commit;
    commit.setCommitString(QString(1000 * room, 'c'));
    QApplication::sendEvent(editor->text_edit, &commit);
    EXPECT_EQ(shown_length(*editor), max_multiline_chars);
    EXPECT_EQ(most_held, max_multiline_chars);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().size(), std::size_t(max_multiline_chars));
}

TEST_F(EditorTest, MultiLineReadOnlyScrollsToTheLastLineAndNeverSwitchesBack) {
    QString lines;
    for (int i = 0; i < 60; ++i) {
        lines += QString("line %1\n").arg(i);
    }
    create(multiline(true), "", lines.toStdString());
    activate();
    QScrollBar* bar = editor->text_edit->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // A read-only multi-line field opens scrolled to its last line.
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(editor->text_edit->isReadOnly());

    editor->apply(padded(4, 1), "", "single", false);
    EXPECT_TRUE(editor->is_multiline);
    EXPECT_TRUE(editor->text_edit->isVisible());
    EXPECT_FALSE(editor->line_edit->isVisible());
    // Props without multiline keep the text edit, laid out in the insets of padded(4, 1): 9 left,
    // 5 top, 9 right and 7 bottom, so 282 x 48.
    EXPECT_EQ(editor->text_edit->geometry(), QRect(9, 5, 300 - 18, 60 - 5 - 7));
}

TEST_F(EditorTest, AMultiLineFieldKeepsWhereTheUserMovedItUntilTheApplicationWritesAgain) {
    QString lines;
    QString paragraph;
    for (int i = 0; i < 60; ++i) {
        lines += QString("line %1\n").arg(i);
        paragraph += QString("word %1 ").arg(i);
    }
    // Many short paragraphs, and one that wraps to many lines.
    for (const QString& text : {lines, paragraph}) {
        SCOPED_TRACE(text.left(12).toStdString());
        // The same editor is created again for each text, so the second pass also checks that a
        // text written anew starts at the top.
        create(multiline(false), "", text.toStdString());
        editor->resize(300, 60);
        window.show();
        QScrollBar* bar = editor->text_edit->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);

        // Scrolled by its bar, the field stays there through a resize that keeps the bar.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const int scrolled = bar->value();
        EXPECT_GT(scrolled, 0);
        editor->resize(300, 90);
        EXPECT_TRUE(bar->isVisibleTo(editor->text_edit));
        // A resize that keeps the scroll bar keeps the user's position.
        EXPECT_EQ(bar->value(), scrolled);

        // The application's text starts at the top again.
        editor->set_text((text + "more").toStdString());
        // Text written by the application scrolls back to the top.
        EXPECT_EQ(bar->value(), 0);

        // Typing at the end keeps the cursor in view.
        editor->text_edit->moveCursor(QTextCursor::End);
        QTest::keyClick(editor->text_edit, Qt::Key_X);
        // Typing at the end scrolls to keep the cursor in the viewport.
        EXPECT_GT(bar->value(), 0);
        EXPECT_TRUE(
            editor->text_edit->viewport()->rect().contains(editor->text_edit->cursorRect()));
    }
}

TEST(EditorModes, MultiLinePlaceholderIsTheTextColourAtHalfAlpha) {
    EditorWidget editor;
    RenderProps props;
    props.multiline = true;
    props.text_color = "#ff10e020";
    editor.apply(props, "<i>Notes</i>", "", true);
    editor.ensurePolished();
    // Polishing applies the style sheets before the palette is read.
    editor.text_edit->ensurePolished();
    EXPECT_EQ(editor.text_edit->placeholderText(), "<i>Notes</i>");
    const QColor placeholder = editor.text_edit->palette().color(QPalette::PlaceholderText);
    EXPECT_EQ(placeholder.rgb(), QColor(16, 224, 32).rgb());
    // The placeholder keeps its markup as plain text, and its palette colour is the text colour at
    // about half alpha.
    EXPECT_NEAR(placeholder.alphaF(), 0.5, 0.01);
    EXPECT_EQ(editor.text_edit->styleSheet(),
              "QTextEdit { background: transparent; border: none; color: #ff10e020; }");
}

}  // namespace
}  // namespace Zintra
