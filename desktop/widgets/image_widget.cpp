#include "desktop/widgets/image_widget.hpp"

#include <QFile>
#include <QImageReader>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <optional>
#include <utility>

#include "desktop/services/network_reply.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/background_decode.hpp"
#include "desktop/widgets/image_download.hpp"
#include "desktop/widgets/media_fit.hpp"
#include "desktop/widgets/raster_image.hpp"

namespace Zintra {

namespace {

QPixmap read_raster_file(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

ImageWidget::ImageWidget(const RenderProps& render_props, QWidget* parent) : MediaWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_props(render_props);
    set_source(render_props.media_source);
}

ImageWidget::~ImageWidget() = default;

void ImageWidget::apply_props(const RenderProps& render_props) {
    const bool tint_changed = render_props.text_color != props.text_color;
    props = render_props;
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
        if (std::optional<PixmapCache::Found> cached = pixmap_cache().find(address)) {
            show_cached(*cached);
        } else {
            start_download(address);
        }
        update();
        return;
    }
    const QString path = resolve_media_path(source);
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        load_svg_file(path);
    } else if (!path.isEmpty()) {
        pixmap = read_raster_file(path);
    }
    update();
}

QSize ImageWidget::natural_size() const {
    return playback.valid() ? playback.default_size() : pixmap.size();
}

QRectF ImageWidget::fit_rect(const QSizeF& content) const {
    return Zintra::fit_rect(content, QRectF(rect()), fit_mode(FitWidget::Image, props.fit));
}

void ImageWidget::clear_content() {
    loading = false;
    pixmap = QPixmap();
    cache_hold_.reset();
    playback.stop();
    svg.clear();
}

void ImageWidget::show_cached(PixmapCache::Found found) {
    pixmap = std::move(found.pixmap);
    cache_hold_ = std::move(found.hold);
}

void ImageWidget::start_download(const QString& address) {
    loading = true;
    QNetworkReply* reply = start_image_download(address, http_transfer_timeout_ms);
    // The reply is its own context: it finishes, fills the cache and goes away
    // even when the widget is destroyed first.
    connect(
        reply, &QNetworkReply::finished, reply,
        [reply, widget = QPointer<ImageWidget>(this), address] {
            reply->deleteLater();
            std::optional<QByteArray> body = image_reply_body(*reply);
            if (!body) {
                take_download(widget, address, QImage());
                return;
            }
            decode_in_background(
                [body = std::move(*body)](std::stop_token stop) {
                    return decode_raster_image(body, 0, std::move(stop)).image;
                },
                [widget, address](const QImage& image) { take_download(widget, address, image); });
        });
}

void ImageWidget::take_download(const QPointer<ImageWidget>& widget, const QString& address,
                                const QImage& image) {
    std::optional<PixmapCache::Found> cached;
    if (!image.isNull()) {
        cached = pixmap_cache().insert(address, QPixmap::fromImage(image));
    }
    if (widget.isNull() || QString::fromStdString(widget->source) != address) {
        return;
    }
    widget->loading = false;
    if (cached) {
        widget->show_cached(std::move(*cached));
        widget->update();
    }
}

void ImageWidget::load_svg_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    svg = QString::fromUtf8(file.readAll());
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
        painter.drawPixmap(fit_rect(QSizeF(pixmap.size())), pixmap, QRectF(pixmap.rect()));
    }
}

}  // namespace Zintra
