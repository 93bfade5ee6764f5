/*
 * Tests MarkdownWidget end to end. Each case builds a widget through the Shown fixture and then
 * inspects what the widget produced: the QTextDocument, a painted image, or what loadResource
 * returns. Helpers walk the document's blocks and fragments (format_of, links, list_items,
 * frame_depth, first_table) or scan a painted image column by column (inked_runs), so assertions
 * rest on the laid-out result rather than on the source text. The cases cover how text, links and
 * code are coloured, how height follows the document, which link schemes reach the callback, that
 * local files are never read, the per-document image decode budget, and the bounds on characters,
 * blocks, list items, table cells and links. A document cut by a bound ends with
 * markdown_left_out_notice.
 */
#include "desktop/widgets/markdown_widget.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "app/render_props.hpp"
#include "desktop/tests/support/hostile_images.hpp"
#include "desktop/tests/support/large_png.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/widgets/pixels.hpp"
#include "desktop/widgets/markdown_bounds.hpp"

namespace Zintra {
namespace {

// The format of the first fragment whose text is exactly `text`.
std::optional<QTextCharFormat> format_of(const QTextDocument& document, const QString& text) {
    // Linear scan over every block and every fragment. A fragment is a run of one char format, so
    // `text` must match a whole fragment. "Some " in kCodeSample matches because the inline code
    // that follows starts a new fragment. A word inside a longer run of the same format never
    // matches.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == text) {
                return it.fragment().charFormat();
            }
        }
    }
    // Empty when no fragment's text equals `text` exactly, for example when the searched text is
    // split across two differently formatted fragments.
    return std::nullopt;
}

// Owns a widget set up the way the cases need it, plus every URL the widget hands to its
// link_callback, in the order they arrive.
struct Shown {
    MarkdownWidget widget;
    std::vector<QUrl> opened;

    // Sets the callback first so that no click is missed. Width, props and markdown are all in
    // place before show. The initial height of 10 is not kept, because the height cases show the
    // widget sizes itself from its document.
    explicit Shown(const QString& markdown, RenderProps props = {}, int width = 400) {
        // The lambda captures `this`, so a Shown must stay where it was built. A copy would keep a
        // callback that fills the original's vector.
        widget.link_callback = [this](const QUrl& url) { opened.push_back(url); };
        widget.resize(width, 10);
        widget.apply_props(props);
        widget.set_markdown(markdown);
        widget.show();
    }
};

// Holds exactly one inline code span, one fenced block with a language, one four-space indented
// block and one link. Each can be looked up by its fragment text.
const QString kCodeSample =
    "Some `inline` and [a link](https://example.org) here.\n\n"
    "```cpp\nfenced();\n```\n\n"
    "    indented();\n";

// Checks the colours and pixel size the widget uses when no props are given.
TEST(MarkdownWidget, DefaultsColourTextLinksAndCode) {
    Shown shown(kCodeSample);
    MarkdownWidget& widget = shown.widget;
    EXPECT_EQ(widget.color, "#e3e3e3");
    EXPECT_EQ(widget.code_background, "#2f3136");
    EXPECT_EQ(widget.document()->defaultFont().pixelSize(), 15);
    EXPECT_EQ(widget.palette().color(QPalette::Text), QColor("#e3e3e3"));
    EXPECT_EQ(widget.palette().color(QPalette::Link), QColor("#e3e3e3"));
    // The top-right pixel of the painted widget is fully transparent, so the widget paints no
    // opaque background of its own there.
    EXPECT_EQ(testing::painted(widget).pixelColor(widget.width() - 1, 0).alpha(), 0);

    // Links keep the text colour and are told apart only by their underline.
    const auto link = format_of(*widget.document(), "a link");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isAnchor());
    EXPECT_EQ(link->foreground().color(), QColor("#e3e3e3"));
    EXPECT_TRUE(link->fontUnderline());
    const auto body = format_of(*widget.document(), "Some ");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->font().pixelSize(), 15);

    // Inline code, a fenced block and an indented block all get the background.
    for (const QString& code : {QString("inline"), QString("fenced();"), QString("indented();")}) {
        // The fenced and indented code fragments are found by their line text alone, because the
        // fence markers and indent are not part of the document text.
        const auto format = format_of(*widget.document(), code);
        ASSERT_TRUE(format) << code.toStdString();
        EXPECT_EQ(format->background().color(), QColor("#2f3136")) << code.toStdString();
    }
    // Plain text may carry some brush, but never the code background colour.
    EXPECT_FALSE(body->background().style() != Qt::NoBrush &&
                 body->background().color() == QColor("#2f3136"));
}

// A document as Qt's Markdown reader makes it on a platform whose code font is
// not called "monospace", with a fenced block that is not marked fixed-pitch.
TEST(StyleCodeAndLinks, RecognisesCodeByItsFormatsNotItsFamily) {
    // Builds the document by hand so that code is marked only by formats: fixed pitch for inline
    // code, and block properties for code blocks.
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("plain ");
    QTextCharFormat inline_code;
    // The family alone decides nothing. The fixed-pitch flag on the next line is what marks this
    // run as code.
    inline_code.setFontFamilies({"Consolas"});
    inline_code.setFontFixedPitch(true);
    cursor.insertText("inline", inline_code);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref("https://example.org");
    link.setForeground(QColor(Qt::blue));
    cursor.insertText("site", link);

    QTextBlockFormat fenced;
    // A fenced block is marked by a BlockCodeFence property on its block format.
    fenced.setProperty(QTextFormat::BlockCodeFence, QString("`"));
    fenced.setProperty(QTextFormat::BlockCodeLanguage, QString("cpp"));
    QTextCharFormat block_code;
    block_code.setFontFamilies({"Courier New"});
    // block_code sets a family but not fixed pitch, so the two code blocks can only be found
    // through their block formats.
    cursor.insertBlock(fenced, block_code);
    cursor.insertText("fenced");
    QTextBlockFormat indented;
    // An indented code block has a BlockCodeLanguage property that is present but empty, and no
    // fence.
    indented.setProperty(QTextFormat::BlockCodeLanguage, QString());
    cursor.insertBlock(indented, block_code);
    cursor.insertText("indented");
    // A block with default formats follows the code, to show that styling stops where the code
    // ends.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText("after");

    // The second argument is the code background and the third the link colour, as the red and
    // green checks below show.
    style_code_and_links(document, QColor(Qt::red), QColor(Qt::green));
    for (const char* code : {"inline", "fenced", "indented"}) {
        EXPECT_EQ(format_of(document, code)->background().color(), QColor(Qt::red)) << code;
    }
    // The fenced block's block format also gets the background, not only its characters.
    EXPECT_EQ(
        document.findBlock(document.find("fenced").position()).blockFormat().background().color(),
        QColor(Qt::red));
    EXPECT_EQ(format_of(document, "plain ")->background().style(), Qt::NoBrush);
    EXPECT_EQ(format_of(document, "after")->background().style(), Qt::NoBrush);
    // The link gets the link colour as foreground but no background, so an anchor is not mistaken
    // for code.
    EXPECT_EQ(format_of(document, "site")->foreground().color(), QColor(Qt::green));
    EXPECT_EQ(format_of(document, "site")->background().style(), Qt::NoBrush);

    QTextDocument untouched;
    QTextCursor(&untouched).insertText("inline", inline_code);
    // With neither colour given, nothing is changed: the fixed-pitch run keeps no brush.
    style_code_and_links(untouched, std::nullopt, std::nullopt);
    EXPECT_EQ(format_of(untouched, "inline")->background().style(), Qt::NoBrush);
}

