#include "desktop/widgets/jpeg_markers.hpp"

#include <cstring>

namespace Zintra {

namespace {

constexpr unsigned char kMarkerPrefix = 0xff;
constexpr unsigned char kEndOfImage = 0xd9;
constexpr unsigned char kStartOfScan = 0xda;

// Markers without a length: the start and end of the image, restart markers,
// TEM, and a zero byte, which stuffs a data byte of 0xff in entropy-coded data.
bool stands_alone(unsigned char code) {
    return code == 0x00 || code == 0x01 || (code >= 0xd0 && code <= 0xd8);
}

// Start-of-frame markers of progressive frames (Huffman or arithmetic coded,
// plain or differential).
bool starts_progressive_frame(unsigned char code) {
    return code == 0xc2 || code == 0xc6 || code == 0xca || code == 0xce;
}

}  // namespace

JpegMarkers read_jpeg_markers(const QByteArray& bytes, int scan_limit) {
    JpegMarkers found;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size && found.scans <= scan_limit) {
        // The decoder passes over whatever is not a marker, entropy-coded data
        // included, to the next 0xff; fill bytes of 0xff may precede a marker.
        const void* prefix = std::memchr(data + at, kMarkerPrefix, std::size_t(size - at));
        if (prefix == nullptr) {
            break;
        }
        at = static_cast<const unsigned char*>(prefix) - data;
        while (at < size && data[at] == kMarkerPrefix) {
            ++at;
        }
        if (at >= size) {
            break;
        }
        const unsigned char code = data[at++];
        if (code == kEndOfImage) {
            break;
        }
        if (stands_alone(code)) {
            continue;
        }
        if (at + 2 > size) {
            break;
        }
        const int length = (data[at] << 8) | data[at + 1];
        if (code == kStartOfScan) {
            ++found.scans;
        } else if (starts_progressive_frame(code)) {
            found.progressive = true;
        }
        // A length counts its own two bytes; one shorter is taken as those.
        at += length < 2 ? 2 : length;
    }
    return found;
}

}  // namespace Zintra
