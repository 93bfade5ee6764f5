#pragma once

#include <string>

#include "app/zapp.hpp"

namespace Zintra {

// Installs pick_file into ZApp::file_pick_hook.
void install_qt_file_pick(ZApp& app);

// Runs a non-native file dialog modally and reports the first chosen path, or ""
// when cancelled. No change notification follows.
void pick_file(const PickRequest& request, const ZApp::PathCallback& done);

// The save-file service: the second text is ignored.
void qt_save_file(const std::string& file_name, const std::string& ignored,
                  const std::string& content, ZApp::SuccessCallback done);

// Asks where to save, suggesting the documents folder and the suggested name's
// file name, then writes the content. Reports true only when the whole content
// reached the file; a failed write leaves any earlier file untouched.
void save_file_dialog(const std::string& file_name, const std::string& content,
                      const ZApp::SuccessCallback& done);

}  // namespace Zintra
