// Builds an SVG animator from arbitrary bytes and renders frames at ordinary, negative, huge and
// non-finite times. Checks: the same time gives the same bytes; non-finite times show the start,
// and so does every time when the document is not animated;
// no animated value is printed as nan or inf; no style element survives; and when Qt's XML
// reader accepts the document (and sees the same elements as the tag scanner), it accepts every
// frame.
#include <QByteArray>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "svg/svg_animation.hpp"
#include "svg/svg_animator.hpp"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct XmlView {
    bool accepted = false;
    QString root;
};

XmlView read_xml(const std::string& text) {
    QXmlStreamReader reader(
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
    XmlView view;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && view.root.isEmpty()) {
            view.root = reader.qualifiedName().toString();
        }
    }
    view.accepted = !reader.hasError();
    return view;
}

bool has_style_element(const std::string& text) {
    QXmlStreamReader reader(
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.qualifiedName() == u"style") {
            return true;
        }
    }
    return false;
}

// The tag scanner ends a tag, a processing instruction or a declaration at its first '>',
// quoted or not, which XML does not; only without such a '>' (and without a document type
// subset, whose quoted texts may hold markup) do the scanner and XML see the same elements.
bool scanner_sees_xml_elements(const std::string& text) {
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            i = text.find("-->", i);
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = text.find("]]>", i);
        } else {
            const std::size_t gt = text.find('>', i);
            if (gt == std::string::npos) {
                return true;
            }
            const std::string_view tag(text.data() + i, gt - i);
            if (tag.size() > 1 && tag[1] == '?') {
                // A processing instruction ends at "?>".
                if (tag.back() != '?') {
                    return false;
                }
            } else {
                char quote = 0;
                for (char c : tag) {
                    if (quote == 0 && (c == '"' || c == '\'')) {
                        quote = c;
                    } else if (c == quote) {
                        quote = 0;
                    }
                }
                if (quote != 0 ||
                    (tag.size() > 1 && tag[1] == '!' && tag.find('[') != std::string_view::npos)) {
                    return false;
                }
            }
            i = gt;
        }
        if (i == std::string::npos) {
            return true;
        }
        ++i;
    }
    return true;
}

bool has_non_finite_text(const std::string& value) {
    return value.find("nan") != std::string::npos || value.find("inf") != std::string::npos;
}

// Whether any attribute value of the text, as the tag scanner reads it, spells nan or inf.
bool has_non_finite_attribute(const std::string& text) {
    Zintra::SvgAnimation scan;
    scan.source = text;
    scan.scan_elements();
    for (const Zintra::SvgElement& element : scan.elements) {
        for (const Zintra::SvgAttribute& attribute : element.attributes) {
            if (has_non_finite_text(attribute.value)) {
                return true;
            }
        }
    }
    return false;
}

// The style elements of the text as the tag scanner reads them.
struct StyleElements {
    bool any = false;
    bool all_closed = true;  // and so cut out of the frames
};

StyleElements style_elements(const std::string& text) {
    Zintra::SvgAnimation scan;
    scan.source = text;
    scan.scan_elements();
    StyleElements styles;
    for (const Zintra::SvgElement& element : scan.elements) {
        if (element.name == "style") {
            styles.any = true;
            styles.all_closed = styles.all_closed && element.end != 0;
        }
    }
    return styles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Zintra::SvgAnimator animator(text);
    const XmlView source_xml = read_xml(text);
    // A document whose root is a style element has nothing left once its style is cut.
    const bool xml_frames =
        source_xml.accepted && source_xml.root != u"style" && scanner_sees_xml_elements(text);
    const bool finite_source = !has_non_finite_attribute(text);
    const bool styles_cut = style_elements(text).all_closed;

    const double inf = std::numeric_limits<double>::infinity();
    const std::string start = animator.frame(0);
    const std::vector<double> times = {0,
                                       16,
                                       250,
                                       1000,
                                       -1,
                                       -123456.5,
                                       1e12,
                                       -1e300,
                                       1e300,
                                       4e-320,
                                       inf,
                                       -inf,
                                       std::numeric_limits<double>::quiet_NaN()};
    for (double t : times) {
        const std::string frame = animator.frame(t);
        check(frame == animator.frame(t));
        // Untimed tracks do not move: a document that is not animated has one frame.
        if (!std::isfinite(t) || !animator.animated()) {
            check(frame == start);
        }
        if (finite_source) {
            check(!has_non_finite_attribute(frame));
        }
        if (styles_cut) {
            check(!style_elements(frame).any);
        }
        if (xml_frames) {
            check(read_xml(frame).accepted);
            check(!has_style_element(frame));
        }
    }
    return 0;
}
