#include "desktop/tests/support/hostile_images.hpp"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace Zintra::testing {

namespace {

void append_le16(QByteArray& bytes, int value) {
    char field[2];
    qToLittleEndian(quint16(value), field);
    bytes.append(field, 2);
}

void append_le32(QByteArray& bytes, qint64 value) {
    char field[4];
    qToLittleEndian(quint32(value), field);
    bytes.append(field, 4);
}

const QByteArray kStartOfScan("\xff\xda", 2);
const QByteArray kEndOfImage("\xff\xd9", 2);

}  // namespace

QByteArray lying_gif_bytes(QSize screen) {
    QByteArray gif("GIF89a");
    append_le16(gif, screen.width());
    append_le16(gif, screen.height());
    gif.append("\x80\x00\x00", 3);              // a global table of two colours
    gif.append("\xff\x00\x00\x00\x00\xff", 6);  // red, blue
    gif.append(',');                            // the frame: at 0, 0, 1 x 1
    append_le16(gif, 0);
    append_le16(gif, 0);
    append_le16(gif, 1);
    append_le16(gif, 1);
    gif.append('\0');
    // Codes of 3 bits: clear, colour 0, end.
    gif.append("\x02\x02\x44\x01\x00", 5);
    gif.append(';');
    return gif;
}

QByteArray lying_icon_bytes(IconKind kind, const QByteArray& png) {
    constexpr int directory_end = 6 + 16;
    QByteArray icon;
    append_le16(icon, 0);
    append_le16(icon, kind == IconKind::Icon ? 1 : 2);
    append_le16(icon, 1);
    icon.append("\x10\x10\x00\x00", 4);                  // 16 x 16, no palette
    append_le16(icon, kind == IconKind::Icon ? 1 : 0);   // planes, or the hot spot's x
    append_le16(icon, kind == IconKind::Icon ? 32 : 0);  // bits a pixel, or its y
    append_le32(icon, png.size());
    append_le32(icon, directory_end);
    return icon + png;
}

QByteArray jpeg_bytes(QSize size, bool progressive) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray jpeg_with_scans(const QByteArray& jpeg, int scans) {
    // The writer's tables and data hold no 0xff 0xda of their own: only its
    // scans begin so.
    const qsizetype last_scan = jpeg.lastIndexOf(kStartOfScan);
    const qsizetype end = jpeg.lastIndexOf(kEndOfImage);
    const QByteArray scan = jpeg.mid(last_scan, end - last_scan);
    QByteArray repeated = jpeg.left(end);
    for (int k = int(jpeg.count(kStartOfScan)); k < scans; ++k) {
        repeated += scan;
    }
    return repeated + kEndOfImage;
}

}  // namespace Zintra::testing
