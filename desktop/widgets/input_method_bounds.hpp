#pragma once

#include <QInputMethodEvent>
#include <functional>

namespace Zintra {

// The longest pre-edit a field shows, whatever room it has: a pre-edit is what an input method is
// still composing, a few words at most, and Qt lays it out afresh on every change of it.
inline constexpr int max_preedit_characters = 1024;

// Hands an input method's event to a field's own handler (`deliver`) cut to what the field may
// still take, so that a pre-edit or commit text of megabytes is never laid out whole: `limit` is
// the field's length bound and `kept` the code units of its text that the event leaves (all but
// the selection a commit replaces). The commit text is cut to the room left, which the text it
// replaces adds to, and the pre-edit text to the room the commit leaves and to
// `max_preedit_characters`, neither inside a surrogate pair; the attributes that point into the
// pre-edit are held inside it. An event that fits is handed on as it is; a cut one leaves the event
// accepted as the handler left its copy.
void deliver_within(QInputMethodEvent& event, int limit, int kept,
                    const std::function<void(QInputMethodEvent&)>& deliver);

}  // namespace Zintra
