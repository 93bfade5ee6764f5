/*
 * Shows a VideoPlayer's frames in a MediaWidget box. The player is made by ensure_player when
 * playback first starts, and its events come back here: frames are kept in last_frame and painted
 * fitted into the box, the end of the media restarts a looping active video, and a failure stops
 * playback. source_set records whether url has been handed to the current player, so play() passes
 * it only once.
 */
#include "desktop/widgets/video_widget.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/media_fit.hpp"

namespace Zintra {

VideoWidget::VideoWidget(QWidget* parent) : MediaWidget(parent) {}

VideoWidget::~VideoWidget() {
    // A player shutting down may still report, and its reports write into
    // members declared after it, which would otherwise be destroyed first.
    player.reset();
}

void VideoWidget::apply_props(const RenderProps& render_props) {
    props = render_props;
    loop = props.loop;
    autoplay = props.autoplay;
    click_toggles = props.controls;
    if (player && player->has_audio()) {
        player->set_muted(props.muted);
    }
    update();
}

void VideoWidget::set_source(const std::string& source_text) {
    // An unchanged source keeps the player and the frame on screen.
    if (source_text == source) {
        return;
    }
    source = source_text;
    if (is_http_url(source)) {
        url = QUrl(QString::fromStdString(source), QUrl::TolerantMode);
    } else {
        const QString path = resolve_media_path(source);
        url = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
    }
    // The old source's frame is dropped and the player must be given the new url again; an
    // inactive video waits for play() to do that.
    source_set = false;
    last_frame = QImage();
    if (player) {
        player->stop();
    }
    // The active video shows its new source at once, autoplay or not.
    if (active && !url.isEmpty()) {
        ensure_player();
        player->set_source(url);
        source_set = true;
        player->play();
    }
    update();
}

QSize VideoWidget::natural_size() const {
    return {};
}

void VideoWidget::play() {
    if (url.isEmpty()) {
        return;
    }
    ensure_player();
    if (!source_set) {
        player->set_source(url);
        source_set = true;
    }
    player->play();
}

void VideoWidget::pause() {
    if (player) {
        player->pause();
    }
}

void VideoWidget::ensure_player() {
    if (player) {
        return;
    }
    player = make_player();
    // The new player is muted as the current props ask, since apply_props may have run before it
    // existed.
    if (player->has_audio()) {
        player->set_muted(props.muted);
    }
    VideoPlayer::Events events;
    events.frame = [this](const QImage& frame) {
        if (!frame.isNull()) {
            last_frame = frame;
        }
        update();
    };
    events.ended = [this] {
        if (loop && active) {
            // The restart runs later from the event loop, not inside the ended callback; with the
            // widget as the timer's context, it is dropped if the widget is destroyed first.
            QTimer::singleShot(0, this, [this] { restart_loop(); });
        }
    };
    // The last frame stays on screen.
    events.failed = [this] { player->stop(); };
    player->set_events(std::move(events));
}

void VideoWidget::restart_loop() {
    if (url.isEmpty()) {
        return;
    }
    // Through an empty source: a player at its end does not start again on the
    // same source.
    player->stop();
    player->set_source(QUrl());
    player->set_source(url);
    source_set = true;
    player->play();
}

void VideoWidget::mousePressEvent(QMouseEvent* event) {
    if (!click_toggles) {
        event->ignore();
        return;
    }
    // With no player yet, or one not playing, a click plays, which creates the player when needed.
    if (player && player->playing()) {
        player->pause();
    } else {
        play();
    }
    event->accept();
}

void VideoWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paint_box(painter, props);
    if (!last_frame.isNull()) {
        const QRectF target = fit_rect(QSizeF(last_frame.size()), QRectF(rect()),
                                       fit_mode(FitWidget::Video, props.fit));
        painter.drawImage(target, last_frame);
    }
}

}  // namespace Zintra
