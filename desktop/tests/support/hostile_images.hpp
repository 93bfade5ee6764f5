#pragma once

#include <QByteArray>
#include <QSize>

namespace Zintra::testing {

// The 35 bytes of a GIF whose first frame is 1 x 1 on a logical screen of the
// given size: its header announces the frame, its reader makes the screen.
QByteArray lying_gif_bytes(QSize screen);

enum class IconKind { Icon, Cursor };

// An ICO or CUR file whose one directory entry says 16 x 16 around the PNG
// given, whatever size the PNG is.
QByteArray lying_icon_bytes(IconKind kind, const QByteArray& png);

// A JPEG of one colour as Qt's writer makes it, baseline or progressive.
QByteArray jpeg_bytes(QSize size, bool progressive);

// The JPEG with its last scan repeated until it holds `scans` scans in all, as
// a hostile encoder may: each repeat costs a pass over the whole image.
QByteArray jpeg_with_scans(const QByteArray& jpeg, int scans);

}  // namespace Zintra::testing