// A fractional font size of 20.7 gives a pixel size of 20, so the size is cut down to a whole
// pixel, not rounded to 21.
TEST(MarkdownWidget, NodePropertiesSetColoursAndSize) {
    RenderProps props;
    props.text_color = "#102030";
    props.code_background = "#405060";
    props.font_size = 20.7;
    Shown shown(kCodeSample, props);
    const QTextDocument& document = *shown.widget.document();
    EXPECT_EQ(document.defaultFont().pixelSize(), 20);
    EXPECT_EQ(format_of(document, "a link")->foreground().color(), QColor("#102030"));
    EXPECT_EQ(format_of(document, "inline")->background().color(), QColor("#405060"));
    EXPECT_EQ(format_of(document, "fenced();")->background().color(), QColor("#405060"));
    EXPECT_EQ(shown.widget.palette().color(QPalette::Text), QColor("#102030"));
}

// The style of a widget with a style sheet polishes it when it enters a parent and again when
// it is first shown, and each polish begins by putting back the palette the widget had at the
// one before: colours applied in between must outlast the second.
TEST(MarkdownWidget, ColoursAppliedBetweenItsParentAndItsFirstShowStay) {
    // The widget is a child of `parent` and is deleted with it.
    QWidget parent;
    auto* widget = new MarkdownWidget();
    RenderProps props;
    props.text_color = "#c0c0c0";
    widget->apply_props(props);
    // Entering the parent triggers the first polish described above.
    widget->setParent(&parent);
    // This second colour arrives between that polish and the first show, which is exactly the
    // window the second polish would otherwise undo.
    props.text_color = "#ff8000";
    widget->apply_props(props);
    parent.show();
    EXPECT_EQ(widget->palette().color(QPalette::Text), QColor("#ff8000"));
    EXPECT_EQ(widget->palette().color(QPalette::Link), QColor("#ff8000"));
}

// Props that are not colours must be dropped rather than passed on into a style sheet or HTML.
TEST(MarkdownWidget, UnparsableColoursAreLeftOut) {
    RenderProps props;
    // Not a colour, but text that would add rules if spliced into a style sheet.
    props.text_color = "red; } body { background: url(/etc/passwd)";
    props.code_background = "#zzz";
    Shown shown(kCodeSample, props);
    const QTextDocument& document = *shown.widget.document();
    EXPECT_FALSE(document.defaultStyleSheet().contains("passwd"));
    EXPECT_FALSE(document.defaultStyleSheet().contains("zzz"));
    EXPECT_FALSE(document.toHtml().contains("passwd"));
    EXPECT_EQ(format_of(document, "inline")->background().style(), Qt::NoBrush);
    // The text colour is not taken from the leading word "red" either, so the whole value is
    // refused.
    EXPECT_NE(shown.widget.palette().color(QPalette::Text), QColor(Qt::red));
}

TEST(MarkdownWidget, HeightFollowsTheDocumentAndGrowsWhenNarrower) {
    Shown shown(QString("Many words that wrap around. ").repeated(30), {}, 600);
    MarkdownWidget& widget = shown.widget;
    const int wide = widget.height();
    // The height is the document height rounded up: 312.2 would give 313.
    EXPECT_EQ(wide, int(std::ceil(widget.document()->size().height())));
    // Minimum and maximum are pinned to that same value, so an enclosing layout can neither
    // stretch nor squeeze the widget.
    EXPECT_EQ(widget.minimumHeight(), wide);
    EXPECT_EQ(widget.maximumHeight(), wide);
    // A narrower width rewraps the 30 repeated sentences onto more lines, and the height follows.
    widget.resize(200, widget.height());
    EXPECT_GT(widget.height(), wide);
    EXPECT_EQ(widget.height(), int(std::ceil(widget.document()->size().height())));

    const int narrow = widget.height();
    // New, shorter markdown shrinks the height as well as growing it.
    widget.set_markdown("One line.");
    EXPECT_LT(widget.height(), narrow);
}

// The painted columns that hold ink, left to right, as runs [first, end).
std::vector<std::pair<int, int>> inked_runs(const QImage& image) {
    // A column counts as inked if any of its pixels has nonzero alpha. Neighbouring inked columns
    // merge into one run: inked columns 3, 4, 5 and 9 give {(3, 6), (9, 10)}.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        // Stops scanning a column at its first inked pixel.
        for (int y = 0; y < image.height() && !inked; ++y) {
            inked = image.pixelColor(x, y).alpha() > 0;
        }
        // A new run starts when the last run does not end at this column, meaning a blank column
        // came between them.
        if (inked && (runs.empty() || runs.back().second != x)) {
            runs.emplace_back(x, x + 1);
        } else if (inked) {
            runs.back().second = x + 1;
        }
    }
    return runs;
}

