#pragma once

#include <QImage>
#include <functional>
#include <stop_token>

namespace Zintra {

// Runs `decode` on a thread pool owned by the application object, so that
// reading a large image never holds up the GUI thread, and hands its image to
// `done` on the GUI thread afterwards (never before this call returns). An
// exception from `decode` gives a null image. Once the application object is
// gone, `done` never runs, and a decode that had not started then never runs;
// one that runs then is asked to stop through its stop token, and the
// application object's end waits for it to return.
void decode_in_background(std::function<QImage(std::stop_token)> decode,
                          std::function<void(QImage)> done);

}  // namespace Zintra
