#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace Zintra {

// One screenshot-and-click run, read once from the environment when armed.
struct AutomationRun {
    QWidget* main_window = nullptr;
    QString first_shot;                // ZINTRA_SHOT
    QString final_shot;                // ZINTRA_SHOT2; empty: quit after the first shot
    std::vector<std::string> actions;  // ZINTRA_CLICK split at ','
    int shot_delay_ms = 200;
    int click_delay_ms = 1;
    int final_delay_ms = 100;
};

// One action: press the widget at the path, or type the text into its line edit.
struct AutomationAction {
    std::vector<QString> segments;  // trimmed object names; a trailing '*' matches by prefix
    bool types_text = false;
    QString text;
};

// The delay a variable asks for, or the default when it is below 1.
int automation_delay(int requested_ms, int default_ms);

// The pieces of an action list between ',' (empty pieces skipped, nothing trimmed).
std::vector<std::string> split_actions(const std::string& actions);

// "path" or "path=text": the path before the first '=', trimmed and split at
// '/' (blank segments skipped), the text after it unchanged.
AutomationAction parse_action(const std::string& action);

// The windows the automation acts on and photographs, in an order that is the
// same on every run: the main window, then the visible windows inside it in
// child order, then the other visible top-level windows sorted by class,
// object name, title and geometry. Hidden top-level widgets (subtrees waiting
// for deletion or placed nowhere) are never included.
std::vector<QWidget*> automation_windows(QWidget* main_window);

// The widget the segments name, searched from each window in turn; null when
// no window holds the whole path. No segments name the first window itself.
// Widgets inside hidden windows are passed over.
QWidget* resolve_widget_path(const std::vector<QString>& segments, QWidget* main_window);

// The path an other window's shot is saved under: the final shot's path
// without the extension of its file name, then ".win<n>.png".
QString other_window_shot_path(const QString& final_shot, int n);

// Reads the automation variables for the main window; nothing when
// ZINTRA_SHOT is not set (set but empty still runs, saving its first shot
// nowhere).
std::optional<AutomationRun> read_automation_run(QWidget* main_window);

// Starts the first timer of the run; nothing happens before the event loop runs.
void arm_automation(const AutomationRun& run);

// The first shot, then the action chain or quit.
void automation_start(const AutomationRun& run);

// The chain of actions. The returned function holds itself only weakly: each
// pending timer holds the strong reference, so the chain ends with its last
// timer and nothing else keeps it.
std::shared_ptr<std::function<void(int)>> make_automation_step(const AutomationRun& run);

// Performs one action on the widget its path names; does nothing when the
// path names none or a text action finds no line edit.
void automation_act(QWidget* main_window, const std::string& action);

// The final shot, the shots of the other visible windows, then quit.
void automation_finish(const AutomationRun& run);

}  // namespace Zintra
