/*
 * Tests pick_file, qt_save_file and save_file_dialog. Each test registers the answer to the next
 * modal dialog with on_next_modal before making the call, so every dialog is inspected and then
 * accepted or rejected without a user. The tests check how each dialog is set up, what the
 * callback receives and, for saves, what ends up on disk.
 */
#include "desktop/services/file_dialogs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "desktop/tests/support/qt_test_support.hpp"

namespace Zintra {
namespace {

using testing::on_next_modal;

// Records a non-fatal failure and returns null when the modal is not a QFileDialog.
QFileDialog* as_file_dialog(QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

// Gives "<missing>" instead of an empty array when the file cannot be opened, so a missing file
// never matches expected empty content.
QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(PickFile, ConfiguresTheDialogForEachModeAndReportsTheChoice) {
    QTemporaryDir dir;
    // A real subfolder and a real file give the dir and open cases something that exists to
    // select.
    QDir(dir.path()).mkdir("sub");
    QFile(dir.path() + "/a.txt").open(QIODevice::WriteOnly);

    struct Case {
        std::string mode;
        QFileDialog::FileMode file_mode;
        QFileDialog::AcceptMode accept_mode;
        QString choose;
    };
    // One case per mode, each with the file mode and accept mode the dialog must have and the path
    // to accept it with. The save case picks a file that does not exist yet.
    const std::vector<Case> cases = {
        {"dir", QFileDialog::Directory, QFileDialog::AcceptOpen, dir.path() + "/sub"},
        {"save", QFileDialog::AnyFile, QFileDialog::AcceptSave, dir.path() + "/new.txt"},
        {"open", QFileDialog::ExistingFile, QFileDialog::AcceptOpen, dir.path() + "/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Registered before pick_file opens its modal dialog. The handler checks the whole setup
        // and then answers.
        on_next_modal([&](QWidget* modal) {
            QFileDialog* dialog = as_file_dialog(modal);
            EXPECT_EQ(dialog->windowTitle(), "Pick one");
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_EQ(dialog->fileMode(), c.file_mode);
            EXPECT_EQ(dialog->acceptMode(), c.accept_mode);
            // ShowDirsOnly is expected only for the "dir" mode.
            EXPECT_EQ(dialog->testOption(QFileDialog::ShowDirsOnly), c.mode == "dir");
            EXPECT_EQ(dialog->directory().absolutePath(), dir.path());
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Text (*.txt)"});
            // The last request field is true here and false in the cancelled test, and it decides
            // whether QDir::Hidden is in the filter.
            EXPECT_TRUE(dialog->filter() & QDir::Hidden);
            dialog->selectFile(c.choose);
            static_cast<QDialog*>(dialog)->accept();
        });
        std::optional<std::string> chosen;
        pick_file({c.mode, "Pick one", "Text (*.txt)", dir.path().toStdString(), true},
                  [&](const std::string& path) { chosen = path; });
        ASSERT_TRUE(chosen.has_value()) << "reported inside the call";
        EXPECT_EQ(*chosen, c.choose.toStdString());
    }
}

TEST(PickFile, ACancelledDialogGivesAnEmptyPathAndAnEmptyCallbackIsHarmless) {
    on_next_modal([](QWidget* modal) {
        EXPECT_FALSE(as_file_dialog(modal)->filter() & QDir::Hidden);
        as_file_dialog(modal)->reject();
    });
    std::optional<std::string> chosen;
    // An empty mode, title-only request: the rejected dialog must still report through the
    // callback.
    pick_file({"", "t", "", "", false}, [&](const std::string& path) { chosen = path; });
    // A cancel is reported as an empty path, not left unreported.
    EXPECT_EQ(chosen, std::optional<std::string>(""));

    on_next_modal([](QWidget* modal) { as_file_dialog(modal)->reject(); });
    // An empty callback: the test passes as long as answering the cancelled dialog calls nothing
    // and does not crash.
    pick_file({"", "t", "", "", false}, {});
}

// Answers the next save dialog with the target (or cancels it for ""), after
// checking the suggestion it opened with.
void answer_save_dialog(const QString& target, QString* suggested) {
    // Captures the target by value and the output by pointer, because the handler runs later, when
    // the save call opens its dialog.
    on_next_modal([target, suggested](QWidget* modal) {
        QFileDialog* dialog = as_file_dialog(modal);
        EXPECT_EQ(dialog->windowTitle(), "Save");
        *suggested = dialog->selectedFiles().value(0);
        if (target.isEmpty()) {
            dialog->reject();
            return;
        }
        // Accepting an existing target such as kept.txt would otherwise raise an overwrite
        // question, a second modal that no handler answers.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog->selectFile(target);
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST(SaveFile, SuggestsOnlyTheFileNameInTheDocumentsFolderAndWritesTheContent) {
    QTemporaryDir dir;
    const QString target = dir.path() + "/out.txt";
    QString suggested;
    answer_save_dialog(target, &suggested);
    std::optional<bool> saved;
    // The suggested "../../elsewhere/notes.txt" must lose its folders, leaving only notes.txt
    // inside the documents folder.
    qt_save_file("../../elsewhere/notes.txt", "ignored", "hello\n", [&](bool ok) { saved = ok; });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(suggested, documents + "/notes.txt");
    EXPECT_EQ(saved, std::optional<bool>(true));
    EXPECT_EQ(read_file(target), "hello\n");
}

TEST(SaveFile, ACancelledDialogWritesNothingAndReportsFalse) {
    QString suggested;
    answer_save_dialog("", &suggested);
    std::optional<bool> saved;
    save_file_dialog("never.txt", "x", [&](bool ok) { saved = ok; });
    EXPECT_EQ(saved, std::optional<bool>(false));
    // Cancelling must not have created the suggested file.
    EXPECT_FALSE(QFile::exists(suggested));
}

TEST(SaveFile, AFailedWriteReportsFalseAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString target = dir.path() + "/kept.txt";
    ASSERT_TRUE(testing::write_test_file(target, "old content"));
    // A file-size limit makes the write fail even for a privileged user.
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);

    QString suggested;
    answer_save_dialog(target, &suggested);
    std::optional<bool> saved;
    // 1 << 20 is 1048576 bytes, far past the 4096-byte limit.
    save_file_dialog("kept.txt", std::string(1 << 20, 'x'), [&](bool ok) { saved = ok; });

    // The limit and the handler are restored before any expectation runs.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(saved, std::optional<bool>(false));
    // The old content surviving shows that the failed save neither replaced nor truncated the
    // target.
    EXPECT_EQ(read_file(target), "old content");
}

}  // namespace
}  // namespace Zintra
