#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace Zintra {

// The body of an upload: a file read as the transfer goes, held to the length
// it had when it was opened. The multipart announces that length and lays
// out its boundaries by it, so a file that shrinks or fails to read while it
// is sent must end the transfer rather than send less than announced (Qt's
// multipart reads out of bounds when its part's device shrinks). A short read
// fails every read after it, which makes Qt end the transfer with an error;
// a file that grows is sent as it was when opened.
class UploadFileDevice : public QIODevice {
    Q_OBJECT

public:
    // Opens the file; null when it is no regular file or cannot be opened for
    // reading. A pipe or device has no length to announce, may never end, and
    // opening a pipe waits for its writer.
    static std::unique_ptr<UploadFileDevice> open_file(const QString& path);

    // Whether a read came short of the length announced.
    bool failed() const { return failed_; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 max_size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    explicit UploadFileDevice(std::unique_ptr<QFile> file);

    std::unique_ptr<QFile> file_;
    qint64 size_ = 0;
    bool failed_ = false;
};

}  // namespace Zintra
