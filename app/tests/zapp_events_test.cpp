/*
 * Tests ZApp's event routing and registration. dispatch_event takes a path and an event text,
 * matches an exact prefix ("input:", "scan:", "scanstatus:", "select:") or the exact word "click",
 * then stores the value and calls the handler registered for that path. Other tests fix the click
 * precedence, let handlers change or erase their own registration or data while they run, and
 * cover list binding. They also cover the http and schedule services, which hand work to the
 * installed hooks, or without a hook answer at once or drop it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "style/layer.hpp"

namespace Zintra {
namespace {

TEST(ParentPath, CutsAtTheLastSlash) {
    // Without a slash the parent is "", and an empty path gives "" as well.
    EXPECT_EQ(parent_path("App"), "");
    EXPECT_EQ(parent_path("App/Demo Window/Titlebar"), "App/Demo Window");
    EXPECT_EQ(parent_path(""), "");
}

TEST(ZAppConstruction, StartsWithTheTableValues) {
    ZApp app;
    ASSERT_NE(app.engine.root(), nullptr);
    EXPECT_TRUE(app.engine.root()->name().empty());
    EXPECT_TRUE(app.engine.root()->children().empty());
    EXPECT_EQ(app.mobile_icon_scale, 1.5);
    EXPECT_EQ(app.mobile_font_scale, 1.25);
    EXPECT_EQ(app.mobile_scale, 1.25);
    EXPECT_EQ(app.window_height, 0);
    EXPECT_FALSE(app.uses_viewport_height);
    EXPECT_EQ(app.previous_tree, nullptr);
    EXPECT_TRUE(app.states.empty());
    EXPECT_TRUE(app.active_theme.empty());
}

TEST(DispatchEvent, InputStoresTheTextAndCallsTheHandler) {
    ZApp app;
    std::vector<std::string> seen;
    app.input_handlers["App/Editor"] = [&seen](const std::string& text) { seen.push_back(text); };
    // Everything after "input:" is the text, later colons included. The text is stored even when
    // it is empty, so the last value here is "".
    app.dispatch_event("App/Editor", "input:hello: world");
    app.dispatch_event("App/Editor", "input:");
    EXPECT_EQ(seen, (std::vector<std::string>{"hello: world", ""}));
    EXPECT_EQ(app.input_value("App/Editor"), "");
    app.dispatch_event("App/Other", "input:x");  // no handler: stored anyway
    EXPECT_EQ(app.input_value("App/Other"), "x");
    EXPECT_EQ(app.input_value("App/Nothing"), "");
    // input_value of an unknown path gives "" without adding an entry.
    EXPECT_FALSE(app.inputs.contains("App/Nothing"));  // reading creates nothing
}

// Matching is exact and case-sensitive: "Click", "click ", "clicked", "INPUT:x", "scan", "" and
// "select" reach no handler. The single scan-status handler gets the path as well as the text.
TEST(DispatchEvent, PrefixesAreTestedInOrderAndExactly) {
    ZApp app;
    std::vector<std::string> calls;
    app.scan_handlers["P"] = [&calls](const std::string& t) { calls.push_back("scan " + t); };
    app.scan_status_handler = [&calls](const std::string& path, const std::string& t) {
        calls.push_back("status " + path + " " + t);
    };
    app.input_handlers["P"] = [&calls](const std::string& t) { calls.push_back("input " + t); };
    app.on_click("P", [&calls] { calls.push_back("click"); });

    app.dispatch_event("P", "scan:code");
    app.dispatch_event("P", "scanstatus:busy");
    app.dispatch_event("P", "input:scan:x");  // "input:" wins; the rest is taken unchanged
    for (const char* ignored : {"Click", "click ", "clicked", "INPUT:x", "scan", "", "select"}) {
        app.dispatch_event("P", ignored);
    }
    app.dispatch_event("P", "click");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"scan code", "status P busy", "input scan:x", "click"}));
}

// Null functions stored in the maps are skipped, not called, and an input is still stored.
TEST(DispatchEvent, MissingOrEmptyHandlersAreSkipped) {
    ZApp app;
    app.input_handlers["P"] = nullptr;
    app.scan_handlers["P"] = nullptr;
    app.click_handlers["P"] = nullptr;
    app.dispatch_event("P", "input:a");
    app.dispatch_event("P", "scan:a");
    app.dispatch_event("P", "scanstatus:a");
    app.dispatch_event("P", "click");
    app.dispatch_event("Q", "click");
    EXPECT_EQ(app.input_value("P"), "a");
}

// A select is taken only when the value is one of the option values, not a label, and differs from
// the stored value. Only then is it stored and the handler called.
TEST(DispatchEvent, SelectTakesOnlyOfferedValuesAndOnlyChanges) {
    ZApp app;
    app.combo_options["C"] = {{"a", "A"}, {"b", "B"}};
    app.combo_values["C"] = "a";
    std::vector<std::string> seen;
    app.select_handlers["C"] = [&seen](const std::string& v) { seen.push_back(v); };

    app.dispatch_event("C", "select:b");
    app.dispatch_event("C", "select:b");  // no change
    app.dispatch_event("C", "select:c");  // no option
    app.dispatch_event("C", "select:B");  // a label, not a value
    EXPECT_EQ(seen, std::vector<std::string>{"b"});
    EXPECT_EQ(app.combo_values["C"], "b");

    app.select_handlers["D"] = [&seen](const std::string& v) { seen.push_back(v); };
    app.dispatch_event("D", "select:a");  // a path without options
    // A path with no options stores nothing and calls nothing.
    EXPECT_FALSE(app.combo_values.contains("D"));

    // A missing stored value counts as "": choosing "" is then no change.
    app.combo_options["E"] = {{"", "None"}, {"x", "X"}};
    app.dispatch_event("E", "select:");
    app.dispatch_event("E", "select:x");
    EXPECT_EQ(app.combo_values["E"], "x");
    EXPECT_EQ(seen, std::vector<std::string>{"b"});  // E has no handler
}

// The click precedence: a theme-list item, then a list action, then the Check
// Box toggle before the path's own click handler.
TEST(DispatchEvent, ClickRoutingPrecedence) {
    struct Case {
        const char* name;
        bool theme_item;
        bool list_action;
        bool per_list_entry;  // the list has an entry in list_action_handlers
        bool per_list_empty;  // ... holding an empty function
        bool check_box;
        std::vector<std::string> expected;
        bool checked_after;
    };
    const std::vector<Case> cases = {
        {"theme item beats everything", true, true, true, false, true, {"theme"}, false},
        {"per-list handler", false, true, true, false, true, {"per-list L id act"}, false},
        {"empty per-list entry calls nothing", false, true, true, true, true, {}, false},
        {"default handler only without entry",
         false,
         true,
         false,
         false,
         true,
         {"default L id act"},
         false},
        {"check box toggles before the handler",
         false,
         false,
         false,
         false,
         true,
         {"click Checked"},
         true},
        {"plain click", false, false, false, false, false, {"click -"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZApp app;
        std::vector<std::string> calls;
        const std::string path = "App/Item";
        // Registering "T" among the themes lets a click on its list item make it the active theme.
        app.themes["T"] = ThemeRecord{"T", "", "", "", {}};
        app.theme_changed_hook = [&calls](const std::string&) { calls.push_back("theme"); };
        if (c.theme_item) {
            app.theme_list_paths[path] = "T";
        }
        if (c.list_action) {
            app.list_actions[path] = ListAction{"L", "id", "act"};
        }
        if (c.per_list_entry) {
            app.list_action_handlers["L"] = nullptr;
            if (!c.per_list_empty) {
                app.list_action_handlers["L"] = [&calls](const std::string& l, const std::string& i,
                                                         const std::string& a) {
                    calls.push_back("per-list " + l + " " + i + " " + a);
                };
            }
        }
        app.list_action_handler = [&calls](const std::string& l, const std::string& i,
                                           const std::string& a) {
            calls.push_back("default " + l + " " + i + " " + a);
        };
        if (c.check_box) {
            app.check_box_paths.insert(path);
        }
        // The handler reads node_states when it is called, so "Checked" in its record shows that
        // the toggle ran first.
        app.on_click(path, [&app, &calls, path] {
            calls.push_back(std::string("click ") +
                            (app.node_states[path].contains("Checked") ? "Checked" : "-"));
        });

        app.dispatch_event(path, "click");
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(app.node_states[path].contains("Checked"), c.checked_after);
        EXPECT_EQ(app.active_theme, c.theme_item ? "T" : "");
    }
}

// A second on_click for the same path replaces the first rather than adding to it.
TEST(Registration, OnClickAndBindListReplaceTheEarlierOne) {
    ZApp app;
    int first = 0;
    int second = 0;
    app.on_click("P", [&first] { ++first; });
    app.on_click("P", [&second] { ++second; });
    app.dispatch_event("P", "click");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// bind_list does not call the listener with the entries already set. set_list notifies every time,
// even with identical entries, and without a listener it only stores them.
TEST(Registration, BindListDoesNotReplayAndSetListAlwaysNotifies) {
    ZApp app;
    app.set_list("L", {ListEntry{"a", {{"label", "A"}}}});
    std::vector<std::size_t> sizes;
    app.bind_list(
        "L", [&sizes](const std::vector<ListEntry>& entries) { sizes.push_back(entries.size()); });
    EXPECT_TRUE(sizes.empty());
    app.set_list("L", app.lists["L"]);  // the same entries again
    app.set_list("L", {});
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 0}));
    EXPECT_TRUE(app.lists["L"].empty());
    app.set_list("Unbound", {ListEntry{"x", {}}});
    EXPECT_EQ(app.lists["Unbound"].size(), 1u);
}

TEST(Registration, ToggleStateAndSetting) {
    ZApp app;
    app.toggle_state("P", "Selected");
    EXPECT_TRUE(app.node_states["P"].contains("Selected"));
    app.toggle_state("P", "Selected");
    EXPECT_FALSE(app.node_states["P"].contains("Selected"));
    app.settings["update.check_hours"] = "24";
    EXPECT_EQ(app.setting("update.check_hours"), "24");
    EXPECT_EQ(app.setting("update.none"), "");
    EXPECT_FALSE(app.settings.contains("update.none"));
}

// Handlers may rewrite their own registration, or the data they were handed,
// while they run; each must run to its end on intact state.
TEST(Reentrancy, HandlersMayReplaceOrEraseThemselves) {
    ZApp app;
    // The capture is long enough to be a heap string, so running the handler from the freed stored
    // object would read freed memory.
    std::string captured = "a long enough text to live on the heap, not in the string";
    std::vector<std::string> seen;
    app.on_click("P", [&app, &seen, captured] {
        app.click_handlers.erase("P");  // destroys the stored function object
        seen.push_back(captured);       // ... but this copy still runs on intact captures
    });
    app.dispatch_event("P", "click");
    app.dispatch_event("P", "click");
    EXPECT_EQ(seen, std::vector<std::string>{captured});

    // The handler replaces itself and clears inputs while it runs. The text it was handed must
    // stay readable until it ends.
    app.input_handlers["E"] = [&app, &seen, captured](const std::string& text) {
        app.input_handlers["E"] = [](const std::string&) {};
        app.inputs.clear();
        seen.push_back(text + captured);
    };
    app.dispatch_event("E", "input:x");
    EXPECT_EQ(seen.back(), "x" + captured);

    // Clearing list_actions destroys the entry whose strings were passed in as arguments. The long
    // id makes that a heap string, so any lingering reference to it would read freed memory.
    app.list_action_handlers["L"] = [&app, &seen](const std::string& list, const std::string& id,
                                                  const std::string& action) {
        app.list_action_handlers.clear();
        app.list_actions.clear();  // what a render pass inside the handler would do
        seen.push_back(list + "/" + id + "/" + action);
    };
    app.list_actions["App/Add"] = ListAction{"L", "entry-with-a-long-identifier", "add"};
    app.dispatch_event("App/Add", "click");
    EXPECT_EQ(seen.back(), "L/entry-with-a-long-identifier/add");
}

TEST(Reentrancy, ListenerMaySetItsOwnListAgain) {
    ZApp app;
    std::vector<std::string> seen;
    app.bind_list("L", [&app, &seen](const std::vector<ListEntry>& entries) {
        if (entries.size() == 2) {
            app.set_list("L", {ListEntry{"only", {}}});  // replaces what it was handed
        }
        for (const auto& entry : entries) {
            seen.push_back(entry.id);
        }
    });
    app.set_list("L", {ListEntry{"first-entry-identifier", {}}, ListEntry{"second", {}}});
    // The inner set_list notifies first, so "only" comes first. The outer call then goes on over
    // the two entries it was handed, and the stored list is the inner one.
    EXPECT_EQ(seen, (std::vector<std::string>{"only", "first-entry-identifier", "second"}));
    ASSERT_EQ(app.lists["L"].size(), 1u);
    EXPECT_EQ(app.lists["L"][0].id, "only");
}

TEST(Reentrancy, PathArgumentMayLiveInAMemberTheHandlerChanges) {
    ZApp app;
    app.texts["target"] = "App/A path long enough to be allocated on the heap";
    const std::string expected = app.texts["target"];
    std::string seen;
    app.scan_status_handler = [&app, &seen](const std::string& path, const std::string& text) {
        app.texts.clear();  // frees the text the caller passed in as the path
        seen = path + " " + text;
    };
    // The path argument refers into texts, which the handler clears, so dispatch_event must not
    // rely on that storage once the handler runs.
    app.dispatch_event(app.texts["target"], "scanstatus:ready");
    EXPECT_EQ(seen, expected + " ready");
}

// Without http_hook, the callback runs at once with status 0, an empty body and an error text. A
// null callback gets no answer.
TEST(Services, HttpWithoutHookAnswersAtOnce) {
    ZApp app;
    bool called = false;
    app.http(HttpRequest{"GET", "http://127.0.0.1/x", {}, "", ""},
             [&called](const HttpResponse& response) {
                 called = true;
                 EXPECT_EQ(response.status, 0);
                 EXPECT_EQ(response.body, "");
                 EXPECT_EQ(response.error, "no http handler installed");
             });
    EXPECT_TRUE(called);
    app.http(HttpRequest{}, nullptr);  // nothing to call: nothing happens
}

// With a hook, the request and the completion go to it unchanged. The callback runs only when the
// hook's stored completion is called.
TEST(Services, HttpHandsRequestAndCompletionToTheHook) {
    ZApp app;
    HttpRequest sent;
    ZApp::HttpCallback stored;
    app.http_hook = [&](const HttpRequest& request, ZApp::HttpCallback completion) {
        sent = request;
        stored = std::move(completion);
    };
    int status = -1;
    app.http(HttpRequest{"GET", "u", {{"A", "1"}}, "b", "t"},
             [&status](const HttpResponse& r) { status = r.status; });
    EXPECT_EQ(status, -1);  // not before the hook answers
    EXPECT_EQ(sent.url, "u");
    ASSERT_EQ(sent.headers.size(), 1u);
    ASSERT_TRUE(stored);
    stored(HttpResponse{200, "ok", ""});
    EXPECT_EQ(status, 200);

    // With a hook, an empty completion is handed on as well; nothing answers at once.
    sent = HttpRequest{};
    stored = [](const HttpResponse&) {};
    app.http(HttpRequest{"POST", "v", {}, "", ""}, nullptr);
    EXPECT_EQ(sent.url, "v");
    EXPECT_FALSE(stored);
}

// Without schedule_hook the function is dropped and never runs. With the hook, a null function is
// not passed on, and the delay goes through unchanged.
TEST(Services, ScheduleDropsTheFunctionWithoutHook) {
    ZApp app;
    int runs = 0;
    app.schedule(10, [&runs] { ++runs; });
    EXPECT_EQ(runs, 0);

    std::vector<std::pair<int, ZApp::Action>> queued;
    app.schedule_hook = [&queued](int delay, ZApp::Action f) { queued.emplace_back(delay, f); };
    app.schedule(25, nullptr);  // an empty function is not handed on
    app.schedule(25, [&runs] { ++runs; });
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, 25);
    queued[0].second();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace Zintra
