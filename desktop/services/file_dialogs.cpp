/*
 * Provides the Qt dialogs behind ZApp's file-pick and save-file hooks. Each blocks in a modal
 * dialog, then calls its callback once, inside the same call, with the chosen path or with whether
 * the save succeeded.
 */
#include "desktop/services/file_dialogs.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace Zintra {

void install_qt_file_pick(ZApp& app) {
    app.file_pick_hook = [](const PickRequest& request, ZApp::PathCallback done) {
        pick_file(request, done);
    };
}

void pick_file(const PickRequest& request, const ZApp::PathCallback& done) {
    QFileDialog dialog(nullptr, QString::fromStdString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Any mode other than "dir" or "save", an empty one included, picks an existing file.
    if (request.mode == "dir") {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else if (request.mode == "save") {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.filter.empty()) {
        dialog.setNameFilter(QString::fromStdString(request.filter));
    }
    if (request.show_hidden) {
        // Hidden entries are added to the current filter rather than replacing it.
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    }
    if (!request.directory.empty()) {
        dialog.setDirectory(QString::fromStdString(request.directory));
    }
    std::string chosen;
    // A cancelled dialog, or one accepted with no selection, reports the empty path.
    if (dialog.exec() == QDialog::Accepted) {
        const QStringList selected = dialog.selectedFiles();
        if (!selected.isEmpty()) {
            chosen = selected.first().toStdString();
        }
    }
    if (done) {
        done(chosen);
    }
}

void qt_save_file(const std::string& file_name, const std::string& /*ignored*/,
                  const std::string& content, ZApp::SuccessCallback done) {
    save_file_dialog(file_name, content, done);
}

void save_file_dialog(const std::string& file_name, const std::string& content,
                      const ZApp::SuccessCallback& done) {
    // Only the name is suggested: a directory part in it must not move the
    // dialog (or the write) out of the documents folder.
    const QString suggested = QFileInfo(QString::fromStdString(file_name)).fileName();
    // For example, "reports/a.txt" suggests "a.txt" inside the documents folder.
    const QString start =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/" + suggested;
    const QString path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), start);
    bool saved = false;
    // A cancelled dialog gives an empty path and reports false without writing.
    if (!path.isEmpty()) {
        // QSaveFile writes beside the target and replaces it only on commit, so
        // a failed or short write keeps the earlier file.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = QByteArray::fromStdString(content);
            // After cancelWriting, the commit below fails and leaves the target as it was, so
            // saved is false for a short write just as for a failed commit.
            if (file.write(bytes) != bytes.size()) {
                file.cancelWriting();
            }
            saved = file.commit();
        }
    }
    if (done) {
        done(saved);
    }
}

}  // namespace Zintra
