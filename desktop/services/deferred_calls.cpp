#include "desktop/services/deferred_calls.hpp"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace Zintra {

namespace {

void run_guarded(const ZApp::Action& action) noexcept {
    try {
        action();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zintra: a completion failed: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Zintra: a completion failed.\n");
    }
}

}  // namespace

void run_then_notify(ZApp* app, const ZApp::Action& function) {
    if (function) {
        run_guarded(function);
    }
    if (app->change_notification_hook) {
        run_guarded(app->change_notification_hook);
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
