/*
 * Tests the upload service: the file dialog filter it derives from the accept text, the multipart
 * request it sends, and how it reports results through the app's upload hook. UploadProbe installs
 * the uploader and records, in events, the callback and any later change notification, keeping the
 * last result. Each test queues a handler for the next modal dialog before starting the upload
 * that opens it. The large-file tests use a sparse 32 MiB file and a server that counts body
 * bytes. They check that the file is streamed and that resizing it during the transfer is handled.
 */
#include "desktop/services/upload_service.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/tests/support/body_counting_server.hpp"
#include "desktop/tests/support/callback_probe.hpp"
#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/support/test_http_server.hpp"

namespace Zintra {
namespace {

using testing::BodyCountingServer;
using testing::on_next_modal;
using testing::TestHttpServer;
using testing::wait_until;

struct UploadProbe : testing::CallbackProbe<UploadResult> {
    // Construction installs the Qt uploader into the probe's app, setting the upload_hook that
    // upload() calls.
    UploadProbe() { install_qt_uploader(app); }

    void upload(const std::string& method, const std::string& accept, const std::string& url,
                const std::string& field) {
        // The two headers are passed in a fixed order, and the first upload test checks they reach
        // the request in that order.
        app.upload_hook(method, accept, url, {{"X-Token", "t1"}, {"X-Order", "2"}}, field,
                        recorder());
    }
};

// Chooses the path in the next file dialog; `seen_filters` receives its filters.
void choose_file(const QString& path, QStringList* seen_filters = nullptr) {
    // The handler applies to the next modal only. It fails the test unless that modal is a file
    // dialog titled Choose a file.
    on_next_modal([path, seen_filters](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Choose a file");
        if (seen_filters) {
            *seen_filters = dialog->nameFilters();
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// A sparse file of the size (it costs the disk only its marks), "HEAD" at its
// start and "TAIL" at its end, the rest zeros.
void write_sparse_file(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing first fills the file with zeros to its full size. TAIL then lands on the last four
    // bytes, which for a 32 MiB file are bytes 33554428 to 33554431.
    ASSERT_TRUE(file.resize(size));
    ASSERT_EQ(file.write("HEAD"), 4);
    ASSERT_TRUE(file.seek(size - 4));
    ASSERT_EQ(file.write("TAIL"), 4);
}

// How far this process has read the file: the position of a descriptor it
// holds open on it, or -1 while it holds none. The kernel's own count, so it
// says what the program has taken from the disk whatever its allocator keeps.
qint64 read_position(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds("/proc/self/fd");
    // Entries under /proc/self/fd are symbolic links, hence the System filter. Each is matched by
    // its target against the file's canonical path.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() != target) {
            continue;
        }
        QFile info("/proc/self/fdinfo/" + fd);
        if (info.open(QIODevice::ReadOnly)) {
            // The first line of fdinfo is pos: followed by the offset. The offset of the first
            // matching descriptor is returned.
            const QByteArray pos = info.readLine();
            if (pos.startsWith("pos:")) {
                return pos.mid(4).trimmed().toLongLong();
            }
        }
    }
    return -1;
}

void cancel_dialog() {
    on_next_modal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
}

TEST(UploadDialogFilter, FollowsTheKindsOfMediaTheAcceptTextNames) {
    // A single image or video type picks that kind's patterns plus All files. A mix of types, no
    // text, or any other type gives All files alone.
    const std::vector<std::pair<std::string, QString>> cases = {
        {"image/png", "Images (*.jpg *.jpeg *.png *.webp *.gif);;All files (*)"},
        {"video/mp4", "Videos (*.mp4 *.webm *.mov);;All files (*)"},
        {"image/png,video/mp4", "All files (*)"},
        {"", "All files (*)"},
        {"application/pdf", "All files (*)"},
    };
    for (const auto& [accept, filter] : cases) {
        EXPECT_EQ(upload_dialog_filter(accept), filter) << accept;
    }
}

TEST(UploadService, SendsTheChosenFileAsOneEscapedFormDataPart) {
    QTemporaryDir dir;
    // The file dialog reads a quote as list syntax, so the file name's escaping
    // is checked on its own below.
    const QString path = dir.path() + "/photo.png";
    ASSERT_TRUE(testing::write_test_file(path, "\x89PNG\r\n\x1a\nbytes"));
    TestHttpServer server(
        [](const QByteArray&) { return TestHttpServer::answer(201, "Created", "done"); });
    UploadProbe probe;
    QStringList filters;
    choose_file(path, &filters);
    // The field name carries a quote, a CR, an LF and a fake header line. These must arrive
    // escaped inside the part's header, not as a header of their own.
    probe.upload("PUT", "image/png", server.url("/up").toStdString(), "fi\"eld\r\nX-Injected: 1");
    const QNetworkReply* reply = testing::running_reply();
    ASSERT_NE(reply, nullptr);
    // Qt's transfer timeout is in milliseconds, so 30000 means 30 seconds on the running reply.
    EXPECT_EQ(reply->request().transferTimeout(), 30000);
    ASSERT_TRUE(wait_until([&] { return probe.events.size() == 2; }));

    EXPECT_EQ(filters.join(";;"), upload_dialog_filter("image/png"));
    EXPECT_FALSE(probe.result->cancelled);
    EXPECT_EQ(probe.result->status, 201);
    EXPECT_EQ(probe.result->body, "done");
    EXPECT_EQ(probe.result->error, "");
    EXPECT_EQ(probe.events, (std::vector<std::string>{"callback", "notify"}));

    const QByteArray raw = server.requests().back();
    EXPECT_TRUE(raw.startsWith("PUT /up HTTP/1.1\r\n"));
    EXPECT_LT(raw.indexOf("X-Token: t1\r\n"), raw.indexOf("X-Order: 2\r\n"));
    EXPECT_TRUE(raw.toLower().contains("content-type: multipart/form-data; boundary="));
    // The request is lowercased for this check, so the escapes read %22, %0d and %0a.
    EXPECT_TRUE(raw.toLower().contains(
        "content-disposition: form-data; name=\"fi%22eld%0d%0ax-injected: 1\"; "
        "filename=\"photo.png\"\r\n"));
    EXPECT_FALSE(raw.contains("\nX-Injected"));
    // image/png occurs once in the whole request, and there is exactly one form-data part.
    EXPECT_EQ(raw.count("image/png"), 1);
    EXPECT_EQ(raw.count("form-data; name="), 1) << "exactly one part";
    EXPECT_TRUE(raw.contains("\x89PNG\r\n\x1a\nbytes"));
}

TEST(UploadService, StreamsALargeFileFromDiskInsteadOfHoldingIt) {
    // Without the per-descriptor positions in /proc, the read position cannot be measured.
    if (!QFileInfo("/proc/self/fdinfo").isDir()) {
        GTEST_SKIP() << "the system shows no descriptor positions";
    }
    QTemporaryDir dir;
    const QString path = dir.path() + "/holiday.mp4";
    constexpr qint64 size = 32LL * 1024 * 1024;
    write_sparse_file(path, size);
    BodyCountingServer server;
    // What has been read from the disk and not yet reached the server is held
    // in memory on the way (in the program or the system's socket buffers).
    qint64 most_ahead = 0;
    // At each arrival, ahead is what has been read from disk but not yet received. For example, a
    // read position of 5 MiB with 4 MiB received is 1 MiB ahead. A sample taken while no
    // descriptor is open counts as the whole size, which exceeds the bound.
    server.on_arrival([&] {
        const qint64 position = read_position(path);
        const qint64 ahead = position < 0 ? size : position - server.body_bytes();
        most_ahead = std::max(most_ahead, ahead);
    });
    UploadProbe probe;
    choose_file(path);
    probe.upload("POST", "video/mp4", server.url("/up").toStdString(), "file");
    ASSERT_TRUE(wait_until([&] { return probe.events.size() == 2; }, 60000));

    EXPECT_EQ(probe.result->status, 200);
    EXPECT_EQ(probe.result->body, "stored");
    EXPECT_EQ(probe.result->error, "");
    // size / 8 is 4 MiB; reading may never run that far past the transfer.
    EXPECT_LT(most_ahead, size / 8) << "read " << most_ahead << " bytes ahead of the transfer";
    EXPECT_EQ(server.body_bytes(), server.announced_length());
    // The announced length exceeds the file only by the part's headers and boundaries, which must
    // stay under 1024 bytes.
    EXPECT_GT(server.announced_length(), size);
    EXPECT_LT(server.announced_length(), size + 1024) << "one part around the file";
    // size - 8 zeros: every byte except the four of HEAD and the four of TAIL.
    EXPECT_EQ(server.zero_bytes(), size - 8) << "every byte of the file, once";
    EXPECT_TRUE(server.body_start().contains("video/mp4\r\n"));
    // The body holds the part header, a blank line, then HEAD and zeros. It ends with zeros, TAIL,
    // a line break and the dashes of the closing boundary.
    EXPECT_TRUE(server.body_start().contains(QByteArray("\r\n\r\nHEAD\0\0", 10)));
    EXPECT_TRUE(server.body_end().contains(QByteArray("\0\0TAIL\r\n--", 10)));
}

// A 32 MiB file that another program resizes once the first megabyte has come.
class FileResizedWhileSent : public ::testing::Test {
protected:
    static constexpr qint64 size = 32LL * 1024 * 1024;

    void send_resizing_to(qint64 new_size) {
        write_sparse_file(path, size);
        server.on_arrival([this, new_size] {
            // The resize happens once: after more than 1 MiB of body has arrived, and only while
            // the file still has its original size.
            if (server.body_bytes() > 1024 * 1024 && QFileInfo(path).size() == size) {
                QFile::resize(path, new_size);
            }
        });
        choose_file(path);
        probe.upload("POST", "", server.url("/up").toStdString(), "file");
        ASSERT_TRUE(wait_until([&] { return probe.events.size() == 2; }, 60000));
        // Confirms the resize did happen while the upload ran.
        ASSERT_EQ(QFileInfo(path).size(), new_size) << "the file changed during the transfer";
    }

    QTemporaryDir dir;
    const QString path = dir.path() + "/recording.mp4";
    BodyCountingServer server;
    UploadProbe probe;
};

TEST_F(FileResizedWhileSent, AFileThatShrinksEndsWithAReadError) {
    // Shrinking to 2 MiB leaves fewer bytes than were announced. The upload ends with a read error
    // and status 0, and the server receives less than the announced length.
    send_resizing_to(2 * 1024 * 1024);
    EXPECT_FALSE(probe.result->cancelled);
    EXPECT_EQ(probe.result->status, 0);
    EXPECT_EQ(probe.result->body, "");
    EXPECT_EQ(probe.result->error, "Couldn't read the selected file to its end.");
    EXPECT_EQ(probe.events, (std::vector<std::string>{"callback", "notify"}));
    EXPECT_LT(server.body_bytes(), server.announced_length());
}

TEST_F(FileResizedWhileSent, AFileThatGrowsIsSentAsItWasWhenChosen) {
    // Growing to 64 MiB changes nothing on the wire: the length taken at the choice is sent, with
    // the original zeros and TAIL.
    send_resizing_to(2 * size);
    EXPECT_EQ(probe.result->status, 200);
    EXPECT_EQ(probe.result->error, "");
    EXPECT_EQ(server.body_bytes(), server.announced_length());
    EXPECT_LT(server.announced_length(), size + 1024) << "the length it had when chosen";
    EXPECT_EQ(server.zero_bytes(), size - 8);
    EXPECT_TRUE(server.body_end().contains(QByteArray("\0\0TAIL\r\n--", 10)));
}

TEST(UploadService, AFailedTransferIsReportedLikeHttpThenNotifies) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/notes.txt";
    ASSERT_TRUE(testing::write_test_file(path, "text"));
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    UploadProbe probe;
    choose_file(path);
    probe.upload("POST", "", "http://127.0.0.1:" + std::to_string(port) + "/up", "file");
    // Unlike a cancelled choice, a failed transfer reports nothing inside the call.
    EXPECT_TRUE(probe.events.empty()) << "the transfer is reported later";
    ASSERT_TRUE(wait_until([&] { return probe.events.size() == 2; }));
    EXPECT_FALSE(probe.result->cancelled);
    EXPECT_EQ(probe.result->status, 0);
    EXPECT_NE(probe.result->error, "");
    EXPECT_EQ(probe.events, (std::vector<std::string>{"callback", "notify"}));
}

TEST(UploadService, AnAnswerThatNeverEndsIsCutOffAtTheDefaultBodyBound) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/notes.txt";
    ASSERT_TRUE(testing::write_test_file(path, "text"));
    TestHttpServer server([](const QByteArray&) {
        return QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    });
    // The server keeps sending 64 KiB chunks after its headers, so the reply never ends on its own
    // and must be stopped at default_max_body_bytes.
    server.keep_sending(QByteArray(64 * 1024, 'x'), 0);
    UploadProbe probe;
    choose_file(path);
    probe.upload("POST", "", server.url("/up").toStdString(), "file");
    ASSERT_TRUE(wait_until([&] { return probe.events.size() == 2; }, 20000));
    EXPECT_EQ(probe.result->status, 0);
    EXPECT_EQ(probe.result->body, "");
    EXPECT_EQ(probe.result->error,
              "response body larger than " + std::to_string(default_max_body_bytes) + " bytes");
}

TEST(UploadService, ACancelledChoiceIsReportedInsideTheCallWithoutNotification) {
    UploadProbe probe;
    cancel_dialog();
    // A cancelled dialog reports cancelled within the call, and the 50 ms spin then shows that no
    // notify follows.
    probe.upload("POST", "", "http://127.0.0.1:9/", "file");
    ASSERT_TRUE(probe.result.has_value());
    EXPECT_TRUE(probe.result->cancelled);
    EXPECT_EQ(probe.result->status, 0);
    testing::spin_for(50);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"callback"}));
}