// At size 28 the only ink is the bullet and the letter I, so there are exactly two runs.
TEST(MarkdownWidget, ABulletStandsHalfAnEmFromItsText) {
    RenderProps props;
    props.font_size = 28;
    Shown shown("- I", props);
    const QFontMetricsF body(shown.widget.document()->defaultFont());
    const std::vector<std::pair<int, int>> runs = inked_runs(testing::painted(shown.widget));
    ASSERT_EQ(runs.size(), 2u) << "the bullet and the letter";
    const auto [bullet_start, bullet_end] = runs[0];
    const int gap = runs[1].first - bullet_end;
    // The bullet is about a third of a line spacing wide, within 2 pixels.
    EXPECT_NEAR(bullet_end - bullet_start, body.lineSpacing() / 3, 2);
    // The letter's own side bearing stands in the gap too.
    const double half_em = props.font_size / 2;
    EXPECT_GE(gap, half_em - 1);
    EXPECT_LE(gap, half_em + body.leftBearing('I') + 2);
}

// A scroll area exposes a long document a strip at a time.
TEST(MarkdownWidget, AStripPaintedAloneShowsItsBullets) {
    // Forty items make the widget tall enough that the strip from the middle holds only some of
    // them.
    Shown shown(QString("- item\n").repeated(40));
    MarkdownWidget& widget = shown.widget;
    const QRect strip(0, widget.height() / 2, widget.width(), 40);
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // QWidget::render draws only `strip`, placed at the target offset, so the strip lands in the
    // image's top-left corner. That is why the copy below starts at the origin.
    widget.QWidget::render(&image, QPoint(), QRegion(strip), QWidget::DrawChildren);
    const std::vector<std::pair<int, int>> runs =
        inked_runs(image.copy(QRect(QPoint(), strip.size())));
    ASSERT_FALSE(runs.empty());
    const QImage whole = testing::painted(widget);
    // The first run is the bullets' column. A partial repaint must draw the bullets at the same x
    // as a full one.
    EXPECT_EQ(runs.front(), inked_runs(whole).front()) << "the bullets' column";
}

TEST(MarkdownWidget, NumberedListsKeepTheirNumbers) {
    Shown shown("1. one\n2. two");
    // The document's first block is the first list item.
    const QTextBlock first = shown.widget.document()->begin();
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(first.textList()->itemText(first), "1.");
}

// Collapsing is done from outside by setting both height limits to 0.
TEST(MarkdownWidget, ACollapsedWidgetStaysCollapsedWhenItsDocumentChanges) {
    Shown shown("One line.", {}, 600);
    MarkdownWidget& widget = shown.widget;
    widget.setMinimumHeight(0);
    widget.setMaximumHeight(0);  // how the view collapses a node's widget
    // Both new markdown and a narrower width would normally recompute the height, yet the 0
    // maximum must survive both.
    widget.set_markdown(QString("Many words that wrap around. ").repeated(30));
    widget.resize(200, widget.height());
    EXPECT_EQ(widget.maximumHeight(), 0);
    EXPECT_EQ(widget.height(), 0);
}

TEST(MarkdownWidget, SameTextDoesNotRenderAgain) {
    Shown shown("Text");
    const QString html = shown.widget.toHtml();
    // Replaces the content behind the widget's back, so that a re-render can be detected.
    shown.widget.document()->setHtml("changed");
    // The same markdown as before does nothing, and the replaced content stays.
    shown.widget.set_markdown("Text");
    EXPECT_NE(shown.widget.toHtml(), html);
    // render() with no arguments is the widget's own method and re-renders from the stored
    // markdown, which restores the first HTML.
    shown.widget.render();
    EXPECT_EQ(shown.widget.toHtml(), html);
}

TEST(MarkdownWidget, WheelIsLeftToTheEnclosingScrollArea) {
    // Sixty paragraphs at width 300 give the document more than enough height to scroll if the
    // widget did take wheel events.
    Shown shown(QString("Line of text.\n\n").repeated(60), {}, 300);
    const QPointF at(20, 20);
    // A delta of -120 on the y axis is one notch of a downward wheel turn.
    QWheelEvent wheel(at, shown.widget.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown.widget.viewport(), &wheel);
    // Ignored, the window system's wheel events go on to the parent widgets.
    EXPECT_FALSE(wheel.isAccepted());
    // The widget's own scroll bar has not moved.
    EXPECT_EQ(shown.widget.verticalScrollBar()->value(), 0);
}

// Presses and releases the left button on the middle of the text.
void click_text(MarkdownWidget& widget, const QString& text) {
    // The position where the first match of `text` starts.
    const int position = widget.document()->find(text).selectionStart();
    // A failed ASSERT here returns only from this helper, not from the calling test.
    ASSERT_GE(position, 0);
    QTextCursor cursor(widget.document());
    // One character in, so the centre of the cursor rectangle falls inside the link text rather
    // than on the edge it shares with the text before it.
    cursor.setPosition(position + 1);
    const QPointF at = QPointF(widget.cursorRect(cursor).center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press reports the left button as held. The release reports no buttons held, as a
        // real release does.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, widget.viewport()->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(widget.viewport(), &event);
    }
}

TEST(MarkdownWidget, ClickedWebLinkGoesToTheCallback) {
    Shown shown("Go to [the site](https://example.org/page) now.");
    click_text(shown.widget, "the site");
    ASSERT_EQ(shown.opened.size(), 1u);
    EXPECT_EQ(shown.opened[0], QUrl("https://example.org/page"));
}

// A link to a local Markdown file must neither reach the callback nor load the file into the
// browser.
TEST(MarkdownWidget, ClickedFileLinkNeitherOpensNorReplacesTheContent) {
    const QString path = testing::test_home() + "/linked.md";
    ASSERT_TRUE(testing::write_test_file(path, "# Secret file"));
    Shown shown("Open [this file](" + QUrl::fromLocalFile(path).toString() + ") here.");
    const QString before = shown.widget.toPlainText();
    click_text(shown.widget, "this file");
    testing::spin_for(20);
    EXPECT_TRUE(shown.opened.empty());
    EXPECT_EQ(shown.widget.toPlainText(), before);
    // The qualified call reads QTextBrowser's own source, which stays empty if the browser never
    // navigated.
    EXPECT_TRUE(shown.widget.QTextBrowser::source().isEmpty());
}

