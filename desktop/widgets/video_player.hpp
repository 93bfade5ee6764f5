#pragma once

#include <QImage>
#include <QUrl>
#include <functional>
#include <memory>

namespace Zintra {

// What a video widget needs from a playback back end. The Qt Multimedia one
// plays real files; tests put a scripted one in its place, since whether a
// codec exists depends on the machine.
class VideoPlayer {
public:
    // Called by the back end, on the GUI thread.
    struct Events {
        std::function<void(const QImage& frame)> frame;  // a null image for an invalid frame
        std::function<void()> ended;                     // the media reached its end
        std::function<void()> failed;                    // the back end reported an error
    };

    virtual ~VideoPlayer() = default;

    virtual void set_events(Events events) = 0;
    virtual void set_source(const QUrl& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    // Whether the back end has an audio output; muting needs one.
    virtual bool has_audio() const = 0;
    virtual void set_muted(bool muted) = 0;
};

// The Qt Multimedia back end: a QMediaPlayer with a QVideoSink and a
// QAudioOutput, made together and destroyed together with the player.
std::unique_ptr<VideoPlayer> make_qt_video_player();

}  // namespace Zintra
