#include "desktop/services/process_service.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <utility>

#include "desktop/services/deferred_calls.hpp"

namespace Zintra {

namespace {

bool is_executable_file(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The first of dir/name and dir/name.exe that is an executable file, or "".
QString executable_in(const QString& dir, const QString& name) {
    for (const QString& candidate : {dir + "/" + name, dir + "/" + name + ".exe"}) {
        if (is_executable_file(candidate)) {
            return QFileInfo(candidate).absoluteFilePath();
        }
    }
    return {};
}

// Only absolute PATH entries count: an empty or relative entry would mean the
// current directory.
QString executable_on_path(const QString& name) {
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& dir : path.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(dir)) {
            continue;
        }
        const QString found = executable_in(dir, name);
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

// The system reads a program name or an argument only up to a NUL: the rest
// would be dropped, and a name cut before its folder part would be looked up
// in the current directory.
bool any_holds_nul(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument.find('\0') != std::string::npos;
    });
}

void report_exit(ProcessRun& run, int code) {
    run.exit_reported = true;
    run_then_notify(run.app, [&] {
        if (run.on_exit) {
            run.on_exit(code);
        }
    });
}

// The lines of one arrival go to the caller in one guarded call, so that what
// the caller throws ends there, then one change notification; an arrival that
// completes no line reports nothing.
void hand_on_lines(ProcessRun& run, const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    run_then_notify(run.app, [&] {
        if (run.on_line) {
            for (const std::string& line : lines) {
                run.on_line(line);
            }
        }
    });
}

}  // namespace

void install_qt_process(ZApp& app) {
    ZApp* zapp = &app;
    app.process_hook = [zapp](const std::vector<std::string>& arguments, ZApp::LineCallback on_line,
                              ZApp::ExitCallback on_exit) {
        spawn_process(*zapp, arguments, std::move(on_line), std::move(on_exit));
    };
}

QString resolve_program(const QString& name) {
    if (name.contains('/') || name.contains('\\')) {
        return name;
    }
    if (name.isEmpty()) {
        return {};
    }
    const QString beside = executable_in(QCoreApplication::applicationDirPath(), name);
    if (!beside.isEmpty()) {
        return beside;
    }
    return executable_on_path(name);
}

void spawn_process(ZApp& app, const std::vector<std::string>& arguments, ZApp::LineCallback on_line,
                   ZApp::ExitCallback on_exit) {
    if (arguments.empty()) {
        if (on_exit) {
            on_exit(-1);
        }
        return;
    }
    auto run = std::make_shared<ProcessRun>();
    run->app = &app;
    run->on_line = std::move(on_line);
    run->on_exit = std::move(on_exit);

    const QString program = any_holds_nul(arguments)
                                ? QString()
                                : resolve_program(QString::fromStdString(arguments.front()));
    if (program.isEmpty()) {
        // Nothing to start: reported like a failed start, on a later turn.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [run] { report_exit(*run, -1); }, Qt::QueuedConnection);
        return;
    }
    QStringList args;
    for (auto it = arguments.begin() + 1; it != arguments.end(); ++it) {
        args << QString::fromStdString(*it);
    }

    auto* process = new QProcess(QCoreApplication::instance());
    run->process = process;
    process->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [run] { drain_process_output(*run); });
    QObject::connect(
        process, &QProcess::finished, process,
        [run](int code, QProcess::ExitStatus status) { process_finished(*run, code, status); });
    // Queued, so that a start failing inside start() is still reported after
    // this call has returned, like every other outcome.
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [run](QProcess::ProcessError error) { process_start_failed(*run, error); },
        Qt::QueuedConnection);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process,
                     [process] { kill_process_at_quit(process); });
    process->start(program, args, QIODevice::ReadWrite);
}

void drain_process_output(ProcessRun& run) {
    std::vector<std::string> lines;
    run.pending.feed(run.process->readAll(), lines);
    hand_on_lines(run, lines);
}

void process_finished(ProcessRun& run, int exit_code, QProcess::ExitStatus status) {
    drain_process_output(run);
    std::vector<std::string> last;
    run.pending.finish(last);
    hand_on_lines(run, last);
    if (run.exit_reported) {
        return;
    }
    report_exit(run, status == QProcess::CrashExit ? -1 : exit_code);
    run.process->deleteLater();
}

void process_start_failed(ProcessRun& run, QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || run.exit_reported) {
        return;
    }
    report_exit(run, -1);
    run.process->deleteLater();
}

void kill_process_at_quit(QProcess* process) {
    process->disconnect();
    process->kill();
}

}  // namespace Zintra
