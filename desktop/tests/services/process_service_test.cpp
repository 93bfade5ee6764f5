/*
 * Tests the Qt process service through ZApp::process_hook. The cases cover merged output and error
 * lines, exit codes, output handed on while the child runs, arguments passed without a shell,
 * failed starts, program lookup and the silent kill at quit. ProcessProbe records every line, exit
 * and change notification as events in the order they arrive. reports() drops the notifications,
 * so the order of lines and exits can be compared alone. The tests run real /bin/sh scripts and
 * wait through the event loop with wait_until.
 */
#include "desktop/services/process_service.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/services/output_lines.hpp"
#include "desktop/tests/support/qt_test_support.hpp"

namespace Zintra {
namespace {

using testing::spin_for;
using testing::wait_until;

// Runs one child process through the installed hook and records its lines,
// its exit code and the change notifications in the order they come.
struct ProcessProbe {
    ZApp app;
    std::vector<std::string> events;
    int exits = 0;

    ProcessProbe() {
        install_qt_process(app);
        // Notifications go into the same list, so their place among lines and exits can be
        // checked.
        app.change_notification_hook = [this] { events.push_back("notify"); };
    }

    void run(const std::vector<std::string>& arguments) {
        app.process_hook(
            arguments, [this](const std::string& line) { events.push_back("line:" + line); },
            [this](int code) {
                ++exits;
                events.push_back("exit:" + std::to_string(code));
            });
    }

    void run_shell(const std::string& script) { run({"/bin/sh", "-c", script}); }

    bool exited() {
        // True once an exit callback has run; wait_until spins the event loop until then or until
        // its time runs out.
        return wait_until([this] { return exits > 0; });
    }

    // The events without the notifications that followed each batch of lines.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e != "notify") {
                out.push_back(e);
            }
        }
        return out;
    }
};

void write_script(const QString& path, const QByteArray& body) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    // Owner-only read, write and execute, so the script runs as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ProcessService, ReportsTheLinesAndTheExitCodeOfAScript) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> reports;
    };
    // A child killed by a signal has no exit code of its own and is reported as -1.
    const std::vector<Case> cases = {
        {"CR LF and LF lines, a last line without line feed",
         "printf 'a\\r\\nb\\nc'; exit 3",
         {"line:a", "line:b", "line:c", "exit:3"}},
        {"output that arrives in pieces is joined",
         "printf ab; sleep 0.3; printf 'c\\n'",
         {"line:abc", "exit:0"}},
        {"error output is merged into the lines",
         "echo out; echo err 1>&2",
         {"line:out", "line:err", "exit:0"}},
        {"a crash gives -1 after the output",
         "echo before; kill -SEGV $$",
         {"line:before", "exit:-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessProbe probe;
        probe.run_shell(c.script);
        ASSERT_TRUE(probe.exited());
        EXPECT_EQ(probe.reports(), c.reports);
        // The last event is the notification that follows the exit.
        EXPECT_EQ(probe.events.back(), "notify") << "the exit is followed by a notification";
    }
}

// The running child process of the application, or null.
QProcess* running_process() {
    // Looks among the application object's children, so it finds only a QProcess parented there.
    for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>()) {
        if (p->state() == QProcess::Running) {
            return p;
        }
    }
    return nullptr;
}

TEST(ProcessService, OutputWithoutLineFeedsIsHandedOnInPiecesOfTheBoundWhileItComes) {
    ProcessProbe probe;
    // Three bounds and five bytes of zeros, then the child waits for its input
    // to close: the pieces must come while it still runs.
    const qsizetype bound = max_process_line_bytes;
    // For a bound B, this sends 3B + 5 zero bytes without a line feed. cat then keeps the child
    // alive until its input is closed.
    probe.run_shell("head -c " + std::to_string(3 * bound + 5) + " /dev/zero; cat >/dev/null");
    // Three reports while the child still runs show that full pieces are handed on before the
    // exit.
    ASSERT_TRUE(wait_until([&] { return probe.reports().size() >= 3; }))
        << "no piece came while the child ran";
    QProcess* process = running_process();
    ASSERT_NE(process, nullptr);
    // Closing the child's input ends cat, and so the child.
    process->closeWriteChannel();
    ASSERT_TRUE(probe.exited());

    std::vector<std::string> sizes;
    for (const std::string& report : probe.reports()) {
        const bool zeros = std::all_of(report.begin() + report.find(':') + 1, report.end(),
                                       [](char c) { return c == '\0'; });
        // A report made only of zero bytes is shortened to "line:" and its count. A full piece
        // becomes "line:B"; size() - 5 leaves out the "line:" prefix.
        sizes.push_back(zeros ? report.substr(0, 5) + std::to_string(report.size() - 5) : report);
    }
    const std::string piece = "line:" + std::to_string(bound);
    EXPECT_EQ(sizes, (std::vector<std::string>{piece, piece, piece, "line:5", "exit:0"}));
}

TEST(ProcessService, ALineCallbackThatThrowsEndsThereAndTheExitStillComes) {
    ZApp app;
    install_qt_process(app);
    // 1000 marks that no exit has come yet.
    int exit_code = 1000;
    app.process_hook(
        {"/bin/sh", "-c", "echo a; sleep 0.2; echo b"},
        [](const std::string& line) { throw std::runtime_error("cannot take " + line); },
        [&](int code) { exit_code = code; });
    ASSERT_TRUE(wait_until([&] { return exit_code != 1000; }));
    // The throw at the first line must not keep the exit from being reported, with code 0.
    EXPECT_EQ(exit_code, 0);
}

