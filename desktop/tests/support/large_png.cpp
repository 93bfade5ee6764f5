/*
 * Builds PNGs by hand: a signature, an IHDR chunk, one IDAT chunk holding a zlib stream of a
 * single fixed-Huffman deflate block, then IEND. The block writes the first row as literals and
 * the rest as overlapping 258-byte copies at a distance of one row, so a large image costs little
 * output. The Adler-32 trailer is combined from the row's checksum instead of being computed over
 * every byte, and each chunk's CRC covers its type and data.
 */
#include "desktop/tests/support/large_png.hpp"

#include <QtEndian>
#include <array>

namespace Zintra::testing {

namespace {

// Deflate's bits: values least significant bit first, Huffman codes most
// significant bit first.
class BitWriter {
public:
    void bits(quint32 value, int count) {
        // Values go in least significant bit first, and value must fit in count bits; filled_
        // stays under 8 between calls, so a count of up to 24 keeps pending_ within 32 bits.
        pending_ |= value << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.append(char(pending_ & 0xff));
            pending_ >>= 8;
            filled_ -= 8;
        }
    }
    void code(quint32 code, int length) {
        quint32 reversed = 0;
        // Reverses the code's bits so that bits() emits its most significant bit first, as deflate
        // wants for Huffman codes.
        for (int i = 0; i < length; ++i) {
            reversed = (reversed << 1) | ((code >> i) & 1);
        }
        bits(reversed, length);
    }
    QByteArray finish() {
        if (filled_ > 0) {
            bits(0, 8 - filled_);
        }
        return out_;
    }

private:
    QByteArray out_;
    quint32 pending_ = 0;
    int filled_ = 0;
};

// The fixed Huffman codes of deflate.
void literal(BitWriter& out, unsigned char value) {
    if (value < 144) {
        out.code(0x30 + value, 8);
    } else {
        out.code(0x190 + value - 144, 9);
    }
}

void copy_258(BitWriter& out, int distance) {
    // Length symbol 285 lies in the fixed range 280 to 287, whose 8-bit codes start at 0xc0.
    out.code(0xc0 + 285 - 280, 8);  // length 258, no extra bits
    int symbol = 0;
    int base = 1;
    int extra = 0;
    // Picks the largest distance code whose base is at most distance: for a 31-byte row, code 9
    // (base 25, 3 extra bits) wins, and 6 goes in the extra bits.
    for (int c = 0; c < 30; ++c) {
        const int c_extra = c < 4 ? 0 : (c - 2) / 2;
        const int c_base = c < 4 ? c + 1 : (1 << (c_extra + 1)) + 1 + (c & 1) * (1 << c_extra);
        if (c_base > distance) {
            break;
        }
        symbol = c;
        base = c_base;
        extra = c_extra;
    }
    out.code(quint32(symbol), 5);
    out.bits(quint32(distance - base), extra);
}

constexpr quint32 adler_base = 65521;

quint32 adler32(const QByteArray& bytes) {
    quint32 a = 1;
    quint32 b = 0;
    for (const char byte : bytes) {
        a = (a + static_cast<unsigned char>(byte)) % adler_base;
        b = (b + a) % adler_base;
    }
    return (b << 16) | a;
}

// The checksum of two pieces from the checksums of each (as zlib combines them).
quint32 adler32_combine(quint32 first, quint32 second, qint64 second_length) {
    // Only the second piece's length modulo the base is needed. The added multiples of adler_base
    // keep the unsigned sums from going below zero before the reductions.
    const quint32 rem = quint32(second_length % adler_base);
    quint32 sum1 = first & 0xffff;
    quint32 sum2 = quint32((quint64(rem) * sum1) % adler_base);
    sum1 += (second & 0xffff) + adler_base - 1;
    sum2 += (first >> 16) + (second >> 16) + adler_base - rem;
    sum1 %= adler_base;
    sum2 %= adler_base;
    return sum1 | (sum2 << 16);
}

quint32 crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes) {
        c = table[(c ^ static_cast<unsigned char>(byte)) & 0xff] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

QByteArray big_endian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    return big_endian(quint32(data.size())) + type + data + big_endian(crc32(type + data));
}

QByteArray signature_and_header(int width, int height) {
    QByteArray header = big_endian(quint32(width)) + big_endian(quint32(height));
    header.append(char(8)).append(char(2)).append(3, '\0');  // 8 bits, RGB, defaults
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header);
}

}  // namespace

QByteArray png_head_bytes(int width, int height) {
    return signature_and_header(width, height) + chunk("IDAT", QByteArray("\x78\x01", 2));
}

QByteArray large_png_bytes(QColor color, int width, int height) {
    // One row: filter "none", then the colour for every pixel.
    QByteArray row(1, '\0');
    for (int x = 0; x < width; ++x) {
        row.append(char(color.red())).append(char(color.green())).append(char(color.blue()));
    }
    BitWriter deflate;
    deflate.bits(1, 1);  // the last block
    deflate.bits(1, 2);  // of fixed codes
    for (const char byte : row) {
        literal(deflate, static_cast<unsigned char>(byte));
    }
    // This is qint64 because a row of up to 32767 bytes times the height can pass int's range. For
    // width 1 and height 100, rows are 4 bytes and 400 in all: one copy takes written from 4 to
    // 262, then 138 literals follow.
    const qint64 length = qint64(row.size()) * height;
    qint64 written = row.size();
    for (; length - written >= 258; written += 258) {
        copy_258(deflate, int(row.size()));
    }
    for (; written < length; ++written) {
        // Positions repeat every row, so written modulo the row size picks the byte the copies
        // would have made.
        literal(deflate, static_cast<unsigned char>(row[written % row.size()]));
    }
    deflate.code(0, 7);  // end of block
    const quint32 row_checksum = adler32(row);
    quint32 checksum = row_checksum;
    // The data is the row repeated height times, so combining its checksum height-1 times gives
    // the whole stream's checksum.
    for (int y = 1; y < height; ++y) {
        checksum = adler32_combine(checksum, row_checksum, row.size());
    }
    const QByteArray zlib = QByteArray("\x78\x01", 2) + deflate.finish() + big_endian(checksum);
    return signature_and_header(width, height) + chunk("IDAT", zlib) + chunk("IEND", {});
}

}  // namespace Zintra::testing
