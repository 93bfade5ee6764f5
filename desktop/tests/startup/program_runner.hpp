#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace Zintra::testing {

// What one run of the program left behind.
struct ProgramResult {
    bool finished = false;
    int exit_code = -1;
    QByteArray standard_error;
};

// Runs the real program as a separate process with its own throw-away HOME
// and XDG_CONFIG_HOME, so saved settings never touch the user's, while the
// test's event loop keeps serving (a loopback HTTP server, for instance).
class ProgramRunner {
public:
    explicit ProgramRunner(QString program = QStringLiteral(ZINTRA_PROGRAM));

    QString home() const { return home_.path(); }
    // A file in the run's own temporary folder.
    QString path(const QString& name) const { return home_.path() + '/' + name; }
    // The program's saved settings (organization "plindor", application "Zintra").
    std::unique_ptr<QSettings> saved_settings() const;

    void set(const QString& name, const QString& value) { environment_.insert(name, value); }

    ProgramResult run(int timeout_ms = 60000);

private:
    QString program_;
    QTemporaryDir home_;
    QProcessEnvironment environment_;
};

}  // namespace Zintra::testing
