/*
 * Prepares an isolated environment for the real program and runs it to completion while the
 * caller's event loop keeps turning.
 */
#include "desktop/tests/startup/program_runner.hpp"

#include <QProcess>

#include "desktop/tests/support/qt_test_support.hpp"

namespace Zintra::testing {

ProgramRunner::ProgramRunner(QString program)
    : program_(std::move(program)), environment_(QProcessEnvironment::systemEnvironment()) {
    // Inherited variables with the program's prefix are dropped, so the shell running the tests
    // cannot steer a run.
    for (const QString& name : environment_.keys()) {
        if (name.startsWith(QStringLiteral("ZINTRA_"))) {
            environment_.remove(name);
        }
    }
    environment_.insert("HOME", home_.path());
    environment_.insert("XDG_CONFIG_HOME", home_.path() + "/config");
    environment_.insert("XDG_DATA_HOME", home_.path() + "/data");
    environment_.insert("XDG_CACHE_HOME", home_.path() + "/cache");
    environment_.insert("QT_QPA_PLATFORM", "offscreen");
}

std::unique_ptr<QSettings> ProgramRunner::saved_settings() const {
    return std::make_unique<QSettings>(home_.path() + "/config/plindor/Zintra.conf",
                                       QSettings::IniFormat);
}

ProgramResult ProgramRunner::run(int timeout_ms) {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program_, {});
    ProgramResult result;
    // Polling instead of blocking keeps the test's event loop serving, so a loopback server can
    // answer. On timeout the process is killed and finished stays false.
    result.finished =
        wait_until([&] { return process.state() == QProcess::NotRunning; }, timeout_ms);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.standard_error = process.readAllStandardError();
    // A crash is reported as -1 rather than as an exit code.
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

}  // namespace Zintra::testing
