/*
 * Wraps Qt Multimedia behind VideoPlayer: the QMediaPlayer sends frames to a QVideoSink and sound
 * to a QAudioOutput, and the sink's and player's signals become the Events callbacks given by
 * set_events. Each callback is checked before it is called, so signals that arrive before
 * set_events, or for a callback left empty, do nothing.
 */
#include "desktop/widgets/video_player.hpp"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>
#include <utility>

namespace Zintra {

namespace {

class QtVideoPlayer final : public VideoPlayer {
public:
    QtVideoPlayer() {
        player_.setVideoSink(&sink_);
        player_.setAudioOutput(&audio_);
        // The sink is the connection's context, so the connection ends with the sink; an invalid
        // frame is reported as a null image instead of being converted.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_,
                         [this](const QVideoFrame& frame) {
                             if (events_.frame) {
                                 events_.frame(frame.isValid() ? frame.toImage() : QImage());
                             }
                         });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus status) {
                             // Of all status changes, only reaching the end of the media is
                             // reported.
                             if (status == QMediaPlayer::EndOfMedia && events_.ended) {
                                 events_.ended();
                             }
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] {
            if (events_.failed) {
                events_.failed();
            }
        });
    }

    void set_events(Events events) override { events_ = std::move(events); }
    void set_source(const QUrl& url) override { player_.setSource(url); }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    bool playing() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
    // The audio output is a member, so this back end always has one and can always be muted.
    bool has_audio() const override { return true; }
    void set_muted(bool muted) override { audio_.setMuted(muted); }

private:
    Events events_;
    // Declared before the player, so the player goes first and never holds a
    // destroyed output.
    QVideoSink sink_;
    QAudioOutput audio_;
    QMediaPlayer player_;
};

}  // namespace

std::unique_ptr<VideoPlayer> make_qt_video_player() {
    return std::make_unique<QtVideoPlayer>();
}

}  // namespace Zintra