// Each parameter is a URL and whether it should reach the callback.
class MarkdownLinkSchemeTest : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(MarkdownLinkSchemeTest, OpensOnlyWebAndMailLinks) {
    Shown shown("text");
    // Emits the signal directly, skipping hit-testing, so each URL is judged only by what the
    // widget does with an anchorClicked signal.
    emit shown.widget.anchorClicked(QUrl(GetParam().first));
    EXPECT_EQ(shown.opened.size(), GetParam().second ? 1u : 0u) << GetParam().first;
    EXPECT_EQ(shown.widget.toPlainText(), "text");
}

// Scheme matching ignores case, so HTTPS in capitals passes. Relative paths, fragments, local
// files and every scheme other than http, https and mailto are refused.
INSTANTIATE_TEST_SUITE_P(
    Links, MarkdownLinkSchemeTest,
    ::testing::Values(std::pair{"http://example.org", true}, std::pair{"https://example.org", true},
                      std::pair{"HTTPS://EXAMPLE.ORG", true},
                      std::pair{"mailto:someone@example.org", true},
                      std::pair{"file:///etc/passwd", false}, std::pair{"/etc/passwd", false},
                      std::pair{"notes.md", false}, std::pair{"#section", false},
                      std::pair{"javascript:alert(1)", false},
                      std::pair{"ftp://example.org", false}, std::pair{"smb://host/share", false}));

class MarkdownMailLinkTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
};

TEST_P(MarkdownMailLinkTest, HandsOnOnlyTheAddressSubjectAndBody) {
    Shown shown("text");
    emit shown.widget.anchorClicked(QUrl(GetParam().first));
    ASSERT_EQ(shown.opened.size(), 1u) << GetParam().first;
    // FullyEncoded keeps percent escapes as written, so an escaped value is compared byte for
    // byte.
    EXPECT_EQ(shown.opened[0].toString(QUrl::FullyEncoded).toStdString(), GetParam().second)
        << GetParam().first;
}

// Only subject and body survive, matched by name without regard to case. Every other field, any
// field whose name is percent-encoded, and the fragment are dropped, while the kept fields stay in
// their original order.
INSTANTIATE_TEST_SUITE_P(
    MailLinks, MarkdownMailLinkTest,
    ::testing::Values(
        std::pair{"mailto:someone@example.org", "mailto:someone@example.org"},
        std::pair{"mailto:someone@example.org?attach=/etc/passwd", "mailto:someone@example.org"},
        std::pair{"mailto:someone@example.org?subject=Hi%20there&attach=/etc/passwd&body=Text",
                  "mailto:someone@example.org?subject=Hi%20there&body=Text"},
        std::pair{"mailto:a@example.org?cc=b@example.org&bcc=c@example.org&Subject=S&BODY=B",
                  "mailto:a@example.org?Subject=S&BODY=B"},
        std::pair{"mailto:a@example.org?%61ttach=/etc/passwd&attachment=x#part",
                  "mailto:a@example.org"},
        // An encoded '&' belongs to the body's value and starts no field of its own.
        std::pair{"mailto:a@example.org?body=x%26attach%3D%2Fetc%2Fpasswd",
                  "mailto:a@example.org?body=x%26attach%3D%2Fetc%2Fpasswd"}));

// Bytes that this process has read from files, pipes or devices so far, or
// nothing where the system does not count them.
std::optional<qint64> bytes_read_so_far() {
    // On Linux this file lists per-process counters. Elsewhere it is missing and the open fails.
    QFile counters("/proc/self/io");
    if (!counters.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& line : counters.readAll().split('\n')) {
        // mid(6) drops the six characters of "rchar:" before the number is parsed.
        if (line.startsWith("rchar:")) {
            // toLongLong gives 0 if the rest does not parse.
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return std::nullopt;
}

// Raw HTML in the text may name style sheets and background images; reading
// such a name would read any local file or device.
TEST(MarkdownWidget, LocalFilesNamedByRawHtmlAreNeverRead) {
    const QString path = testing::test_home() + "/named.css";
    // 4 << 20 is 4,194,304 bytes, large enough that a single read of the file stands out from
    // other reads.
    const qint64 size = qint64(4) << 20;
    ASSERT_TRUE(testing::write_test_file(path, QByteArray(size, ' ')));
    // Without the counter the case skips instead of passing vacuously.
    const std::optional<qint64> before_control = bytes_read_so_far();
    if (!before_control) {
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    }
    // Reading the file once directly checks that the counter really grows by at least the file's
    // size. Without this check, the later "too few bytes" checks would prove nothing.
    QFile control(path);
    ASSERT_TRUE(control.open(QIODevice::ReadOnly));
    ASSERT_EQ(control.readAll().size(), size);
    ASSERT_GE(*bytes_read_so_far() - *before_control, size);

    // Covers four ways raw HTML can name a file: a linked style sheet, an inline background image,
    // a block background image, and a table background attribute.
    for (const QString& text :
         {"x <link rel=\"stylesheet\" type=\"text/css\" href=\"" + path + "\"/> y",
          "x <span style=\"background-image:url(" + path + ")\">word</span> y",
          "<div style=\"background-image:url(" + path + ")\">block</div>",
          "<table background=" + path + "><tr><td>cell</td></tr></table>"}) {
        const qint64 before = *bytes_read_so_far();
        Shown shown(text);
        testing::painted(shown.widget);
        // Half the file size leaves room for the process's other reads while building and
        // painting, and still catches any whole read of the file.
        EXPECT_LT(*bytes_read_so_far() - before, size / 2) << text.toStdString();
    }
}

TEST(MarkdownWidget, LocalImagesAreNeverRead) {
    const QString path = testing::test_home() + "/red.png";
    ASSERT_TRUE(testing::write_test_file(path, testing::png_bytes(Qt::red, 40, 40)));
    // Covers the file named both as a bare path and as a file: URL.
    for (const QString& name : {path, QUrl::fromLocalFile(path).toString()}) {
        Shown shown("![picture](" + name + ")");
        const QImage image = testing::painted(shown.widget);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_NE(image.pixelColor(x, y), QColor(Qt::red)) << name.toStdString();
            }
        }
        const QVariant loaded =
            shown.widget.document()->resource(QTextDocument::ImageResource, QUrl(name));
        // A refused image comes back as a 1 x 1 image, the same size the cases below expect for
        // every image that is refused or fails to decode.
        EXPECT_EQ(loaded.value<QImage>().size(), QSize(1, 1)) << name.toStdString();
    }
}

