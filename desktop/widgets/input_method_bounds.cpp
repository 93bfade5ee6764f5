#include "desktop/widgets/input_method_bounds.hpp"

#include <QList>
#include <QString>
#include <algorithm>

#include "desktop/widgets/bounded_text_edit.hpp"

namespace Zintra {

namespace {

// An attribute held inside a pre-edit of `length` code units; a selection's range is in the
// field's text, not in the pre-edit, and stays as it is.
QInputMethodEvent::Attribute within_preedit(QInputMethodEvent::Attribute attribute, int length) {
    if (attribute.type == QInputMethodEvent::Selection) {
        return attribute;
    }
    attribute.start = std::clamp(attribute.start, 0, length);
    if (attribute.type != QInputMethodEvent::Cursor) {
        // A cursor's length says whether it shows, not how far it reaches.
        attribute.length = std::clamp(attribute.length, 0, length - attribute.start);
    }
    return attribute;
}

}  // namespace

void deliver_within(QInputMethodEvent& event, int limit, int kept,
                    const std::function<void(QInputMethodEvent&)>& deliver) {
    const int replaced = std::clamp(event.replacementLength(), 0, std::max(kept, 0));
    const int room = std::max(limit - kept, 0) + replaced;
    const QString& commit = event.commitString();
    const QString& preedit = event.preeditString();
    if (commit.size() + preedit.size() <= room && preedit.size() <= max_preedit_characters) {
        deliver(event);
        return;
    }
    const QString cut_commit = bounded_text(commit, room);
    const QString cut_preedit =
        bounded_text(preedit, std::min(room - int(cut_commit.size()), max_preedit_characters));
    QList<QInputMethodEvent::Attribute> attributes;
    attributes.reserve(event.attributes().size());
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        attributes.push_back(within_preedit(attribute, int(cut_preedit.size())));
    }
    QInputMethodEvent cut(cut_preedit, attributes);
    cut.setCommitString(cut_commit, event.replacementStart(), event.replacementLength());
    cut.setAccepted(event.isAccepted());
    deliver(cut);
    event.setAccepted(cut.isAccepted());
}

}  // namespace Zintra
