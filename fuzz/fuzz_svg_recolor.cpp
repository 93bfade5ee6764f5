// Recolours arbitrary bytes with a few colours. Checks: an empty colour changes nothing beyond
// the re-encoding as UTF-8, and, for well-formed documents, recolouring the result again with
// the same colour changes nothing more.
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

bool is_well_formed(const QByteArray& text) {
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
    }
    return !reader.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString document =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(Zintra::recolor_svg(document, "") == document.toUtf8());
    // On malformed markup the shape pattern's "tag" runs to the first '>', across comments and
    // other tags, and its rewritten fill changes what the next recolouring sees (an exclusion
    // comment, for one): stability is checked on well-formed documents.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!is_well_formed(bytes)) {
        return 0;
    }
    for (const std::string colour : {"#ff0000", "#80a0b0c0", "currentColor"}) {
        const QByteArray once = Zintra::recolor_svg(document, colour);
        check(Zintra::recolor_svg(QString::fromUtf8(once), colour) == once);
    }
    return 0;
}
