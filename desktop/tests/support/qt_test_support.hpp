#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <functional>

class QNetworkReply;
class QWidget;

namespace Zintra::testing {

// Runs the event loop until the condition holds or the time runs out; returns
// whether it holds.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000);

// Runs the event loop for the given time (to see that nothing more arrives).
void spin_for(int ms);

// Calls the action with the next modal widget once one is active, from a
// timer, so that a dialog run inside a blocking call can be accepted or
// cancelled by the test. Gives up (and fails the test) after a few seconds.
void on_next_modal(std::function<void(QWidget*)> action);

// The one network reply of the application that has not finished yet, or null.
QNetworkReply* running_reply();

// Writes the bytes to a new file (replacing one there); returns whether it
// worked.
bool write_test_file(const QString& path, const QByteArray& bytes);

// The bytes of a small PNG of one colour.
QByteArray png_bytes(QColor color, int width = 4, int height = 4);

// The temporary home folder that the test run uses instead of the user's.
QString test_home();

}  // namespace Zintra::testing