TEST(MarkdownWidget, OtherResourcesOnlyFromDataUrls) {
    const QString path = testing::test_home() + "/sheet.css";
    ASSERT_TRUE(testing::write_test_file(path, "p { color: red; }"));
    MarkdownWidget widget;
    // A file: URL yields empty data even for a style sheet resource.
    EXPECT_TRUE(widget.loadResource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(path))
                    .toByteArray()
                    .isEmpty());
    // A data: URL is decoded, percent escapes included, into the style sheet text.
    EXPECT_EQ(widget
                  .loadResource(QTextDocument::StyleSheetResource,
                                QUrl("data:text/css,p%20%7B%20color:%20red;%20%7D"))
                  .toByteArray(),
              "p { color: red; }");
}

TEST(MarkdownWidget, DataUrlImagesLoad) {
    // A 30 x 30 image is narrower than the text column, so it loads at its own size.
    const QString url = "data:image/png;base64," + testing::png_bytes(Qt::blue, 30, 30).toBase64();
    Shown shown("![picture](" + url + ")");
    EXPECT_EQ(
        shown.widget.loadResource(QTextDocument::ImageResource, QUrl(url)).value<QImage>().size(),
        QSize(30, 30));
    const QImage image = testing::painted(shown.widget);
    bool blue = false;
    for (int y = 0; y < image.height() && !blue; ++y) {
        for (int x = 0; x < image.width() && !blue; ++x) {
            blue = image.pixelColor(x, y) == QColor(Qt::blue);
        }
    }
    EXPECT_TRUE(blue);
    // A broken data: URL shows nothing.
    EXPECT_EQ(
        shown.widget.loadResource(QTextDocument::ImageResource, QUrl("data:image/png;base64,@@"))
            .value<QImage>()
            .size(),
        QSize(1, 1));
}

QString data_png(QColor colour, int width, int height) {
    // Returns the PNG bytes of a solid image as a base64 data URL, ready to embed in Markdown.
    return "data:image/png;base64," + testing::large_png_bytes(colour, width, height).toBase64();
}

QSize loaded_size(MarkdownWidget& widget, const QString& url) {
    // Asks the document for the image resource and returns the size of what it holds.
    return widget.document()
        ->resource(QTextDocument::ImageResource, QUrl(url))
        .value<QImage>()
        .size();
}

int text_column(const MarkdownWidget& widget) {
    // The viewport width minus the document margin on both sides: a 398-pixel viewport with a
    // 4-pixel margin gives 390.
    return widget.viewport()->width() - 2 * int(widget.document()->documentMargin());
}

TEST(MarkdownWidget, EmbeddedImagesAreDecodedNoWiderThanTheTextColumn) {
    // A few hundred kilobytes of text for an image of 3000 x 3000.
    const QString big = data_png(Qt::red, 3000, 3000);
    const QString small = data_png(Qt::blue, 30, 20);
    Shown shown("![big](" + big + ")\n\n![small](" + small + ")", {}, 400);
    const int column = text_column(shown.widget);
    // Ensures the column is much narrower than 3000, so scaling really happens.
    ASSERT_GT(column, 300);
    // Aspect ratio is kept: a square source becomes column by column.
    EXPECT_EQ(loaded_size(shown.widget, big), QSize(column, column));
    EXPECT_EQ(loaded_size(shown.widget, small), QSize(30, 20));
    // The layout uses the scaled image, not one 3000 pixels tall.
    EXPECT_LT(shown.widget.height(), column + 200);
}

TEST(MarkdownWidget, AnImageAskedForBeforeTheWidgetHasASizeIsDecodedOnceItHasOne) {
    const QString big = data_png(Qt::red, 3000, 1500);
    MarkdownWidget widget;
    widget.apply_props({});
    widget.set_markdown("![big](" + big + ")");
    // With no width yet, the image is not decoded and the 1 x 1 result is returned.
    EXPECT_EQ(loaded_size(widget, big), QSize(1, 1));
    widget.resize(300, 10);
    widget.show();
    // Waits until the show and the resize have been processed and the decoded image has made the
    // widget taller.
    ASSERT_TRUE(testing::wait_until([&] { return widget.isVisible() && widget.height() > 100; }));
    const int column = text_column(widget);
    // A 2:1 source decodes to the column's width and half that height.
    EXPECT_EQ(loaded_size(widget, big), QSize(column, column / 2));
    EXPECT_GE(widget.height(), column / 2);
}

TEST(MarkdownWidget, EmbeddedImagesPastTheDocumentsBudgetShowNothing) {
    // Counted at their own sizes: 100 MB, then 36 MB more than is left, then 2400 bytes.
    const QString first = data_png(Qt::red, 5000, 5000);
    const QString second = data_png(Qt::green, 3000, 3000);
    const QString third = data_png(Qt::blue, 30, 20);
    // At 4 bytes per pixel, the first image alone is 100,000,000 bytes and fits the budget.
    // Together with the second it is 136,000,000 bytes, which does not.
    ASSERT_LE(qint64(5000) * 5000 * 4, max_document_image_bytes);
    ASSERT_GT(qint64(5000 * 5000 + 3000 * 3000) * 4, max_document_image_bytes);
    Shown shown("![1](" + first + ")\n\n![2](" + second + ")\n\n![3](" + third + ")", {}, 400);
    const int column = text_column(shown.widget);
    EXPECT_EQ(loaded_size(shown.widget, first), QSize(column, column));
    // The second image is refused whole rather than shrunk. The third, at 2,400 bytes, still fits,
    // so the budget skips an image that does not fit and carries on.
    EXPECT_EQ(loaded_size(shown.widget, second), QSize(1, 1));
    EXPECT_EQ(loaded_size(shown.widget, third), QSize(30, 20));

    // Another text has a budget of its own.
    shown.widget.set_markdown("![2](" + second + ")");
    EXPECT_EQ(loaded_size(shown.widget, second), QSize(column, column));
}

