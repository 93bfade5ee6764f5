#pragma once

#include <QByteArray>
#include <QImage>

namespace Zintra {

// Decodes bytes from outside the program (a download, an embedded image) as a
// raster image, or gives a null image. Qt's SVG reader would follow the
// document's references to other files, such as an <image> naming a local
// path or a device like /dev/stdin, so such bytes never reach it: only formats
// that decode from the bytes alone are read.
QImage decode_raster_image(const QByteArray& bytes);

}  // namespace Zintra
