#pragma once

#include <QByteArray>

namespace Zintra {

// What a JPEG's markers tell before it is decoded.
struct JpegMarkers {
    // Its frame is progressive: the decoder then holds the coefficients of the
    // whole image until its last scan, whatever size it is read at.
    bool progressive = false;
    // Its scans (start-of-scan markers) before the end of the image, counted up
    // to one past `scan_limit`; each one is a pass over the whole image.
    int scans = 0;
};

// Walks the markers of JPEG bytes as the decoder meets them: marker segments
// by their lengths, and the entropy-coded data of each scan, and any bytes
// between markers, up to the next marker. Counting stops once more than
// `scan_limit` scans are found.
JpegMarkers read_jpeg_markers(const QByteArray& bytes, int scan_limit);

}  // namespace Zintra
