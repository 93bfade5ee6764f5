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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace Zintra
