/*
 * Tests read_jpeg_markers, which walks a JPEG's marker stream to report whether the frame is
 * progressive and how many scan headers it meets. Counting stops once the count passes a given
 * limit. Hand-built streams made with segment and the constants below exercise marker syntax that
 * a decoder passes over. Images from the test support helpers check the reader against encoder
 * output.
 */
#include "desktop/widgets/jpeg_markers.hpp"

#include <gtest/gtest.h>

#include <cstddef>

#include "desktop/tests/support/hostile_images.hpp"

namespace Zintra {
namespace {

// The bytes of a literal, zero bytes included.
template <std::size_t N>
QByteArray raw(const char (&text)[N]) {
    // N - 1 drops only the terminating null, so embedded zero bytes such as a stuffed 0xff00 stay
    // in the data.
    return QByteArray(text, N - 1);
}

// Marker segments with a length that counts its own two bytes.
QByteArray segment(char code, const QByteArray& payload) {
    const int length = int(payload.size()) + 2;
    // The length is big-endian and counts its own two bytes: a 15-byte payload gives 17, written
    // as 0x00 0x11.
    return QByteArray("\xff") + code + char(length >> 8) + char(length & 0xff) + payload;
}

const QByteArray kStart("\xff\xd8", 2);
const QByteArray kEnd("\xff\xd9", 2);
// 0xc0 marks a baseline frame, 0xc2 a progressive one and 0xda a scan. The filler payloads are
// sized like three-component headers: 15 bytes for a frame and 10 for a scan.
const QByteArray kBaselineFrame = segment('\xc0', QByteArray(15, '\x01'));
const QByteArray kProgressiveFrame = segment('\xc2', QByteArray(15, '\x01'));
const QByteArray kScanHead = segment('\xda', QByteArray(10, '\x01'));

struct MarkerCase {
    const char* name;
    QByteArray bytes;
    bool progressive;
    int scans;
};

TEST(JpegMarkers, ScansAreCountedAsTheDecoderMeetsThem) {
    const QByteArray data("\x12\x34\x56", 3);
    // After a stuffed 0xff00 the 0xda byte is data, and 0xffd0 to 0xffd7 are restart markers, so
    // neither counts as a scan. kScanHead.mid(1) drops its own 0xff, so the last fill byte starts
    // the marker. The APP1 segment's payload is skipped by its length, and four bytes of a scan
    // head are enough to count it.
    const MarkerCase cases[] = {
        {"a baseline frame of one scan", kStart + kBaselineFrame + kScanHead + data + kEnd, false,
         1},
        {"a progressive frame of two scans",
         kStart + kProgressiveFrame + kScanHead + data + kScanHead + data + kEnd, true, 2},
        {"stuffed bytes and restart markers inside a scan's data",
         kStart + kBaselineFrame + kScanHead + raw("\x12\xff\x00\xda\xff\xd0\x34\xff\xd7\x56") +
             kEnd,
         false, 1},
        {"fill bytes before a marker",
         kStart + kBaselineFrame + kScanHead + data + "\xff\xff\xff" + kScanHead.mid(1) + kEnd,
         false, 2},
        {"a segment whose payload holds a scan's marker",
         kStart + segment('\xe1', "\xff\xda\xff\xda") + kBaselineFrame + kScanHead + data + kEnd,
         false, 1},
        {"stray bytes between segments, which the decoder passes over",
         kStart + kBaselineFrame + "\x01\x02" + kScanHead + data + kEnd, false, 1},
        {"nothing after the end of the image",
         kStart + kBaselineFrame + kScanHead + data + kEnd + kScanHead + data, false, 1},
        {"a scan cut short after its length", kStart + kProgressiveFrame + kScanHead.left(4), true,
         1},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A limit of 64 is above every case's count, so none of these results is capped.
        const JpegMarkers markers = read_jpeg_markers(c.bytes, 64);
        EXPECT_EQ(markers.progressive, c.progressive);
        EXPECT_EQ(markers.scans, c.scans);
    }
}

TEST(JpegMarkers, CountingStopsOnePastTheLimit) {
    QByteArray bytes = kStart + kProgressiveFrame;
    for (int k = 0; k < 20; ++k) {
        bytes += kScanHead + "\x12\x34";
    }
    // Twenty scans are counted in full under a limit of 64; under a limit of 5 counting stops at
    // 6, one more than the limit.
    EXPECT_EQ(read_jpeg_markers(bytes + kEnd, 64).scans, 20);
    EXPECT_EQ(read_jpeg_markers(bytes + kEnd, 5).scans, 6);
}

TEST(JpegMarkers, AWritersJpegShowsItsFrameAndScans) {
    const QByteArray baseline = testing::jpeg_bytes({40, 30}, false);
    EXPECT_FALSE(read_jpeg_markers(baseline, 64).progressive);
    EXPECT_EQ(read_jpeg_markers(baseline, 64).scans, 1);
    const QByteArray progressive = testing::jpeg_bytes({40, 30}, true);
    const JpegMarkers markers = read_jpeg_markers(progressive, 64);
    EXPECT_TRUE(markers.progressive);
    EXPECT_GT(markers.scans, 1);
    // Expects jpeg_with_scans to give a stream whose scan count, 50, the reader reports exactly.
    EXPECT_EQ(read_jpeg_markers(testing::jpeg_with_scans(progressive, 50), 64).scans, 50);
}

}  // namespace
}  // namespace Zintra