TEST(ProcessService, PassesArgumentsToTheProgramWithoutAShell) {
    ProcessProbe probe;
    // With no shell, "$HOME; echo injected" reaches printf as plain text.
    probe.run({"printf", "%s\\n", "$HOME; echo injected"});
    ASSERT_TRUE(probe.exited());
    EXPECT_EQ(probe.reports(), (std::vector<std::string>{"line:$HOME; echo injected", "exit:0"}));
}

TEST(ProcessService, AProgramThatNeverStartsReportsMinusOneOnce) {
    // A missing absolute path and a name that lookup does not find.
    for (const std::string program : {"/nonexistent/zintra-program", "zintra-no-such-program"}) {
        SCOPED_TRACE(program);
        ProcessProbe probe;
        probe.run({program, "x"});
        // Nothing comes inside the call: the failure is reported later, with its notification.
        EXPECT_TRUE(probe.events.empty()) << "reported inside the call";
        ASSERT_TRUE(probe.exited());
        // Spins 200 ms more to show that -1 is reported only once.
        spin_for(200);
        EXPECT_EQ(probe.events, (std::vector<std::string>{"exit:-1", "notify"}));
    }
}

// The system would read each text only up to its NUL: "sh\0/x" as ./sh of the
// current directory, which holds a script of that name here, and "a\0b" as "a".
TEST(ProcessService, AProgramOrArgumentHoldingANulIsRefusedLikeAFailedStart) {
    using namespace std::string_literals;
    QTemporaryDir dir;
    write_script(dir.path() + "/sh", "echo ran the sh of the current directory");
    const QString old_dir = QDir::currentPath();
    // The current directory now holds the script "sh" that the existing comment describes.
    QDir::setCurrent(dir.path());
    const std::vector<std::vector<std::string>> cases = {
        {"sh\0/x"s, "-c", "echo x"},
        {"printf", "%s\\n", "a\0b"s},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        ProcessProbe probe;
        probe.run(arguments);
        EXPECT_TRUE(probe.events.empty()) << "reported inside the call";
        ASSERT_TRUE(probe.exited());
        spin_for(100);
        EXPECT_EQ(probe.events, (std::vector<std::string>{"exit:-1", "notify"}));
    }
    QDir::setCurrent(old_dir);
}

TEST(ProcessService, AnEmptyArgumentListReportsMinusOneInsideTheCallWithoutNotification) {
    ProcessProbe probe;
    probe.run({});
    // Unlike a failed start, an empty list is answered inside the call. Even after 50 ms no
    // notification has followed.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"exit:-1"}));
    spin_for(50);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"exit:-1"}));
}

TEST(ResolveProgram, PrefersTheExecutablesFolderThenAbsolutePathEntries) {
    // Written beside the test executable with ".exe", yet found by its bare name.
    const QString beside = QCoreApplication::applicationDirPath() + "/zintra_probe_beside.exe";
    write_script(beside, "echo beside");
    EXPECT_EQ(resolve_program("zintra_probe_beside"), beside);
    // Names with a folder part, '/' or '\', come back unchanged.
    EXPECT_EQ(resolve_program("some/dir/tool"), "some/dir/tool");
    EXPECT_EQ(resolve_program("C:\\tools\\tool"), "C:\\tools\\tool");
    // A bare name not found beside the executable is looked up on PATH and comes back as an
    // absolute path.
    EXPECT_TRUE(resolve_program("sh").endsWith("/sh"));
    EXPECT_TRUE(QFileInfo(resolve_program("sh")).isAbsolute());

    ProcessProbe probe;
    probe.run({"zintra_probe_beside"});
    ASSERT_TRUE(probe.exited());
    EXPECT_EQ(probe.reports(), (std::vector<std::string>{"line:beside", "exit:0"}));
    QFile::remove(beside);
}

TEST(ResolveProgram, NeverFindsAProgramInTheCurrentDirectory) {
    QTemporaryDir dir;
    write_script(dir.path() + "/zintra_probe_cwd", "echo cwd");
    const QString old_dir = QDir::currentPath();
    const QByteArray old_path = qgetenv("PATH");
    QDir::setCurrent(dir.path());
    // "." and an empty entry both name the current directory on PATH, and lookup must skip both.
    qputenv("PATH", ".::" + old_path);
    const QString resolved = resolve_program("zintra_probe_cwd");
    ProcessProbe probe;
    probe.run({"zintra_probe_cwd"});
    // The run happens while PATH and the folder are still changed, so it sees the same setting as
    // resolve_program.
    const bool exited = probe.exited();
    qputenv("PATH", old_path);
    QDir::setCurrent(old_dir);

    // Empty means not found, and the run then fails to start with -1.
    EXPECT_EQ(resolved, "");
    ASSERT_TRUE(exited);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"exit:-1", "notify"}));
}

TEST(ProcessService, KillAtQuitStopsTheProcessWithoutAnyReport) {
    ProcessProbe probe;
    probe.run_shell("sleep 30");
    QProcess* process = nullptr;
    ASSERT_TRUE(wait_until([&] { return (process = running_process()) != nullptr; }));
    // After kill_process_at_quit, no line, exit or notification may come, even after 100 ms of
    // spinning.
    kill_process_at_quit(process);
    EXPECT_TRUE(process->waitForFinished(5000));
    spin_for(100);
    EXPECT_TRUE(probe.events.empty());
    delete process;
}

}  // namespace
}  // namespace Zintra
