#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>
#include <functional>
#include <string>

#include "desktop/widgets/bounded_text_edit.hpp"
#include "desktop/widgets/box_widget.hpp"

class QFont;
class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace Zintra {

class IconWidget;
struct RenderProps;

// The widget of an Editor node: a frameless line edit inside the node's painted box, with a
// floating placeholder label that rests in the empty field and rises, smaller, above the text
// while the field has focus or content; optionally a side icon, password echo, read-only, or a
// multi-line text edit. Only edits by the user reach `change_callback`.
class EditorWidget : public ZBoxWidget {
    Q_OBJECT

public:
    EditorWidget();

    // Takes the node's properties, placeholder and text. `initial` is true right after
    // construction; later calls rewrite a field only when the node's text really changed, so
    // the text the application echoes back never moves the user's cursor; the field of an editor
    // that turns multi-line starts with what its line showed.
    void apply(const RenderProps& props, const std::string& placeholder, const std::string& text,
               bool initial);
    // Writes a text the application holds for the node, without reporting it as an edit.
    void set_text(const std::string& text);

    void ensure_text_edit();
    void update_label(bool immediate);
    void set_label_progress(double t);
    QFont label_font(double px) const;
    void layout_children();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    std::function<void(const std::string&)> change_callback;
    QLineEdit* line_edit = nullptr;
    BoundedTextEdit* text_edit = nullptr;
    bool is_multiline = false;
    QLabel* label = nullptr;
    QVariantAnimation* label_anim = nullptr;
    QString value;
    QString applied_value;
    bool echo_guard = false;
    std::string font_family;
    double font_px = 14;
    double label_px = 10;
    QMargins insets;
    QPoint label_rest;
    QPoint label_raised;
    double label_progress = 0;
    bool label_up = false;
    IconWidget* side_icon = nullptr;
    int icon_size = 0;
    int icon_inset = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // `apply` without telling the enclosing layout about a new size hint.
    void apply_fields(const RenderProps& props, const std::string& placeholder,
                      const std::string& text, bool initial);
    // Cuts what an edit brought past the multi-line bound; true when it cut, and so changed
    // the text again.
    bool cut_to_bound();

    // Replaces the multi-line text as the application's, not the user's: an editable field
    // shows it from the top until the user moves it.
    void write_multiline_text(const QString& text);

    // A read-only text shows its last line: set when its text is replaced, kept while the view
    // stays at the bottom, so a text laid out (or grown) only later still ends there.
    bool stick_to_bottom_ = false;
};

}  // namespace Zintra
