#pragma once

#include <QScrollArea>

namespace Zintra {

// The scroll area of a scrolling container. QScrollArea computes its size hint from its
// content once and keeps it; this one asks the content every time and tells the enclosing
// layout whenever the content's layout changes, so a container whose children, spacing or
// padding change takes the size a freshly built one takes.
class ContentScrollArea : public QScrollArea {
public:
    explicit ContentScrollArea(QWidget* parent);

    QSize sizeHint() const override;
    // Content that wraps, scrolled vertically alone, is as wide as the viewport: its height at
    // that width, wrapped lines counted, shows it whole, where its hint counts each row as one
    // line and leaves a bar for the lines it wraps to.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The largest size a hint asks for, as QScrollArea bounds its own.
    QSize largest_hint() const;

    // Qt decides on the vertical bar from the viewport's width at the time: with the bar shown,
    // content whose height follows its width is narrower and may grow tall enough to keep a
    // bar that a fresh area, measuring at the full width, never shows. When the content fits
    // at the full width, the bar is decided again from there.
    void drop_needless_vertical_bar();

    bool bar_check_pending_ = false;
    // Qt hands the viewport's resizes to resizeEvent too, so dropping the bar, which resizes
    // the viewport, would check again inside itself: where Qt's own rule still shows the bar,
    // without end.
    bool dropping_bar_ = false;
};

}  // namespace Zintra
