#include "desktop/widgets/svg_sanitizer.hpp"

#include <QBuffer>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <utility>
#include <vector>

#include "desktop/widgets/data_url.hpp"
#include "desktop/widgets/raster_image.hpp"

namespace Zintra {

namespace {

QStringView local_name(QStringView qualified_name) {
    const qsizetype colon = qualified_name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? qualified_name : qualified_name.mid(colon + 1);
}

bool is_href(const QXmlStreamAttribute& attribute) {
    return local_name(attribute.qualifiedName()) == u"href";
}

qint64 pixel_bytes(QSize size) {
    return qint64(size.width()) * size.height() * 4;
}

// How often the text refers to one of the declared entities, counted on the text as written.
qsizetype entity_references(const QByteArray& svg,
                            const QXmlStreamEntityDeclarations& declarations) {
    if (declarations.isEmpty()) {
        return 0;
    }
    QSet<QByteArray> names;
    for (const QXmlStreamEntityDeclaration& declaration : declarations) {
        names.insert(declaration.name().toUtf8());
    }
    qsizetype references = 0;
    for (qsizetype at = svg.indexOf('&'); at >= 0; at = svg.indexOf('&', at + 1)) {
        const qsizetype end = svg.indexOf(';', at + 1);
        if (end > at && names.contains(svg.mid(at + 1, end - at - 1))) {
            ++references;
        }
    }
    return references;
}

// An open element of the output, with what the bounds count inside it.
struct OpenElement {
    bool style = false;  // its text is a style sheet
    bool text = false;   // its character data is laid out as text
    int stops = 0;       // of its children
};

// One pass over the document: every token read is written again, or left out, and counted.
class Sanitizer {
public:
    Sanitizer(const QByteArray& svg, SvgAnimations animations)
        : svg_(svg), reader_(svg), writer_(&out_), animations_(animations) {
        // Qt's SVG reader finds elements by their local names whatever their namespaces, and
        // reads attributes whose prefix no element declares.
        reader_.setNamespaceProcessing(false);
        reader_.setEntityExpansionLimit(max_svg_entity_characters);
    }

    std::optional<SanitizedSvg> run(qsizetype document_bytes) {
        while (!reader_.atEnd()) {
            switch (reader_.readNext()) {
                case QXmlStreamReader::StartElement:
                    if (!start_element()) {
                        return std::nullopt;
                    }
                    break;
                case QXmlStreamReader::EndElement:
                    end_element();
                    // Qt's reader stops at the end of the outermost element too.
                    if (open_.empty()) {
                        return finish(document_bytes);
                    }
                    break;
                case QXmlStreamReader::Characters:
                    if (!characters()) {
                        return std::nullopt;
                    }
                    break;
                case QXmlStreamReader::DTD:
                    // Read before any reference is expanded.
                    if (entity_references(svg_, reader_.entityDeclarations()) >
                        max_svg_entity_references) {
                        return std::nullopt;
                    }
                    break;
                case QXmlStreamReader::Comment:
                    // Kept: a comment can list the shapes that recolouring leaves alone.
                    writer_.writeComment(reader_.text().toString());
                    break;
                default:
                    // The document type (with its entities), processing instructions and
                    // unresolved entity references never reach Qt's reader.
                    break;
            }
        }
        // An error, or the end before the outermost element closed: Qt's reader refuses such
        // a document as well.
        return std::nullopt;
    }

private:
    bool start_element() {
        if (++elements_ > max_svg_elements) {
            return false;
        }
        const QStringView name = reader_.qualifiedName();
        const QStringView local = local_name(name);
        if (local == u"stop" && !open_.empty() && ++open_.back().stops > max_svg_gradient_stops) {
            return false;
        }
        if (animations_ == SvgAnimations::LeftOut &&
            (local == u"animate" || local == u"animateTransform")) {
            reader_.skipCurrentElement();
            return true;
        }
        const QXmlStreamAttributes attributes = reader_.attributes();
        std::optional<QByteArray> image;
        if (local == u"image" && std::any_of(attributes.begin(), attributes.end(), is_href)) {
            image = embedded_image(attributes);
            if (!image) {
                reader_.skipCurrentElement();
                return true;
            }
        }
        writer_.writeStartElement(name.toString());
        for (const QXmlStreamAttribute& attribute : attributes) {
            if (image && (is_href(attribute) || attribute.qualifiedName() == u"xmlns:xlink")) {
                continue;
            }
            write_attribute(attribute.qualifiedName().toString(), attribute.value().toString());
        }
        if (image) {
            writer_.writeAttribute(QStringLiteral("xmlns:xlink"),
                                   QStringLiteral("http://www.w3.org/1999/xlink"));
            writer_.writeAttribute(
                QStringLiteral("xlink:href"),
                QStringLiteral("data:;base64,") + QString::fromLatin1(image->toBase64()));
        }
        const bool in_text =
            (!open_.empty() && open_.back().text) || local == u"text" || local == u"textArea";
        open_.push_back({local == u"style", in_text, 0});
        return true;
    }