TEST(MarkdownWidget, EmbeddedImagesWhoseHeaderLiesCountWhatTheyDecodeTo) {
    // 35 bytes each, announcing a width of 1 and decoding to about 15 MB: the budget holds eight.
    const auto screen = [](int k) { return QSize(2500 + k, 1500); };
    const auto decoded_bytes = [&](int k) {
        return qint64(screen(k).width()) * screen(k).height() * 4;
    };
    // The largest of the first eight is 2507 x 1500 x 4 = 15,042,000 bytes, and eight of them are
    // 120,336,000. Nine of the smallest are 9 x 15,000,000 = 135,000,000. So the budget holds
    // exactly the first eight.
    ASSERT_LE(8 * decoded_bytes(7), max_document_image_bytes);
    ASSERT_GT(9 * decoded_bytes(0), max_document_image_bytes);
    QString markdown;
    std::vector<QString> urls;
    for (int k = 0; k < 12; ++k) {
        urls.push_back("data:image/gif;base64," + testing::lying_gif_bytes(screen(k)).toBase64());
        markdown += "![" + QString::number(k) + "](" + urls.back() + ")\n\n";
    }
    Shown shown(markdown, {}, 400);
    const int column = text_column(shown.widget);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const QSize loaded = loaded_size(shown.widget, urls[std::size_t(k)]);
        // Images 0 to 7 decode at the column width. Images 8 to 11 find the budget spent.
        if (k < 8) {
            EXPECT_EQ(loaded.width(), column);
        } else {
            EXPECT_EQ(loaded, QSize(1, 1));
        }
    }
}

TEST(MarkdownWidget, AnEmbeddedSvgNeverShowsTheLocalImageItNames) {
    // Qt's SVG reader would open the named file; an embedded image is read from its own bytes
    // only, so this one shows nothing.
    const QString local = testing::test_home() + "/local.png";
    ASSERT_TRUE(testing::write_test_file(local, testing::png_bytes(Qt::blue, 4, 4)));
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
        R"(width="4" height="4"><image xlink:href=")" +
        local.toUtf8() + R"(" width="4" height="4"/></svg>)";
    // The SVG's only content is an image element naming the local file, so any visible output
    // could only come from reading that file.
    const QString url = "data:image/svg+xml;base64," + svg.toBase64();
    MarkdownWidget widget;
    EXPECT_EQ(widget.loadResource(QTextDocument::ImageResource, QUrl(url)).value<QImage>().size(),
              QSize(1, 1));
}

// The widget must keep the reader's structure: headings, emphasis, code, nested quotes, nested and
// task lists, and tables.
TEST(MarkdownWidget, ShowsTheDocumentOfTheMarkdownReader) {
    const QString markdown =
        "# Title\n\nSome *emphasis*, `code` and [a link](https://example.org).\n\n"
        "```cpp\nfenced();\n```\n\n> quoted\n> > twice\n\n"
        "1. one\n2. two\n   - inner\n\n- [ ] open task\n- [x] done task\n\n"
        "| a | b |\n|---|---|\n| 1 | 2 |\n";
    Shown shown(markdown);
    QTextDocument read;
    // The same default font is used so that the two documents differ only in what the widget
    // changed.
    read.setDefaultFont(shown.widget.document()->defaultFont());
    read.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    // Styling the widget adds, such as code backgrounds, does not appear in the Markdown output,
    // so equal output means equal structure.
    EXPECT_EQ(shown.widget.document()->toMarkdown().toStdString(), read.toMarkdown().toStdString());
}

TEST(MarkdownWidget, LongCodeLinesWrap) {
    // Forty words on one code line at width 200 cannot fit on a single line.
    Shown shown("```\n" + QString("word ").repeated(40) + "\n```\n", {}, 200);
    const QTextBlock code = shown.widget.document()->firstBlock();
    ASSERT_GT(code.layout()->lineCount(), 1);
    // Wrapped, the code block is no wider than the viewport, so no horizontal scrolling is needed.
    EXPECT_LE(code.layout()->boundingRect().width(), shown.widget.viewport()->width());
}

// Where the layout puts the first character of the text.
int left_of(MarkdownWidget& widget, const QString& text) {
    // Selects the first match, then collapses the cursor to the match's start.
    QTextCursor cursor = widget.document()->find(text);
    cursor.setPosition(cursor.selectionStart());
    return widget.cursorRect(cursor).left();
}

// Two paragraphs nested `levels` deep by the list or quote marker: the first
// after the markers, the second indented (or quoted) as deep.
QString nested(const QString& marker, int levels, const QString& first, const QString& second) {
    // nested("- ", 2, "a", "b") gives "- - a", a blank line, then "b" indented by four spaces. For
    // "> " the second paragraph keeps the quote markers, and the blank line between is "> >".
    const bool quote = marker.startsWith('>');
    const QString gap = quote ? marker.repeated(levels).trimmed() : QString();
    const QString indent = quote ? marker.repeated(levels) : QString(marker.size() * levels, ' ');
    return marker.repeated(levels) + first + "\n" + gap + "\n" + indent + second + "\n\n";
}

// Depth 7 is drawn left of depth 8, while depth 300 is drawn at depth 8's indent. Nesting beyond
// eight levels is shown at the eighth level.
TEST(MarkdownWidget, DeepNestingIsShownAtTheDeepestLevelItAllows) {
    for (const QString marker : {"- ", "1. ", "> "}) {
        Shown shown(nested(marker, 7, "seven", "next seven") +
                        nested(marker, 8, "eight", "next eight") +
                        nested(marker, 300, "deeper", "next deeper"),
                    {}, 600);
        const int eight = left_of(shown.widget, "eight");
        EXPECT_LT(left_of(shown.widget, "seven"), eight) << marker.toStdString();
        EXPECT_EQ(left_of(shown.widget, "deeper"), eight) << marker.toStdString();
        EXPECT_LT(left_of(shown.widget, "next seven"), left_of(shown.widget, "next eight"))
            << marker.toStdString();
        EXPECT_EQ(left_of(shown.widget, "next deeper"), left_of(shown.widget, "next eight"))
            << marker.toStdString();
    }
}

