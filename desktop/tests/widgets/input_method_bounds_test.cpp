/*
 * Checks that deliver_within trims an input method event's pre-edit and commit strings to the room
 * left in a length-bounded field before passing the event to the handler. In the cases shown, room
 * is the limit less the kept text, plus replaced text up to what is kept. The commit is served
 * first, and the pre-edit gets what remains, further held to max_preedit_characters. The deliver
 * helper records what the handler saw, including which event object it got, so tests can tell
 * whether the original event or a trimmed copy was passed on.
 */
#include "desktop/widgets/input_method_bounds.hpp"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <ostream>
#include <string>

namespace Zintra {
namespace {

using Attribute = QInputMethodEvent::Attribute;

// What a field's handler was given.
struct Delivered {
    const QInputMethodEvent* event = nullptr;
    QString preedit;
    QString commit;
    QList<Attribute> attributes;
};

// Copies the strings and attributes inside the callback, where the event handed on is in scope;
// afterwards the pointer is only compared, never dereferenced.
Delivered deliver(QInputMethodEvent& event, int limit, int kept) {
    Delivered delivered;
    deliver_within(event, limit, kept, [&](QInputMethodEvent& within) {
        delivered = {&within, within.preeditString(), within.commitString(), within.attributes()};
    });
    return delivered;
}

struct Case {
    const char* name;
    int kept;           // of the field's text
    int preedit;        // code units sent
    int commit;         // code units sent
    int replaced;       // of the text the commit replaces
    int shown_preedit;  // code units handed on
    int shown_commit;
    int limit = 100;  // the field's length bound
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class InputMethodBoundTest : public ::testing::TestWithParam<Case> {};

TEST_P(InputMethodBoundTest, TextsAreCutToTheRoomLeft) {
    const Case& c = GetParam();
    QInputMethodEvent event(QString(c.preedit, 'p'), {});
    // The commit replaces c.replaced code units just before the cursor, which is what gives room
    // back to a full field.
    event.setCommitString(QString(c.commit, 'c'), -c.replaced, c.replaced);
    const Delivered delivered = deliver(event, c.limit, c.kept);
    EXPECT_EQ(delivered.preedit.size(), c.shown_preedit);
    EXPECT_EQ(delivered.commit.size(), c.shown_commit);
    // An event that fits is handed on itself.
    EXPECT_EQ(delivered.event == &event,
              c.preedit == c.shown_preedit && c.commit == c.shown_commit);
}

// With 90 of 100 kept the room is 10, so in CommitLeavesThePreeditWhatIsLeft the commit takes 4
// and the pre-edit 6. In the last case, replacing 5000 units of a 100-unit text frees only 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputMethodBoundTest,
    ::testing::Values(Case{"PreeditThatFits", 90, 10, 0, 0, 10, 0},
                      Case{"LongPreedit", 90, 1000, 0, 0, 10, 0},
                      Case{"LongCommit", 90, 0, 1000, 0, 0, 10},
                      Case{"CommitLeavesThePreeditWhatIsLeft", 90, 1000, 4, 0, 6, 4},
                      Case{"FullField", 100, 1000, 1000, 0, 0, 0},
                      Case{"ReplacedTextMakesRoom", 100, 1000, 1000, 3, 0, 3},
                      Case{"ReplacingMoreThanTheTextMakesNoMoreRoom", 100, 0, 1000, 5000, 0, 100}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A field of room to spare still shows no more pre-edit than its own bound: composing text is
// never a document.
INSTANTIATE_TEST_SUITE_P(
    RoomToSpare, InputMethodBoundTest,
    ::testing::Values(Case{"PreeditAtItsBound", 0, max_preedit_characters, 0, 0,
                           max_preedit_characters, 0, 100 * max_preedit_characters},
                      Case{"PreeditPastItsBound", 0, 10 * max_preedit_characters, 0, 0,
                           max_preedit_characters, 0, 100 * max_preedit_characters},
                      Case{"CommitIsNotHeldToThePreeditBound", 0, 0, 2 * max_preedit_characters, 0,
                           0, 2 * max_preedit_characters, 100 * max_preedit_characters}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Room is 10, so the pre-edit is cut to 10 units. The format's run from 2 shrinks to 8, and the
// cursor at 1000 moves to 10 but keeps its length. The selection is not clipped to the pre-edit
// and stays at 40 and 30.
TEST(InputMethodBounds, AttributesStayInsideTheCutPreeditAndASelectionAsItIs) {
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    QInputMethodEvent event(QString(1000, 'p'),
                            {Attribute(QInputMethodEvent::TextFormat, 2, 998, underlined),
                             Attribute(QInputMethodEvent::Cursor, 1000, 1),
                             Attribute(QInputMethodEvent::Selection, 40, 30)});
    const Delivered delivered = deliver(event, 100, 90);
    ASSERT_EQ(delivered.attributes.size(), 3);
    EXPECT_EQ(delivered.attributes[0].start, 2);
    EXPECT_EQ(delivered.attributes[0].length, 8);
    EXPECT_EQ(delivered.attributes[0].value, QVariant(underlined));
    EXPECT_EQ(delivered.attributes[1].start, 10);
    EXPECT_EQ(delivered.attributes[1].length, 1) << "a cursor's length says that it shows";
    EXPECT_EQ(delivered.attributes[2].start, 40);
    EXPECT_EQ(delivered.attributes[2].length, 30);
}

// Each face lies outside the basic plane, so it takes two UTF-16 code units. A room of 5 holds two
// faces in the commit, and the one unit left cannot take half a pair, so the pre-edit gets
// nothing.
TEST(InputMethodBounds, NeitherTextIsCutInsideASurrogatePair) {
    const QString faces = QString::fromUtf8("\U0001F600").repeated(100);
    QInputMethodEvent event(faces, {});
    event.setCommitString(faces);
    const Delivered delivered = deliver(event, 100, 95);  // room for two and a half
    EXPECT_EQ(delivered.commit, faces.left(4));
    EXPECT_TRUE(delivered.preedit.isEmpty());
}

// A 1000-unit pre-edit against a room of 100 forces a copy. Starting the original with the
// opposite flag shows that its accepted state is taken from the copy afterwards.
TEST(InputMethodBounds, ACutEventIsLeftAcceptedAsTheHandlerLeftItsCopy) {
    for (const bool accepted : {true, false}) {
        QInputMethodEvent event(QString(1000, 'p'), {});
        event.setAccepted(!accepted);
        deliver_within(event, 100, 0,
                       [&](QInputMethodEvent& within) { within.setAccepted(accepted); });
        EXPECT_EQ(event.isAccepted(), accepted);
    }
}

}  // namespace
}  // namespace Zintra