TEST(UploadService, AFileThatCannotBeOpenedIsReportedInsideTheCall) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QString path;
        bool removed_after_choice;
    };
    const std::vector<Case> cases = {
        {"a file gone between the choice and the read", dir.path() + "/gone.txt", true},
        // A device has no length to announce (and a pipe's opening would wait).
        {"a device, not a regular file", "/dev/null", false},
    };
    ASSERT_TRUE(testing::write_test_file(cases.front().path, ""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The device case is skipped on a system without /dev/null. The gone file exists until the
        // dialog handler removes it after accepting.
        if (!QFileInfo::exists(c.path) && !c.removed_after_choice) {
            continue;
        }
        UploadProbe probe;
        on_next_modal([c](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            dialog->selectFile(c.path);
            static_cast<QDialog*>(dialog)->accept();
            if (c.removed_after_choice) {
                QFile::remove(c.path);
            }
        });
        probe.upload("POST", "", "http://127.0.0.1:9/", "file");
        // Both cases report the open failure within the call and never notify.
        ASSERT_TRUE(probe.result.has_value());
        EXPECT_FALSE(probe.result->cancelled);
        EXPECT_EQ(probe.result->status, 0);
        EXPECT_EQ(probe.result->error, "Couldn't open the selected file.");
        testing::spin_for(50);
        EXPECT_EQ(probe.events, (std::vector<std::string>{"callback"}));
    }
}

TEST(UploadService, RefusesUrlsThatAreNotHttpWithoutAskingForAFile) {
    UploadProbe probe;
    // No dialog handler is queued here. The file URL is refused on a later turn, with callback
    // then notify.
    probe.upload("POST", "", "file:///tmp/target", "file");
    EXPECT_TRUE(probe.events.empty());
    ASSERT_TRUE(wait_until([&] { return probe.events.size() == 2; }));
    EXPECT_FALSE(probe.result->cancelled);
    EXPECT_EQ(probe.result->status, 0);
    EXPECT_NE(probe.result->error, "");
}

TEST(UploadContentDisposition, NeverCarriesARawQuoteOrLineBreak) {
    // A quote, CR and LF become %22, %0D and %0A, in both the name and the file name.
    const QByteArray value = upload_content_disposition("a\"b\rc\nd", "x\"\r\n.txt");
    EXPECT_EQ(value, "form-data; name=\"a%22b%0Dc%0Ad\"; filename=\"x%22%0D%0A.txt\"");
}

}  // namespace
}  // namespace Zintra
