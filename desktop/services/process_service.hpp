#pragma once

#include <QProcess>
#include <QString>
#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/services/output_lines.hpp"

namespace Zintra {

// What the handlers of one child process share.
struct ProcessRun {
    ZApp* app = nullptr;
    QProcess* process = nullptr;
    OutputLines pending;  // output not yet split into lines
    bool exit_reported = false;
    ZApp::LineCallback on_line;
    ZApp::ExitCallback on_exit;
};

// Installs spawn_process into ZApp::process_hook.
void install_qt_process(ZApp& app);

// Starts the program (first argument) with the other arguments, without a
// shell. Output comes line by line, then the exit code once (-1 for a crash or
// a failed start, which a program name or argument holding a NUL counts as).
// An empty argument list reports -1 inside the call.
void spawn_process(ZApp& app, const std::vector<std::string>& arguments, ZApp::LineCallback on_line,
                   ZApp::ExitCallback on_exit);

// The program to start for a name: a name with a directory part unchanged; a
// bare name beside the executable (also with ".exe"), else in an absolute PATH
// directory; "" when it is nowhere. The current directory is never searched.
QString resolve_program(const QString& name);

// Reports every complete line that has arrived, and each piece of the bound's
// length of a line longer than max_process_line_bytes.
void drain_process_output(ProcessRun& run);
// Reports the remaining output and the exit code, once.
void process_finished(ProcessRun& run, int exit_code, QProcess::ExitStatus status);
// Reports a process that could not start, once.
void process_start_failed(ProcessRun& run, QProcess::ProcessError error);
// Stops a process silently when the application quits.
void kill_process_at_quit(QProcess* process);

}  // namespace Zintra
