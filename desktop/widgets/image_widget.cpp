/*
 * Fills an image widget from one of three sources chosen by set_source: an http(s) address, served
 * from the shared pixmap cache or from one download shared by every widget waiting for that
 * address; an SVG file, rendered through SvgPlayback in the node's text colour; or a raster file
 * read and decoded at once. A finished download is decoded in the background and handed to
 * take_download, which fills the cache and serves each waiting widget that still lives. The static
 * table of downloads under way is the state all widgets share.
 */
#include "desktop/widgets/image_widget.hpp"

#include <QFile>
#include <QHash>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/services/network_reply.hpp"
#include "desktop/services/regular_file.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/background_decode.hpp"
#include "desktop/widgets/image_download.hpp"
#include "desktop/widgets/media_fit.hpp"
#include "desktop/widgets/raster_image.hpp"
#include "desktop/widgets/svg_sanitizer.hpp"

namespace Zintra {

namespace {

// A local image file's bytes, held to a bound: the path may be one its user picked, as much
// from elsewhere as an address.
std::optional<QByteArray> read_image_file(const QString& path, qint64 max_bytes) {
    // A file that does not open (null) or is larger than the bound gives nothing, and its size is
    // checked before any byte is read.
    const std::unique_ptr<QFile> file = open_regular_file(path);
    if (!file || file->size() > max_bytes) {
        return std::nullopt;
    }
    return file->read(file->size());
}

QPixmap read_raster_file(const QString& path) {
    const std::optional<QByteArray> bytes = read_image_file(path, image_download_limit_bytes);
    // A refused or undecodable file leaves a null pixmap, which paintEvent skips and which lets
    // set_source load the same text again.
    return bytes ? QPixmap::fromImage(decode_raster_image(*bytes).image) : QPixmap();
}

// The widgets waiting for each address whose download is under way: one
// download serves every widget that asks for its address meanwhile.
using Waiting = std::vector<QPointer<ImageWidget>>;

QHash<QString, Waiting>& downloads_under_way() {
    // Created on first use and shared by every ImageWidget; take_download removes an address's
    // entry.
    static QHash<QString, Waiting> downloads;
    return downloads;
}

}  // namespace

ImageWidget::ImageWidget(const RenderProps& render_props, QWidget* parent) : MediaWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Props come first, because rendering an SVG in set_source reads their text colour.
    apply_props(render_props);
    set_source(render_props.media_source);
}

ImageWidget::~ImageWidget() = default;

void ImageWidget::apply_props(const RenderProps& render_props) {
    const bool tint_changed = render_props.text_color != props.text_color;
    props = render_props;
    // Only an SVG depends on the tint, so only it is rendered again.
    if (playback.valid() && tint_changed) {
        render_svg();
    }
    update();
}

void ImageWidget::set_source(const std::string& source_text) {
    // A failed load shows nothing, so the same text loads again.
    if (source_text == source && (!pixmap.isNull() || loading || playback.valid())) {
        return;
    }
    source = source_text;
    clear_content();
    if (source.empty()) {
        update();
        return;
    }
    if (is_http_url(source)) {
        const QString address = QString::fromStdString(source);
        // A cached address is shown at once, without a request.
        if (std::optional<PixmapCache::Found> cached = pixmap_cache().find(address)) {
            show_cached(*cached);
        } else {
            wait_for_download(address);
        }
        update();
        return;
    }
    const QString path = resolve_media_path(source);
    // Case-insensitive, so ".SVG" is also read as an SVG.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        load_svg_file(path);
    } else if (!path.isEmpty()) {
        pixmap = read_raster_file(path);
    } else {
        report_missing_media(source);
    }
    update();
}

QSize ImageWidget::natural_size() const {
    // An SVG's size wins; with neither content, this is an empty size.
    return playback.valid() ? playback.default_size() : pixmap.size();
}

QRectF ImageWidget::fit_rect(const QSizeF& content) const {
    return Zintra::fit_rect(content, QRectF(rect()), fit_mode(FitWidget::Image, props.fit));
}

void ImageWidget::clear_content() {
    loading = false;
    pixmap = QPixmap();
    // Releasing the hold lets the cache drop a pixmap no widget shows.
    cache_hold_.reset();
    playback.stop();
    svg.clear();
}

void ImageWidget::show_cached(PixmapCache::Found found) {
    pixmap = std::move(found.pixmap);
    cache_hold_ = std::move(found.hold);
}

void ImageWidget::wait_for_download(const QString& address) {
    loading = true;
    const auto under_way = downloads_under_way().find(address);
    // Only the first widget to ask starts the download; a widget that asks again is not listed
    // twice.
    if (under_way == downloads_under_way().end()) {
        downloads_under_way().insert(address, {this});
        start_download(address);
    } else if (std::find(under_way->begin(), under_way->end(), this) == under_way->end()) {
        under_way->push_back(this);
    }
}

void ImageWidget::start_download(const QString& address) {
    QNetworkReply* reply = start_image_download(address, http_transfer_timeout_ms);
    // The reply is its own context: it finishes, fills the cache and goes away
    // even when every widget waiting for it is destroyed first.
    connect(reply, &QNetworkReply::finished, reply, [reply, address] {
        // Scheduled first, so every path below frees the reply once control returns to the event
        // loop.
        reply->deleteLater();
        std::optional<QByteArray> body = image_reply_body(*reply);
        if (!body) {
            // A failure is still handed on, so the address leaves the table; otherwise later
            // requests would wait for a download that never ends.
            take_download(address, QImage());
            return;
        }
        decode_in_background(
            [body = std::move(*body)](std::stop_token stop) {
                return decode_raster_image(body, 0, std::move(stop)).image;
            },
            [address](const QImage& image) { take_download(address, image); });
    });
}

void ImageWidget::take_download(const QString& address, const QImage& image) {
    // Taken before serving, so a later request for the address finds the cache or starts a new
    // download.
    const Waiting waiting = downloads_under_way().take(address);
    std::optional<PixmapCache::Found> cached;
    if (!image.isNull()) {
        cached = pixmap_cache().insert(address, QPixmap::fromImage(image));
    }
    for (const QPointer<ImageWidget>& widget : waiting) {
        // Skips a destroyed widget and one that switched to another source meanwhile.
        if (widget.isNull() || QString::fromStdString(widget->source) != address) {
            continue;
        }
        widget->loading = false;
        // After a failure the widget shows nothing and, with loading false, retries the same
        // source on the next set_source.
        if (cached) {
            widget->show_cached(*cached);
            widget->update();
        }
    }
}

void ImageWidget::load_svg_file(const QString& path) {
    const std::optional<QByteArray> bytes = read_image_file(path, max_svg_document_bytes);
    if (!bytes) {
        return;
    }
    svg = QString::fromUtf8(*bytes);
    render_svg();
}

void ImageWidget::render_svg() {
    if (svg.isEmpty()) {
        return;
    }
    playback.show(svg, props.text_color);
}

void ImageWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paint_box(painter, props);
    if (playback.valid() && !playback.default_size().isEmpty()) {
        painter.setOpacity(painter.opacity() * playback.tint_alpha());
        playback.paint(painter, fit_rect(QSizeF(playback.default_size())));
    } else if (!pixmap.isNull()) {
        // The whole pixmap is scaled into the fitted rectangle.
        painter.drawPixmap(fit_rect(QSizeF(pixmap.size())), pixmap, QRectF(pixmap.rect()));
    }
}

}  // namespace Zintra
