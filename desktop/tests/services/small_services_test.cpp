/*
 * Checks the helpers that defer work to the Qt event loop, and the one-shot clipboard and URL
 * services. The deferred-call tests record each function run and each call of the app's change
 * notification hook in one vector. They then spin the loop with wait_until until the expected
 * count arrives, so the order of events can be compared.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QUrl>
#include <string>
#include <vector>

#include "desktop/services/basic_services.hpp"
#include "desktop/services/deferred_calls.hpp"
#include "desktop/tests/support/qt_test_support.hpp"

namespace Zintra {
namespace {

using testing::wait_until;

TEST(DeferredCalls, RunLaterAndRunAfterADelayCallTheFunctionThenNotify) {
    ZApp app;
    std::vector<std::string> events;
    app.change_notification_hook = [&] { events.push_back("notify"); };
    // The scheduled call has a 30 ms delay and the posted one has none. The posted function and
    // its notification therefore come first, even though they were queued second.
    qt_schedule(QCoreApplication::instance(), &app, 30, [&] { events.push_back("scheduled"); });
    qt_post(QCoreApplication::instance(), &app, [&] { events.push_back("posted"); });
    EXPECT_TRUE(events.empty()) << "nothing runs inside the call";
    ASSERT_TRUE(wait_until([&] { return events.size() == 4; }));
    EXPECT_EQ(events, (std::vector<std::string>{"posted", "notify", "scheduled", "notify"}));
}

TEST(DeferredCalls, AnEmptyFunctionOrAMissingHookIsHarmless) {
    ZApp app;
    int notifications = 0;
    // This empty function is posted before any hook is set, and the later post running shows the
    // loop got past it.
    qt_post(QCoreApplication::instance(), &app, {});
    bool ran = false;
    qt_post(QCoreApplication::instance(), &app, [&] { ran = true; });
    ASSERT_TRUE(wait_until([&] { return ran; }));
    app.change_notification_hook = [&] { ++notifications; };
    // With the hook now set, an empty scheduled function still produces exactly one notification.
    qt_schedule(QCoreApplication::instance(), &app, 0, {});
    EXPECT_TRUE(wait_until([&] { return notifications == 1; }));
}

TEST(DeferredCalls, ANegativeDelayRunsTheFunctionOnALaterTurn) {
    ZApp app;
    std::vector<std::string> events;
    app.change_notification_hook = [&] { events.push_back("notify"); };
    // A delay of -5 still defers the call: events is empty right after it.
    qt_schedule(QCoreApplication::instance(), &app, -5, [&] { events.push_back("scheduled"); });
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(wait_until([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"scheduled", "notify"}));
}

TEST(BasicServices, SetsTheClipboardText) {
    qt_set_clipboard_text("copied \xc3\xa9");
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QString("copied é"));
}

// Receives the URLs that the desktop's default handler would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    // QDesktopServices calls the handler by its slot name, so open must stay a slot taking a QUrl.
    // The moc include at the end of the file builds it.
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(BasicServices, HandsTheUrlToTheDesktopHandler) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("zintra-test", &catcher, "open");
    qt_open_url("zintra-test://host/some path");
    // The handler is unset before any assertion, so a failing ASSERT, which returns early, cannot
    // leave it pointing at the destroyed catcher.
    QDesktopServices::unsetUrlHandler("zintra-test");
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls.front().host(), "host");
    EXPECT_EQ(catcher.urls.front().path(), "/some path");
}

}  // namespace
}  // namespace Zintra

#include "small_services_test.moc"
