#pragma once

#include <QImage>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "app/render_props.hpp"
#include "desktop/widgets/media_widget.hpp"
#include "desktop/widgets/video_player.hpp"

namespace Zintra {

// A video from a local file or an address, painted frame by frame into a
// rounded box. It plays while the desktop view marks it `active` (and it has
// autoplay, or its source changed while active, or the user clicked it with
// click toggling on); it can loop and be muted.
class VideoWidget : public MediaWidget {
public:
    // Makes the playback back end on first play; the seam for tests.
    using PlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;

    explicit VideoWidget(QWidget* parent = nullptr);
    ~VideoWidget() override;

    void apply_props(const RenderProps& render_props) override;
    void set_source(const std::string& source_text) override;
    QSize natural_size() const override;

    // Plays `url` (nothing when it is empty), creating the player on first use.
    void play();
    // Pauses the player when there is one (the view calls it when the video
    // stops being the active one).
    void pause();

    PlayerFactory make_player = make_qt_video_player;
    std::unique_ptr<VideoPlayer> player;  // created on first play
    QUrl url;                             // the resolved source
    QImage last_frame;                    // the last valid frame
    bool autoplay = false;
    bool loop = false;
    bool click_toggles = false;  // "Controls": a click pauses or plays
    bool source_set = false;     // `url` has been handed to the player
    bool active = false;         // written by the desktop view
    std::string source;
    RenderProps props;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ensure_player();
    void restart_loop();
};

}  // namespace Zintra
