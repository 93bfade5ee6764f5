#pragma once

#include <QByteArray>
#include <QColor>

namespace Zintra::testing {

// The bytes of a PNG of one colour (RGB, 8 bits a channel) that is small in
// memory whatever its size: every row after the first is written as a copy of
// the row above, so a 6000 x 6000 image takes about a megabyte and no time to
// make. The width is at most 10922 (a row must fit the compressor's window).
QByteArray large_png_bytes(QColor color, int width, int height);

// The start of a PNG of that size (RGB) that ends where its pixels would
// begin: enough for a reader to tell its size, not to decode it.
QByteArray png_head_bytes(int width, int height);

}  // namespace Zintra::testing
