#pragma once

#include <QWidget>

namespace Zintra {

// Shows one child at most `max_width` wide, centred. Uncapped, the container
// itself takes all the width it is given; capped (while its node's parent lays
// out a row), it asks for no more than `max_width`.
class MaxWidthContainer : public QWidget {
public:
    // Becomes the child's parent and watches its layout requests.
    MaxWidthContainer(QWidget* child, int max_width);

    QWidget* child;
    int max_width;
    bool capped = false;

    // Places the child: min(width, max_width) wide, centred, full height.
    void layout_child();

    // Switch capped mode and take a new maximum width; both re-lay out.
    void set_capped(bool on);
    void set_max_width(int width);

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int bounded_height(int height) const;
};

}  // namespace Zintra