// How deep frames (tables and the like) nest in the frame, itself counted.
int frame_depth(const QTextFrame& frame) {
    // Counts the frame itself, so a document with one table and nothing nested in it has depth 2.
    int deepest = 0;
    for (const QTextFrame* child : frame.childFrames()) {
        deepest = std::max(deepest, frame_depth(*child));
    }
    return deepest + 1;
}

TEST(MarkdownWidget, RawHtmlIsShownAsItsText) {
    for (const auto& [open, close] :
         {std::pair{"<table><tr><td>", "</td></tr></table>"}, std::pair{"<div>", "</div>"}}) {
        // Twelve nested tags around a single word.
        const QString text = QString(open).repeated(12) + "inside" + QString(close).repeated(12);
        Shown shown(text);
        // Only the root frame exists, so no table or block was built from the tags, and the plain
        // text is the tags as written.
        EXPECT_EQ(frame_depth(*shown.widget.document()->rootFrame()), 1) << open;
        EXPECT_EQ(shown.widget.toPlainText(), text) << open;
    }
}

// The first table of the document, or none.
const QTextTable* first_table(const QTextDocument& document) {
    // Looks only at the root's direct children, so a table nested inside another frame is not
    // found.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
            return table;
        }
    }
    return nullptr;
}

// Tables of three columns written in the ways the reader takes as rows.
class MarkdownTableBoundTest
    : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    // The header text, then `rows` copies of the row text, then a paragraph that must come after
    // the table.
    QString table(int rows) const {
        return QString(GetParam().first) + QString(GetParam().second).repeated(rows) + "\nafter\n";
    }
};

TEST_P(MarkdownTableBoundTest, ATableIsShownUpToTheCellBoundAndTheRestIsLeftOut) {
    Shown long_table(table(1000));
    const QTextDocument& document = *long_table.widget.document();
    const QTextTable* shown = first_table(document);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->columns(), 3);
    // Rows times three lies between half the cell bound and the bound, and the header row counts
    // as a row.
    EXPECT_LE(shown->rows() * shown->columns(), max_markdown_table_cells);
    EXPECT_GE(shown->rows() * shown->columns(), max_markdown_table_cells / 2);
    EXPECT_EQ(document.lastBlock().text(), markdown_left_out_notice);
    // Everything after the cut, the closing paragraph included, is left out.
    EXPECT_TRUE(document.find("after").isNull());

    Shown short_table(table(100));
    ASSERT_TRUE(first_table(*short_table.widget.document()));
    // A hundred body rows plus the header make 101 rows. Nothing is cut and "after" follows.
    EXPECT_EQ(first_table(*short_table.widget.document())->rows(), 101);
    EXPECT_EQ(short_table.widget.document()->lastBlock().text(), "after");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MarkdownTableBoundTest,
    ::testing::Values(std::pair{"| a | b | c |\n|---|---|---|\n", "| 1 | 2 | 3 |\n"},
                      std::pair{"a | b | c\n--- | :-: | ---:\n", "1\n"},
                      std::pair{"> - | a | b | c |\n>   |---|---|---|\n", ">   1 | 2 | 3\n"}));

TEST(MarkdownShownLength, ALongTextIsCutBeforeTheLineThatPassesTheBound) {
    // 99 characters plus a newline make a 100-character line, so `lines` whole lines fit within
    // the bound.
    const QString line = QString("x").repeated(99) + "\n";
    const qsizetype lines = max_markdown_characters / line.size();
    EXPECT_EQ(markdown_shown_length(line.repeated(lines)), lines * line.size());
    // Five extra lines push past the bound, and the cut falls at the end of the last whole line
    // that fits.
    EXPECT_EQ(markdown_shown_length(line.repeated(lines + 5)), lines * line.size());

    // One line longer than the bound is cut at the bound, outside a surrogate pair.
    const QString run = QString("a").repeated(max_markdown_characters + 10);
    // A single line longer than the bound is cut at exactly the bound.
    EXPECT_EQ(markdown_shown_length(run), max_markdown_characters);
    // The extra character lies outside the Basic Multilingual Plane and takes two UTF-16 units.
    // The first pair starts at the bound minus 1, so a cut at the bound would split it and the cut
    // moves one unit back.
    const QString pairs = QString("a").repeated(max_markdown_characters - 1) +
                          QString::fromUtf8("\U0001F600").repeated(4);
    EXPECT_EQ(markdown_shown_length(pairs), max_markdown_characters - 1);
}

TEST(MarkdownWidget, LongBlocksArePiecesThatJoinWithoutAGap) {
    // Three whole pieces and seven characters more, so every text below needs at least four
    // pieces.
    const int length = 3 * max_markdown_block_characters + 7;
    const QString run = QString("a").repeated(length);
    for (const QString& text : {run, "# " + run, "- " + run + "\n- next", "> " + run,
                                QString("word ").repeated(length / 5)}) {
        Shown shown(text, {}, 400);
        const QTextDocument& document = *shown.widget.document();
        QTextDocument read;
        read.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
        // With newlines removed, the text equals the reader's, so splitting loses and repeats no
        // character.
        EXPECT_EQ(document.toPlainText().remove('\n'), read.toPlainText().remove('\n'));
        // More than two extra blocks over the reader's count shows that the long block was really
        // split.
        EXPECT_GT(document.blockCount(), read.blockCount() + 2) << text.left(8).toStdString();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            EXPECT_LE(block.length() - 1, max_markdown_block_characters);
            EXPECT_LE(block.layout()->boundingRect().width(), shown.widget.viewport()->width());
            // Between two pieces cut from one block there is no margin, so the pieces read as one
            // block.
            if (block.next().isValid() && block.length() - 1 == max_markdown_block_characters) {
                EXPECT_EQ(block.blockFormat().bottomMargin(), 0);
                EXPECT_EQ(block.next().blockFormat().topMargin(), 0);
            }
        }
        // A long list item stays one item.
        if (const QTextList* list = document.begin().textList()) {
            EXPECT_EQ(list->count(), 2);
        }
    }
}

