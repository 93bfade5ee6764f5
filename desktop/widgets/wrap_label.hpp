#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <optional>

#include "desktop/widgets/text_breaks.hpp"

namespace Zintra {

struct RenderNode;
struct RenderProps;

// The pixel sizes of a Text label and of a button caption whose node sets no font size.
inline constexpr int default_text_pixel_size = 28;
inline constexpr int default_caption_pixel_size = 18;

// The label of Text nodes and button captions. Its text is always plain text:
// texts come from list data and theme files and are never read as markup.
class WrapLabel : public QLabel {
public:
    explicit WrapLabel(const QString& text, QWidget* parent = nullptr);

    QString color;  // the colour text; empty means none
    double opacity = 1;

    // Rebuilds the style sheet from `color` and `opacity`; called after either changes.
    void apply_color();

    // With word wrap, the size of the longest line, so the label wraps only when
    // its layout gives it less.
    QSize sizeHint() const override;
    // With word wrap, a word wider than the label's room breaks anywhere, so the label
    // needs no more width than its widest character and never pushes what stands beside
    // it out of reach; text whose words fit wraps as Qt's label wraps it.
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // Measures the label again. Qt's label grows the hints it keeps to its minimum size,
    // so a minimum that was lifted would otherwise stay in them.
    void refresh_size_hint();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The room for text in a label `width` pixels wide.
    int text_room(int width) const;
    // The lines shown in that room when a word has to break there; none otherwise.
    std::optional<QString> broken_lines(int room) const;
    // How those lines are aligned: as Qt's label aligns its text, without wrapping again.
    int line_flags() const;
    // The widths of the text's widest character and word, measured again only for a new text
    // or font: layouts ask for the minimum size and the height often, and a long text takes a
    // while to measure.
    const TextWidths& widths() const;

    struct Measured {
        QString text;
        QFont font;
        std::optional<TextWidths> widths;
    };
    mutable Measured measured_;
};

// A new label without parent for the node: its text, colour and font, with
// `default_pixel_size` when the node sets no font size.
WrapLabel* make_label(const RenderNode& node, int default_pixel_size);

// A new label for a Button or Check Box caption: a label that lets clicks through to
// its box, wrapping for a Check Box.
WrapLabel* make_caption(const RenderNode& node);

// Gives `label` the text, colour and font of the node, touching only what differs, so
// that an updated label shows what a new one shows and re-polishes only for a new colour.
void update_label(WrapLabel& label, const RenderNode& node, int default_pixel_size);

}  // namespace Zintra
