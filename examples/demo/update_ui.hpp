#pragma once

#include <memory>
#include <string>

#include "examples/demo/update_check.hpp"

namespace Zintra {

class ZApp;

// The node paths of the update dialog that both of its views touch.
struct UpdateDialogPaths {
    std::string status;
    std::string download_button;
    std::string notes_button;
    std::string skip_button;
    std::string later_button;
    std::string dialog;
};

UpdateDialogPaths update_dialog_paths(const std::string& root);

// The dialog when an update is offered. The offer on screen is kept apart from
// the last outcome, so a silent check that completes while the dialog is open
// cannot change what its Download, Notes and Skip buttons act on.
struct UpdatePrompt {
    ZApp* app;
    std::shared_ptr<UpdateResult> result;  // the last outcome of any check
    std::shared_ptr<UpdateResult> offer;   // the outcome shown, web addresses only
    UpdateDialogPaths paths;
    void show() const;
};

// The dialog showing a status message.
struct UpdateStatus {
    ZApp* app;
    UpdateDialogPaths paths;
    void show(const std::string& message) const;
};

// Everything a check needs; copied by value into every closure that starts one.
struct UpdateController {
    ZApp* app;
    UpdateConfig config;
    std::shared_ptr<UpdateResult> result;
    UpdatePrompt prompt;
    UpdateStatus status;

    void check(bool interactive) const;
    void on_result(const UpdateResult& outcome, bool interactive) const;
};

// Fills the version line, wires the update dialog's buttons and the check
// button, and schedules the start-up and periodic silent checks.
void wire_update_ui(ZApp& app, const std::string& root, const std::string& window);

}  // namespace Zintra
