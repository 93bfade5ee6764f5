#include "desktop/automation.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>

#include "desktop/env_values.hpp"

namespace Zintra {

namespace {

// Nothing is reported for a shot that cannot be written.
void save_shot(QWidget* window, const QString& path) {
    window->grab(QRect(QPoint(0, 0), QSize(-1, -1))).save(path);
}

// Parentless windows have no order of their own (Qt keeps them in a hash), so
// they are ordered by what they show.
bool shows_before(const QWidget* a, const QWidget* b) {
    const QRect ga = a->geometry();
    const QRect gb = b->geometry();
    return std::make_tuple(QString::fromLatin1(a->metaObject()->className()), a->objectName(),
                           a->windowTitle(), ga.x(), ga.y(), ga.width(), ga.height()) <
           std::make_tuple(QString::fromLatin1(b->metaObject()->className()), b->objectName(),
                           b->windowTitle(), gb.x(), gb.y(), gb.width(), gb.height());
}

bool is_inside(const QWidget* widget, const QWidget* ancestor) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

// Only what the user sees is a target: not a widget inside a hidden window (a
// dialog closed but not yet deleted), nor one hidden inside a shown window (a
// removed subtree waiting for deletion, a bar slid out of view).
bool is_seen_by_user(const QWidget* widget) {
    const QWidget* window = widget->window();
    return window->isVisible() && widget->isVisibleTo(window);
}

QWidget* find_by_prefix(QWidget* from, const QString& prefix) {
    for (QWidget* child : from->findChildren<QWidget*>()) {
        if (child->objectName().startsWith(prefix) && is_seen_by_user(child)) {
            return child;
        }
    }
    return nullptr;
}

// In findChild's order: the direct children first, then the subtree of each
// child in turn, so a nearer widget of the name wins over a deeper one.
QWidget* find_by_name(QWidget* from, const QString& name) {
    const QList<QWidget*> children = from->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->objectName() == name && is_seen_by_user(child)) {
            return child;
        }
    }
    for (QWidget* child : children) {
        if (QWidget* found = find_by_name(child, name)) {
            return found;
        }
    }
    return nullptr;
}

