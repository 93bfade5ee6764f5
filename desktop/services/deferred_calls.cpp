#include "desktop/services/deferred_calls.hpp"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace Zintra {

void run_then_notify(ZApp* app, const ZApp::Action& function) {
    if (function) {
        function();
    }
    if (app->change_notification_hook) {
        app->change_notification_hook();
    }
}

void qt_schedule(QObject* context, ZApp* app, int delay_ms, ZApp::Action function) {
    // Qt drops a timer with a negative interval, which would lose the function;
    // a delay that has already passed runs on the next turn instead.
    QTimer::singleShot(std::max(delay_ms, 0), context,
                       [app, function = std::move(function)] { run_then_notify(app, function); });
}

void qt_post(QObject* context, ZApp* app, ZApp::Action function) {
    QMetaObject::invokeMethod(
        context, [app, function = std::move(function)] { run_then_notify(app, function); },
        Qt::QueuedConnection);
}

}  // namespace Zintra
