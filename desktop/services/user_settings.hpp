#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace Zintra {

// The first of the user's settings files (the application's, then the organization's, which
// Qt reads too) that is there but is no regular file: a FIFO, a device, a folder. Qt opens
// these files as soon as a settings object is made, and opening a FIFO waits for its writer
// for good. Empty when every one is a regular file or absent.
QString unusable_settings_file();

// The default settings object, or null while a settings file is no regular file: the run then
// reads no setting and saves none.
std::unique_ptr<QSettings> open_user_settings();

}  // namespace Zintra