    // Line breaks and tabs in a value read as spaces, as the XML reader gives literal ones;
    // written as character references they would reach recolouring and the animation engine
    // as digits.
    void write_attribute(const QString& name, QString value) {
        value.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\t'), QLatin1Char(' '));
        writer_.writeAttribute(name, value);
    }

    void end_element() {
        writer_.writeEndElement();
        open_.pop_back();
    }

    bool characters() {
        if (open_.empty()) {
            return true;
        }
        const QStringView text = reader_.text();
        const OpenElement& element = open_.back();
        if (element.style) {
            selectors_ += text.count(QLatin1Char(',')) + text.count(QLatin1Char('{'));
        } else if (element.text && !reader_.isWhitespace()) {
            text_characters_ += text.size();
            if (++text_runs_ > max_svg_text_runs || text_characters_ > max_svg_text_characters) {
                return false;
            }
        }
        // A style sheet stays as written, so the animation engine reads its rules unescaped.
        if ((element.style || reader_.isCDATA()) && !text.contains(u"]]>")) {
            writer_.writeCDATA(text.toString());
        } else {
            writer_.writeCharacters(text.toString());
        }
        return true;
    }

    // The bytes to hand Qt's reader for an <image> whose references are all one data: URL of
    // a raster image within the budget; nothing otherwise.
    std::optional<QByteArray> embedded_image(const QXmlStreamAttributes& attributes) {
        std::optional<QByteArray> payload;
        for (const QXmlStreamAttribute& attribute : attributes) {
            if (!is_href(attribute)) {
                continue;
            }
            std::optional<QByteArray> named = data_url_payload(attribute.value().toUtf8());
            if (!named || (payload && *named != *payload)) {
                return std::nullopt;
            }
            embedded_payload_bytes_ += attribute.value().size();
            payload = std::move(named);
        }
        const std::optional<QSize> size = raster_image_size(*payload);
        if (!size || pixel_bytes(*size) > image_bytes_left_) {
            return std::nullopt;
        }
        const DecodedRaster decoded = decode_raster_image(*payload);
        // A header may announce less than its image holds: what the reader made counts, and
        // once it passes what is left, no more images are decoded.
        const qint64 cost = std::max(pixel_bytes(*size), pixel_bytes(decoded.read_size));
        if (cost > image_bytes_left_) {
            image_bytes_left_ = 0;
            return std::nullopt;
        }
        image_bytes_left_ -= cost;
        if (decoded.image.isNull()) {
            return std::nullopt;
        }
        embedded_image_bytes_ += pixel_bytes(decoded.image.size());
        // Read at its own size, the same bytes make the same image in Qt's reader.
        if (decoded.read_size == *size && decoded.image.size() == *size) {
            return payload;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!decoded.image.save(&buffer, "PNG")) {
            return std::nullopt;
        }
        return png;
    }

    std::optional<SanitizedSvg> finish(qsizetype document_bytes) {
        if (document_bytes - embedded_payload_bytes_ > max_svg_markup_bytes ||
            selectors_ * elements_ > max_svg_selector_checks) {
            return std::nullopt;
        }
        return SanitizedSvg{out_, embedded_image_bytes_};
    }

    const QByteArray& svg_;
    QXmlStreamReader reader_;
    QByteArray out_;
    QXmlStreamWriter writer_;
    SvgAnimations animations_;
    std::vector<OpenElement> open_;
    qint64 elements_ = 0;
    qint64 selectors_ = 0;
    int text_runs_ = 0;
    qsizetype text_characters_ = 0;
    qsizetype embedded_payload_bytes_ = 0;
    qint64 image_bytes_left_ = max_svg_embedded_image_bytes;
    qint64 embedded_image_bytes_ = 0;  // of the images written
};

}  // namespace

std::optional<SanitizedSvg> sanitize_svg(const QByteArray& svg, SvgAnimations animations) {
    if (svg.size() > max_svg_document_bytes) {
        return std::nullopt;
    }
    return Sanitizer(svg, animations).run(svg.size());
}

std::optional<QByteArray> sanitized_svg(const QByteArray& svg, SvgAnimations animations) {
    std::optional<SanitizedSvg> sanitized = sanitize_svg(svg, animations);
    if (!sanitized) {
        return std::nullopt;
    }
    return std::move(sanitized->text);
}

}  // namespace Zintra
