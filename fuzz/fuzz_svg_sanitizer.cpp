// Rewrites arbitrary bytes as the SVG text Qt's SVG reader may see, with and without animations.
// Checks, for every text that passes: the XML reader accepts it, ending at its outermost
// element; it holds no document type and no processing instruction; every <image> reference is
// one data: URL of a raster image within the decode bounds, and together they stay within the
// document's budget; animations are gone when they were to be left out; and rewriting it again
// changes nothing.
#include <QByteArray>
#include <QSize>
#include <QStringView>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "desktop/widgets/data_url.hpp"
#include "desktop/widgets/raster_image.hpp"
#include "desktop/widgets/svg_sanitizer.hpp"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

QStringView local_name(QStringView qualified_name) {
    const qsizetype colon = qualified_name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? qualified_name : qualified_name.mid(colon + 1);
}

// What the embedded image of one reference costs; aborts when it is none the reader may see.
qint64 embedded_image_bytes(QStringView reference) {
    const std::optional<QByteArray> payload = Zintra::data_url_payload(reference.toUtf8());
    check(payload.has_value());
    const std::optional<QSize> size = Zintra::raster_image_size(*payload);
    check(size.has_value());
    const qint64 pixels = qint64(size->width()) * size->height();
    check(pixels <= Zintra::max_decoded_pixels);
    return pixels * 4;
}

void check_sanitized(const QByteArray& text, Zintra::SvgAnimations animations) {
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    qint64 image_bytes = 0;
    int depth = 0;
    bool closed = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::EntityReference:
                std::abort();
            case QXmlStreamReader::StartElement: {
                check(!closed);
                ++depth;
                const QStringView local = local_name(reader.qualifiedName());
                check(animations == Zintra::SvgAnimations::Kept ||
                      (local != u"animate" && local != u"animateTransform"));
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    if (local == u"image" && local_name(attribute.qualifiedName()) == u"href") {
                        image_bytes += embedded_image_bytes(attribute.value());
                    }
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                closed = --depth == 0;
                break;
            default:
                break;
        }
    }
    check(!reader.hasError() && closed);
    check(image_bytes <= Zintra::max_svg_embedded_image_bytes);
    check(Zintra::sanitized_svg(text, animations) == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // As start-up does.
    Zintra::limit_image_reader_allocations();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const Zintra::SvgAnimations animations :
         {Zintra::SvgAnimations::Kept, Zintra::SvgAnimations::LeftOut}) {
        if (const std::optional<QByteArray> sanitized = Zintra::sanitized_svg(bytes, animations)) {
            check_sanitized(*sanitized, animations);
        }
    }
    return 0;
}
