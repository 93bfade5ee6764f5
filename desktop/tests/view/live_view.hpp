#pragma once

#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/view/desktop_view_private.hpp"

namespace Zintra::testing {

// What a user sees of a window, one line per visible widget, in a fixed order.
using Lines = std::vector<std::string>;
// One change to the application's state between two render passes.
using Step = std::function<void(ZApp&)>;

Step toggle(const std::string& path, const std::string& state);
Step set_text(const std::string& path, const std::string& text);
Step hide(const std::string& path, bool hidden);
Step set_list(const std::string& name, std::vector<ListEntry> entries);
Step select_theme(const std::string& key);
Step set_options(const std::string& path, ZApp::ComboOptions options);
// The model hears the window's size (its width class, its height) without a window resizing.
Step window_size(int width, int height);
// The model hears the text as the user's input into the editor at `path`, as the editor reports
// what the user typed.
Step input(const std::string& path, const std::string& text);

// The window a live view or a fresh one shows: each widget's kind and name, its texts, fonts and
// colours, its place in the window; then each modal dialog.
Lines describe_window(const DesktopView& view);

// What a window is made of: the application's styles (loaded after the framework's widget and
// mount styles; root view "App"), the model before any step and the window's size.
struct WindowSetup {
    std::string styles;
    Step base_model;
    int width = 800;
    int height = 700;
    // The window takes its size only after the view's first pass, as the program starts it:
    // the width class and the height reach the model by the resize, and a patch follows.
    bool sized_after_build = false;
    // The window shows maximized, at the size given, which is the one the screen gives it.
    bool maximized = false;
};

// A window of its own over one setup. Built after `steps` it is a fresh window of their final
// state; built before them and then fed each step through `pass`, it is a patched one.
class LiveView {
public:
    LiveView(const WindowSetup& setup, const std::vector<Step>& steps);
    ~LiveView();
    LiveView(const LiveView&) = delete;
    LiveView& operator=(const LiveView&) = delete;

    // Applies the step and the render pass it leads to.
    void pass(const Step& step);
    // Resizes the window as a user would and lets the view follow.
    void resize(int width, int height);
    // Maximizes the window, or restores it, as a user would, and lets the view follow.
    void maximize(bool on);
    // Types the text into the field of the editor at `path` key by key, as a user would, and
    // lets the render passes it leads to run.
    void type(const std::string& path, const std::string& text);
    Lines shown();

    QTemporaryDir dir;
    ZApp app;
    DesktopView view{app};
    bool loaded = false;
};

}  // namespace Zintra::testing