QWidget* resolve_from(QWidget* window, const std::vector<QString>& segments) {
    QWidget* current = window;
    for (const QString& segment : segments) {
        current = segment.endsWith('*') ? find_by_prefix(current, segment.chopped(1))
                                        : find_by_name(current, segment);
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

// False when the target holds no line edit to type into.
bool type_text(QWidget* target, const QString& text) {
    auto* line_edit = qobject_cast<QLineEdit*>(target);
    if (line_edit == nullptr) {
        line_edit = target->findChild<QLineEdit*>();
    }
    if (line_edit == nullptr) {
        return false;
    }
    line_edit->selectAll();
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendEvent(line_edit, &key);
    return true;
}

// A step that acts on nothing says so: a misspelt path would otherwise look like a
// handler that does not run.
void report_skipped(const std::string& action, const char* reason) {
    std::fprintf(stderr, "automation: Skipped `%s`: %s.\n", action.c_str(), reason);
}

// A press without a release, as a user's press reaches the widget.
void press(QWidget* target) {
    const QPointF local(5, 5);
    QMouseEvent event(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(target, &event);
}

}  // namespace

int automation_delay(int requested_ms, int default_ms) {
    return requested_ms < 1 ? default_ms : requested_ms;
}

std::vector<std::string> split_actions(const std::string& actions) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= actions.size()) {
        const std::size_t comma = std::min(actions.find(',', start), actions.size());
        if (comma > start) {
            pieces.push_back(actions.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return pieces;
}

AutomationAction parse_action(const std::string& action) {
    const QString whole = QString::fromStdString(action);
    const qsizetype equals = whole.indexOf('=');
    AutomationAction parsed;
    parsed.types_text = equals >= 0;
    if (parsed.types_text) {
        parsed.text = whole.mid(equals + 1);
    }
    const QString path = whole.left(equals >= 0 ? equals : whole.size()).trimmed();
    for (const QString& piece : path.split('/', Qt::SkipEmptyParts)) {
        const QString segment = piece.trimmed();
        if (!segment.isEmpty()) {
            parsed.segments.push_back(segment);
        }
    }
    return parsed;
}

std::vector<QWidget*> automation_windows(QWidget* main_window) {
    std::vector<QWidget*> windows{main_window};
    for (QWidget* child : main_window->findChildren<QWidget*>()) {
        if (child->isWindow() && child->isVisible()) {
            windows.push_back(child);
        }
    }
    std::vector<QWidget*> others;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !is_inside(widget, main_window)) {
            others.push_back(widget);
        }
    }
    std::sort(others.begin(), others.end(), shows_before);
    windows.insert(windows.end(), others.begin(), others.end());
    return windows;
}

QWidget* resolve_widget_path(const std::vector<QString>& segments, QWidget* main_window) {
    for (QWidget* window : automation_windows(main_window)) {
        if (QWidget* target = resolve_from(window, segments)) {
            return target;
        }
    }
    return nullptr;
}

QString other_window_shot_path(const QString& final_shot, int n) {
    const QString file_name = QFileInfo(final_shot).fileName();
    const qsizetype dot = file_name.lastIndexOf('.');
    const QString base =
        dot < 0 ? final_shot : final_shot.left(final_shot.size() - (file_name.size() - dot));
    return QStringLiteral("%1.win%2.png").arg(base).arg(n);
}

std::optional<AutomationRun> read_automation_run(QWidget* main_window) {
    const std::optional<std::string> first_shot = env_text("ZINTRA_SHOT");
    if (!first_shot) {
        return std::nullopt;
    }
    AutomationRun run;
    run.main_window = main_window;
    run.first_shot = QString::fromStdString(*first_shot);
    run.final_shot = QString::fromStdString(env_text("ZINTRA_SHOT2").value_or(""));
    const std::optional<std::string> clicks = env_text("ZINTRA_CLICK");
    run.actions = split_actions(clicks.value_or("Toggle"));
    // Steps asked for and never run would look like steps that do nothing.
    if (clicks && !run.actions.empty() && run.final_shot.isEmpty()) {
        std::fputs(
            "automation: ZINTRA_CLICK is ignored: its steps run only when ZINTRA_SHOT2 "
            "is set (without it the program quits after the first shot).\n",
            stderr);
    }
    // Each delay starts at its default, which stands for an unset or non-positive value.
    run.shot_delay_ms =
        automation_delay(env_int("ZINTRA_SHOT_DELAY", run.shot_delay_ms), run.shot_delay_ms);
    run.click_delay_ms =
        automation_delay(env_int("ZINTRA_CLICK_DELAY", run.click_delay_ms), run.click_delay_ms);
    run.final_delay_ms =
        automation_delay(env_int("ZINTRA_SHOT2_DELAY", run.final_delay_ms), run.final_delay_ms);
    return run;
}

void arm_automation(const AutomationRun& run) {
    QTimer::singleShot(run.shot_delay_ms, run.main_window, [run] { automation_start(run); });
}

void automation_start(const AutomationRun& run) {
    save_shot(run.main_window, run.first_shot);
    if (run.final_shot.isEmpty()) {
        QCoreApplication::quit();
        return;
    }
    (*make_automation_step(run))(0);
}

std::shared_ptr<std::function<void(int)>> make_automation_step(const AutomationRun& run) {
    auto step = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> weak_step = step;
    *step = [run, weak_step](int i) {
        if (i >= static_cast<int>(run.actions.size())) {
            QTimer::singleShot(run.final_delay_ms, run.main_window,
                               [run] { automation_finish(run); });
            return;
        }
        automation_act(run.main_window, run.actions[static_cast<std::size_t>(i)]);
        // Whoever called this step holds the chain, so the lock succeeds.
        QTimer::singleShot(run.click_delay_ms, run.main_window,
                           [next = weak_step.lock(), i] { (*next)(i + 1); });
    };
    return step;
}

void automation_act(QWidget* main_window, const std::string& action) {
    const AutomationAction parsed = parse_action(action);
    QWidget* target = resolve_widget_path(parsed.segments, main_window);
    if (target == nullptr) {
        report_skipped(action, "no widget has that path");
        return;
    }
    if (parsed.types_text) {
        if (!type_text(target, parsed.text)) {
            report_skipped(action, "that widget has no text field");
        }
    } else {
        press(target);
    }
}

void automation_finish(const AutomationRun& run) {
    save_shot(run.main_window, run.final_shot);
    int n = 0;
    for (QWidget* window : automation_windows(run.main_window)) {
        if (window != run.main_window) {
            save_shot(window, other_window_shot_path(run.final_shot, n));
            ++n;
        }
    }
    QCoreApplication::quit();
}

}  // namespace Zintra
