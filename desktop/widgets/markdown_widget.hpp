#pragma once

#include <QColor>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

class QImage;
class QTextDocument;

namespace Zintra {

struct RenderProps;

// What decoding the embedded images of one document may cost, counted at the
// images' own sizes (4 bytes a pixel), since reading an image costs time by its
// own size however small it is shown, or at the size the reader made when that
// is larger than its header announced: images past the budget show nothing,
// and once a decode passes it, no more images are decoded.
inline constexpr qint64 max_document_image_bytes = qint64(128) * 1024 * 1024;

// Gives code its background, code blocks wrapping lines, and links their
// colour and underline, by the document's own formats (inline fixed-pitch
// fragments, code blocks, anchors), not by the code font's family, which
// differs between platforms; fenced code blocks are not marked fixed-pitch.
// A colour left empty is not applied.
void style_code_and_links(QTextDocument& document, const std::optional<QColor>& code_background,
                          const std::optional<QColor>& link_colour);

// A Markdown node: the text as GitHub-dialect Markdown in a borderless,
// transparent, read-only view whose height always equals its document's, so the
// enclosing scroll area does the scrolling. Links never navigate the widget:
// a click on an http or https link goes to `link_callback`, a mailto link with
// only its address, subject and body, any other link does nothing. The text is
// imported into the view's own document, the only one it has, so whatever the
// text names (images, style sheets, backgrounds) loads only from data: URLs.
// Raw HTML shows as its text, and a document shows only what its bounds allow
// (markdown_bounds.hpp).
class MarkdownWidget : public QTextBrowser {
public:
    // Configures the view completely (frame, scroll bars, wrapping, style sheet,
    // size policy, link handling, height fitting).
    explicit MarkdownWidget(QWidget* parent = nullptr);

    QString source;           // the Markdown text
    QString color;            // text and link colour
    QString code_background;  // behind inline code and code blocks
    // Opens an accepted link; starts as the desktop's URL handler.
    std::function<void(const QUrl&)> link_callback;

    void apply_props(const RenderProps& props);
    void set_markdown(const QString& markdown);
    void render();
    void fit_height();

    // Only data: URLs; anything else is answered with nothing to show, so the
    // document never reads a local file. Raster images only, within the
    // document's budget, and no wider than the text column: an image asked for
    // before the widget has a size shows nothing until it gets one.
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    // The style of a widget with a style sheet begins every polish by putting back the palette
    // the widget had when it was polished before: re-parenting polishes it (a style change
    // follows), and so does its first show (a polish event alone). Colours applied in between,
    // a theme switch's or those of the width class the window took after the first pass, would
    // give way to the older ones. The colours are applied again after each; the document itself
    // keeps its formats.
    bool event(QEvent* event) override;
    // The document as Qt paints it, then the list bullets this view sets itself.
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow_link(const QUrl& url);
    // An embedded image's bytes decoded within the budget and the column.
    QImage embedded_image(const QByteArray& payload);
    // The images asked for before the widget had a size, now at its column.
    void load_pending_images();
    // The text and link colours of `color` on a transparent base.
    void apply_colours();

    qint64 image_bytes_left_ = max_document_image_bytes;  // of the shown document's budget
    std::vector<QUrl> pending_images_;                    // asked for before the widget had a size
};

}  // namespace Zintra
