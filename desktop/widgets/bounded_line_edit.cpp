/*
 * Cuts input-method text to the room under maxLength before QLineEdit sees it, counting a selected
 * span as free because the commit replaces it.
 */
#include "desktop/widgets/bounded_line_edit.hpp"

#include <QInputMethodEvent>

#include "desktop/widgets/input_method_bounds.hpp"

namespace Zintra {

void BoundedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const int kept = int(text().size()) - selectionLength();
    deliver_within(*event, maxLength(), kept,
                   [this](QInputMethodEvent& within) { QLineEdit::inputMethodEvent(&within); });
}

}  // namespace Zintra