// The blocks of the document that are items of a list.
int list_items(const QTextDocument& document) {
    // Counts each block that belongs to a list, nested items included.
    int items = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        items += block.textList() != nullptr ? 1 : 0;
    }
    return items;
}

TEST(MarkdownWidget, AFlatListIsShownUpToItsItemBoundAndTheRestIsLeftOut) {
    for (const QString marker : {"- ", "1. ", "> * "}) {
        // The reader ends lines at each of these, so the bound counts them all as line ends.
        for (const QString end : {"\n", "\r\n", "\r"}) {
            const std::string shape = (marker + end).toStdString();
            // Five hundred items past the bound, a blank line, then a paragraph that must be left
            // out.
            Shown shown(QString(marker + "item" + end).repeated(max_markdown_list_items + 500) +
                        end + "after" + end);
            const QTextDocument& document = *shown.widget.document();
            ASSERT_TRUE(document.begin().textList()) << shape;
            // The list holds exactly the bound, no more and no fewer.
            EXPECT_EQ(document.begin().textList()->count(), max_markdown_list_items) << shape;
            EXPECT_EQ(document.lastBlock().text(), markdown_left_out_notice) << shape;
            EXPECT_TRUE(document.find("after").isNull()) << shape;
        }
    }
}

TEST(MarkdownWidget, ShortListsAreShownWholeHoweverManyItemsTheyHoldInAll) {
    // A changelog's shape: sections of a few items, some nested.
    const QString section = "### Fixed\n\n- one\n- two\n  - nested\n- three\n- four\n\n";
    // Each section holds five list items: one, two, nested, three and four. In all that is three
    // times the item bound, yet each list is short, so the bound applies to a single list and not
    // to the document.
    const int sections = 3 * max_markdown_list_items / 5;
    Shown shown(section.repeated(sections) + "after\n");
    const QTextDocument& document = *shown.widget.document();
    EXPECT_EQ(list_items(document), 5 * sections);
    EXPECT_EQ(document.lastBlock().text(), "after");
}

// Shapes of many short blocks, each written `count` times.
struct ManyBlocks {
    // Used as the test name, so it may hold only letters, digits and underscores.
    const char* name;
    // Builds the shape's text with `count` blocks.
    std::function<QString(int count)> text;
};

// gtest calls this to print the parameter in failure messages, showing the shape's name instead of
// raw bytes.
void PrintTo(const ManyBlocks& shape, std::ostream* os) {
    *os << shape.name;
}

class MarkdownBlockBoundTest : public ::testing::TestWithParam<ManyBlocks> {};

TEST_P(MarkdownBlockBoundTest, ADocumentIsShownUpToTheBlockBoundAndTheRestIsLeftOut) {
    Shown shown(GetParam().text(max_markdown_blocks + 100) + "\n\nafter\n");
    const QTextDocument& document = *shown.widget.document();
    // The bound may land one block either side, depending on how the last kept block and the
    // notice are counted.
    EXPECT_LE(document.blockCount(), max_markdown_blocks + 1);
    EXPECT_GE(document.blockCount(), max_markdown_blocks - 1);
    EXPECT_EQ(document.lastBlock().text(), markdown_left_out_notice);
    EXPECT_TRUE(document.find("after").isNull());

    // A hundred blocks are within the bound, so nothing is cut.
    Shown within(GetParam().text(100) + "\n\nafter\n");
    EXPECT_EQ(within.widget.document()->lastBlock().text(), "after");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MarkdownBlockBoundTest,
    ::testing::Values(
        ManyBlocks{"Paragraphs", [](int count) { return QString("a\n\n").repeated(count); }},
        ManyBlocks{"HardBreaks", [](int count) { return QString("a  \n").repeated(count); }},
        ManyBlocks{"Quotes", [](int count) { return QString("> a\n\n").repeated(count); }},
        ManyBlocks{"Headings", [](int count) { return QString("# a\n").repeated(count); }},
        ManyBlocks{"CodeLines",
                   [](int count) { return "```\n" + QString("a\n").repeated(count) + "```"; }}),
    [](const ::testing::TestParamInfo<ManyBlocks>& info) { return std::string(info.param.name); });

// The links of the document, each a run of anchor fragments.
int links(const QTextDocument& document) {
    // A link split over several fragments, such as one with a bold word inside, counts once. Two
    // anchors with no plain fragment between them would also count as one.
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        bool in_link = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const bool anchor = it.fragment().charFormat().isAnchor();
            // A link is counted where an anchor fragment follows a non-anchor fragment, or starts
            // the block.
            count += anchor && !in_link ? 1 : 0;
            in_link = anchor;
        }
    }
    return count;
}

class MarkdownLinkBoundTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MarkdownLinkBoundTest, ADocumentIsShownUpToTheLinkBoundAndTheRestIsLeftOut) {
    const QString link = GetParam();
    Shown shown(link.repeated(max_markdown_links + 100) + "\n\nafter\n");
    const QTextDocument& document = *shown.widget.document();
    // Exactly the bound is kept, whatever form the links take.
    EXPECT_EQ(links(document), max_markdown_links);
    EXPECT_EQ(document.lastBlock().text(), markdown_left_out_notice);
    EXPECT_TRUE(document.find("after").isNull());

    Shown within(link.repeated(100) + "\n\nafter\n");
    EXPECT_EQ(links(*within.widget.document()), 100);
    EXPECT_EQ(within.widget.document()->lastBlock().text(), "after");
}

// The forms are an inline link, a bare http URL, a www autolink, an email autolink and an
// angle-bracket autolink. Each ends with a space, so neighbouring links stay separate runs.
INSTANTIATE_TEST_SUITE_P(Forms, MarkdownLinkBoundTest,
                         ::testing::Values("[a](https://example.org) ", "http://a.io ", "www.a.io ",
                                           "a@b.io ", "<https://a.io> "));

}  // namespace
}  // namespace Zintra
