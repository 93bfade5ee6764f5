#pragma once

#include <QMargins>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/widgets/box_widget.hpp"

class QComboBox;

namespace Zintra {

struct RenderProps;

// The widget of a Combo Box node: a transparent combo box inside the node's painted box, with a
// chevron painted by the widget. Items carry the option's value as their data; only a choice by
// the user reaches `select_callback`, with that value.
class ComboWidget : public ZBoxWidget {
    Q_OBJECT

public:
    using Options = std::vector<std::pair<std::string, std::string>>;  // (value, label)

    ComboWidget();

    // Takes the node's properties, options and selected value. The items are rebuilt only when
    // the options changed, and a selected value no option carries keeps the current item.
    void apply(const RenderProps& props, const Options& new_options, const std::string& selected);
    void layout_children();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    std::function<void(const std::string&)> select_callback;
    QComboBox* combo = nullptr;
    Options options;
    QString color;
    double font_px = 14;
    QMargins insets;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Where `combo` stands: the box inside the insets, less the chevron's room.
    QRect combo_rect() const;
};

}  // namespace Zintra
