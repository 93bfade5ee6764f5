#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <string>

#include "app/render_props.hpp"
#include "desktop/widgets/media_widget.hpp"
#include "desktop/widgets/pixmap_cache.hpp"
#include "desktop/widgets/svg_playback.hpp"

namespace Zintra {

// An image from a local raster or SVG file (the SVG recoloured to the text
// colour and animated like an icon) or from an http(s) address, downloaded once
// per address into the process-wide cache (widgets that ask for an address
// while it downloads wait for that download) and decoded off the GUI thread,
// and held in the cache while the widget shows it; drawn in a rounded, filled
// box.
class ImageWidget : public MediaWidget {
public:
    explicit ImageWidget(const RenderProps& render_props, QWidget* parent = nullptr);
    ~ImageWidget() override;

    void apply_props(const RenderProps& render_props) override;
    void set_source(const std::string& source_text) override;
    QSize natural_size() const override;

    // The centred rectangle of content of that size for the current fit.
    QRectF fit_rect(const QSizeF& content) const;

    QPixmap pixmap;
    std::string source;
    bool loading = false;  // a download for `source` is under way
    RenderProps props;
    QString svg;
    SvgPlayback playback{[this] { update(); }};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clear_content();
    void show_cached(PixmapCache::Found found);
    // Shows the address once its download is done: the one under way, or one
    // this starts.
    void wait_for_download(const QString& address);
    static void start_download(const QString& address);
    // A finished download (a null image when it failed): into the cache, and
    // onto the widgets waiting for it that still live and still show that
    // address.
    static void take_download(const QString& address, const QImage& image);
    void load_svg_file(const QString& path);
    void render_svg();

    PixmapCache::Hold cache_hold_;  // keeps the downloaded `pixmap` in the cache
};

}  // namespace Zintra
