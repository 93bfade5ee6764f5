/*
 * Presents a regular file as a read-only, fixed-length upload body whose length is its size when
 * opened. Reads are clipped to that length, and a short read marks the device failed for good.
 */
#include "desktop/services/upload_file_device.hpp"

#include <algorithm>
#include <utility>

#include "desktop/services/regular_file.hpp"

namespace Zintra {

std::unique_ptr<UploadFileDevice> UploadFileDevice::open_file(const QString& path) {
    std::unique_ptr<QFile> file = open_regular_file(path);
    if (!file) {
        return nullptr;
    }
    std::unique_ptr<UploadFileDevice> device(new UploadFileDevice(std::move(file)));
    // Unbuffered, so each read goes straight to readData and the file's position tracks the
    // device's.
    device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return device;
}

UploadFileDevice::UploadFileDevice(std::unique_ptr<QFile> file)
    : file_(std::move(file)), size_(file_->size()) {}

bool UploadFileDevice::seek(qint64 pos) {
    // The file and QIODevice positions move together, so readData's position arithmetic stays
    // right.
    return pos >= 0 && pos <= size_ && file_->seek(pos) && QIODevice::seek(pos);
}

qint64 UploadFileDevice::readData(char* data, qint64 max_size) {
    if (failed_) {
        return -1;
    }
    // With size_ 100, position 90 and max_size 64, wanted is 10; bytes a growing file gains beyond
    // 100 are never read.
    const qint64 wanted = std::min(max_size, size_ - file_->pos());
    if (wanted <= 0) {
        return 0;
    }
    if (file_->read(data, wanted) == wanted) {
        return wanted;
    }
    failed_ = true;
    return -1;
}

qint64 UploadFileDevice::writeData(const char*, qint64) {
    return -1;
}

}  // namespace Zintra
