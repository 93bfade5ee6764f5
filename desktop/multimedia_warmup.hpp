#pragma once

#include <QPointer>
#include <QThread>

class QEventLoop;

namespace Zintra {

// The warm-up thread's body: creates a media player with a video sink and an
// audio output, so the platform's media back end is loaded before the first
// video needs it, keeps them for 1500 ms (ending early once interruption is
// requested) and destroys them.
void multimedia_warmup();

// Quits the warm-up loop when the current thread is asked to stop.
void warmup_poll_interruption(QEventLoop& loop);

// Asks the thread to stop and waits for it at most 3000 ms.
void stop_warmup_thread(QThread* thread);

// Starts "zintra-mm-warmup" at the creating thread's priority. It deletes
// itself once finished; the stop at quit is connected with the thread as the
// context, so it is dropped with the thread and never reaches a deleted one.
// The returned pointer turns null once the thread is gone.
QPointer<QThread> start_warmup_thread();

}  // namespace Zintra
