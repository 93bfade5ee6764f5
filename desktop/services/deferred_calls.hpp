#pragma once

#include "app/zapp.hpp"

class QObject;

namespace Zintra {

// Runs the function after delay_ms (a negative delay counts as 0) on a
// single-shot timer whose context is the given object, then sends the change
// notification.
void qt_schedule(QObject* context, ZApp* app, int delay_ms, ZApp::Action function);

// Runs the function on a later turn of the event loop, then sends the change
// notification.
void qt_post(QObject* context, ZApp* app, ZApp::Action function);

// Calls the function when it is not empty, then ZApp::change_notification_hook
// when that is set. Both run on a turn of Qt's event loop, which cannot carry an
// exception: one that either lets out (std::bad_alloc from content a server
// sent, and the render pass showing it) ends here with a line on standard error.
void run_then_notify(ZApp* app, const ZApp::Action& function);

}  // namespace Zintra
