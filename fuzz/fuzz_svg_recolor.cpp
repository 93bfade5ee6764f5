// Recolours arbitrary bytes with a few colours. Checks: an empty colour changes nothing beyond
// the re-encoding as UTF-8, and, for documents whose markup is plain, recolouring the result
// again with the same colour changes nothing more.
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "svg/recolor.hpp"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool holds_markup_characters(QStringView text) {
    return text.contains(u'<') || text.contains(u'>');
}

// The patterns read the text, not the XML: inside comments, character data or attribute values
// they see tags that are none. Stability is checked where markup is only markup: a well-formed
// document whose comments, character data and attribute values hold no '<' or '>'.
bool has_plain_markup(const QByteArray& text) {
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
        if ((reader.isComment() || reader.isCharacters()) &&
            holds_markup_characters(reader.text())) {
            return false;
        }
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (holds_markup_characters(attribute.value())) {
                return false;
            }
        }
    }
    return !reader.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString document =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(Zintra::recolor_svg(document, "") == document.toUtf8());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!has_plain_markup(bytes)) {
        return 0;
    }
    for (const std::string colour : {"#ff0000", "#80a0b0c0", "currentColor"}) {
        const QByteArray once = Zintra::recolor_svg(document, colour);
        check(Zintra::recolor_svg(QString::fromUtf8(once), colour) == once);
    }
    return 0;
}
